/*
 * Switches the whole application between the desktop's own look and four colour schemes built on
 * Fusion. Each switch wraps a fresh base style in EstiloDoPrograma, installs a palette and a style
 * sheet, and records the name. The desktop's style name and palette are captured once, before the
 * first switch, so "Windows" can put them back later.
 */
#include "app/Estilos.h"
#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace app {

namespace {

// hints after 100 ms and passwords as "*", whatever the look
class EstiloDoPrograma : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 100;
        if (hint == SH_LineEdit_PasswordCharacter) return '*';  // passwords show as "*"
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

struct Cores {
    const char* janela;       // window background
    const char* textoJanela;
    const char* campo;        // edit fields, lists
    const char* campoAlt;
    const char* textoCampo;
    const char* botao;
    const char* textoBotao;
    const char* selecao;
    const char* textoSelecao;
    const char* desabilitado;
    const char* destaque;     // menu bar and status bar
    const char* textoDestaque;
};

const Cores auric{"#3d3526", "#f1e6c8", "#2a241a", "#332c20", "#f6ecd0", "#5a4a28",
                  "#ffe08a", "#d4a62a", "#1b1408", "#8a7d5e", "#6b5316", "#ffe7a0"};
const Cores lavanda{"#e9e3f3", "#2e2346", "#ffffff", "#f4f0fa", "#1e1630", "#d5cae9",
                    "#2e2346", "#7b5ea7", "#ffffff", "#9d94ad", "#cdbfe6", "#2e2346"};
const Cores azul{"#dce8f7", "#0f2a4d", "#ffffff", "#eef4fc", "#0b1d33", "#2d6cb5",
                 "#ffffff", "#1e6fd9", "#ffffff", "#8aa3c2", "#1e5aa0", "#ffffff"};
const Cores escuro{"#2b2b2b", "#f0f0f0", "#1e1e1e", "#262626", "#f0f0f0", "#3c3c3c",
                   "#f0f0f0", "#0078d7", "#ffffff", "#7a7a7a", "#1f1f1f", "#f0f0f0"};

// Builds a full palette from one scheme. Roles that have their own field take it, and the disabled
// text roles take desabilitado. The bevel shades come from the window colour: Light is that colour
// made 1.5 times as bright, and Dark is it divided by 1.6.
QPalette paleta(const Cores& c) {
    QPalette p;
    p.setColor(QPalette::Window, QColor(c.janela));
    p.setColor(QPalette::WindowText, QColor(c.textoJanela));
    p.setColor(QPalette::Base, QColor(c.campo));
    p.setColor(QPalette::AlternateBase, QColor(c.campoAlt));
    p.setColor(QPalette::Text, QColor(c.textoCampo));
    p.setColor(QPalette::Button, QColor(c.botao));
    p.setColor(QPalette::ButtonText, QColor(c.textoBotao));
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(c.selecao));
    p.setColor(QPalette::HighlightedText, QColor(c.textoSelecao));
    p.setColor(QPalette::PlaceholderText, QColor(c.desabilitado));
    p.setColor(QPalette::Link, QColor(c.selecao));
    p.setColor(QPalette::ToolTipBase, Qt::yellow);
    p.setColor(QPalette::ToolTipText, Qt::black);
    for (auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, QColor(c.desabilitado));
    const QColor j(c.janela);
    p.setColor(QPalette::Light, j.lighter(150));
    p.setColor(QPalette::Midlight, j.lighter(120));
    p.setColor(QPalette::Mid, j.darker(130));
    p.setColor(QPalette::Dark, j.darker(160));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// Kept as a separate sheet because the "Windows" style installs only this part.
const QString dicas = QStringLiteral("QToolTip { color: black; background-color: yellow; border: 1px solid #5a5a00; }\n");

// The status-bar label border is the bar's text colour with alpha 110 of 255, so it shows as a
// translucent line on the bar.
QString borda(const Cores& c) {
    const QColor t(c.textoDestaque);
    return QStringLiteral("rgba(%1, %2, %3, 110)").arg(t.red()).arg(t.green()).arg(t.blue());
}

// %1 and %2 colour both bars, %3 and %4 the selected menu item, %5 disabled menu items, and %6 the
// label border; the multi-argument arg fills every placeholder in one pass.
QString folha(const Cores& c) {
    return dicas + QStringLiteral(
                       "QMenuBar { background-color: %1; color: %2; }\n"
                       "QMenuBar::item { background: transparent; padding: 4px 10px; }\n"
                       "QMenuBar::item:selected { background-color: %3; color: %4; }\n"
                       "QMenuBar::item:disabled { color: %5; }\n"
                       "QStatusBar { background-color: %1; color: %2; }\n"
                       "QStatusBar QLabel { color: %2; border: 1px solid %6; padding: 0px 3px; }\n")
                       .arg(QLatin1String(c.destaque), QLatin1String(c.textoDestaque), QLatin1String(c.selecao),
                            QLatin1String(c.textoSelecao), QLatin1String(c.desabilitado), borda(c));
}

// A function-local static holds the active name, so it exists before first use; aplicaEstilo
// overwrites it.
QString& ativo() {
    static QString nome = QStringLiteral("Windows");
    return nome;
}

// the desktop's own look, as it was before the program changed anything
struct Plataforma {
    QString estilo;
    QPalette paleta;
};
// Initialised on the first call only; when there is no style yet, the name "fusion" is recorded
// instead.
const Plataforma& plataforma() {
    static const Plataforma p{QApplication::style() ? QApplication::style()->name() : QStringLiteral("fusion"),
                              QApplication::palette()};
    return p;
}

} // namespace

QStringList nomesDosEstilos() {
    return {QStringLiteral("Windows"), QStringLiteral("Auric"), QStringLiteral("Lavender Classico"),
            QStringLiteral("Windows10 Blue"), QStringLiteral("Windows10 Dark")};
}

QString estiloAtivo() { return ativo(); }

bool aplicaEstilo(const QString& nome) {
    // Called for its side effect: the desktop look is captured here, before setStyle and
    // setPalette below change what QApplication reports.
    plataforma();  // noted before the first change
    const Cores* cores = nullptr;
    if (nome == QLatin1String("Auric")) cores = &auric;
    else if (nome == QLatin1String("Lavender Classico")) cores = &lavanda;
    else if (nome == QLatin1String("Windows10 Blue")) cores = &azul;
    else if (nome == QLatin1String("Windows10 Dark")) cores = &escuro;
    else if (nome != QLatin1String("Windows")) return false;

    // The program's own schemes always use Fusion; "Windows" recreates the desktop style from its
    // recorded name, and Fusion stands in when the factory cannot make it.
    const QString base = cores ? QStringLiteral("Fusion") : plataforma().estilo;
    QStyle* estilo = QStyleFactory::create(base);
    if (!estilo) estilo = QStyleFactory::create(QStringLiteral("Fusion"));
    // The proxy takes ownership of the base style and QApplication::setStyle takes ownership of
    // the proxy, so a new pair is made on every call.
    auto* proprio = new EstiloDoPrograma(estilo);
    QApplication::setStyle(proprio);
    QPalette p = cores ? paleta(*cores) : plataforma().paleta;
    // The tooltip colours are forced again because the recorded desktop palette carries its own.
    p.setColor(QPalette::ToolTipBase, Qt::yellow);
    p.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(p);
    // QToolTip keeps a palette of its own, so it is set separately.
    QToolTip::setPalette(p);
    qApp->setStyleSheet(cores ? folha(*cores) : dicas);
    ativo() = nome;
    return true;
}

} // namespace app
#include "Estilos.moc"
