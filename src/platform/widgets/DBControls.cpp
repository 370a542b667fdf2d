/*
 * Binds Qt input controls to one named field of a Dataset through a FieldLink that each control
 * owns. The link listens to the dataset, merges its signals into one refresh per event-loop pass,
 * and calls the control's show function with showing() set. User changes call startEdit and then
 * write, which puts the dataset into edit and assigns through the Field; every write ends with a
 * fresh show. Controls that hold typed text also supply a flush function, which runs when the
 * dataset's updateRecord asks, so a refusal stops the post.
 */
#include "platform/widgets/DBControls.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include <QButtonGroup>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace widgets {

// ---------------------------------------------------------------- FieldLink

FieldLink::FieldLink(QWidget* control, std::function<void()> show, std::function<bool()> flush)
    : QObject(control), control_(control), show_(std::move(show)), flush_(std::move(flush)) {}

void FieldLink::bind(data::Dataset* ds, const QString& fieldName) {
    // Rebinding drops every connection from the previous dataset to this link, so the control
    // follows only the new dataset.
    if (ds_) disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    fieldName_ = fieldName;
    if (ds) {
        connect(ds, &data::Dataset::reset, this, &FieldLink::schedule);
        connect(ds, &data::Dataset::currentRowChanged, this, &FieldLink::schedule);
        connect(ds, &data::Dataset::stateChanged, this, &FieldLink::schedule);
        connect(ds, &data::Dataset::rowChanged, this, [this](int row) {
            if (ds_ && row == ds_->recNo()) schedule();
        });
        connect(ds, &data::Dataset::fieldChanged, this, [this](data::Field* f) {
            // Refreshes at once when its own field changes. When its own field is a Lookup, a
            // change to any field also refreshes it, since its shown value can depend on other
            // fields.
            if (f == field() || (f && field() && field()->kind() == data::FieldKind::Lookup)) showNow();
        });
        if (flush_)
            connect(ds, &data::Dataset::updateRecord, this, [this](bool* refused) {
                if (!flush_()) *refused = true;
            });
    }
    showNow();
}

data::Field* FieldLink::field() const {
    return ds_ && ds_->isActive() ? ds_->findField(fieldName_) : nullptr;
}

void FieldLink::schedule() {
    // Merges signals: a loop that moves through 100 rows emits 100 signals but starts only one
    // zero-delay timer, so the control shows the final row once.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, &FieldLink::showNow);
}

void FieldLink::showNow() {
    pending_ = false;
    // While show_ runs, startEdit and write return false, so the control's own signals from
    // setText or setChecked are not taken as user input.
    showing_ = true;
    show_();
    showing_ = false;
}

bool FieldLink::startEdit() {
    if (showing_ || !ds_) return false;
    if (ds_->isEditing()) return true;
    // When the field is missing, no edit is attempted, and the final isEditing check then makes
    // the result false.
    const bool ok = guard([&] {
        if (!field()) return;
        ds_->edit();
    });
    if (!ok) showNow();
    return ok && ds_->isEditing();
}

bool FieldLink::write(const std::function<void(data::Field&)>& assign) {
    if (showing_ || !ds_) return false;
    const bool ok = guard([&] {
        data::Field* f = field();
        if (!f) return;
        ds_->edit();
        assign(*f);
    });
    // The field is shown again whatever happened, so the control holds the value the field kept,
    // whether the write was accepted or refused.
    showNow();
    return ok;
}

// ---------------------------------------------------------------- DBEdit

namespace {
// positions of a Qt input mask's text that hold typed characters (not literals)
QList<bool> maskInputs(const QString& mask) {
    QList<bool> r;
    // Only the part before ';' is the mask. Example: "99.999-999;_" gives input, input, literal,
    // input, input, input, literal, input, input, input.
    const QString m = mask.section(QLatin1Char(';'), 0, 0);
    static const QString inputs = QStringLiteral("AaNnXx90Dd#HhBb");
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!')) continue;
        if (c == QLatin1Char('\\')) { ++i; r << false; continue; }
        r << inputs.contains(c);
    }
    return r;
}
} // namespace

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), link_(this, [this] {
          data::Field* f = link_.field();
          // with a mask the stored characters go into its places
          setText(!f ? QString() : (inputMask().isEmpty() ? f->editText() : f->asString()));
          // The length limit comes from the field's size only when there is no mask, because a
          // mask fixes its own length.
          if (f && f->size() > 0 && inputMask().isEmpty()) setMaxLength(f->size());
          setReadOnly(!f || f->readOnly);
          // Shown text is not user text, so flush has nothing to write after a show.
          setModified(false);
      }, [this] { return flush(); }) {
    connect(this, &QLineEdit::textEdited, this, [this] { link_.startEdit(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { flush(); });
}

void DBEdit::setMask(const QString& qtMask, bool storeLiterals) {
    setInputMask(qtMask);
    storeLiterals_ = storeLiterals;
    link_.showNow();
}

QString DBEdit::storedText() const {
    // Example: with mask "99.999-999;_" and no stored literals, the display "12.345-6__" yields
    // "123456"; blanks '_' and spaces are skipped.
    if (inputMask().isEmpty() || storeLiterals_) return text();
    const QList<bool> in = maskInputs(inputMask());
    const QString t = displayText();
    QString r;
    for (int i = 0; i < t.size() && i < in.size(); ++i)
        if (in[i] && t[i] != QLatin1Char('_') && t[i] != QLatin1Char(' ')) r += t[i];
    return r;
}

void DBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // an empty masked field is typed from its first place, wherever it was clicked
    if (!inputMask().isEmpty() && storedText().isEmpty())
        QTimer::singleShot(0, this, [this] { setCursorPosition(0); });
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    flush();
}

bool DBEdit::flush() {
    if (!isModified() || link_.showing()) return true;
    // Cleared before writing, so a second call during the write, such as a message taking the
    // focus, does not write again.
    setModified(false);
    const QString v = storedText();
    return link_.write([&](data::Field& f) { f.setText(v); });
}

// ---------------------------------------------------------------- DBMemo

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), link_(this, [this] {
          data::Field* f = link_.field();
          setPlainText(f ? f->asString() : QString());
          setReadOnly(!f || f->readOnly);
          dirty_ = false;
      }, [this] { return flush(); }) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (link_.showing()) return;
        dirty_ = true;
        link_.startEdit();
    });
}

bool DBMemo::flush() {
    if (!dirty_ || link_.showing()) return true;
    dirty_ = false;
    const QString v = toPlainText();
    return link_.write([&](data::Field& f) { f.setText(v); });
}

void DBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    flush();
}

// ---------------------------------------------------------------- check box, radio group, combos

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent, QString checkedValue, QString uncheckedValue)
    : QCheckBox(text, parent), link_(this, [this] {
          data::Field* f = link_.field();
          // Checked only for a value equal to on_; null, off_ or any other value shows unchecked.
          setChecked(f && f->asString() == on_);
          setEnabled(f && !f->readOnly);
      }),
      on_(std::move(checkedValue)), off_(std::move(uncheckedValue)) {
    // clicked comes only from the user, not from setChecked, and writes at once; that is why no
    // flush function is given.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        link_.write([&](data::Field& f) { f.setValue(checked ? on_ : off_); });
    });
}

DBRadioGroup::DBRadioGroup(const QString& title, const QStringList& items, const QStringList& values, QWidget* parent)
    : QGroupBox(title, parent), link_(this, [this] {
          data::Field* f = link_.field();
          const int i = f ? values_.indexOf(f->asString()) : -1;
          // An exclusive group will not uncheck its checked button. Exclusivity is lifted while
          // the states are set, so i = -1 (a value not in values_) can leave every button
          // unchecked.
          group_->setExclusive(false);
          for (QAbstractButton* b : group_->buttons()) b->setChecked(group_->id(b) == i);
          group_->setExclusive(true);
      }),
      values_(values) {
    group_ = new QButtonGroup(this);
    auto* l = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        l->addWidget(b);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        link_.write([&](data::Field& f) { f.setValue(values_.value(id)); });
    });
}

int DBRadioGroup::itemIndex() const { return group_->checkedId(); }

DBComboBox::DBComboBox(const QStringList& items, const QStringList& values, QWidget* parent)
    : QComboBox(parent), link_(this, [this] {
          data::Field* f = link_.field();
          setCurrentIndex(f ? values_.indexOf(f->asString()) : -1);
          setEnabled(f && !f->readOnly);
      }),
      values_(values) {
    addItems(items);
    connect(this, &QComboBox::activated, this, [this](int i) {
        link_.write([&](data::Field& f) { f.setValue(values_.value(i)); });
    });
}

DBLookupCombo::DBLookupCombo(QWidget* parent)
    : QComboBox(parent), link_(this, [this] {
          fill();
          data::Field* f = link_.field();
          int at = -1;
          if (f && !f->isNull())
              for (int i = 0; i < keys_.size() && at < 0; ++i)
                  if (data::sameValue(keys_[i], f->value())) at = i;
          setCurrentIndex(at);
          setEnabled(f && !f->readOnly);
      }) {
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= keys_.size()) return;
        const QVariant k = keys_[i];
        link_.write([&](data::Field& f) { f.setValue(k); });
    });
}

void DBLookupCombo::setList(data::Dataset* list, const QString& keyField, const QString& listField) {
    list_ = list;
    key_ = keyField;
    text_ = listField;
    connect(list, &data::Dataset::reset, this, [this] { link_.showNow(); });
    link_.showNow();
}

void DBLookupCombo::fill() {
    QStringList texts;
    QList<QVariant> keys;
    if (list_ && list_->isActive()) {
        data::Field* k = list_->findField(key_);
        data::Field* t = list_->findField(text_);
        for (int r = 0; k && t && r < list_->recordCount(); ++r) {
            keys << k->valueAt(r);
            texts << t->displayTextAt(r);
        }
    }
    // When the keys and the item count are unchanged, the items are left as they are rather than
    // rebuilt on every show.
    if (keys == keys_ && count() == texts.size()) return;
    keys_ = keys;
    clear();
    addItems(texts);
}

DBDateEdit::DBDateEdit(QWidget* parent)
    : DateEdit(parent), link_(this, [this] {
          data::Field* f = link_.field();
          setDate(f ? f->asDate() : QDate());
          setReadOnly(!f || f->readOnly);
      }) {
    connect(this, &DateEdit::edited, this, [this] { link_.startEdit(); });
    connect(this, &DateEdit::calendarOpened, this, [this] { link_.startEdit(); });
    connect(this, &DateEdit::dateChanged, this, [this](const QDate& d) {
        // An invalid date is stored as null; changes made during a show are dropped, because write
        // returns false while showing.
        link_.write([&](data::Field& f) { f.setValue(d.isValid() ? QVariant(d) : QVariant()); });
    });
}

DBMoneyEdit::DBMoneyEdit(QWidget* parent)
    : MoneyEdit(parent), link_(this, [this] {
          data::Field* f = link_.field();
          if (!f || f->isNull()) clearValue();
          else setValue(f->asMoney());
          setReadOnly(!f || f->readOnly);
      }, [this] { return flush(); }) {
    connect(this, &QLineEdit::textEdited, this, [this] { link_.startEdit(); });
    connect(this, &MoneyEdit::valueChanged, this, [this](data::Money v) {
        link_.write([&](data::Field& f) { f.setValue(QVariant::fromValue(v)); });
    });
}

bool DBMoneyEdit::flush() {
    if (!isModified() || link_.showing()) return true;
    // commit() turns the typed text into the value. When it fails, false is returned, which
    // refuses a post requested through updateRecord.
    if (!commit()) return false;
    const data::Money v = value();
    const bool null = isNull();
    return link_.write([&](data::Field& f) { f.setValue(null ? QVariant() : QVariant::fromValue(v)); });
}

} // namespace widgets
