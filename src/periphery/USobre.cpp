/*
 * Builds an about dialog from strings the caller passes in: a large bold title, a subtitle, the
 * version, the serial line and the licensee, stacked beside a logo label, with a button row below.
 * The logo label is left empty here, so its picture must be set on the public member after
 * construction. The notes button opens the version notes dialog modally for the folder stored at
 * construction; OK accepts the dialog.
 */
#include "periphery/USobre.h"
#include "periphery/UVersao.h"
#include "platform/widgets/Messages.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFSobre::TFSobre(const QString& versao, const QString& dono, const QString& tser, const QString& pastaDoPrograma,
                 QWidget* parent)
    : QDialog(parent), pasta_(pastaDoPrograma) {
    setObjectName(QStringLiteral("FSobre"));
    setWindowTitle(QStringLiteral("Sobre o Sistema"));
    setMinimumWidth(520);

    ImLogo = new QLabel(this);
    ImLogo->setObjectName(QStringLiteral("ImLogo"));
    ImLogo->setMinimumSize(128, 112);
    ImLogo->setAlignment(Qt::AlignCenter);

    LProduto = new QLabel(QStringLiteral("Velorin"), this);
    LProduto->setObjectName(QStringLiteral("LProduto"));
    QFont f = LProduto->font();
    // Scales the inherited point size instead of fixing one, so the title keeps its proportion to
    // the platform font: a 10 pt default becomes 22 pt.
    f.setPointSizeF(f.pointSizeF() * 2.2);
    f.setBold(true);
    LProduto->setFont(f);
    auto* LSub = new QLabel(QStringLiteral("Administração de contas bancárias e caixa"), this);

    LVersao = new QLabel(QStringLiteral("Versão ") + versao, this);
    LVersao->setObjectName(QStringLiteral("LVersao"));
    LDono = new QLabel(QStringLiteral("Licenciado para: ") + dono, this);
    LDono->setObjectName(QStringLiteral("LDono"));
    LDono->setWordWrap(true);
    LSerie = new QLabel(tser, this);
    LSerie->setObjectName(QStringLiteral("LSerie"));

    BVersao = new QPushButton(QStringLiteral("&Notas da Versão"), this);
    BVersao->setObjectName(QStringLiteral("BVersao"));
    BOk = new QPushButton(QStringLiteral("&OK"), this);
    BOk->setObjectName(QStringLiteral("BOk"));
    // As the default button, OK is pressed by Enter and so closes the box through accept.
    BOk->setDefault(true);

    auto* textos = new QVBoxLayout;
    textos->addWidget(LProduto);
    textos->addWidget(LSub);
    textos->addSpacing(10);
    textos->addWidget(LVersao);
    textos->addWidget(LSerie);
    textos->addWidget(LDono);
    // The stretch keeps the texts at the top when the logo makes the row taller than they are.
    textos->addStretch(1);

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(ImLogo, 0, Qt::AlignTop);
    corpo->addSpacing(12);
    corpo->addLayout(textos, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BVersao);
    botoes->addStretch(1);
    botoes->addWidget(BOk);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(corpo, 1);
    tudo->addLayout(botoes);

    connect(BVersao, &QPushButton::clicked, this, &TFSobre::BVersaoClick);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TFSobre::BVersaoClick() {
    // The notes dialog lives on the stack only for the length of the modal call.
    TFVersao FVersao(pasta_, this);
    widgets::showModal(FVersao);
}
