// The calendar window: opens on today, the clock label's text, the one-second timer.
#include "app/UCalendario.h"
#include <QCalendarWidget>
#include <QDateTime>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

// textoDoRelogio takes the time as an argument, so the format can be checked without the real
// clock: two-digit day, full month name in lower case, four-digit year, then a 24-hour time with
// seconds.
TEST(Calendario, ClockTextIsDayFullMonthYearAndTime) {
    EXPECT_EQ(TFCalendario::textoDoRelogio(QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("05/março/2019 - 14:07:09"));
    EXPECT_EQ(TFCalendario::textoDoRelogio(QDateTime(QDate(2005, 9, 13), QTime(16, 30, 0))),
              QStringLiteral("13/setembro/2005 - 16:30:00"));
}

TEST(Calendario, EveryShowingStartsOnTodayWithTheClockRunning) {
    TFCalendario f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Calendário"));
    EXPECT_EQ(f.Panel1->height(), 53);
    EXPECT_TRUE(f.Label1->font().bold());
    EXPECT_EQ(f.Timer1->interval(), 1000);

    // Run twice, so a second showing after FormClose must again reset the date, overwrite the
    // label and restart the timer.
    for (int vez = 0; vez < 2; ++vez) {
        f.MonthCalendar1->setSelectedDate(QDate::currentDate().addMonths(-3).addDays(5));
        f.Label1->setText(QStringLiteral("13 de setembro de 2005 - 16:30h"));
        // The clock is read before and after FormShow because a second may tick in between; the
        // label must match one of the two readings.
        const QString antes = TFCalendario::textoDoRelogio(QDateTime::currentDateTime());
        f.FormShow();
        const QString depois = TFCalendario::textoDoRelogio(QDateTime::currentDateTime());
        EXPECT_EQ(f.MonthCalendar1->selectedDate(), QDate::currentDate());
        EXPECT_TRUE(f.Label1->text() == antes || f.Label1->text() == depois) << f.Label1->text().toStdString();
        EXPECT_TRUE(f.Timer1->isActive());

        f.Label1->clear();
        const QString t0 = TFCalendario::textoDoRelogio(QDateTime::currentDateTime());
        f.Timer1Timer();
        const QString t1 = TFCalendario::textoDoRelogio(QDateTime::currentDateTime());
        EXPECT_TRUE(f.Label1->text() == t0 || f.Label1->text() == t1) << f.Label1->text().toStdString();
        // Checks the shape of the text whichever second was caught.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}/[a-zç]+/\\d{4} - \\d{2}:\\d{2}:\\d{2}$"))
                        .match(f.Label1->text())
                        .hasMatch())
            << f.Label1->text().toStdString();
        // FormClose must stop the timer, and the next round's FormShow must start it again.
        f.FormClose();
        EXPECT_FALSE(f.Timer1->isActive());
    }
}
