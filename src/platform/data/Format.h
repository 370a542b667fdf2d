#pragma once
#include "platform/data/Money.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// Display formats of the system (pt-BR). Windows never format by hand: they call these.
namespace formato {

// Number masks as the system writes them: "###,###,##0.00", "0000", "###0",
// "00000000", "R$###,###,##0.00". "." is shown as ",", "," as "." (pt-BR).
QString formatFloat(const QString& mask, data::Money value);
QString formatFloat(const QString& mask, qint64 value);

// Date and time masks: "dd/mm/yyyy", "dd/mmmm/yyyy - hh:nn:ss", "hh:nn", "yyyymmdd",
// "dd.mm.yyyy". mm is the month (minutes are nn), mmmm its Portuguese name.
QString formatDateTime(const QString& mask, const QDateTime& value);
QString formatDate(const QString& mask, const QDate& value);

// The everyday formats.
QString money(data::Money value);                 // 1.234,56  /  -0,10
QString zeros(qint64 value, int width);           // zeros(7,3) -> "007"
QString date(const QDate& value);                 // 05/03/2019 (empty for a null date)
QString hhnn(const QTime& value);                 // 14:07
QString monthName(int month);                     // 3 -> "março"

// "05/03/2019" or "5/3/2019" -> QDate; nullopt when it is not a real date.
std::optional<QDate> parseDate(const QString& text);

} // namespace formato
