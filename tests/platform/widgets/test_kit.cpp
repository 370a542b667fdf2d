// The data-bound widget kit over a real database: grid editing and keys, navigator,
// bound controls, search parameters and the guard that keeps errors out of Qt's signals.
#include "platform/data/Dataset.h"
#include "platform/widgets/DBControls.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Foco.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/SearchBar.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QPushButton>
#include <QShortcut>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using data::Abort;
using data::Dataset;
using data::DsState;
using data::Money;
using widgets::DBGrid;
using widgets::GridColumn;

namespace {

void settle() { QCoreApplication::processEvents(); }

class Kit : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    Dataset tipos{nullptr};
    Dataset ds{&c};
    void SetUp() override {
        c.executeImmediate(QStringLiteral(
            "create table T_CONTA (COD integer not null primary key, NOME varchar(20) not null, TIPO varchar(1), "
            "VALOR numeric(18,2), DT date, CEP varchar(8), OBS blob sub_type text)"));
        c.execute(QStringLiteral("insert into T_CONTA (COD, NOME, TIPO, VALOR) values (1, 'um', 'D', 10)"));
        c.execute(QStringLiteral("insert into T_CONTA (COD, NOME, TIPO, VALOR) values (2, 'dois', 'C', 20)"));
        tipos.createInMemory({{QStringLiteral("TIPO_DC"), data::DataType::String, 1},
                              {QStringLiteral("DESCRICAO"), data::DataType::String, 15}});
        for (auto [k, d] : {std::pair{"D", "Débito"}, std::pair{"C", "Crédito"}}) {
            tipos.append();
            tipos["TIPO_DC"].setValue(QString::fromUtf8(k));
            tipos["DESCRICAO"].setValue(QString::fromUtf8(d));
            tipos.post();
        }
        ds.setSql(QStringLiteral("SELECT * FROM T_CONTA ORDER BY COD"));
        ds.addLookupField(QStringLiteral("DC"), QStringLiteral("TIPO"), &tipos, QStringLiteral("TIPO_DC"),
                          QStringLiteral("DESCRICAO"));
        ds.open();
    }
    QString nome(int cod) {
        return c.scalar(QStringLiteral("select NOME from T_CONTA where COD = :c"), {{"c", cod}}).toString();
    }
    int count() { return c.scalar(QStringLiteral("select count(*) from T_CONTA")).toInt(); }
};

QList<GridColumn> colunas() {
    return {{QStringLiteral("COD"), QStringLiteral("Cód"), 4, QStringLiteral("0000")},
            {QStringLiteral("NOME"), QStringLiteral("Nome"), 20},
            {QStringLiteral("DC"), QStringLiteral("Deb/Cred"), 10},
            {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12},
            {QStringLiteral("DT"), QStringLiteral("Data"), 10}};
}

void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w, Qt::Key(k), m);
    settle();
}

} // namespace

TEST_F(Kit, GridCellsWriteThroughTheFieldsAndLookupsSetTheKey) {
    DBGrid g;
    g.setDataset(&ds, colunas());
    g.show();
    settle();
    auto* m = g.gridModel();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cód"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("0001"));
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), QString::fromUtf8("Crédito"));
    // the lookup cell offers the other list's texts and stores the key
    g.setCurrentIndex(m->index(0, 2));
    g.edit(m->index(0, 2));
    auto* combo = g.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText(QString::fromUtf8("Crédito")));
    key(combo, Qt::Key_Return);
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_EQ(ds["TIPO"].asString(), QStringLiteral("C"));
    EXPECT_EQ(g.currentIndex().column(), 3);  // Enter went on to the next column
    // a money cell typed with "." and "," keeps every cent
    g.edit(g.currentIndex());
    auto* e = g.findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("1.234,56"));
    key(e, Qt::Key_Return);
    EXPECT_EQ(ds["VALOR"].asMoney(), Money::fromCents(123456));
    // a date cell edits with a calendar that starts the week on Sunday
    g.edit(g.currentIndex());
    auto* d = g.findChild<QDateEdit*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->calendarWidget()->firstDayOfWeek(), Qt::Sunday);
    d->setDate(QDate(2024, 3, 5));
    // Enter on the last column goes on to the next row, and leaving the row posts it
    key(d, Qt::Key_Return);
    EXPECT_EQ(g.currentIndex(), m->index(1, 0));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.state(), DsState::Browse);
    EXPECT_EQ(c.scalar(QStringLiteral("select TIPO || '|' || VALOR || '|' || DT from T_CONTA where COD = 1")).toString(),
              QStringLiteral("C|1234.56|2024-03-05"));
}

TEST_F(Kit, RefusedOrFailedPostKeepsTheRowAndShowsTheErrorOnce) {
    bool refuse = true;
    ds.beforePost = [&](Dataset&) { if (refuse) throw Abort(); };
    DBGrid g;
    g.setDataset(&ds, colunas());
    g.show();
    settle();
    auto* m = g.gridModel();
    g.setCurrentIndex(m->index(0, 1));
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("novo")));
    g.setCurrentIndex(m->index(1, 1));  // leaving the row: the post is refused silently
    settle();
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_TRUE(rec.entries.empty());
    // a database error (duplicate key): one error box with the database's text, the row stays
    refuse = false;
    ASSERT_TRUE(m->setData(m->index(0, 0), QStringLiteral("2")));
    g.setCurrentIndex(m->index(1, 1));
    settle();
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(rec.entries[0].text.contains(QStringLiteral("T_CONTA"))) << rec.entries[0].text.toStdString();
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_EQ(g.currentIndex().row(), 0);
    ASSERT_TRUE(m->setData(m->index(0, 0), QStringLiteral("5")));
    g.setCurrentIndex(m->index(1, 1));
    settle();
    EXPECT_EQ(nome(5), QStringLiteral("novo"));
    // a value that is not a number: shown once, nothing assigned
    rec.clear();
    EXPECT_FALSE(m->setData(m->index(1, 3), QStringLiteral("abc")));
    EXPECT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(ds["VALOR"].asMoney(), Money::fromCents(2000));
}

// A text the cell's field refuses stays in the cell editor, with the focus and the reason
// said once, however the editor is asked for it: Enter, Tab, another row clicked, a button's
// Alt key. Corrected, it is written; Esc gives it up.
TEST_F(Kit, ARefusedCellTextStaysInItsEditor) {
    QDialog w;
    auto* g = new DBGrid(&w);
    g->setDataset(&ds, colunas());
    auto* grava = new QPushButton(QStringLiteral("&Grava"), &w);
    grava->setAutoDefault(false);
    QObject::connect(grava, &QPushButton::clicked, &w, [&] { widgets::guard([&] { ds.post(); }); });
    auto* l = new QVBoxLayout(&w);
    l->addWidget(g);
    l->addWidget(grava);
    w.resize(700, 300);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* m = g->gridModel();
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> ask;
    };
    const std::vector<Case> cases = {
        {"Enter", [](QLineEdit* e) { key(e, Qt::Key_Return); }},
        {"Tab", [](QLineEdit* e) { key(e, Qt::Key_Tab); }},
        {"another row clicked",
         [&](QLineEdit*) {
             QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(1, 1)).center());
             settle();
         }},
        {"Alt key", [&](QLineEdit*) {
             QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
             QTest::qWait(300);   // a button fired by its Alt key clicks a moment later
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rec.clear();
        g->setFocus();
        g->setCurrentIndex(m->index(0, 3));
        settle();
        key(g, Qt::Key_F2);
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("12,x"));
        k.ask(e);
        EXPECT_EQ(rec.entries.size(), 1u) << rec.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(g->findChild<QLineEdit*>(), e);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->text(), QStringLiteral("12,x"));
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(ds.recNo(), 0);
        EXPECT_EQ(ds["VALOR"].asMoney(), Money::fromCents(1000));
        // corrected: written, and the row posted on the button
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("12,50"));
        key(e, Qt::Key_Return);
        EXPECT_EQ(ds["VALOR"].asMoney(), Money::fromCents(1250));
        grava->click();
        EXPECT_EQ(c.scalar(QStringLiteral("select VALOR from T_CONTA where COD = 1")).value<Money>(),
                  Money::fromCents(1250));
        c.execute(QStringLiteral("update T_CONTA set VALOR = 10 where COD = 1"));
        ds.refresh();
    }
    // Esc gives the refused text up
    rec.clear();
    g->setCurrentIndex(m->index(0, 3));
    key(g, Qt::Key_F2);
    QPointer<QLineEdit> e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("abc"));
    key(e, Qt::Key_Return);
    ASSERT_TRUE(e && e->isVisible());
    key(e, Qt::Key_Escape);
    EXPECT_TRUE(!e || !e->isVisible());
    EXPECT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(ds["VALOR"].asMoney(), Money::fromCents(1000));
    EXPECT_EQ(QApplication::focusWidget(), g);
}

// In a read-only list a double click chooses from (the search dialogs), Enter chooses the
// current row; in one without a choice Enter goes on to the next column.
TEST_F(Kit, EnterChoosesInAListADoubleClickChoosesFrom) {
    for (const bool escolhe : {true, false}) {
        SCOPED_TRACE(escolhe ? "a list to choose from" : "a list only shown");
        QDialog w;
        auto* g = new DBGrid(&w);
        g->setReadOnly(true);
        g->setRowSelect(true);
        g->setDataset(&ds, colunas());
        auto* l = new QVBoxLayout(&w);
        l->addWidget(g);
        widgets::installFocusKeys(&w, true);
        int escolhida = -1;
        if (escolhe) QObject::connect(g, &QAbstractItemView::doubleClicked, &w, [&](const QModelIndex& i) { escolhida = i.row(); });
        w.show();
        QApplication::setActiveWindow(&w);
        g->setFocus();
        settle();
        g->setCurrentIndex(g->gridModel()->index(1, 0));
        settle();
        key(g, Qt::Key_Return);
        EXPECT_EQ(escolhida, escolhe ? 1 : -1);
        EXPECT_EQ(g->currentIndex(), g->gridModel()->index(1, escolhe ? 0 : 1));
    }
}

TEST_F(Kit, GridKeys) {
    DBGrid g;
    g.setDataset(&ds, colunas());
    g.show();
    g.setFocus();
    settle();
    auto* m = g.gridModel();
    g.setCurrentIndex(m->index(0, 4));
    key(&g, Qt::Key_Return);  // last column: first column of the next row
    EXPECT_EQ(g.currentIndex(), m->index(1, 0));
    key(&g, Qt::Key_Down);    // on the last row: a new row
    EXPECT_EQ(ds.state(), DsState::Insert);
    EXPECT_EQ(ds.recordCount(), 3);
    key(&g, Qt::Key_Down);    // nothing typed yet: still the one new row
    EXPECT_EQ(ds.recordCount(), 3);
    key(&g, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), DsState::Browse);
    EXPECT_EQ(ds.recordCount(), 2);
    key(&g, Qt::Key_Insert);
    EXPECT_EQ(ds.state(), DsState::Insert);
    key(&g, Qt::Key_Escape);
    EXPECT_EQ(ds.recordCount(), 2);
    // F2 edits the cell
    g.setCurrentIndex(m->index(0, 1));
    key(&g, Qt::Key_F2);
    EXPECT_NE(g.findChild<QLineEdit*>(), nullptr);
    key(g.findChild<QLineEdit*>(), Qt::Key_Escape);
    // Ctrl+Delete asks first: No keeps the row, Yes deletes it
    rec.answers = {false, true};
    key(&g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(), 2);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("question"));
    key(&g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(Kit, NavigatorFollowsTheStateAndAsksBeforeDeleting) {
    widgets::DBNavigator nav;
    nav.setDataset(&ds);
    using N = widgets::DBNavigator;
    const auto enabled = [&] {
        settle();
        QString s;
        for (int b = 0; b < N::ButtonCount; ++b) s += nav.button(N::Button(b))->isEnabled() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(nav.button(N::Refresh)->toolTip(), QStringLiteral("Refresca"));
    EXPECT_EQ(enabled(), QStringLiteral("0011111001"));  // on the first of two rows
    nav.click(N::Last);
    EXPECT_EQ(enabled(), QStringLiteral("1100111001"));
    nav.click(N::Edit);
    EXPECT_EQ(enabled(), QStringLiteral("1100110110"));
    nav.click(N::Cancel);
    rec.answers = {false};
    nav.click(N::Delete);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(rec.texts(), QStringList{DBGrid::deleteQuestion()});
    rec.answers = {true};
    nav.click(N::Delete);
    EXPECT_EQ(count(), 1);
    ds.readOnly = true;
    nav.click(N::Refresh);
    EXPECT_EQ(enabled(), QStringLiteral("0000000001"));
}

TEST_F(Kit, BoundControlsFollowTheRowAndWriteBack) {
    widgets::DBEdit nomeEd, cep;
    widgets::DBMoneyEdit valor;
    widgets::DBLookupCombo tipo;
    widgets::DBMemo obs;
    nomeEd.bind(&ds, QStringLiteral("NOME"));
    cep.setMask(QStringLiteral("99.999-999;_"));
    cep.bind(&ds, QStringLiteral("CEP"));
    valor.bind(&ds, QStringLiteral("VALOR"));
    tipo.setList(&tipos, QStringLiteral("TIPO_DC"), QStringLiteral("DESCRICAO"));
    tipo.bind(&ds, QStringLiteral("TIPO"));
    obs.bind(&ds, QStringLiteral("OBS"));
    EXPECT_EQ(nomeEd.text(), QStringLiteral("um"));
    EXPECT_EQ(valor.text(), QStringLiteral("10,00"));
    EXPECT_EQ(tipo.currentText(), QString::fromUtf8("Débito"));
    ds.next();
    settle();
    EXPECT_EQ(nomeEd.text(), QStringLiteral("dois"));
    // typing enters edit; the post takes typed text that was never "finished"
    nomeEd.setFocus();
    nomeEd.selectAll();
    QTest::keyClicks(&nomeEd, QStringLiteral("DOIS"));
    EXPECT_EQ(ds.state(), DsState::Edit);
    valor.selectAll();
    QTest::keyClicks(&valor, QStringLiteral("1.234,56"));
    cep.setCursorPosition(0);
    QTest::keyClicks(&cep, QStringLiteral("01310100"));
    EXPECT_EQ(cep.text(), QStringLiteral("01.310-100"));
    tipo.setCurrentIndex(tipo.findText(QString::fromUtf8("Débito")));
    emit tipo.activated(tipo.currentIndex());
    obs.setPlainText(QStringLiteral("linha 1\nlinha 2"));
    ds.post();
    EXPECT_EQ(c.scalar(QStringLiteral("select NOME || '|' || VALOR || '|' || CEP || '|' || TIPO from T_CONTA where COD = 2"))
                  .toString(),
              QStringLiteral("DOIS|1234.56|01310100|D"));
    EXPECT_EQ(c.scalar(QStringLiteral("select OBS from T_CONTA where COD = 2")).toString(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
    // an amount that is not one: the post is cancelled, the text stays for correction
    valor.setText(QStringLiteral("12,345"));
    valor.setModified(true);
    ds.edit();
    rec.clear();
    ds.post();
    EXPECT_EQ(ds.state(), DsState::Edit);
    EXPECT_EQ(rec.entries.size(), 1u);
    ds.cancel();
}

TEST_F(Kit, SearchTextsAreBoundAndSearchedAsTyped) {
    const QStringList nomes = {QString::fromUtf8("D'Ávila"), QStringLiteral("100% certo"), QStringLiteral("A_B"),
                               QStringLiteral("AXB")};
    int cod = 10;
    for (const QString& n : nomes)
        c.execute(QStringLiteral("insert into T_CONTA (COD, NOME) values (:c, :n)"), {{"c", cod++}, {"n", n}});
    Dataset busca(&c);
    const auto acha = [&](const QString& texto) {
        busca.setSql(QStringLiteral("SELECT * FROM T_CONTA WHERE COD > 0 and ") +
                     widgets::SearchBar::likeClause(QStringLiteral("(COD || upper(NOME))")) + QStringLiteral(" ORDER BY COD"));
        busca.setParam(QStringLiteral("PESQ"), widgets::SearchBar::likeAnywhere(texto));
        busca.open();
        QStringList r;
        for (int i = 0; i < busca.recordCount(); ++i) r << busca.field(QStringLiteral("NOME")).valueAt(i).toString();
        return r;
    };
    EXPECT_EQ(acha(QString::fromUtf8("d'Á")), QStringList{QString::fromUtf8("D'Ávila")});
    EXPECT_EQ(acha(QStringLiteral("%")), QStringList{QStringLiteral("100% certo")});
    EXPECT_EQ(acha(QStringLiteral("a_b")), QStringList{QStringLiteral("A_B")});
    EXPECT_EQ(acha(QStringLiteral("13")), QStringList{QStringLiteral("AXB")});  // the code
    EXPECT_TRUE(acha(QString(1000, QLatin1Char('x'))).isEmpty());
}

TEST_F(Kit, GuardShowsErrorsAndSwallowsSilentCancels) {
    EXPECT_TRUE(widgets::guard([] {}));
    EXPECT_FALSE(widgets::guard([] { throw Abort(); }));
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_FALSE(widgets::guard([] { throw data::DbError(QStringLiteral("falhou")); }));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("falhou")});
}

TEST_F(Kit, ClosingARegisterWindowSavesOrKeepsThePendingRow) {
    widgets::JanelaCadastro w(nullptr, QStringLiteral("Teste"));
    w.setDataset(&ds, colunas());
    ds.edit();
    ds["NOME"].setValue(QStringLiteral("gravado"));
    w.reject();
    EXPECT_EQ(nome(1), QStringLiteral("gravado"));
    // a row that cannot be saved: the user chooses to stay
    ds.beforePost = [](Dataset&) { throw Abort(); };
    ds.edit();
    ds["NOME"].setValue(QStringLiteral("perdido?"));
    w.show();
    rec.answers = {false};
    w.reject();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ds.state(), DsState::Edit);
    rec.answers = {true};
    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ds.state(), DsState::Browse);
    EXPECT_EQ(nome(1), QStringLiteral("gravado"));
}

TEST_F(Kit, TheGridFollowsTheDatasetWhenItFirstGetsTheFocus) {
    DBGrid g;
    g.setDataset(&ds, colunas());
    ds.close();
    ds.open();
    ds.last();
    g.show();
    g.setFocus();  // the view would place its first current cell on row 0
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&g, &in);
    settle();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(g.currentIndex().row(), 1);
}

// Typing into a cell of a register window, as a person does: the first key opens the
// editor, the rest go where the focus is, Enter writes and moves on.
TEST_F(Kit, TypingIntoARegisterWindowWritesTheText) {
    widgets::JanelaCadastro w(nullptr, QStringLiteral("Teste"));
    w.setDataset(&ds, colunas());
    w.show();
    QApplication::setActiveWindow(&w);
    w.DBGrid1->setFocus();
    settle();
    auto* m = w.DBGrid1->gridModel();
    w.DBGrid1->setCurrentIndex(m->index(0, 1));
    settle();
    const auto type = [](const QString& text) {
        for (QChar ch : text) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            QTest::keyClick(f, ch.toLatin1());
            settle();
        }
    };
    type(QStringLiteral("novo nome"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(ds["NOME"].asString(), QStringLiteral("novo nome"));
    EXPECT_EQ(w.DBGrid1->currentIndex(), m->index(0, 2));
}

// "Salvar" with a cell still being typed in: the typed text is what is saved; after the
// post's refresh the cursor stays on the row saved.
TEST_F(Kit, SavingWithAnOpenCellEditorKeepsTheTextAndTheRow) {
    widgets::JanelaCadastro w(nullptr, QStringLiteral("Teste"));
    w.setDataset(&ds, colunas());
    ds.afterPost = [](Dataset& d) { d.refresh(); };
    w.show();
    settle();
    auto* m = w.DBGrid1->gridModel();
    ds.append();
    ds["COD"].setValue(9);
    settle();
    w.DBGrid1->setCurrentIndex(m->index(ds.recNo(), 1));
    w.DBGrid1->edit(w.DBGrid1->currentIndex());
    auto* e = w.DBGrid1->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("aaa"));
    w.DBNavigator1->click(widgets::DBNavigator::Post);
    settle();
    EXPECT_EQ(nome(9), QStringLiteral("aaa"));
    EXPECT_EQ(ds["COD"].asInt(), 9);
    EXPECT_EQ(w.DBGrid1->currentIndex().row(), ds.recNo());
}

// However the focus arrives in a date or an amount — the window opening on it, Enter or
// Tab from the control before — what is typed replaces what the control showed.
TEST_F(Kit, TypingIntoADateOrAnAmountReplacesIt) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit* antes, QLineEdit* campo)> arrive;
    };
    const std::vector<Case> cases = {
        {"focus given", [](QLineEdit*, QLineEdit* campo) { campo->setFocus(); }},
        {"Enter", [](QLineEdit* antes, QLineEdit*) { key(antes, Qt::Key_Return); }},
        {"Tab", [](QLineEdit* antes, QLineEdit*) { key(antes, Qt::Key_Tab); }},
    };
    for (const Case& k : cases) {
        for (const bool data : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (data ? " / date" : " / amount"));
            QWidget w;
            auto* antes = new QLineEdit(&w);
            auto* dia = new widgets::DateEdit(&w);
            auto* valor = new widgets::MoneyEdit(&w);
            auto* l = new QVBoxLayout(&w);
            l->addWidget(antes);
            l->addWidget(data ? static_cast<QWidget*>(dia) : static_cast<QWidget*>(valor));
            (data ? static_cast<QWidget*>(valor) : static_cast<QWidget*>(dia))->hide();
            widgets::installFocusKeys(&w, true);
            dia->setDate(QDate(2026, 12, 11));
            valor->setValue(Money::fromCents(123456));
            w.show();
            QApplication::setActiveWindow(&w);
            antes->setFocus();
            settle();
            QLineEdit* campo = data ? dia->lineEdit() : static_cast<QLineEdit*>(valor);
            k.arrive(antes, campo);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), campo);
            QTest::keyClicks(campo, data ? QStringLiteral("05032024") : QStringLiteral("7,50"));
            ASSERT_TRUE(widgets::commitTyping());
            if (data) EXPECT_EQ(dia->date(), QDate(2024, 3, 5)) << campo->text().toStdString();
            else EXPECT_EQ(valor->value(), Money::fromCents(750)) << campo->text().toStdString();
        }
    }
}

// Up from a date field goes to the control before it, not to the date edit around it.
TEST_F(Kit, ArrowsStepOverCompositeControls) {
    QWidget w;
    auto* antes = new QLineEdit(&w);
    auto* data = new widgets::DateEdit(&w);
    auto* depois = new QLineEdit(&w);
    auto* l = new QVBoxLayout(&w);
    for (QWidget* c : {static_cast<QWidget*>(antes), static_cast<QWidget*>(data), static_cast<QWidget*>(depois)}) l->addWidget(c);
    widgets::installFocusKeys(&w, true);
    w.show();
    QApplication::setActiveWindow(&w);
    data->lineEdit()->setFocus();
    settle();
    EXPECT_EQ(widgets::FocusKeys::moveFocus(data->lineEdit(), false), antes);
    data->lineEdit()->setFocus();
    settle();
    EXPECT_EQ(widgets::FocusKeys::moveFocus(data->lineEdit(), true), depois);
}

// Whatever starts an action — a button's Alt key, a mouse click on a button that takes
// no focus, a window's F-key, an action's key, closing the window — the control being
// typed in hands over its text first; a text that is not a value stops the action with
// the control's message and the focus stays in the control.
TEST_F(Kit, ActionsTakeTheTextBeingTypedFirst) {
    struct Case {
        const char* what;
        std::function<void(QDialog&, QToolButton*)> fire;
    };
    const std::vector<Case> cases = {
        {"Alt key", [](QDialog& w, QToolButton*) { QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier); }},
        {"F-key", [](QDialog& w, QToolButton*) { QTest::keyClick(&w, Qt::Key_F5); }},
        {"action key", [](QDialog& w, QToolButton*) { QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier); }},
        {"click", [](QDialog&, QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"closing", [](QDialog& w, QToolButton*) { w.close(); }},
    };
    int cod = 10;
    for (const Case& k : cases) {
        for (const bool valida : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (valida ? " / valor" : " / data inválida"));
            rec.clear();
            QDialog w;
            auto* valor = new widgets::MoneyEdit(&w);
            auto* dia = new widgets::DateEdit(&w);
            auto* confirma = new QPushButton(QStringLiteral("&Confirma"), &w);
            confirma->setAutoDefault(false);
            auto* grava = new QToolButton(&w);
            grava->setFocusPolicy(Qt::NoFocus);
            auto* l = new QVBoxLayout(&w);
            for (QWidget* c : {static_cast<QWidget*>(valor), static_cast<QWidget*>(dia), static_cast<QWidget*>(confirma),
                               static_cast<QWidget*>(grava)})
                l->addWidget(c);
            const int meu = ++cod;
            const auto insere = [&, meu] {
                c.execute(QStringLiteral("insert into T_CONTA (COD, NOME, VALOR, DT) values (:c, 'x', :v, :d)"),
                          {{"c", meu}, {"v", QVariant::fromValue(valor->value())}, {"d", dia->date().isValid() ? QVariant(dia->date()) : QVariant()}});
            };
            QObject::connect(confirma, &QPushButton::clicked, &w, insere);
            QObject::connect(grava, &QToolButton::clicked, &w, insere);
            QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &w), &QShortcut::activated, &w, insere);
            auto* acao = new QAction(&w);
            acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
            w.addAction(acao);
            QObject::connect(acao, &QAction::triggered, &w, insere);
            QObject::connect(&w, &QDialog::rejected, &w, insere);
            valor->setValue(Money::fromCents(10000));
            w.show();
            QApplication::setActiveWindow(&w);
            QLineEdit* campo = valida ? static_cast<QLineEdit*>(valor) : dia->lineEdit();
            campo->setFocus();
            settle();
            campo->selectAll();
            QTest::keyClicks(campo, valida ? QStringLiteral("150,00") : QStringLiteral("31022024"));
            k.fire(w, grava);
            const auto gravado_ = [&] {
                return c.scalar(QStringLiteral("select VALOR from T_CONTA where COD = :c"), {{"c", meu}});
            };
            // a button fired by its Alt key is pressed on screen for a moment before it clicks
            if (valida) EXPECT_TRUE(QTest::qWaitFor([&] { return !gravado_().isNull(); }, 3000));
            else QTest::qWait(300);
            const QVariant gravado = gravado_();
            if (valida) {
                EXPECT_EQ(gravado.value<Money>(), Money::fromCents(15000));
                EXPECT_TRUE(rec.entries.empty());
            } else {
                EXPECT_TRUE(gravado.isNull());
                EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("'31/02/2024' não é uma data válida.")});
                EXPECT_EQ(QApplication::focusWidget(), campo);
                EXPECT_TRUE(w.isVisible());
            }
        }
    }
}

// A button that only the value being typed enables (a preview that enables "Confirme") is
// found enabled by its Alt key: the value is taken before the key is matched. A text that is
// not a value says so once and fires nothing.
TEST_F(Kit, AButtonTheTypedValueEnablesAnswersItsAltKey) {
    for (const bool aoSair : {false, true})
    for (const bool valida : {true, false}) {
        SCOPED_TRACE(std::string(aoSair ? "enabled when the editing finishes / " : "enabled by the value / ") +
                     (valida ? "value" : "not a value"));
        rec.clear();
        QDialog w;
        auto* valor = new widgets::MoneyEdit(&w);
        auto* confirma = new QPushButton(QStringLiteral("&Confirme"), &w);
        confirma->setAutoDefault(false);
        confirma->setEnabled(false);
        auto* l = new QVBoxLayout(&w);
        l->addWidget(valor);
        l->addWidget(confirma);
        if (aoSair)
            QObject::connect(valor, &QLineEdit::editingFinished, &w,
                             [&] { confirma->setEnabled(valor->value() > Money()); });
        else
            QObject::connect(valor, &widgets::MoneyEdit::valueChanged, &w,
                             [&](Money v) { confirma->setEnabled(v > Money()); });
        Money confirmado;
        int vezes = 0;
        QObject::connect(confirma, &QPushButton::clicked, &w, [&] {
            confirmado = valor->value();
            ++vezes;
        });
        w.show();
        QApplication::setActiveWindow(&w);
        valor->setFocus();
        settle();
        valor->selectAll();
        QTest::keyClicks(valor, valida ? QStringLiteral("150,00") : QStringLiteral("-"));
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        if (valida) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return vezes > 0; }, 3000));
            EXPECT_EQ(confirmado, Money::fromCents(15000));
            EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
        } else {
            QTest::qWait(300);
            EXPECT_EQ(vezes, 0);
            EXPECT_EQ(rec.entries.size(), 1u);
            EXPECT_EQ(QApplication::focusWidget(), valor);
        }
    }
}

// Enter and Down go to the next control, Up to the previous one, from every kind of
// control; of two exclusive choices only the chosen one is a stop; Alt+Down opens a
// drop-down; a button that passes Enter on is not pressed by it.
TEST_F(Kit, EnterAndArrowsMoveFromEveryKindOfControl) {
    QDialog w;
    auto* texto = new QLineEdit(&w);
    auto* qtd = new QSpinBox(&w);
    qtd->setValue(2);
    auto* lista = new QComboBox(&w);
    lista->addItems({QStringLiteral("um"), QStringLiteral("dois")});
    auto* dia = new widgets::DateEdit(&w);
    auto* valor = new widgets::MoneyEdit(&w);
    auto* lado = new QGroupBox(&w);
    auto* deb = new QRadioButton(QStringLiteral("Débito"), lado);
    auto* cre = new QRadioButton(QStringLiteral("Crédito"), lado);
    auto* ll = new QHBoxLayout(lado);
    ll->addWidget(deb);
    ll->addWidget(cre);
    cre->setChecked(true);
    auto* passa = new QPushButton(QStringLiteral("Passa"), &w);
    passa->setAutoDefault(false);
    widgets::passEnterOn(passa);
    int cliques = 0;
    QObject::connect(passa, &QPushButton::clicked, &w, [&] { ++cliques; });
    auto* fim = new QLineEdit(&w);
    auto* l = new QVBoxLayout(&w);
    const std::vector<QWidget*> ordem = {texto, qtd, lista, dia, valor, lado, passa, fim};
    for (QWidget* c : ordem) l->addWidget(c);
    widgets::installFocusKeys(&w, true);
    w.show();
    QApplication::setActiveWindow(&w);
    const auto stop = [&](QWidget* c) -> QWidget* {
        if (c == dia) return dia->lineEdit();
        if (c == lado) return cre;
        return c;
    };
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Down)}) {
        stop(texto)->setFocus();
        settle();
        for (size_t i = 1; i < ordem.size(); ++i) {
            key(QApplication::focusWidget(), tecla);
            EXPECT_EQ(QApplication::focusWidget(), stop(ordem[i])) << "tecla " << tecla << ", passo " << i;
        }
    }
    for (size_t i = ordem.size() - 1; i > 0; --i) {
        key(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), stop(ordem[i - 1])) << "Up, passo " << i;
    }
    EXPECT_EQ(qtd->value(), 2);
    EXPECT_EQ(lista->currentIndex(), 0);
    EXPECT_EQ(cliques, 0);
    lista->setFocus();
    settle();
    key(lista, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(lista->view()->isVisible());
    lista->hidePopup();
}

// In a grid Tab and Shift+Tab go from column to column; Ctrl+Tab leaves the grid.
TEST_F(Kit, TabMovesBetweenColumnsAndCtrlTabLeavesTheGrid) {
    QDialog w;
    auto* grid = new DBGrid(&w);
    grid->setDataset(&ds, colunas());
    auto* depois = new QLineEdit(&w);
    auto* l = new QVBoxLayout(&w);
    l->addWidget(grid);
    l->addWidget(depois);
    w.show();
    QApplication::setActiveWindow(&w);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    settle();
    key(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    key(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    key(grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), depois);
}

// A control carries the text of the label beside it as its accessible name, also when
// it shares its row with a button or is a composite control.
TEST_F(Kit, ControlsAreNamedByTheirLabels) {
    QDialog w;
    auto* valor = new widgets::MoneyEdit(&w);
    auto* dia = new widgets::DateEdit(&w);
    auto* nomeado = new QLineEdit(&w);
    nomeado->setAccessibleName(QStringLiteral("Nome próprio"));
    auto* form = new QFormLayout(&w);
    auto* linha = new QHBoxLayout;
    linha->addWidget(valor);
    linha->addWidget(new QPushButton(QStringLiteral("&Zera"), &w));
    form->addRow(QStringLiteral("Vr.da Parcela"), linha);
    form->addRow(QStringLiteral("Data"), dia);
    form->addRow(QStringLiteral("&Outro"), nomeado);
    w.show();
    settle();
    EXPECT_EQ(valor->accessibleName(), QStringLiteral("Vr.da Parcela"));
    EXPECT_EQ(dia->lineEdit()->accessibleName(), QStringLiteral("Data"));
    EXPECT_EQ(nomeado->accessibleName(), QStringLiteral("Nome próprio"));
}
