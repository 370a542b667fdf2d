#pragma once
// What every report layout of the system shares: the page, the page header with the
// logo, title, print date and page number, the strips and the colours.
#include "platform/report/Layout.h"

namespace reports {

// colours of the layouts
inline const QColor kNavy{0, 0, 128};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kGrey{128, 128, 128};
inline const QColor kLightGrey{224, 224, 224};
inline const QColor kSilver{192, 192, 192};

inline constexpr double kPrintableWidth = 190;  // A4 portrait inside 10 mm margins
inline const QString kLogo = QStringLiteral(":/reports/logo.svg");

// An A4 portrait layout with the page header every report of the system carries
// (18 mm: grey strip, heading strip, logo, title, print date, page number).
// The column headings are added by each report at y kHeadingY.
report::Layout commonLayout(const QString& title);
inline constexpr double kHeadingY = 13;

// A column heading of the page header: Times New Roman 10 pt bold.
report::Object heading(double x, double w, const QString& text);

} // namespace reports
