/*
 * Loads the compiled-in resources once and renders SVG resources into pixmaps sized for the
 * screen's pixel ratio. It paints each Figura kind from gradients based on the palette's window
 * colour; the faint logo is drawn through figura.
 */
#include "app/Figuras.h"
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

static void iniciaRecursosDoApp() { Q_INIT_RESOURCE(app); }

namespace app {

void iniciaRecursos() {
    // A function-local static runs the resource initialisation on the first call only.
    static const bool feito = (iniciaRecursosDoApp(), true);
    Q_UNUSED(feito);
}

QPixmap figura(const QString& recurso, const QSize& tamanho) {
    iniciaRecursos();
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap has the requested size times the ratio in device pixels; at ratio 2 a 64x56
    // request gives 128x112 pixels, drawn at 64x56.
    QPixmap pm(tamanho * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(recurso);
    if (!svg.isValid()) return pm;
    QSizeF s = svg.defaultSize();
    // Scaled to fit and centred: a 100x50 SVG in 40x40 becomes 40x20, drawn 10 down from the top.
    s.scale(QSizeF(tamanho), Qt::KeepAspectRatio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF((tamanho.width() - s.width()) / 2, (tamanho.height() - s.height()) / 2), s));
    return pm;
}

Figura::Figura(Tipo tipo, QWidget* parent) : QWidget(parent), tipo_(tipo) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Figura::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor base = palette().color(QPalette::Window);
    // A window lightness under 110 of 255 counts as dark and chooses stronger lightening.
    const bool escuro = base.lightness() < 110;
    if (tipo_ == Tipo::FaixaEscura) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x24, 0x4a, 0x86));
        g.setColorAt(1, QColor(0x0e, 0x22, 0x45));
        p.fillRect(rect(), g);
        return;
    }
    if (tipo_ == Tipo::Faixa) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, escuro ? base.lighter(135) : base.lighter(112));
        g.setColorAt(1, escuro ? base.darker(110) : base.darker(112));
        p.fillRect(rect(), g);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, height() - 1, width(), height() - 1);
        return;
    }
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, escuro ? base.lighter(125) : base.lighter(108));
    g.setColorAt(1, escuro ? base.darker(130) : base.darker(118));
    p.fillRect(rect(), g);
    // The logo is three fifths of the shorter side; below 40, that is a shorter side under 67,
    // only the gradient is drawn.
    const int lado = qMin(width(), height()) * 3 / 5;
    if (lado < 40) return;
    p.setOpacity(escuro ? 0.18 : 0.14);
    const QSize tam(lado, lado * 112 / 128);
    p.drawPixmap(QPoint((width() - tam.width()) / 2, (height() - tam.height()) / 2),
                 figura(QStringLiteral(":/icons/logo.svg"), tam));
}

} // namespace app
