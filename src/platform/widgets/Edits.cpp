/*
 * Two input controls that keep the typed text apart from a committed value. DateEdit pairs a
 * masked line edit with a calendar popup built on first use. Typed text becomes date_ only through
 * takeTyped: when editing finishes, on commitTyping, or before the calendar opens. A calendar pick
 * sets the date directly. MoneyEdit parses its own text into a data::Money in commit, and take and
 * commitTyping emit valueChanged only for changes the user made. Both refuse an invalid text with
 * a message and put focus back on the field with the text selected.
 */
#include "platform/widgets/Edits.h"
#include "platform/data/Format.h"
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace widgets {

DateEdit::DateEdit(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setInputMask(QStringLiteral("99/99/9999;_"));
    // Room for a date plus one spare character, and 14 pixels for the frame.
    edit_->setMaximumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 14);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("▾"));
    button_->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(edit_);
    row->addWidget(button_);
    row->addStretch();
    // Focus given to the control goes on to the inner line edit.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    // The filter sees the line edit's focus and key events, for select-on-entry and the calendar
    // shortcuts.
    edit_->installEventFilter(this);
    connect(button_, &QToolButton::clicked, this, &DateEdit::showCalendar);
    connect(edit_, &QLineEdit::textEdited, this, [this] { emit edited(); });
    // not through the virtual table: the edit also finishes while the control is being destroyed
    connect(edit_, &QLineEdit::editingFinished, this, [this] { DateEdit::commitTyping(); });
}

bool DateEdit::commitTyping() {
    // An unmodified text means nothing was typed since the date was last set, so the date stays as
    // it is.
    if (!edit_->isModified()) return true;
    const QDate before = date_;
    if (!takeTyped()) return false;
    // dateChanged only when the parsed date differs, so retyping the same date emits nothing.
    if (before != date_) emit dateChanged(date_);
    return true;
}

QCalendarWidget* DateEdit::calendar() const { return cal_; }

void DateEdit::setReadOnly(bool on) {
    edit_->setReadOnly(on);
    button_->setEnabled(!on);
}

void DateEdit::setDate(const QDate& d) {
    // An invalid date becomes a null date and an empty field; clearing the modified flag keeps
    // commitTyping from reading this text back as typed.
    date_ = d.isValid() ? d : QDate();
    edit_->setText(date_.isValid() ? formato::date(date_) : QString());
    edit_->setModified(false);
}

bool DateEdit::takeTyped() {
    QString t = edit_->text();
    // An empty masked field still reads as the separators, so they are removed before the
    // emptiness test.
    t.remove(QLatin1Char('/'));
    if (t.trimmed().isEmpty()) {
        date_ = QDate();
        edit_->setModified(false);
        return true;
    }
    const auto d = formato::parseDate(edit_->text());
    if (!d) {
        showError(QStringLiteral("'%1' não é uma data válida.").arg(edit_->text()));
        // Refocus and selection wait one event-loop turn, since the refusal can come while focus
        // is leaving the field.
        QTimer::singleShot(0, edit_, [e = edit_] { e->setFocus(); e->selectAll(); });
        return false;
    }
    date_ = *d;
    // The accepted date is rewritten in the standard format.
    edit_->setText(formato::date(date_));
    edit_->setModified(false);
    return true;
}

void DateEdit::showCalendar() {
    if (edit_->isReadOnly()) return;
    // The popup is built once and kept, so cal_ stays null until the first opening.
    if (!popup_) {
        popup_ = new QWidget(this, Qt::Popup);
        auto* l = new QHBoxLayout(popup_);
        l->setContentsMargins(0, 0, 0, 0);
        cal_ = new QCalendarWidget(popup_);
        cal_->setObjectName(QStringLiteral("calendario"));
        cal_->setFirstDayOfWeek(Qt::Sunday);
        cal_->setGridVisible(true);
        l->addWidget(cal_);
        const auto pick = [this](const QDate& d) {
            popup_->hide();
            const QDate before = date_;
            setDate(d);
            edit_->setFocus();
            if (before != date_) emit dateChanged(date_);
        };
        connect(cal_, &QCalendarWidget::activated, this, pick);
        connect(cal_, &QCalendarWidget::clicked, this, pick);
    }
    // Text typed before opening is taken first, so the calendar starts on it; a refused text
    // leaves date_ as it was.
    if (edit_->isModified()) takeTyped();
    // With no date, the calendar opens on today.
    cal_->setSelectedDate(date_.isValid() ? date_ : QDate::currentDate());
    emit calendarOpened();
    popup_->adjustSize();
    QPoint p = mapToGlobal(QPoint(0, height()));
    if (QScreen* s = screen()) {
        const QRect a = s->availableGeometry();
        // Opens above the control when below would pass the bottom of the screen's available area,
        // and moves left to keep its right edge on screen.
        if (p.y() + popup_->height() > a.bottom()) p.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        p.setX(std::min(p.x(), a.right() - popup_->width()));
    }
    popup_->move(p);
    popup_->show();
    cal_->setFocus();
}

bool DateEdit::eventFilter(QObject* o, QEvent* e) {
    // arriving in the date selects it: what is typed replaces it (back from the calendar, the
    // date just picked stays as it is)
    if (o == edit_ && e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, edit_, [t = edit_] { if (t->hasFocus()) t->selectAll(); });
    if (o == edit_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt+Down and F4 are consumed here, so the line edit never receives them.
        if ((k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) || k->key() == Qt::Key_F4) {
            showCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- money

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Optional minus, digits and dots, then an optional comma with up to two decimals: "1.234,56"
    // passes, "1,234" does not.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*,?[0-9]{0,2}")), this));
    setText(formato::money(value_));
    // (a call that does not go through the virtual table: the edit also finishes while
    // the control is being destroyed)
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // relaying_ is set while commitTyping re-emits editingFinished, so the value is not taken
        // twice.
        if (!relaying_) take();
    });
}

// An action takes the text as leaving the control would: what the window does when the
// editing finishes (a preview, a check) runs before the action.
bool MoneyEdit::commitTyping() {
    // Read before take, because a successful take clears the modified flag.
    const bool typed = isModified();
    if (!take()) return false;
    if (typed) {
        const QScopedValueRollback<bool> relay(relaying_, true);
        emit editingFinished();
    }
    return true;
}

bool MoneyEdit::take() {
    if (!isModified()) return true;
    const data::Money before = value_;
    const bool wasNull = null_;
    if (!commit()) return false;
    // Leaving the null state counts as a change, even when the new amount equals the old value_.
    if (before != value_ || wasNull) emit valueChanged(value_);
    return true;
}

void MoneyEdit::setValue(data::Money v) {
    value_ = v;
    null_ = false;
    setText(formato::money(v));
    setModified(false);
}

void MoneyEdit::clearValue() {
    value_ = data::Money();
    null_ = true;
    setText(QString());
    setModified(false);
}

bool MoneyEdit::commit() {
    // An empty text means a null value, not a zero amount.
    if (text().trimmed().isEmpty()) {
        clearValue();
        return true;
    }
    QString err;
    const auto m = data::Money::parse(text(), &err);
    if (!m) {
        showError(err);
        // Refocus waits one event-loop turn, since the refusal can come while focus is leaving.
        QTimer::singleShot(0, this, [this] { setFocus(); selectAll(); });
        return false;
    }
    setValue(*m);
    return true;
}

void MoneyEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Selection waits one event-loop turn and happens only if the control still has focus then.
    QTimer::singleShot(0, this, [this] { if (hasFocus()) selectAll(); });
}

} // namespace widgets
