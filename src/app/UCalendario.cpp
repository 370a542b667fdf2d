/*
 * Builds a calendar dialog under a dark strip that carries a clock label. Showing it selects today
 * and starts a one-second timer that rewrites the clock. Closing it stops the timer and sets the
 * result to Rejected.
 */
#include "app/UCalendario.h"
#include "app/Figuras.h"
#include "platform/data/Format.h"
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFCalendario::TFCalendario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    resize(520, 400);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(53);
    auto* sobre = new QVBoxLayout(Panel1);
    sobre->setContentsMargins(0, 0, 0, 0);
    Image1 = new app::Figura(app::Figura::Tipo::FaixaEscura, Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    sobre->addWidget(Image1);
    // the clock over the picture
    auto* relogio = new QVBoxLayout(Image1);
    relogio->setContentsMargins(4, 0, 4, 0);
    // The placeholder text is replaced by FormShow before the dialog is seen.
    Label1 = new QLabel(QStringLiteral("13 de setembro de 2005 - 16:30h"), Image1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // Translucent, so the gradient of Image1 shows behind the clock.
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = Label1->font();
    f.setPixelSize(19);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: transparent; }"));
    relogio->addWidget(Label1);
    coluna->addWidget(Panel1);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setGridVisible(true);
    QFont g = MonthCalendar1->font();
    g.setPointSizeF(g.pointSizeF() * 1.5);
    g.setBold(true);
    MonthCalendar1->setFont(g);
    coluna->addWidget(MonthCalendar1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFCalendario::Timer1Timer);
}

QString TFCalendario::textoDoRelogio(const QDateTime& momento) {
    // The pattern goes to formato::formatDateTime, so its codes apply, not those of QDateTime.
    return formato::formatDateTime(QStringLiteral("dd/mmmm/yyyy - hh:nn:ss"), momento);
}

void TFCalendario::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring from minimised; only
    // shows asked for by the program run FormShow, so the selected date is not reset each time the
    // window comes back.
    if (!event->spontaneous()) FormShow();
}

void TFCalendario::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TFCalendario::FormShow() {
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    // The clock is set at once, not only on the first tick a second later.
    Label1->setText(textoDoRelogio(QDateTime::currentDateTime()));
    Timer1->start();
}

void TFCalendario::Timer1Timer() { Label1->setText(textoDoRelogio(QDateTime::currentDateTime())); }

void TFCalendario::FormClose() {
    Timer1->stop();
    // The result is Rejected however the window was closed.
    setResult(QDialog::Rejected);
}
