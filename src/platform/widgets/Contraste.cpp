#include "platform/widgets/Contraste.h"
#include <QApplication>
#include <QGroupBox>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace widgets {

namespace {

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminancia(const QColor& c) {
    const QColor r = c.toRgb();
    return 0.2126 * linear(r.redF()) + 0.7152 * linear(r.greenF()) + 0.0722 * linear(r.blueF());
}

} // namespace

double contraste(const QColor& a, const QColor& b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legivel(const QColor& texto, const QColor& fundo, double minimo) {
    if (!texto.isValid() || !fundo.isValid() || contraste(texto, fundo) >= minimo) return texto;
    // towards white on a dark background, towards black on a light one, keeping the hue
    const bool clarear = contraste(Qt::white, fundo) >= contraste(Qt::black, fundo);
    const QColor alvo = clarear ? QColor(Qt::white) : QColor(Qt::black);
    const QColor t = texto.toRgb();
    for (int passo = 1; passo <= 20; ++passo) {
        const double f = passo / 20.0;  // share of the target colour in the mix
        const QColor c = QColor::fromRgbF(float(t.redF() + (alvo.redF() - t.redF()) * f),
                                          float(t.greenF() + (alvo.greenF() - t.greenF()) * f),
                                          float(t.blueF() + (alvo.blueF() - t.blueF()) * f));
        if (contraste(c, fundo) >= minimo) return c;
    }
    return alvo;
}

QColor textoSobre(const QColor& fundo) {
    return contraste(Qt::black, fundo) >= contraste(Qt::white, fundo) ? QColor(Qt::black) : QColor(Qt::white);
}

void pintaFundo(QWidget& w, const QColor& fundo, const QColor& texto) {
    const auto pinta = [&](QWidget& x, bool dono) {
        QPalette p = x.palette();
        p.setColor(QPalette::Window, fundo);
        for (auto papel : {QPalette::WindowText, QPalette::ButtonText}) p.setColor(papel, texto);
        if (dono && qobject_cast<QGroupBox*>(&x)) {
            p.setColor(QPalette::Text, texto);   // a group's title is drawn in the text role
        } else {
            // the indicators keep their own colours (Base, Text), not the group's title colour
            const QPalette proprio = QApplication::palette(&x);
            for (auto papel : {QPalette::Text, QPalette::Base}) p.setColor(papel, proprio.color(papel));
        }
        x.setPalette(p);
    };
    w.setAutoFillBackground(true);
    pinta(w, true);
    for (QWidget* filho : w.findChildren<QWidget*>()) pinta(*filho, false);
}

} // namespace widgets
