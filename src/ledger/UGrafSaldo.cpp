/*
 * Charts one account's balance between two chosen dates and prints the chart on the default
 * printer. BRecalcClick runs the stored procedure P_GRAFICO with bank, branch and dates and
 * discards its result set. It then reads the GRAFICO table on the same connection, sorts the
 * points by date and fits both axes to them. FormShow runs once, on the first show: it sets a
 * range of thirty days either side of today, draws once, and arranges for Recalcula to be
 * highlighted when the account changes elsewhere. imprime renders the chart view onto any paged
 * device.
 */
#include "ledger/UGrafSaldo.h"
#include "ledger/ExtratoAoVivo.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// A solid square in the line's colour. With setMarkerSize(7) it makes every point a filled 7×7
// dot.
QImage marcador() {
    QImage q(7, 7, QImage::Format_ARGB32);
    q.fill(QColor(20, 60, 160));
    return q;
}
} // namespace

TFGrafSaldo::TFGrafSaldo(data::Connection& conexao, const QString& conta, int CBan, int CAge, QWidget* parent)
    : QDialog(parent), conexao_(conexao), conta_(conta), ban_(CBan), age_(CAge) {
    setObjectName(QStringLiteral("FGrafSaldo"));
    setWindowTitle(QStringLiteral("Saldo"));
    GDti = new widgets::DateEdit(this);
    GDti->setObjectName(QStringLiteral("GDti"));
    GDtf = new widgets::DateEdit(this);
    GDtf->setObjectName(QStringLiteral("GDtf"));
    BRecalc = new QPushButton(QStringLiteral("&Recalcula"), this);
    BRecalc->setObjectName(QStringLiteral("BRecalc"));
    BImprime = new QPushButton(QStringLiteral("&Imprime"), this);
    BImprime->setObjectName(QStringLiteral("BImprime"));
    for (auto* b : {BRecalc, BImprime}) b->setAutoDefault(false);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data Inicial"), this));
    topo->addWidget(GDti);
    topo->addWidget(new QLabel(QStringLiteral("Data Final"), this));
    topo->addWidget(GDtf);
    topo->addWidget(BRecalc);
    topo->addWidget(BImprime);
    topo->addStretch(1);

    // Series, chart and axes are created without a parent. Qt passes ownership of series and axes
    // to the chart and of the chart to the QChartView built below.
    serie = new QLineSeries;
    serie->setLightMarker(marcador());  // small square points
    serie->setMarkerSize(7);
    serie->setColor(QColor(20, 60, 160));
    grafico = new QChart;
    grafico->addSeries(serie);
    grafico->legend()->hide();
    grafico->setTitle(QStringLiteral("Saldo"));
    QFont titulo = grafico->titleFont();
    titulo.setPointSize(12);
    titulo.setBold(true);
    grafico->setTitleFont(titulo);
    eixoX = new QDateTimeAxis;
    eixoX->setFormat(QStringLiteral("dd/MM/yyyy"));
    // Labels are turned vertical so the dd/MM/yyyy dates fit side by side.
    eixoX->setLabelsAngle(-90);
    eixoY = new QValueAxis;
    // The Y axis shows whole numbers only.
    eixoY->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(eixoX, Qt::AlignBottom);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoX);
    serie->attachAxis(eixoY);
    DBChart1 = new QChartView(grafico, this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(DBChart1, 1);
    widgets::installFocusKeys(this);
    connect(BRecalc, &QPushButton::clicked, this, widgets::guarded([this] { BRecalcClick(); }));
    connect(BImprime, &QPushButton::clicked, this, widgets::guarded([this] { BImprimeClick(); }));
    resize(1000, 700);
    // Opens maximized; the size set above applies when the window is restored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFGrafSaldo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    widgets::guard([this] { FormShow(); });
}

void TFGrafSaldo::FormShow() {
    const QDate hoje = QDate::currentDate();
    GDti->setDate(hoje.addDays(-30));
    GDtf->setDate(hoje.addDays(30));
    BRecalcClick();
    // another workstation's change of the account: Recalcula is offered, nothing redrawn by itself
    ledger::destacaQuandoMudar(BRecalc, conexao_, {ledger::nomeDaConta(ban_, age_)});
}

void TFGrafSaldo::BRecalcClick() {
    grafico->setTitle(QStringLiteral("SALDO: ") + conta_);
    {
        data::Query q(conexao_, QStringLiteral(" select * from P_GRAFICO(:Ban,:Age,:Dti,:DtF)"));
        q.setParam(QStringLiteral("Ban"), ban_);
        q.setParam(QStringLiteral("Age"), age_);
        q.setParam(QStringLiteral("Dti"), GDti->date());
        q.setParam(QStringLiteral("DtF"), GDtf->date());
        q.open();
    }
    QList<QPointF> pontos;
    data::Query g(conexao_, QStringLiteral(" select * from GRAFICO"));
    for (g.open(); !g.eof(); g.next())
        pontos << QPointF(qreal(g.asDate(QStringLiteral("EXTDTA")).startOfDay().toMSecsSinceEpoch()),
                          qreal(g.asInt(QStringLiteral("EXTSAL"))));
    // Sorting by date makes the line run left to right. It also makes front and back the earliest
    // and latest points used for the X range below.
    std::sort(pontos.begin(), pontos.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    serie->replace(pontos);
    if (pontos.isEmpty()) {
        // With no points the axes show the requested range instead. An invalid start becomes
        // today, and an end that is invalid or not after the start becomes the start plus one day.
        // Example: 10/03 to 05/03 shows 10/03 to 11/03.
        const QDate i = GDti->date().isValid() ? GDti->date() : QDate::currentDate();
        const QDate f = GDtf->date().isValid() && GDtf->date() > i ? GDtf->date() : i.addDays(1);
        eixoX->setRange(i.startOfDay(), f.startOfDay());
        eixoY->setRange(0, 1);
        eixoX->setTickCount(2);
        return;
    }
    double menor = pontos.front().y(), maior = menor;
    for (const QPointF& p : pontos) {
        menor = std::min(menor, p.y());
        maior = std::max(maior, p.y());
    }
    // The margin is 5 % of the spread. Example: 1000 to 3000 gives 100, so the range is 900 to
    // 3100. A flat line at 2000 gives max(1, 100) = 100. All zeros give 1, so -1 to 1.
    const double folga = maior > menor ? (maior - menor) * 0.05 : std::max(1.0, std::abs(maior) * 0.05);
    eixoY->setRange(menor - folga, maior + folga);
    // Rounds the range and ticks to round values, which may widen them beyond the margin.
    eixoY->applyNiceNumbers();
    eixoX->setRange(QDateTime::fromMSecsSinceEpoch(qint64(pontos.front().x())),
                    QDateTime::fromMSecsSinceEpoch(qint64(pontos.back().x())));
    // one label a day up to a month, fewer for longer ranges
    const int n = int(pontos.size());
    // One tick per point, at least 2 and at most 32. Example: 10 points give 10 ticks and 61
    // points give 32.
    eixoX->setTickCount(std::clamp(n, 2, 32));
}

void TFGrafSaldo::imprime(QPagedPaintDevice& pagina) {
    QPainter p(&pagina);
    const QRect area = p.viewport();
    // Each margin is 5 % of the viewport. Example: 3000×2000 gives 150 and 100.
    const int mx = area.width() * 5 / 100, my = area.height() * 5 / 100;
    // An empty source rectangle renders the whole view. IgnoreAspectRatio stretches it to the
    // margins.
    DBChart1->render(&p, QRectF(area.adjusted(mx, my, -mx, -my)), QRect(), Qt::IgnoreAspectRatio);
}

void TFGrafSaldo::BImprimeClick() {
    // Without a default printer only a warning is shown. Otherwise the chart goes to that printer
    // in landscape.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        widgets::showWarning(QStringLiteral("Nenhuma impressora padrão está instalada."));
        return;
    }
    QPrinter impressora(QPrinterInfo::defaultPrinter());
    impressora.setPageOrientation(QPageLayout::Landscape);
    imprime(impressora);
}
