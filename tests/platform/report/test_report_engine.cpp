// The banded engine: a fixed data set laid out and compared with a stored list of
// placed objects; group breaks, counts and sums; stretching bands; page breaks;
// display formats; the data-layer row sources.
#include "Fixture.h"
#include "platform/data/Dataset.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Error.h"
#include "platform/report/Fonts.h"
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Single-letter kind codes used in the dumped lines; "?" covers any value outside the listed
// kinds.
const char* kindName(ObjectKind k) {
    switch (k) {
    case ObjectKind::Text: return "T";
    case ObjectKind::Picture: return "P";
    case ObjectKind::Gradient: return "G";
    case ObjectKind::Line: return "L";
    }
    return "?";
}

// one line per placed object: page kind x y w h | text | font | colour
QString dump(const Prepared& p) {
    QString out;
    QTextStream s(&out);
    // Pages are numbered from 1 and sizes have 2 decimals. Line breaks in texts are escaped, so
    // each object stays on one line of the golden file.
    for (int pg = 0; pg < p.pageCount(); ++pg)
        for (const Placed& it : p.pages[size_t(pg)].items) {
            const Style& st = p.styles[it.style];
            s << pg + 1 << ' ' << kindName(it.kind) << ' ' << QString::number(it.x, 'f', 2) << ' '
              << QString::number(it.y, 'f', 2) << ' ' << QString::number(it.w, 'f', 2) << ' '
              << QString::number(it.h, 'f', 2) << " | " << QString(it.text).replace('\n', QLatin1String("\\n"))
              << " | " << st.font.family << ' ' << st.font.points << (st.font.bold ? " B" : "") << " | "
              << st.colour.name() << '\n';
        }
    return out;
}

// items of a page whose text is exactly t
std::vector<const Placed*> withText(const Prepared& p, int page, const QString& t) {
    std::vector<const Placed*> r;
    for (const Placed& it : p.pages.at(size_t(page)).items)
        if (it.kind == ObjectKind::Text && it.text == t) r.push_back(&it);
    return r;
}

} // namespace

TEST(ReportEngine, FixedDataSetLaysOutAsStored) {
    // Setting QUELTO_UPDATE_GOLDEN rewrites the file from the current output before the
    // comparison, so that run compares against itself.
    const QString golden = QStringLiteral(QUELTO_REPORT_GOLDEN "/engine.txt");
    const QString actual = dump(fixture::prepared());
    if (qEnvironmentVariableIsSet("QUELTO_UPDATE_GOLDEN")) {
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
    }
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << golden.toStdString();
    const QStringList want = QString::fromUtf8(f.readAll()).split('\n');
    const QStringList got = actual.split('\n');
    // Comparing line by line makes the first differing line number visible. ASSERT stops there,
    // and the size check afterwards catches extra or missing lines.
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "first difference at line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}

TEST(ReportEngine, GroupsCountLinesAndSumExactly) {
    const Prepared p = fixture::prepared();
    std::vector<QStringList> all;
    for (int pg = 0; pg < p.pageCount(); ++pg)
        for (const QStringList& l : p.lines(pg)) all.push_back(l);
    const auto has = [&](const QStringList& line) { return std::find(all.begin(), all.end(), line) != all.end(); };
    // account 10: 1.234,56 - 0,10 + 0,20; running totals in the last column
    EXPECT_TRUE(has({"05/07/2024", "Depósito à vista", "1.234,56", "1.234,56"}));
    EXPECT_TRUE(has({"06/07/2024", "Tarifa; mensal", "0,20", "1.234,66"}));
    // 1.234,56 - 0,10 + 0,20 = 1.234,66 over 3 rows.
    EXPECT_TRUE(has({"3", "1.234,66"}));              // account 10 footer
    EXPECT_TRUE(has({"1", "-999,99"}));               // account 11: the running sum restarted
    // 1.234,66 - 999,99 = 234,67 over the bank's 4 rows.
    EXPECT_TRUE(has({"Total banco", "4", "234,67"}));
    // a group of two entries with the same history and value still counts 2 lines;
    // a null value adds nothing and prints nothing
    EXPECT_TRUE(has({"Total banco", "4", "10,01"}));
    // The null row shows its history, a blank date and value, and a running total of 0,00 for
    // account 21.
    EXPECT_TRUE(has({"Sem data", "0,00"}));
    // 234,67 + 10,01 = 244,68. The count of 8 includes the null row.
    EXPECT_TRUE(has({"Total geral", "8", "244,68"}));
    EXPECT_TRUE(has({"Linha um do rodapé\nLinha dois"}));
    EXPECT_TRUE(has({"Conta 21"}));
}

// The 75.0 bound is the 80 mm page height minus the 5 mm bottom margin.
TEST(ReportEngine, PagesRepeatHeadersAndNumberThemselves) {
    const Prepared p = fixture::prepared();
    ASSERT_EQ(p.pageCount(), 3);
    for (int pg = 0; pg < p.pageCount(); ++pg) {
        const auto lines = p.lines(pg);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], QStringList{"RELATÓRIO DE TESTE"});
        // The print date and the page number share the header's second row.
        EXPECT_EQ(lines[1], (QStringList{"31/07/2024", QString::number(pg + 1)}));
        EXPECT_EQ(lines[2], (QStringList{"Conta", "Histórico", "Valor"}));
        EXPECT_EQ(lines.back(), (QStringList{"Página", QString::number(pg + 1)})) << "page " << pg + 1;
        // nothing placed below the page footer's top except the footer itself
        for (const Placed& it : p.pages[size_t(pg)].items)
            EXPECT_LE(it.y + it.h, 75.0 + 1e-3) << it.text.toStdString();
    }
}

TEST(ReportEngine, LongTextStretchesItsBandAndPushesTheNextOne) {
    const Prepared p = fixture::prepared();
    const auto longOnes = withText(p, 0, fixture::kLongText);
    ASSERT_EQ(longOnes.size(), 1u);
    const Placed* l = longOnes[0];
    // Measured with the same font and the same 40 mm width as the detail field.
    const double need = textHeightMm(times(8), l->text, 40);
    EXPECT_GT(need, 4.0);  // really two lines or more at 40 mm
    EXPECT_NEAR(l->h, need, 1e-3);
    const auto next = withText(p, 0, QStringLiteral("Tarifa; mensal"));
    ASSERT_EQ(next.size(), 1u);
    // The next row starts where the stretched text ends, so the band grew by exactly the text
    // height.
    EXPECT_NEAR(next[0]->y, l->y + need, 1e-3);
}

// With no margins, the 40 mm page holds four 10 mm bands. Header A, a1 and a2 take 30 mm. B's
// header alone would fit in the rest, but b1 would not, so both move to page 2.
TEST(ReportEngine, AGroupHeaderMovesToTheNextPageWithItsFirstLine) {
    Layout l;
    l.pageSize = QPageSize(QSizeF(100, 40), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    l.margins = QMarginsF(0, 0, 0, 0);
    Group g;
    g.keyColumn = QStringLiteral("G");
    g.header.height = 10;
    g.header.add(field(0, 0, 50, 10, QStringLiteral("G")));
    l.groups.push_back(g);
    l.detail.height = 10;
    l.detail.add(field(0, 0, 50, 10, QStringLiteral("N")));
    // A, a1, a2 fill 30 mm; B's header would fit in the last 10 mm, its line would not
    MemoryRows rows({"G", "N"}, {{"A", "a1"}, {"A", "a2"}, {"B", "b1"}});
    const Prepared p = prepare(l, rows, {});
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.lines(0), (std::vector<QStringList>{{"A"}, {"a1"}, {"a2"}}));
    EXPECT_EQ(p.lines(1), (std::vector<QStringList>{{"B"}, {"b1"}}));
}

// With no rows, the group header and footer bands never appear. The report footer still prints,
// with a sum of 0,00.
TEST(ReportEngine, NoRowsGiveOnePageWithTheHeadersOnly) {
    MemoryRows none(fixture::rows().columns(), {});
    const Prepared p = prepare(fixture::layout(), none, {});
    ASSERT_EQ(p.pageCount(), 1);
    QStringList texts;
    for (const auto& l : p.lines(0)) texts << l;
    EXPECT_FALSE(texts.contains(QStringLiteral("Total banco")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total geral")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0,00")));
}

// prepare must throw a ReportError naming the unknown column; returning normally fails the test.
TEST(ReportEngine, AColumnTheRowsLackIsReported) {
    Layout l = fixture::layout();
    l.detail.add(field(0, 0, 5, 4, QStringLiteral("NAO_EXISTE")));
    MemoryRows r = fixture::rows();
    try {
        prepare(l, r, {});
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NAO_EXISTE")));
    }
}

// An empty format falls back to dd/mm/yyyy for dates and to two decimals for Money. A null
// QVariant and a null QDate both display as empty.
TEST(ReportEngine, DisplayFormats) {
    const auto m = [](qint64 c) { return QVariant::fromValue(data::Money::fromCents(c)); };
    const struct {
        QVariant v;
        const char* format;
        const char* want;
    } cases[] = {
        {m(123456), "%2.2m", "1.234,56"},
        {m(-10), "%2.2m", "-0,10"},
        {m(0), "%2.2m", "0,00"},
        {m(123456789012345), "%2.2m", "1.234.567.890.123,45"},
        {QVariant(7), "00000000", "00000007"},
        {QVariant(15), "0000", "0015"},
        {QVariant(1234567), "###,###,##0", "1.234.567"},
        {QVariant(QDate(2019, 3, 5)), "dd/mm/yyyy", "05/03/2019"},
        {QVariant(QDate(2019, 3, 5)), "", "05/03/2019"},
        {m(5), "", "0,05"},
        {QVariant(QStringLiteral("S")), "", "S"},
        {QVariant(), "%2.2m", ""},
        {QVariant(QMetaType(QMetaType::QDate)), "dd/mm/yyyy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.v, QString::fromLatin1(c.format)).toStdString(), c.want) << c.format;
}

TEST(ReportEngine, ArialAndTimesAreServedByMetricCompatibleFonts) {
    EXPECT_EQ(qfont(arial(10)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(qfont(times(10)).family(), QStringLiteral("Liberation Serif"));
}

// Three rows fall into accounts 10, 10 and 11, since i / 2 gives 0, 0, 1. Their values are 1,00,
// 2,00 and 3,00, so the bank total is 6,00.
TEST(ReportEngine, DatasetRowsFeedAReport) {
    data::Dataset ds;
    ds.createInMemory({{"BANCO", data::DataType::Integer}, {"BANCONOME", data::DataType::String, 20},
                       {"CONTA", data::DataType::Integer}, {"DATA", data::DataType::Date},
                       {"HISTORICO", data::DataType::String, 80}, {"VALOR", data::DataType::Money}});
    ds.open();
    for (int i = 0; i < 3; ++i) {
        ds.append();
        ds["BANCO"].setValue(1);
        ds["BANCONOME"].setValue(QStringLiteral("Banco Um"));
        ds["CONTA"].setValue(10 + i / 2);
        ds["DATA"].setValue(QDate(2024, 1, 1 + i));
        ds["HISTORICO"].setValue(QStringLiteral("H%1").arg(i));
        ds["VALOR"].setValue(fixture::money(100 * (i + 1)));
        ds.post();
    }
    // The dataset is moved to record 1 before the report, to check that DatasetRows leaves that
    // position unchanged.
    ds.setRecNo(1);
    DatasetRows rows(ds);
    const Prepared p = prepare(fixture::layout(), rows, {});
    QList<QStringList> lines;
    for (const auto& l : p.lines(0)) lines << l;
    EXPECT_TRUE(lines.contains(QStringList({"01/01/2024", "H0", "1,00", "1,00"})));
    EXPECT_TRUE(lines.contains(QStringList({"Total banco", "3", "6,00"})));
    EXPECT_EQ(ds.recNo(), 1);  // the dataset's own position is left alone
}
