#pragma once
#include <QDialog>

class QPagedPaintDevice;
class QPushButton;

namespace data {
class Connection;
}
namespace widgets {
class DateEdit;
}
class QChart;
class QChartView;
class QLineSeries;
class QDateTimeAxis;
class QValueAxis;

// The balance of the statement's account day by day over a date range, as a line chart
// that can be printed. The points are this workstation's own: the database keeps the
// work table per connection.
class TFGrafSaldo : public QDialog {
    Q_OBJECT
public:
    // conta: the text of the statement window's account list; CBan / CAge: its bank and branch
    TFGrafSaldo(data::Connection& conexao, const QString& conta, int CBan, int CAge, QWidget* parent = nullptr);

    widgets::DateEdit *GDti, *GDtf;
    QPushButton *BRecalc, *BImprime;
    QChartView* DBChart1;
    QChart* grafico;
    QLineSeries* serie;
    QDateTimeAxis* eixoX;
    QValueAxis* eixoY;

    void FormShow();
    void BRecalcClick();
    void BImprimeClick();
    // the chart as shown, on the page with 5 % margins, stretched to fill them
    void imprime(QPagedPaintDevice& pagina);

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Connection& conexao_;
    QString conta_;
    int ban_, age_;
    bool mostrado_ = false;
};
