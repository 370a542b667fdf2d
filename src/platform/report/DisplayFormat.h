#pragma once
#include <QString>
#include <QVariant>

namespace report {

// Text of a value under a display format:
//  "%2.2m"                    money, thousands grouped, two decimals: 1.234,56 / -0,10
//  "0000", "###,###,##0", "###,###,##0.00"   number masks (formato::formatFloat)
//  "dd/mm/yyyy" (any d/m/y mask)             dates
//  ""                         the value's natural text: money and dates as above, numbers plain
// A null value gives an empty text under any format.
QString displayText(const QVariant& value, const QString& format);

} // namespace report
