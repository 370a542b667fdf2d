/*
 * Lets the user read and edit the version notes text file in a monospaced editor. The file is read
 * once, on the first non-spontaneous show. The editor's modified flag is cleared after each read
 * and after each successful write, so it tracks only unsaved edits. Writing goes through
 * QSaveFile, so the file on disk is replaced only when the whole text is committed.
 */
#include "periphery/UVersao.h"
#include "platform/widgets/Messages.h"
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QVBoxLayout>

TFVersao::TFVersao(const QString& pastaDoPrograma, QWidget* parent)
    : QDialog(parent), arquivo_(pastaDoPrograma + QStringLiteral("Versao.TXT")) {
    setObjectName(QStringLiteral("FVersao"));
    setWindowTitle(QStringLiteral("Notas da Versão"));
    resize(640, 480);

    LArquivo = new QLabel(arquivo_, this);
    LArquivo->setObjectName(QStringLiteral("LArquivo"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    BGrava = new QPushButton(QStringLiteral("&Gravar"), this);
    BGrava->setObjectName(QStringLiteral("BGrava"));
    BSai = new QPushButton(QStringLiteral("&Saída"), this);
    BSai->setObjectName(QStringLiteral("BSai"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BGrava);
    botoes->addWidget(BSai);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(LArquivo);
    tudo->addWidget(Memo1, 1);
    tudo->addLayout(botoes);

    connect(BGrava, &QPushButton::clicked, this, &TFVersao::BGravaClick);
    connect(BSai, &QPushButton::clicked, this, &TFVersao::BSaiClick);
}

void TFVersao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, come from the window system; these and
    // any show after the first never reread, so edits are not replaced by the file's text.
    if (!event->spontaneous() && !lido_) FormShow();
}

void TFVersao::FormShow() {
    lido_ = true;
    QFile f(arquivo_);
    if (f.open(QIODevice::ReadOnly)) Memo1->setPlainText(QString::fromUtf8(f.readAll()));
    else Memo1->clear();
    Memo1->document()->setModified(false);
}

bool TFVersao::BGravaClick() {
    QSaveFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly) || f.write(Memo1->toPlainText().toUtf8()) < 0 || !f.commit()) {
        widgets::showError(QStringLiteral("Não foi possível gravar ") + arquivo_ + QStringLiteral(": ") +
                           f.errorString());
        return false;
    }
    Memo1->document()->setModified(false);
    return true;
}

void TFVersao::BSaiClick() { reject(); }

void TFVersao::reject() {
    // Closes unless the text is modified, the user agrees to save and the save fails; answering no
    // discards the edits.
    if (Memo1->document()->isModified() &&
        widgets::askYesNo(QStringLiteral("Gravar as alterações em ") + arquivo_ + QStringLiteral(" ?")) &&
        !BGravaClick())
        return;
    QDialog::reject();
}
