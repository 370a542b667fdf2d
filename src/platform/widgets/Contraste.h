#pragma once
// Legible colours: the contrast of a text against its background, measured as the ratio
// of their relative luminances (sRGB), and a rule colour made legible on a background
// where it would fade. Readable text keeps at least 4.5:1.
#include <QColor>

class QWidget;

namespace widgets {

inline constexpr double kContrasteMinimo = 4.5;

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1 (same) to 21 (black on white)
double contraste(const QColor& a, const QColor& b);

// `texto` itself when it reads on `fundo`; otherwise the same hue made lighter (on a
// dark background) or darker (on a light one), just enough to reach `minimo`.
QColor legivel(const QColor& texto, const QColor& fundo, double minimo = kContrasteMinimo);

// Black or white, whichever reads better on `fundo`.
QColor textoSobre(const QColor& fundo);

// Paints `w` on `fundo` with its texts, and those of the controls inside it (the items
// of a radio group), in `texto`, whatever roles the style draws them with.
void pintaFundo(QWidget& w, const QColor& fundo, const QColor& texto);

} // namespace widgets
