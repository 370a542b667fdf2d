#pragma once
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QTimer;
class QWidget;

// Calendar with a running clock; touches no data.
class TFCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TFCalendario(QWidget* parent = nullptr);

    QWidget* Panel1;
    QWidget* Image1;
    QLabel* Label1;                   // the clock
    QCalendarWidget* MonthCalendar1;
    QTimer* Timer1;

    void FormShow();
    void Timer1Timer();
    void FormClose();

    // "dd/mmmm/yyyy - hh:nn:ss" of the moment given
    static QString textoDoRelogio(const QDateTime& momento);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
