/*
 * Loads today's statement text file into a fixed-width, non-wrapping editor and lets the user
 * reshape its lines with ledger::Remodela, through F7 or a double-click on the path label.
 * FormShow picks the file from the folder and today's date with arquivoDoDia and shows its path on
 * the panel. Closing the dialog saves the text first. Only after a successful save is the path
 * handed to abreEditor. A failed save asks before the text is discarded.
 */
#include "ledger/UCadExtSalva.h"
#include "ledger/ExtratoBanco.h"
#include "platform/os/Programs.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QShortcut>
#include <QStringConverter>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

TFCadExtSalva::TFCadExtSalva(const QString& pasta, QWidget* parent) : QDialog(parent), pasta_(pasta) {
    setObjectName(QStringLiteral("FCadExtSalva"));
    setWindowTitle(QStringLiteral("Salva Extrato do Banco Line"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumHeight(28);
    Panel1->setToolTip(QStringLiteral("F7 ou duplo clique: remodela o extrato"));
    Panel1->installEventFilter(this);
    M1 = new QPlainTextEdit(this);
    M1->setObjectName(QStringLiteral("M1"));
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setPixelSize(12);
    M1->setFont(fixa);
    M1->setLineWrapMode(QPlainTextEdit::NoWrap);
    M1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(Panel1);
    l->addWidget(M1, 1);
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    f7->setContext(Qt::WindowShortcut);
    connect(f7, &QShortcut::activated, this, &TFCadExtSalva::Remodela);
    // The default opener takes the first text editor it finds and starts it detached. 200 ms later
    // it asks for that process's window to be placed at a fixed spot. A missing editor or a failed
    // start simply returns.
    abreEditor = [](const QString& caminho) {
        // best effort: an editor missing or failing to start is no concern of the statement
        const QString editor = os::findFirstProgram(os::textEditorCandidates());
        if (editor.isEmpty()) return;
        qint64 pid = 0;
        if (!QProcess::startDetached(editor, {caminho}, QString(), &pid)) return;
        QTimer::singleShot(200, [pid] { os::placeWindowOf(pid, QRect(580, 15, 440, 730)); });
    };
    resize(640, 720);
    // FormShow runs from the constructor, so arquivo and the panel text are set before the dialog
    // is first shown.
    FormShow();
}

QString TFCadExtSalva::pastaPadrao(const QString& dirAplic) { return dirAplic + QStringLiteral("Extratos/"); }

void TFCadExtSalva::FormShow() {
    arquivo = ledger::arquivoDoDia(pasta_, QDate::currentDate());
    M1->clear();
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        QString texto = in.readAll();
        // One trailing newline is dropped because Salva appends one when writing; without this,
        // each open and close would add an empty line to the file.
        if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
        M1->setPlainText(texto);
    }
    Panel1->setText(QDir::toNativeSeparators(arquivo));
}

void TFCadExtSalva::Remodela() {
    const QStringList linhas = M1->toPlainText().split(QLatin1Char('\n'));
    M1->setPlainText(ledger::Remodela(linhas).join(QLatin1Char('\n')));
}

bool TFCadExtSalva::Salva(QString* motivo) {
    QString porque;
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath())) {
        porque = QStringLiteral("não foi possível criar a pasta dos extratos.");
    } else {
        QSaveFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            const QByteArray texto = (M1->toPlainText() + QLatin1Char('\n')).toUtf8();
            // QSaveFile replaces the target only on commit, so a short write or a failed commit
            // leaves the earlier file as it was. Both must succeed for true.
            if (f.write(texto) == texto.size() && f.commit()) return true;
        }
        porque = f.errorString();
    }
    if (motivo) *motivo = porque;
    return false;
}

// Closing keeps the text: when it cannot be saved the window says why and stays open,
// unless the user chooses to let the text go.
void TFCadExtSalva::done(int r) {
    QString motivo;
    if (!Salva(&motivo)) {
        if (!widgets::askYesNo(QStringLiteral("O extrato não foi gravado em %1:\n%2\n\nFechar a janela e descartar o texto?")
                                   .arg(QDir::toNativeSeparators(arquivo), motivo),
                               QStringLiteral("ATENÇÃO:"), false))
            return;
        // The user agreed to lose the text, so the dialog closes without opening the editor.
        QDialog::done(r);
        return;
    }
    QDialog::done(r);
    if (abreEditor) abreEditor(arquivo);
}

bool TFCadExtSalva::eventFilter(QObject* o, QEvent* e) {
    if (o == Panel1 && e->type() == QEvent::MouseButtonDblClick) {
        Remodela();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
