// Holidays: defaults, weekday names, weekend colouring, silent refusal, key errors.
#include "masterdata/UCadFeriados.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// SetUp stores two holidays: 2022-12-25 falls on a Sunday and 2023-04-21 on a Friday, giving one
// weekend row and one weekday row.
class Feriados : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    void SetUp() override {
        for (auto [d, t] : {std::pair{"2022-12-25", "Natal"}, std::pair{"2023-04-21", "Tiradentes"}})
            db.conn().execute(QStringLiteral("insert into FERIADOS (DATA, DESCRICAO) values (:d, :t)"),
                              {{"d", QDate::fromString(QLatin1String(d), Qt::ISODate)}, {"t", QString::fromUtf8(t)}});
    }
    // Counts FERIADOS rows straight from the database, so tests can tell a post that reached it
    // from one left open in the window.
    int conta() { return db.conn().scalar(QStringLiteral("select count(*) from FERIADOS")).toInt(); }
};

} // namespace

// The list runs by date, yet the window opens positioned on the latest date, which is row 1. The
// Sunday row shows Domingo in red, the Friday row Sexta in black.
TEST_F(Feriados, OpensOnTheLatestDateWithWeekdaysAndWeekendsInRed) {
    TFCadFeriados f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), QDate(2023, 4, 21));
    auto* m = f.DBGrid1->gridModel();
    const int data = m->columnOf(QStringLiteral("DATA"));
    struct Linha { int row; const char* dia; QColor cor; };
    for (const Linha& l : {Linha{0, "Domingo", Qt::red}, Linha{1, "Sexta", Qt::black}}) {
        EXPECT_EQ(m->data(m->index(l.row, m->columnOf(QStringLiteral("DiaSemana")))).toString(), QString::fromUtf8(l.dia));
        EXPECT_EQ(m->data(m->index(l.row, data), Qt::ForegroundRole).value<QColor>(), l.cor);
    }
    // The weekday column is computed from the date and cannot be edited.
    EXPECT_FALSE(m->flags(m->index(0, m->columnOf(QStringLiteral("DiaSemana")))) & Qt::ItemIsEditable);
    EXPECT_EQ(m->headerData(data, Qt::Horizontal).toString(), QStringLiteral("Feriado Dia"));
    // An invalid date gives Segunda rather than an empty text.
    EXPECT_EQ(TFCadFeriados::diaSemana(QDate()), QStringLiteral("Segunda"));
}

TEST_F(Feriados, NewRowDefaultsSilentRefusalAndKeyError) {
    TFCadFeriados f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    q.append();
    // A new row defaults to today, the description Feriado and today's weekday name.
    EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), QDate::currentDate());
    EXPECT_EQ(q[QStringLiteral("DESCRICAO")].asString(), QStringLiteral("Feriado"));
    EXPECT_EQ(q[QStringLiteral("DiaSemana")].asString(), TFCadFeriados::diaSemana(QDate::currentDate()));
    // An empty description makes the post fail without any message, leaving the row in Insert.
    q[QStringLiteral("DESCRICAO")].setValue(QString());
    q.post();  // refused without a word
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_TRUE(rec.entries.empty());
    q[QStringLiteral("DESCRICAO")].setValue(QStringLiteral("Feriado"));
    q.post();
    EXPECT_EQ(conta(), 3);
    // a second holiday on a date already there: the database's error, the row stays open
    q.append();
    // 2022-12-25 is already stored, so this row repeats an existing key.
    q[QStringLiteral("DATA")].setValue(QDate(2022, 12, 25));
    auto* m = f.DBGrid1->gridModel();
    f.DBGrid1->setCurrentIndex(m->index(q.recNo(), 0));
    // Moving the grid's current index off the new row posts it; processEvents lets any queued
    // handling run before the checks.
    f.DBGrid1->setCurrentIndex(m->index(0, 0));  // leaving the row posts it
    QCoreApplication::processEvents();
    // The database's key error is shown as a single error whose text names FERIADOS; the row stays
    // in Insert and nothing is added.
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(rec.entries[0].text.contains(QStringLiteral("FERIADOS"))) << rec.entries[0].text.toStdString();
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_EQ(conta(), 3);
}
