/*
 * A row of ten tool buttons that move through and edit a data::Dataset, each enabled from the
 * dataset's state. The constructor builds every button once, disabled, in Button order. setDataset
 * wires the dataset's state, row, reset and removal signals to scheduleUpdate, which folds a burst
 * of them into one deferred updateButtons. click runs a button's action through guard and then
 * recomputes the enabled states at once.
 */
#include "platform/widgets/DBNavigator.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

namespace widgets {

namespace {
// Both tables are indexed by Button, so their order must follow the enum; kNames also gives each
// button the object name "nb" plus its name.
const char* const kGlyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "✎", "✔", "✘", "⟳"};
const char* const kNames[] = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"};
} // namespace

QString DBNavigator::hint(Button b) {
    static const QString hints[] = {QStringLiteral("Primeiro"), QStringLiteral("Anterior"), QStringLiteral("Próximo"),
                                    QStringLiteral("Último"),   QStringLiteral("Novo"),     QStringLiteral("Exclui"),
                                    QStringLiteral("Alterar"),  QStringLiteral("Salvar"),   QStringLiteral("Cancela"),
                                    QStringLiteral("Refresca")};
    // Indexed directly by the Button value, so only First through Refresh are meaningful here.
    return hints[b];
}

DBNavigator::DBNavigator(QWidget* parent, Buttons visible) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("nb") + QLatin1String(kNames[i]));
        b->setText(QString::fromUtf8(kGlyphs[i]));
        b->setToolTip(hint(Button(i)));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(30, 24);
        // Bit i of visible shows button i; for example Moves (bits 0 to 3, value 15) shows only
        // the four movement buttons. Hidden buttons are still built and kept up to date.
        b->setVisible(visible & (1u << i));
        // Every button starts disabled until a dataset is set and updateButtons runs.
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        row->addWidget(b);
        buttons_[size_t(i)] = b;
    }
    row->addStretch();
}

void DBNavigator::setDataset(data::Dataset* ds) {
    // Drops every connection from the previous dataset to this navigator, so its signals stop
    // scheduling updates here.
    if (ds_) disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    if (ds) {
        connect(ds, &data::Dataset::stateChanged, this, &DBNavigator::scheduleUpdate);
        connect(ds, &data::Dataset::currentRowChanged, this, &DBNavigator::scheduleUpdate);
        connect(ds, &data::Dataset::reset, this, &DBNavigator::scheduleUpdate);
        connect(ds, &data::Dataset::rowRemoved, this, &DBNavigator::scheduleUpdate);
    }
    // Run at once rather than scheduled, so the buttons match the new dataset, or all go disabled
    // for null, before this returns.
    updateButtons();
}

void DBNavigator::scheduleUpdate() {
    // pending_ folds several signals from one event-loop pass, such as a reset followed by a row
    // change, into a single zero-delay update; updateButtons clears it.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, &DBNavigator::updateButtons);
}

void DBNavigator::updateButtons() {
    pending_ = false;
    const bool active = ds_ && ds_->isActive();
    const bool editing = active && ds_->isEditing();
    const bool modify = active && ds_->canModify();
    const bool empty = !active || ds_->isEmpty();
    const int row = active ? ds_->recNo() : -1;
    const int count = active ? ds_->recordCount() : 0;
    // Example with 3 records on row 0: First and Prior are off (row > 0 fails), Next and Last are
    // on (0 < 2); on row 2 it is the reverse. Delete and Edit also need a non-empty dataset, Post
    // and Cancel need an edit in progress, Refresh needs an active dataset that is not editing.
    const bool enabled[] = {
        active && row > 0, active && row > 0, active && row >= 0 && row < count - 1,
        active && row >= 0 && row < count - 1, modify, modify && !empty, modify && !editing && !empty,
        editing, editing, active && !editing};
    for (int i = 0; i < ButtonCount; ++i) buttons_[size_t(i)]->setEnabled(enabled[i]);
}

void DBNavigator::click(Button b) {
    // With no dataset, or once the QPointer has cleared itself because the dataset was destroyed,
    // a click does nothing.
    if (!ds_) return;
    data::Dataset& ds = *ds_;
    guard([&] {
        switch (b) {
        case First: ds.first(); break;
        case Prior: ds.prior(); break;
        case Next: ds.next(); break;
        case Last: ds.last(); break;
        case Insert: ds.insert(); break;
        case Delete:
            // Removal happens only after a yes to the grid's delete question, and nothing is asked
            // on an empty dataset.
            if (!ds.isEmpty() && askYesNo(DBGrid::deleteQuestion(), QString(), false)) ds.remove();
            break;
        case Edit: ds.edit(); break;
        case Post: ds.post(); break;
        case Cancel: ds.cancel(); break;
        case Refresh: ds.refresh(); break;
        default: break;
        }
    });
    // The states are recomputed right away, not deferred, and this also happens when guard caught
    // a failure.
    updateButtons();
}

} // namespace widgets
