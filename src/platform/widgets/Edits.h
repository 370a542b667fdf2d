#pragma once
#include "platform/data/Money.h"
#include "platform/widgets/Typing.h"
#include <QDate>
#include <QLineEdit>
#include <QWidget>

class QCalendarWidget;
class QToolButton;

namespace widgets {

// A date typed as dd/mm/yyyy or picked from a drop-down calendar (weeks start on
// Sunday; Alt+Down or F4 opens it). May be empty. Arriving in it selects the date, so
// typing replaces it. An impossible date typed is refused with a message and the text
// stays for correction.
class DateEdit : public QWidget, public HoldsTyping {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QDate date() const { return date_; }   // null when empty
    void setDate(const QDate& d);          // no dateChanged for a value set by code
    QLineEdit* lineEdit() const { return edit_; }
    QCalendarWidget* calendar() const;
    void showCalendar();
    bool isReadOnly() const { return edit_->isReadOnly(); }
    void setReadOnly(bool on);
    bool commitTyping() override;

signals:
    void dateChanged(const QDate& date);   // the user changed it (typed or picked)
    void calendarOpened();
    void edited();                         // the first key typed after a value was shown

private:
    bool takeTyped();  // reads the typed text; false when it is not a date
    QLineEdit* edit_;
    QToolButton* button_;
    QWidget* popup_ = nullptr;
    QCalendarWidget* cal_ = nullptr;
    QDate date_;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// An amount of money: shown "1.234,56"; typed with "," as the decimal separator and
// any "." ignored. Never goes through a double.
class MoneyEdit : public QLineEdit, public HoldsTyping {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);
    data::Money value() const { return value_; }
    bool isNull() const { return null_; }
    void setValue(data::Money v);    // no valueChanged for a value set by code
    void clearValue();
    // reads what was typed: false (message shown, text kept) when it is not an amount
    bool commit();
    // commit() of a text typed since the value was set; valueChanged when it changed, then
    // editingFinished, as leaving the control
    bool commitTyping() override;

signals:
    void valueChanged(data::Money value);  // the user changed it

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    bool take();   // commit() of a text typed since the value was set; valueChanged when it changed
    data::Money value_;
    bool null_ = false;
    bool relaying_ = false;
};

} // namespace widgets
