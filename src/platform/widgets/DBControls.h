#pragma once
#include "platform/widgets/Edits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class QButtonGroup;

namespace data {
class Dataset;
class Field;
}

namespace widgets {

// What ties one control to one field of a dataset: it shows the field of the current
// row (catching up once after code walked the rows), puts the dataset in edit when the
// user starts changing the control, and writes the control's value back through the
// field, so validate / change / set-text rules run. A value refused shows its error once
// and the control shows the field again.
class FieldLink : public QObject {
    Q_OBJECT
public:
    // flush: gives typed text not yet written to the field; false when it was refused
    FieldLink(QWidget* control, std::function<void()> show, std::function<bool()> flush = {});
    void bind(data::Dataset* ds, const QString& fieldName);
    data::Dataset* dataset() const { return ds_; }
    data::Field* field() const;        // nullptr while the dataset is closed or lacks it
    bool showing() const { return showing_; }
    // the user started changing the control: the dataset goes into edit
    bool startEdit();
    // writes through the field (entering edit first); false when refused
    bool write(const std::function<void(data::Field&)>& assign);
    void showNow();

private:
    void schedule();
    QWidget* control_;
    std::function<void()> show_;
    std::function<bool()> flush_;
    QPointer<data::Dataset> ds_;
    QString fieldName_;
    bool pending_ = false;
    bool showing_ = false;
};

// Text edit; with an input mask ("99.999-999;_") the value is stored without the mask's
// literal characters when storeLiterals is false.
class DBEdit : public QLineEdit, public HoldsTyping {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }
    void setMask(const QString& qtMask, bool storeLiterals = false);
    FieldLink& link() { return link_; }
    // the value as it is stored (mask literals removed)
    QString storedText() const;
    bool flush();
    bool commitTyping() override { return flush(); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    // a masked text left incomplete gets no editingFinished: leaving the field writes it
    void focusOutEvent(QFocusEvent* e) override;

private:
    FieldLink link_;
    bool storeLiterals_ = true;
};

class DBMemo : public QPlainTextEdit, public HoldsTyping {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }
    bool flush();
    bool commitTyping() override { return flush(); }

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    FieldLink link_;
    bool dirty_ = false;
};

class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr, QString checkedValue = QStringLiteral("S"),
                        QString uncheckedValue = QStringLiteral("N"));
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }

private:
    FieldLink link_;
    QString on_, off_;
};

// Radio buttons with a stored value each.
class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    DBRadioGroup(const QString& title, const QStringList& items, const QStringList& values, QWidget* parent = nullptr);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }
    int itemIndex() const;

private:
    FieldLink link_;
    QButtonGroup* group_;
    QStringList values_;
};

// Fixed items with a stored value each ("Sim" = "S", "Não" = "N").
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    DBComboBox(const QStringList& items, const QStringList& values, QWidget* parent = nullptr);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }

private:
    FieldLink link_;
    QStringList values_;
};

// The texts of another dataset (listField) to choose from; the chosen row's keyField
// is stored in the bound field.
class DBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);
    void setList(data::Dataset* list, const QString& keyField, const QString& listField);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }

private:
    void fill();
    FieldLink link_;
    QPointer<data::Dataset> list_;
    QString key_, text_;
    QList<QVariant> keys_;
};

class DBDateEdit : public DateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }

private:
    FieldLink link_;
};

class DBMoneyEdit : public MoneyEdit {
    Q_OBJECT
public:
    explicit DBMoneyEdit(QWidget* parent = nullptr);
    void bind(data::Dataset* ds, const QString& field) { link_.bind(ds, field); }
    bool flush();
    bool commitTyping() override { return flush(); }

private:
    FieldLink link_;
};

} // namespace widgets
