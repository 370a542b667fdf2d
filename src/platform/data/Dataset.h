#pragma once
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Message.h"
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace data {

enum class DsState { Inactive, Browse, Edit, Insert };

enum LocateOption { LocateNone = 0, LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// An updatable result of a SELECT (all rows read at open and kept in memory in the
// layout the database sends them), with a current row and the states browse /
// edit / insert. Writes go to the table of the FROM clause by its key columns, the
// key as last read. With no connection (createInMemory) the same API works on rows
// that live only in memory.
//
// Events are plain callbacks; a Before* handler that throws Abort cancels the
// operation silently and the dataset stays as it was.
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(Connection* c = nullptr, QObject* parent = nullptr);
    ~Dataset() override;

    Connection* connection() const { return conn_; }
    void setConnection(Connection* c) { conn_ = c; }
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }
    // The table posts and deletes write to. Named here it stays for every later SQL text;
    // otherwise it is the table of the top-level FROM, checked against the columns read.
    void setUpdateTable(const QString& table) {
        updateTable_ = table.toUpper();
        updateTableGiven_ = !updateTable_.isEmpty();
    }
    QString updateTable() const { return updateTable_; }
    void setKeyFields(const QStringList& keys);
    QStringList keyFields() const { return keys_; }

    // Rows that live only in memory: no table behind them.
    void createInMemory(const QList<FieldDef>& defs);
    bool isInMemory() const { return inMemory_; }

    void open();
    void close();
    bool isActive() const { return state_ != DsState::Inactive; }
    // reads the rows again, staying on the same key (or the same position)
    void refresh();
    // Reads again only the rows from position `from` on, with a statement that returns
    // exactly those rows in the columns of this dataset's own statement; the rows before
    // `from` stay as they are. The cursor stays on the same key (or the same position).
    // For long ordered lists where a change touched only the rows after a point.
    void refreshTail(int from, const QString& sql, const QVariantMap& params);
    // The same for a re-read the operator did not ask for (another workstation changed
    // the rows): a row being typed is not posted but kept as typed, in its place (a new
    // row) or on its key (an edited row, whose write still starts from the values read
    // when its edit began). Controls first hand over the text they hold; when one holds
    // text that is not a value, nothing is read and false is returned (try again later).
    bool refreshTailKeepingEdit(int from, const QString& sql, const QVariantMap& params);
    // Posts the row being typed, as close() and the re-reads do before they run: an action
    // that needs the rows stored calls it first. A refused post keeps the row as typed and
    // throws: the reason from `whyRefused` (a DbError the kit's guard shows), or Abort.
    void postPending();

    // A read-only dataset refuses edit, insert and delete (search lists).
    bool readOnly = false;
    bool canModify() const { return isActive() && !readOnly && (inMemory_ || updatable()); }

    DsState state() const { return state_; }
    // true once a field of the row being edited or inserted was assigned
    bool isModified() const { return modified_; }
    // Whether the last post or delete wrote to the database: a post of a row changed in
    // nothing writes nothing (and so changes nothing another connection could see).
    bool wroteRow() const { return wrote_; }
    bool isEditing() const { return state_ == DsState::Edit || state_ == DsState::Insert; }
    int recordCount() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    int recNo() const { return current_; }     // 0-based; -1 when empty
    void setRecNo(int row);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    // finds the first row whose fields ("A;B") hold the values; moves there
    bool locate(const QString& fields, const QVariantList& values, int options = LocateNone);
    bool locate(const QString& field, const QVariant& value, int options = LocateNone) {
        return locate(field, QVariantList{value}, options);
    }
    // orders the rows in memory by the fields ("A;B")
    void sortBy(const QString& fields);

    void append();   // a new row at the end
    void insert();   // a new row before the current one
    void edit();
    void post();
    void cancel();
    void remove();   // Delete

    int fieldCount() const { return int(fields_.size()); }
    Field& field(int i) const { return *fields_.at(size_t(i)); }
    Field& field(const QString& name) const;            // throws DbError when absent
    Field* findField(const QString& name) const;
    Field& operator[](const QString& name) const { return field(name); }
    Field& addCalculatedField(const QString& name, DataType type, int size = 0);
    Field& addLookupField(const QString& name, const QString& keyField, Dataset* lookup,
                          const QString& lookupKeyField, const QString& lookupResultField, int size = 0);

    QVariant valueAt(int row, int fieldIndex) const { return field(fieldIndex).valueAt(row); }

    // While a loop walks the rows, the views and controls attached to the dataset stay
    // still; the last enableControls() brings them up to date at once.
    void disableControls() { ++disabled_; }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }
    // bumped by every change of the rows (open, refresh, post, delete, sort)
    int changeCount() const { return changes_; }

    // events
    std::function<void(Dataset&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Dataset&)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(Dataset&)> beforePost, afterPost, beforeCancel, afterCancel;
    std::function<void(Dataset&)> beforeDelete, afterDelete, afterScroll, onCalcFields;
    // Why the row being typed cannot be posted (empty when it can): said when a post
    // refused by beforePost stops a close, a re-read or postPending(). A move to another
    // row stays silent, as typing in a grid expects.
    std::function<QString(const Dataset&)> whyRefused;
    // The row's write and what must commit with it, as one unit of work. When set, post()
    // and remove() hand their own write of the row (`write`) to this handler, which runs
    // it in a transaction of its own (Connection::retrying) together with the rest of the
    // work (a recalculation, copies of the row's values elsewhere); it may run `write`
    // again when it retries. When the handler throws, the dataset is as it was: the row
    // being posted stays as typed, in its edit state; the row to delete stays.
    std::function<void(Dataset&, const std::function<void()>& write)> writeUnit;

    // --- used by Field
    QVariant rawValue(const Field& f, int row) const;   // row -1: the current view
    void storeValue(Field& f, const QVariant& v);
    int viewRow() const;
    int generation() const { return generation_; }

signals:
    void reset();                    // rows read again, sorted, closed
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentRowChanged(int row);
    void stateChanged();
    void fieldChanged(data::Field* field);  // a field of the row being edited was assigned
    // Before a post: controls holding typed text not yet written give it to their
    // fields now; one that cannot (the text is not a value) sets *refused, and the post
    // is then cancelled silently (the control has said why).
    void updateRecord(bool* refused);

private:
    char* rowPtr(int row) { return arena_.data() + size_t(row) * rowLen_; }
    const char* rowPtr(int row) const { return arena_.data() + size_t(row) * rowLen_; }
    const char* viewPtr(int row) const;
    std::vector<QVariant>& extrasOf(int row) { return extras_[size_t(row)]; }
    void buildFields();
    void ensureKeys();
    void fetchAll();
    void startInsert(bool atEnd);
    struct Undo;
    std::shared_ptr<Undo> snapshot(int row);
    void registerUndo(const std::shared_ptr<Undo>& u);
    void undo(const Undo& u);
    void dropEdit();
    void insertRowAt(int pos);
    void removeRowAt(int pos);
    void calcRow(int row);
    void calcEditBuffer();
    void setState(DsState s);
    void scrolled();
    void checkBrowseMode();
    void refuseReadOnly() const;
    [[noreturn]] void refuseUnwritable(const Column& c) const;
    void writeInsert();
    void writeUpdate();
    void writeDelete(int row);
    void unitOfWork(const std::function<void()>& write);
    void applyReturned(const Layout& l, const char* buf, const std::vector<QVariant>& extras);
    QVariant keyValue(int row, const QString& key) const;
    bool updatable() const;

    Connection* conn_;
    QString sql_;
    QVariantMap params_;
    QString updateTable_;
    QStringList keys_;
    bool keysGiven_ = false;
    bool updateTableGiven_ = false;
    bool modified_ = false;
    bool wrote_ = false;
    int disabled_ = 0;
    int changes_ = 0;
    int rereadAt_ = -1;
    void chooseUpdateTable();
    // signals go out only while controls are enabled
    template <typename... A, typename... V>
    void notify(void (Dataset::*sig)(A...), V&&... v) {
        if (disabled_ == 0) (this->*sig)(std::forward<V>(v)...);
    }
    bool inMemory_ = false;
    QList<FieldDef> memDefs_;

    Layout layout_;
    unsigned rowLen_ = 0;
    int extrasPerRow_ = 0;
    std::vector<char> arena_;
    std::vector<std::vector<QVariant>> extras_;
    int count_ = 0;
    int current_ = -1;
    bool eof_ = true, bof_ = true;
    DsState state_ = DsState::Inactive;
    std::vector<char> editBuf_;
    std::vector<QVariant> editExtras_;
    int calcRow_ = -1;  // >= 0 while onCalcFields runs for that row
    bool calcEdit_ = false;
    int generation_ = 0;
    std::vector<Field*> fields_;                       // data fields, then the others
    std::vector<std::unique_ptr<Field>> dataFields_;
    std::vector<std::unique_ptr<Field>> extraFields_;  // calculated and lookup, kept across reopen
};

} // namespace data
