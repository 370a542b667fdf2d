#pragma once
#include "platform/report/Layout.h"
#include <QFont>

namespace report {

// The family a layout names, or the installed family that stands in for it with the
// same metrics: Arial -> Liberation Sans, Times New Roman -> Liberation Serif,
// Courier New -> Liberation Mono.
QString installedFamily(const QString& family);

// The font to draw a FontSpec with; sizes in points, scalable metrics (no hinting),
// so that a text measures the same on paper, in a PDF and on screen.
QFont qfont(const FontSpec& fonte);

// Height in mm of text word-wrapped into widthMm.
double textHeightMm(const FontSpec& fonte, const QString& text, double widthMm);

} // namespace report
