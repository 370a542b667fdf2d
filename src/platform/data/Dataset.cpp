/*
 * Holds all rows of a SELECT in memory and lets windows browse, sort, search and edit them,
 * writing each edit back as a generated INSERT, UPDATE or DELETE. Each row is a fixed-length
 * record in one byte arena, and blob columns and calculated fields live in a per-row vector of
 * QVariant slots. Opening and refreshing read every row aside through runStatement and then swap
 * it in, while Field objects survive reopenings. Editing works on a copy of the current row
 * (editBuf_, editExtras_) that post writes to the update table, found from the FROM or from column
 * origins and keyed by primary or unique key columns. A write inside an active Transaction
 * registers an undo that puts memory back if that transaction rolls back, and changes_ tells the
 * undo whether anything else changed the list since.
 */
#include "platform/data/Dataset.h"
#include "platform/data/FbInternal.h"
#include "platform/data/Query.h"
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

using namespace Firebird;

namespace data {

// conn_ may be null; such a dataset can only be opened in memory, and open throws otherwise.
Dataset::Dataset(Connection* c, QObject* parent) : QObject(parent), conn_(c) {}
Dataset::~Dataset() = default;

namespace {
// The table named by the FROM of the outer SELECT: sub-selects in the column list or in
// the WHERE, quoted texts and comments are skipped.
QString topLevelFrom(const QString& sql) {
    // depth counts open parentheses, so only a FROM at depth 0 is taken and the FROM of a
    // sub-select is passed over.
    int depth = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a text is an escaped quote: the loop only stops at a quote
            // not followed by another, and the body's ++i skips the second quote of each pair, so
            // 'it''s' is skipped as one text.
            for (++i; i < n && !(sql[i] == QLatin1Char('\'') && (i + 1 >= n || sql[i + 1] != QLatin1Char('\''))); ++i)
                if (sql[i] == QLatin1Char('\'')) ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 1;
            continue;
        }
        if (c == QLatin1Char('(')) { ++depth; continue; }
        if (c == QLatin1Char(')')) { --depth; continue; }
        if (depth != 0 || !(c == QLatin1Char('f') || c == QLatin1Char('F'))) continue;
        // The word must stand alone: a FROM inside an identifier such as DATEFROM or FROMDATE is
        // not taken.
        if (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_'))) continue;
        if (sql.mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) != 0) continue;
        if (i + 4 < n && (sql[i + 4].isLetterOrNumber() || sql[i + 4] == QLatin1Char('_'))) continue;
        // Only the name right after the first top-level FROM counts, upper-cased, with an optional
        // opening double quote skipped. For "select a from clientes c" the result is CLIENTES, and
        // a FROM followed by a parenthesis or anything else that is not a name gives an empty
        // result rather than a search for a later FROM.
        static const QRegularExpression name(QStringLiteral("^\\s+\"?([A-Za-z_][A-Za-z0-9_$]*)"));
        const auto m = name.match(sql.mid(i + 4));
        return m.hasMatch() ? m.captured(1).toUpper() : QString();
    }
    return QString();
}
} // namespace

void Dataset::setSql(const QString& sql) {
    // Closing first posts a row being typed; when that throws, the dataset keeps its old text.
    close();
    sql_ = sql;
    // An update table or key list set explicitly survives a new text; a guessed one is replaced.
    if (!updateTableGiven_) updateTable_ = topLevelFrom(sql);
    if (!keysGiven_) keys_.clear();
}

// With no table named, the guess from the text must be a table the columns come from;
// when it is not, and every column of a table comes from one table, that one is it.
void Dataset::chooseUpdateTable() {
    // Runs after fetchAll, when each column reports the table it comes from; columns that are
    // expressions report none and are ignored.
    if (updateTableGiven_ || inMemory_) return;
    QStringList relations;
    for (const Column& c : layout_.cols)
        if (!c.relation.isEmpty() && !relations.contains(c.relation)) relations << c.relation;
    // When the guess is a name no column reports, and the columns come from exactly one table,
    // that table is used. With columns from several tables the update table becomes empty and the
    // dataset cannot be written. Keys are cleared because they belonged to the old guess.
    if (relations.contains(updateTable_)) return;
    updateTable_ = relations.size() == 1 ? relations.first() : QString();
    keys_.clear();
}

void Dataset::enableControls() {
    // disabled_ counts nested disables: only the call that brings it back to zero tells the views
    // to reload, and a call at zero does nothing.
    if (disabled_ == 0) return;
    if (--disabled_ > 0) return;
    notify(&Dataset::reset);
    notify(&Dataset::stateChanged);
    notify(&Dataset::currentRowChanged, current_);
}

// Names are stored upper-cased, so "id" and "ID" set the same entry.
void Dataset::setParam(const QString& name, const QVariant& value) { params_.insert(name.toUpper(), value); }

void Dataset::setKeyFields(const QStringList& keys) {
    keys_.clear();
    for (const QString& k : keys) keys_ << k.toUpper();
    // An empty list turns automatic key lookup back on: ensureKeys fills keys_ on the next open.
    keysGiven_ = !keys_.isEmpty();
}

Field& Dataset::field(const QString& name) const {
    Field* f = findField(name);
    if (!f) throw DbError(QStringLiteral("Campo %1 não encontrado.").arg(name));
    return *f;
}

Field* Dataset::findField(const QString& name) const {
    // Case-insensitive linear search over fields_, where data fields come before calculated and
    // lookup fields; the first match wins.
    for (Field* f : fields_)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

Field& Dataset::addCalculatedField(const QString& name, DataType type, int size) {
    // Calculated fields are read-only to the user: their values come from onCalcFields.
    auto f = std::make_unique<Field>(*this, name, type, size, FieldKind::Calculated);
    f->readOnly = true;
    Field& r = *f;
    extraFields_.push_back(std::move(f));
    // While open, rebuilding gives the new field an extra slot and widens every row's extras to
    // hold it.
    if (isActive()) buildFields();
    return r;
}

Field& Dataset::addLookupField(const QString& name, const QString& keyField, Dataset* lookup,
                               const QString& lookupKeyField, const QString& lookupResultField, int size) {
    auto f = std::make_unique<Field>(*this, name, DataType::String, size, FieldKind::Lookup);
    // The key and lookup names are stored upper-cased. Lookup fields get no extra slot in
    // buildFields, so rawValue reads them as null.
    f->keyField = keyField.toUpper();
    f->lookupDataset = lookup;
    f->lookupKeyField = lookupKeyField.toUpper();
    f->lookupResultField = lookupResultField.toUpper();
    Field& r = *f;
    extraFields_.push_back(std::move(f));
    if (isActive()) buildFields();
    return r;
}

// Keeps the Field objects (and the properties windows set on them) across reopenings.
void Dataset::buildFields() {
    std::vector<std::unique_ptr<Field>> old;
    old.swap(dataFields_);
    fields_.clear();
    for (size_t i = 0; i < layout_.cols.size(); ++i) {
        const Column& c = layout_.cols[i];
        std::unique_ptr<Field> f;
        for (auto& o : old)
            if (o && o->fieldName() == c.name && o->dataType() == c.dataType()) { f = std::move(o); break; }
        if (!f) {
            f = std::make_unique<Field>(*this, c.name, c.dataType(), c.charSize(), FieldKind::Data);
            // Only columns of a table that are declared not null are required; expression columns
            // have no relation and never are.
            f->required = !c.nullable && !c.relation.isEmpty();
        }
        f->column = int(i);
        fields_.push_back(f.get());
        dataFields_.push_back(std::move(f));
    }
    // The layout's own extra slots come first (extraCount of them), then one slot per calculated
    // field. For example, 2 blob columns and 1 calculated field give the blobs slots 0 and 1 and
    // the calculated field slot 2, so per is 3.
    int slot = layout_.extraCount;
    for (auto& e : extraFields_) {
        if (e->kind() == FieldKind::Calculated) e->extraSlot = slot++;
        fields_.push_back(e.get());
    }
    const int per = slot;
    if (per != extrasPerRow_) {
        extrasPerRow_ = per;
        // Rows read while per was 0 have no extras at all, and extras_ stays empty; then this loop
        // has nothing to resize.
        for (auto& x : extras_) x.resize(size_t(per));
        editExtras_.resize(size_t(per));
    }
}

void Dataset::createInMemory(const QList<FieldDef>& defs) {
    // An in-memory dataset has no statement and no table: open builds its columns from defs and
    // post never writes to the database.
    close();
    inMemory_ = true;
    memDefs_ = defs;
    open();
}

void Dataset::ensureKeys() {
    // Nothing is looked up when keys were given or are already known, or when there is no table or
    // connection.
    if (keysGiven_ || !keys_.isEmpty() || updateTable_.isEmpty() || inMemory_ || !conn_) return;
    ConnectionImpl* impl = conn_->impl();
    // The keys are cached on the connection per table name, so each table is looked up once for
    // all datasets of that connection.
    auto it = impl->keyCache.find(updateTable_);
    if (it != impl->keyCache.end()) { keys_ = it.value(); return; }
    QStringList keys;
    // Primary key columns are tried first; UNIQUE constraints are consulted only when the table
    // has no primary key. Segments come in their field_position order.
    for (const char* kind : {"PRIMARY KEY", "UNIQUE"}) {
        Query q(*conn_, QStringLiteral(
            "select trim(s.rdb$field_name) as F from rdb$relation_constraints c "
            "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
            "where c.rdb$relation_name = :T and c.rdb$constraint_type = :K order by s.rdb$field_position"));
        q.setParam(QStringLiteral("T"), updateTable_);
        q.setParam(QStringLiteral("K"), QString::fromLatin1(kind));
        for (q.open(); !q.eof(); q.next()) keys << q.asString(QStringLiteral("F"));
        if (!keys.isEmpty()) break;
    }
    // An empty result is cached too, so a table without keys is not queried again; such a dataset
    // is not updatable.
    impl->keyCache.insert(updateTable_, keys);
    keys_ = keys;
}

// Reads every row of the statement aside; the list is replaced only once all arrived,
// so a read that fails part-way leaves the rows (and the views) as they were.
void Dataset::fetchAll() {
    ConnectionImpl* impl = conn_->impl();
    Layout layout;
    std::vector<char> arena;
    std::vector<std::vector<QVariant>> extras;
    int n = 0;
    runStatement(impl, sql_, params_, [&](StatementRun& r) {
        if (!r.isSelect()) throw DbError(QStringLiteral("A instrução não devolve linhas: %1").arg(sql_.left(80)));
        layout = r.p.out;
        // A row is at least 8 bytes long, even for a layout shorter than that.
        const unsigned len = std::max(8u, layout.length);
        int per = layout.extraCount;
        for (const auto& e : extraFields_)
            if (e->kind() == FieldKind::Calculated) ++per;
        // The cursor shares the statement's transaction, which is still open when readBlobs reads
        // the blob values of each row.
        IResultSet* rs = r.p.stmt->openCursor(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.outMeta, 0);
        for (;;) {
            // The arena is grown one row ahead because fetchNext writes straight into that slot;
            // the slot left by the fetch that found no more rows is trimmed after the loop.
            arena.resize(size_t(n + 1) * len);
            char* row = arena.data() + size_t(n) * len;
            if (rs->fetchNext(&r.st, row) != IStatus::RESULT_OK) break;
            // Extras exist only when a row has slots, so an empty extras_ means no row has any.
            if (per > 0) {
                extras.emplace_back(size_t(per));
                impl->readBlobs(layout, row, r.tx.tra(), extras.back());
            }
            ++n;
        }
        arena.resize(size_t(n) * len);
        rs->close(&r.st);
    });
    // Everything is assigned only after runStatement returned; an exception from it leaves
    // layout_, the rows and count_ as they were.
    layout_ = std::move(layout);
    rowLen_ = std::max(8u, layout_.length);
    buildFields();
    arena_.swap(arena);
    extras_.swap(extras);
    count_ = n;
}

void Dataset::open() {
    // Opening an active dataset does nothing; refresh reads it again.
    if (isActive()) return;
    // beforeOpen may throw to stop the open before anything is read.
    if (beforeOpen) beforeOpen(*this);
    if (inMemory_) {
        layout_ = Layout::forDefs(memDefs_);
        rowLen_ = std::max(8u, layout_.length);
        buildFields();
        // The first memDefs_.size() entries of fields_ are the data fields in definition order, so
        // each takes the required flag of its definition, which buildFields cannot know from a
        // column with no table.
        for (int i = 0; i < memDefs_.size(); ++i) fields_[size_t(i)]->required = memDefs_[i].required;
        arena_.clear();
        extras_.clear();
        count_ = 0;
    } else {
        if (!conn_) throw DbError(QStringLiteral("Conjunto de dados sem conexão."));
        fetchAll();
        chooseUpdateTable();
        // Keys are looked up after the update table is settled, because chooseUpdateTable may
        // change the table and clear the keys.
        ensureKeys();
    }
    // generation_ changes on every open, close and re-read; changes_ on every change to the list,
    // which is what undo compares.
    ++generation_;
    ++changes_;
    state_ = DsState::Browse;
    // Calculated fields of every row are filled in before the views are told to reload.
    for (int r = 0; r < count_; ++r) calcRow(r);
    current_ = count_ > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count_ == 0;
    notify(&Dataset::reset);
    notify(&Dataset::stateChanged);
    if (afterOpen) afterOpen(*this);
    // scrolled sends the current row and runs afterScroll.
    scrolled();
}

// A row being typed is posted first; one that cannot be posted keeps the dataset open
// (the reason, or Abort when a handler refused silently; the error otherwise).
void Dataset::close() {
    if (!isActive()) return;
    // When the row being typed cannot be posted this throws and the dataset stays open with its
    // rows.
    postPending();
    if (beforeClose) beforeClose(*this);
    state_ = DsState::Inactive;
    arena_.clear();
    // The arena's memory is given back; the Field objects stay, so reopening keeps their
    // properties.
    arena_.shrink_to_fit();
    extras_.clear();
    count_ = 0;
    current_ = -1;
    eof_ = bof_ = true;
    ++generation_;
    notify(&Dataset::reset);
    notify(&Dataset::stateChanged);
    if (afterClose) afterClose(*this);
}

QVariant Dataset::keyValue(int row, const QString& key) const {
    // key is a field name of the table (Column::field), not the column's alias in the SELECT; a
    // key no column carries gives a null value.
    for (const auto& f : fields_)
        if (f->column >= 0 && layout_.cols[size_t(f->column)].field == key) return f->valueAt(row);
    return QVariant();
}

void Dataset::refresh() {
    // Refreshing a closed dataset opens it.
    if (!isActive()) { open(); return; }
    postPending();
    QVariantList keyVals;
    const int pos = current_;
    // The current row is remembered by its key values, and by its index for when the key is not
    // found again.
    if (current_ >= 0 && !keys_.isEmpty())
        for (const QString& k : keys_) keyVals << keyValue(current_, k);
    // An in-memory dataset has nothing to read again: its rows are left as they are.
    if (inMemory_) return;
    fetchAll();
    ++generation_;
    ++changes_;
    for (int r = 0; r < count_; ++r) calcRow(r);
    // First the old index, clamped; then the row with the same key, if it is still there. For
    // example, current row 5 with ID 42: after the re-read the row with ID 42 at index 3 becomes
    // current, and when it is gone and only 4 rows remain, row 3 is current.
    current_ = count_ > 0 ? std::clamp(pos, 0, count_ - 1) : -1;
    eof_ = count_ == 0;
    bof_ = count_ == 0;
    notify(&Dataset::reset);
    if (!keyVals.isEmpty() && count_ > 0) {
        for (int r = 0; r < count_; ++r) {
            bool all = true;
            for (int k = 0; k < keys_.size() && all; ++k) all = sameValue(keyValue(r, keys_[k]), keyVals[k]);
            if (all) { current_ = r; break; }
        }
    }
    scrolled();
}

void Dataset::refreshTail(int from, const QString& sql, const QVariantMap& params) {
    if (!isActive()) { open(); return; }
    postPending();
    if (inMemory_) return;
    // A negative from reads the whole list again; a from past the end appends the rows.
    from = std::clamp(from, 0, count_);
    QVariantList keyVals;
    const int pos = current_;
    if (current_ >= 0 && !keys_.isEmpty())
        for (const QString& k : keys_) keyVals << keyValue(current_, k);
    // the rows are read aside first: a failed read leaves the list as it was
    ConnectionImpl* impl = conn_->impl();
    std::vector<char> tail;
    std::vector<std::vector<QVariant>> tailExtras;
    int n = 0;
    runStatement(impl, sql, params, [&](StatementRun& r) {
        // The statement must return rows of the list's own layout, because they are fetched
        // straight into the list's row format.
        if (!r.isSelect() || r.p.out.length != layout_.length || r.p.out.cols.size() != layout_.cols.size())
            throw DbError(QStringLiteral("A releitura parcial não devolve as colunas da lista: %1").arg(sql.left(80)));
        IResultSet* rs = r.p.stmt->openCursor(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.outMeta, 0);
        for (;;) {
            tail.resize(size_t(n + 1) * rowLen_);
            if (rs->fetchNext(&r.st, tail.data() + size_t(n) * rowLen_) != IStatus::RESULT_OK) break;
            if (extrasPerRow_ > 0) {
                tailExtras.emplace_back(size_t(extrasPerRow_));
                impl->readBlobs(layout_, tail.data() + size_t(n) * rowLen_, r.tx.tra(), tailExtras.back());
            }
            ++n;
        }
        tail.resize(size_t(n) * rowLen_);
        rs->close(&r.st);
    });
    // The rows before from are kept; from 10 with 15 rows and 7 rows read gives 17 rows, and only
    // rows 10 to 16 are calculated again.
    arena_.resize(size_t(from) * rowLen_);
    arena_.insert(arena_.end(), tail.begin(), tail.end());
    // Extras are adjusted only when either part has any; the rows kept keep their slots.
    if (!extras_.empty() || !tailExtras.empty()) {
        extras_.resize(size_t(from));
        for (auto& x : tailExtras) extras_.push_back(std::move(x));
    }
    count_ = from + n;
    ++generation_;
    ++changes_;
    for (int r = from; r < count_; ++r) calcRow(r);
    current_ = count_ > 0 ? std::clamp(pos, 0, count_ - 1) : -1;
    eof_ = count_ == 0;
    bof_ = count_ == 0;
    notify(&Dataset::reset);
    if (!keyVals.isEmpty() && count_ > 0) {
        // The search runs from the end, so when a key occurs twice the copy in the rows just read
        // wins.
        for (int r = count_ - 1; r >= 0; --r) {
            bool all = true;
            for (int k = 0; k < keys_.size() && all; ++k) all = sameValue(keyValue(r, keys_[k]), keyVals[k]);
            if (all) { current_ = r; break; }
        }
    }
    scrolled();
}

bool Dataset::refreshTailKeepingEdit(int from, const QString& sql, const QVariantMap& params) {
    if (!isEditing()) {
        refreshTail(from, sql, params);
        return true;
    }
    bool refused = false;
    // updateRecord lets views put text still in their editors into the buffer; a view that refuses
    // stops everything before anything is read, and false is returned.
    notify(&Dataset::updateRecord, &refused);
    if (refused) return false;
    // the row being typed is set aside: its buffer, and the row as read (the base of its write)
    const DsState typing = state_;
    const int pos = current_;
    const std::vector<char> buf = editBuf_;
    const std::vector<QVariant> bufExtras = editExtras_;
    const bool modified = modified_;
    // base is the row as stored before editing: the later UPDATE compares against it, so it must
    // survive the re-read.
    const std::vector<char> base(rowPtr(pos), rowPtr(pos) + rowLen_);
    const std::vector<QVariant> baseExtras = extras_.empty() ? std::vector<QVariant>() : extras_[size_t(pos)];
    QVariantList keyVals;
    // Only an edited row has a stored key to look for; an inserted row is not in the database yet.
    if (typing == DsState::Edit)
        for (const QString& k : keys_) keyVals << keyValue(pos, k);
    const auto putBack = [&](int at) {
        insertRowAt(at);
        std::copy(base.begin(), base.end(), rowPtr(at));
        if (!extras_.empty()) extras_[size_t(at)] = baseExtras;
    };
    // The typed row leaves the list during the re-read so it is neither counted nor overwritten.
    removeRowAt(pos);
    state_ = DsState::Browse;
    // Removing it shifts the rows after it up by one: editing row 3 with from 10 starts the tail
    // at 9.
    const int tailFrom = pos < from ? from - 1 : from;
    try {
        refreshTail(tailFrom, sql, params);
    } catch (...) {
        // refreshTail reads aside and changes nothing when it fails, so putting the row back at
        // its old index restores the list; after putBack count_ includes it, so current_ is pos
        // again.
        putBack(std::min(pos, count_));
        current_ = std::min(pos, count_ - 1);
        editBuf_ = buf;
        editExtras_ = bufExtras;
        modified_ = modified;
        state_ = typing;
        notify(&Dataset::reset);
        throw;
    }
    int at = -1;
    if (typing == DsState::Edit && !keyVals.isEmpty())
        for (int r = 0; r < count_ && at < 0; ++r) {
            bool all = true;
            for (int k = 0; k < keys_.size() && all; ++k) all = sameValue(keyValue(r, keys_[k]), keyVals[k]);
            if (all) at = r;
        }
    if (at >= 0) {  // the edited row is still there: its write starts from what was read
        // The edited row is found again by its key and gets the values it was read with, not the
        // newly read ones: the UPDATE's check then still notices another workstation's change.
        std::copy(base.begin(), base.end(), rowPtr(at));
        if (!extras_.empty()) extras_[size_t(at)] = baseExtras;
    } else {        // a new row, or one another workstation removed meanwhile: back in its place
        // An inserted row, or an edited one whose key is gone, goes back at its old index, clamped
        // to the end.
        at = std::min(pos, count_);
        putBack(at);
    }
    current_ = at;
    eof_ = bof_ = false;
    editBuf_ = buf;
    editExtras_ = bufExtras;
    modified_ = modified;
    state_ = typing;
    calcRow(at);
    notify(&Dataset::reset);
    notify(&Dataset::currentRowChanged, current_);
    return true;
}

void Dataset::setState(DsState s) {
    // Views hear of a state only when it really changes.
    if (state_ == s) return;
    state_ = s;
    notify(&Dataset::stateChanged);
}

void Dataset::scrolled() {
    notify(&Dataset::currentRowChanged, current_);
    if (afterScroll) afterScroll(*this);
}

void Dataset::postPending() {
    if (!isActive() || !isEditing()) return;
    post();
    // A post that returns with the row still in edit was refused by a view or a handler.
    if (!isEditing()) return;
    const QString why = whyRefused ? whyRefused(*this) : QString();
    // Without a reason the refusal is silent (Abort); with one it becomes a DbError carrying that
    // text.
    if (why.isEmpty()) throw Abort();
    throw DbError(why);
}

// Runs before every move: a row being typed is posted first.
void Dataset::checkBrowseMode() {
    if (state_ == DsState::Inactive) throw DbError(QStringLiteral("Conjunto de dados fechado."));
    if (!isEditing()) return;
    post();
    // a post refused by its handler keeps the row in edit: the move does not happen
    if (isEditing()) throw Abort();
}

void Dataset::setRecNo(int row) {
    checkBrowseMode();
    if (count_ == 0) return;
    // Out-of-range rows are clamped: 99 in a list of 10 selects row 9; an empty list does nothing.
    current_ = std::clamp(row, 0, count_ - 1);
    eof_ = bof_ = false;
    scrolled();
}

void Dataset::first() {
    checkBrowseMode();
    current_ = count_ > 0 ? 0 : -1;
    bof_ = true;
    eof_ = count_ == 0;
    scrolled();
}

void Dataset::last() {
    checkBrowseMode();
    // In an empty list current_ becomes -1 and both bof and eof are set.
    current_ = count_ - 1;
    eof_ = true;
    bof_ = count_ == 0;
    scrolled();
}

void Dataset::next() {
    checkBrowseMode();
    // Past the last row only eof is set, with no notification, so a loop of next() calls until eof
    // ends without moving further.
    if (current_ + 1 >= count_) { eof_ = true; return; }
    ++current_;
    bof_ = false;
    eof_ = false;
    scrolled();
}

void Dataset::prior() {
    checkBrowseMode();
    // Before the first row only bof is set, without notification.
    if (current_ <= 0) { bof_ = true; return; }
    --current_;
    eof_ = false;
    bof_ = false;
    scrolled();
}

bool Dataset::locate(const QString& fields, const QVariantList& values, int options) {
    checkBrowseMode();
    std::vector<Field*> fs;
    // Fields are separated by ';'; a name that is not a field throws through field().
    for (const QString& n : fields.split(';', Qt::SkipEmptyParts)) fs.push_back(&field(n.trimmed()));
    if (fs.size() != size_t(values.size())) throw DbError(QStringLiteral("Locate: campos e valores não combinam."));
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < count_; ++r) {
        bool all = true;
        for (size_t i = 0; i < fs.size() && all; ++i) {
            const QVariant v = fs[i]->valueAt(r);
            const QVariant& want = values[int(i)];
            if (fs[i]->dataType() == DataType::String || fs[i]->dataType() == DataType::Memo) {
                const QString a = v.toString(), b = want.toString();
                // Text compares as a prefix with LocatePartialKey and whole otherwise,
                // case-insensitive when asked.
                all = (options & LocatePartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
                // A null value reads as an empty text; without LocatePartialKey, null and "" still
                // differ. With it, a null matches an empty prefix.
                if (v.isNull() != want.isNull() && !(options & LocatePartialKey)) all = all && v.isNull() == want.isNull();
            } else {
                // Other types are compared with sameValue.
                all = sameValue(v, want);
            }
        }
        // The first matching row from the top wins; when none matches the current row stays and
        // false is returned.
        if (all) {
            current_ = r;
            eof_ = bof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

namespace {
int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    // Nulls sort before every value, and two nulls are equal.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (a.metaType() == QMetaType::fromType<Money>()) {
        const auto x = toMoney(a), y = toMoney(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // The type of a decides the comparison and b is converted to it; text uses the locale's order
    // and anything not listed compares as a 64-bit integer.
    switch (a.metaType().id()) {
    case QMetaType::QString: return QString::localeAwareCompare(a.toString(), b.toString());
    case QMetaType::QDate: return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    case QMetaType::QDateTime: return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    case QMetaType::Double: return a.toDouble() < b.toDouble() ? -1 : (b.toDouble() < a.toDouble() ? 1 : 0);
    default: return a.toLongLong() < b.toLongLong() ? -1 : (b.toLongLong() < a.toLongLong() ? 1 : 0);
    }
}
} // namespace

void Dataset::sortBy(const QString& fieldNames) {
    checkBrowseMode();
    std::vector<Field*> fs;
    for (const QString& n : fieldNames.split(';', Qt::SkipEmptyParts)) fs.push_back(&field(n.trimmed()));
    std::vector<int> idx(static_cast<size_t>(count_));
    std::iota(idx.begin(), idx.end(), 0);
    // stable_sort keeps rows with equal keys in their order; with no field names every comparison
    // is false and the order stays as it was. Only memory is sorted.
    std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) {
        for (Field* f : fs) {
            const int c = compareValues(f->valueAt(x), f->valueAt(y));
            if (c != 0) return c < 0;
        }
        return false;
    });
    std::vector<char> arena(arena_.size());
    std::vector<std::vector<QVariant>> extras(extras_.size());
    int newCurrent = current_;
    for (int i = 0; i < count_; ++i) {
        std::memcpy(arena.data() + size_t(i) * rowLen_, rowPtr(idx[size_t(i)]), rowLen_);
        if (!extras_.empty()) extras[size_t(i)] = std::move(extras_[size_t(idx[size_t(i)])]);
        // The current row follows its data to its new index.
        if (idx[size_t(i)] == current_) newCurrent = i;
    }
    arena_.swap(arena);
    extras_.swap(extras);
    current_ = newCurrent;
    ++changes_;
    notify(&Dataset::reset);
    scrolled();
}

// ---------------------------------------------------------------- values

int Dataset::viewRow() const {
    // The row a read without an explicit row refers to: the row being calculated, -2 while the
    // edit buffer is being calculated, otherwise -1 for the current row.
    if (calcRow_ >= 0) return calcRow_;
    if (calcEdit_) return -2;
    return -1;
}

const char* Dataset::viewPtr(int row) const {
    // Row -1 means the row in view: the row being calculated, else the edit buffer while
    // calculating or editing, else the current row, or null when there is none.
    if (row == -1) {
        if (calcRow_ >= 0) return rowPtr(calcRow_);
        if (calcEdit_ || isEditing()) return editBuf_.data();
        return current_ >= 0 ? rowPtr(current_) : nullptr;
    }
    // The current row being edited shows what was typed, unless onCalcFields is working on a row.
    if (row == current_ && isEditing() && calcRow_ < 0) return editBuf_.data();
    if (row < 0 || row >= count_) return nullptr;
    return rowPtr(row);
}

QVariant Dataset::rawValue(const Field& f, int row) const {
    if (!isActive()) return QVariant();
    int r = row;
    bool edit = false;
    if (row == -1) {
        if (calcRow_ >= 0) r = calcRow_;
        else if (calcEdit_ || isEditing()) edit = true;
        else r = current_;
    } else if (row == current_ && isEditing() && calcRow_ < 0) {
        edit = true;
    }
    // Rows out of range read as null.
    if (!edit && (r < 0 || r >= count_)) return QVariant();
    // Values kept in slots (blob columns and calculated fields) come from the row's extras, or
    // from the edit buffer's extras for the typed row.
    if (f.kind() == FieldKind::Calculated || (f.column >= 0 && layout_.cols[size_t(f.column)].extraSlot >= 0)) {
        const int slot = f.kind() == FieldKind::Calculated ? f.extraSlot : layout_.cols[size_t(f.column)].extraSlot;
        const std::vector<QVariant>& x = edit ? editExtras_ : extras_[size_t(r)];
        return slot >= 0 && size_t(slot) < x.size() ? x[size_t(slot)] : QVariant();
    }
    // A field with neither column nor calculated slot, such as a lookup field, reads as null.
    if (f.column < 0) return QVariant();
    return decode(layout_.cols[size_t(f.column)], edit ? editBuf_.data() : rowPtr(r));
}

void Dataset::storeValue(Field& f, const QVariant& v) {
    const bool calc = f.kind() == FieldKind::Calculated;
    // Inside calcRow a calculated value goes straight into that row's slots, not into the edit
    // buffer.
    if (calc && calcRow_ >= 0) {
        extras_[size_t(calcRow_)][size_t(f.extraSlot)] = v;
        return;
    }
    if (calc) {
        editExtras_[size_t(f.extraSlot)] = v;
        return;
    }
    if (f.column < 0) return;
    const Column& c = layout_.cols[size_t(f.column)];
    if (c.extraSlot >= 0) {
        editExtras_[size_t(c.extraSlot)] = v;
    } else {
        QVariant val = v;
        // text typed into a number or date column is read by type first
        if (v.metaType().id() == QMetaType::QString && f.dataType() != DataType::String &&
            f.dataType() != DataType::Memo && f.dataType() != DataType::Bytes)
            val = valueFromText(f.dataType(), v.toString(), f.displayLabel);
        try {
            encode(c, editBuf_.data(), val);
        } catch (const DbError& e) {
            // The encoder's message names the column; the user sees the field's label instead.
            throw DbError(e.text().replace(c.name, f.displayLabel));
        }
    }
    // Only a row being typed becomes modified, has its calculated fields recomputed and is
    // redrawn.
    if (isEditing()) {
        modified_ = true;
        calcEditBuffer();
        notify(&Dataset::rowChanged, current_);
        notify(&Dataset::fieldChanged, &f);
    }
}

void Dataset::calcRow(int row) {
    if (!onCalcFields || extraFields_.empty()) return;
    // calcRow_ makes every read and write done by onCalcFields refer to this row; it is reset even
    // when the handler throws, so later reads are not redirected.
    calcRow_ = row;
    try {
        onCalcFields(*this);
    } catch (...) {
        calcRow_ = -1;
        throw;
    }
    calcRow_ = -1;
}

void Dataset::calcEditBuffer() {
    // The handler's own stores call storeValue, which calls this again; calcEdit_ stops that
    // recursion.
    if (!onCalcFields || extraFields_.empty() || calcEdit_) return;
    calcEdit_ = true;
    try {
        onCalcFields(*this);
    } catch (...) {
        calcEdit_ = false;
        throw;
    }
    calcEdit_ = false;
}

// ---------------------------------------------------------------- editing

void Dataset::insertRowAt(int pos) {
    // The new row is zero-filled and then cleared by the layout; it gets slots when rows carry
    // extras. pos must be between 0 and count_.
    arena_.insert(arena_.begin() + std::ptrdiff_t(size_t(pos) * rowLen_), rowLen_, 0);
    layout_.clearRow(rowPtr(pos));
    if (extrasPerRow_ > 0 || !extras_.empty())
        extras_.insert(extras_.begin() + pos, std::vector<QVariant>(size_t(extrasPerRow_)));
    ++count_;
}

void Dataset::removeRowAt(int pos) {
    // pos must be an existing row; there is no bounds check.
    auto b = arena_.begin() + std::ptrdiff_t(size_t(pos) * rowLen_);
    arena_.erase(b, b + rowLen_);
    if (!extras_.empty()) extras_.erase(extras_.begin() + pos);
    --count_;
}

void Dataset::append() { startInsert(true); }
void Dataset::insert() { startInsert(false); }

// A new row at the end (append) or before the current one.
void Dataset::startInsert(bool atEnd) {
    // The read-only refusal comes before posting, so a refused insert leaves a row being typed as
    // it was.
    refuseReadOnly();
    checkBrowseMode();
    if (beforeInsert) {
        // beforeInsert can cancel silently by throwing Abort.
        try { beforeInsert(*this); } catch (const Abort&) { return; }
    }
    // insert places the row before the current one, or at 0 in an empty list.
    const int pos = atEnd ? count_ : std::max(current_, 0);
    insertRowAt(pos);
    current_ = pos;
    editBuf_.assign(rowLen_, 0);
    layout_.clearRow(editBuf_.data());
    editExtras_.assign(size_t(extrasPerRow_), QVariant());
    eof_ = bof_ = false;
    modified_ = false;
    // The blank row is already in the list while being typed; cancel removes it again. The state
    // is Insert before rowInserted so views see the row as being edited.
    setState(DsState::Insert);
    notify(&Dataset::rowInserted, pos);
    notify(&Dataset::currentRowChanged, current_);
    if (afterInsert) afterInsert(*this);
    // afterInsert may fill defaults; calculated fields are computed from them.
    calcEditBuffer();
}

void Dataset::refuseReadOnly() const {
    if (readOnly) throw DbError(QStringLiteral("Esta lista é somente para consulta."));
}

void Dataset::edit() {
    if (state_ == DsState::Inactive) throw DbError(QStringLiteral("Conjunto de dados fechado."));
    if (isEditing()) return;
    refuseReadOnly();
    // Editing an empty list starts an append instead.
    if (count_ == 0) { append(); return; }
    if (beforeEdit) {
        try { beforeEdit(*this); } catch (const Abort&) { return; }
    }
    // The edit buffer is a copy of the current row; the stored row stays as read until post.
    editBuf_.assign(rowPtr(current_), rowPtr(current_) + rowLen_);
    editExtras_ = extras_.empty() ? std::vector<QVariant>(size_t(extrasPerRow_)) : extras_[size_t(current_)];
    modified_ = false;
    setState(DsState::Edit);
    if (afterEdit) afterEdit(*this);
}

// Writing needs a connection, a table and its key columns.
bool Dataset::updatable() const { return !inMemory_ && conn_ && !updateTable_.isEmpty() && !keys_.isEmpty(); }

void Dataset::post() {
    if (!isEditing()) return;
    bool refused = false;
    notify(&Dataset::updateRecord, &refused);
    if (refused) return;
    // A view or handler may have ended the edit during updateRecord.
    if (!isEditing()) return;
    if (beforePost) {
        try { beforePost(*this); } catch (const Abort&) { return; }
    }
    for (const auto& f : fields_) {
        // Only data fields can be required; calculated and lookup fields are not checked.
        if (f->kind() == FieldKind::Data && f->required && f->value().isNull())
            throw DbError(QStringLiteral("O campo %1 precisa de um valor.").arg(f->displayLabel));
    }
    std::shared_ptr<Undo> undo;
    wrote_ = false;
    if (!inMemory_) {
        if (!updatable())
            throw DbError(QStringLiteral("Este conjunto de dados não pode ser gravado (sem tabela ou sem chave)."));
        // The snapshot is taken before the write, so it holds the row as stored before it.
        if (conn_->activeTransaction()) undo = snapshot(current_);
        if (state_ == DsState::Insert) unitOfWork([this] { writeInsert(); });
        else unitOfWork([this] { writeUpdate(); });
    }
    // After a write, editBuf_ holds what RETURNING sent back, so defaults and trigger values reach
    // the list.
    std::memcpy(rowPtr(current_), editBuf_.data(), rowLen_);
    if (!extras_.empty()) extras_[size_t(current_)] = editExtras_;
    modified_ = false;
    ++changes_;
    // Registered after changes_ was increased, so the undo records the count right after this
    // write.
    if (undo) registerUndo(undo);
    setState(DsState::Browse);
    calcRow(current_);
    notify(&Dataset::rowChanged, current_);
    if (afterPost) afterPost(*this);
}

void Dataset::cancel() {
    if (!isEditing()) return;
    if (beforeCancel) {
        try { beforeCancel(*this); } catch (const Abort&) { return; }
    }
    const bool wasInsert = state_ == DsState::Insert;
    modified_ = false;
    if (wasInsert) ++changes_;
    setState(DsState::Browse);
    if (wasInsert) {
        const int pos = current_;
        // A cancelled insert takes its blank row away; the same index, or the last row, becomes
        // current.
        removeRowAt(pos);
        notify(&Dataset::rowRemoved, pos);
        current_ = count_ == 0 ? -1 : std::min(pos, count_ - 1);
        eof_ = count_ == 0;
    } else {
        // An edit changed only the buffer; views redraw from the stored row.
        notify(&Dataset::rowChanged, current_);
    }
    if (afterCancel) afterCancel(*this);
    if (wasInsert) scrolled();
}

void Dataset::remove() {
    if (state_ == DsState::Inactive) throw DbError(QStringLiteral("Conjunto de dados fechado."));
    // Removing a row still being inserted just cancels it, and nothing reaches the database.
    if (state_ == DsState::Insert) { cancel(); return; }
    // An edit is dropped first; then the stored row is deleted.
    if (state_ == DsState::Edit) cancel();
    if (count_ == 0) throw DbError(QStringLiteral("Não há registro para excluir."));
    refuseReadOnly();
    if (beforeDelete) {
        try { beforeDelete(*this); } catch (const Abort&) { return; }
    }
    std::shared_ptr<Undo> undo;
    wrote_ = false;
    if (!inMemory_) {
        if (!updatable())
            throw DbError(QStringLiteral("Este conjunto de dados não pode ser gravado (sem tabela ou sem chave)."));
        if (conn_->activeTransaction()) undo = snapshot(current_);
        // The row is captured by value, so a retried write deletes the same row.
        unitOfWork([this, row = current_] { writeDelete(row); });
    }
    const int pos = current_;
    // The row leaves memory only after the database delete succeeded.
    removeRowAt(pos);
    ++changes_;
    if (undo) registerUndo(undo);
    notify(&Dataset::rowRemoved, pos);
    current_ = count_ == 0 ? -1 : std::min(pos, count_ - 1);
    eof_ = count_ == 0;
    if (afterDelete) afterDelete(*this);
    scrolled();
}

void Dataset::unitOfWork(const std::function<void()>& write) {
    // Without writeUnit the write runs once, as it is.
    if (!writeUnit) {
        write();
        return;
    }
    // the write fills the edit buffer with what the database returned: each attempt starts
    // from the row as typed, and a unit that fails leaves it as typed
    const std::vector<char> typed = editBuf_;
    const std::vector<QVariant> typedExtras = editExtras_;
    auto asTyped = [&] {
        editBuf_ = typed;
        editExtras_ = typedExtras;
    };
    try {
        // writeUnit gets the write as a callable and may run it more than once; each run starts
        // from the row as typed, because an earlier run may have filled the buffer with returned
        // values. typed and typedExtras are held by reference and exist only during this call.
        writeUnit(*this, [&] {
            asTyped();
            write();
        });
    } catch (...) {
        asTyped();
        throw;
    }
}

// ---------------------------------------------------------------- rollback

// What a write inside a transaction changed in memory, to put back if the transaction
// rolls back: the row as read, and (for a post) the row as typed.
struct Dataset::Undo {
    // Edit or Insert: a posted row; Browse: a deleted row, because remove ends any edit before it
    // writes.
    DsState state = DsState::Browse;  // Browse: the row was deleted
    int row = -1;
    int changes = 0;                  // changeCount() right after the write
    std::vector<char> before, typed;
    std::vector<QVariant> beforeExtras, typedExtras;
};

std::shared_ptr<Dataset::Undo> Dataset::snapshot(int row) {
    auto u = std::make_shared<Undo>();
    // For a delete the state is Browse, which undo reads as "put the row back".
    u->state = state_;
    u->row = row;
    u->before.assign(rowPtr(row), rowPtr(row) + rowLen_);
    if (!extras_.empty()) u->beforeExtras = extras_[size_t(row)];
    if (isEditing()) {
        u->typed = editBuf_;
        u->typedExtras = editExtras_;
    }
    return u;
}

void Dataset::registerUndo(const std::shared_ptr<Undo>& u) {
    u->changes = changes_;
    // The QPointer skips the undo when the dataset was destroyed before the rollback; the
    // shared_ptr keeps the snapshot alive in the callback.
    QPointer<Dataset> self(this);
    conn_->whenRolledBack([self, u] {
        if (self) self->undo(*u);
    });
}

// The database no longer holds what the write stored. When nothing else changed the
// list since, the row goes back to how it was: a posted row is again being edited with
// what was typed (a retry posts it again), a deleted row is back in its place.
// Otherwise (several writes, a re-read) the rows are read again.
void Dataset::undo(const Undo& u) {
    if (!isActive()) return;
    // A deleted row may go back at count_ (after the last row); a posted row must still exist at
    // its index.
    const int last = u.state == DsState::Browse ? count_ : count_ - 1;
    // Any change after this write, a row being typed, or an index now out of range means the list
    // can no longer be mended row by row.
    if (changes_ != u.changes || isEditing() || u.row < 0 || u.row > last) {
        // One rollback can call several undos of the same dataset; rereadAt_ holds changes_ after
        // the re-read, so an undo finding the count unchanged since then returns at once.
        if (changes_ == rereadAt_) return;  // read again already by this rollback
        // The row being typed is dropped first, or refresh would try to post it.
        dropEdit();
        refresh();
        rereadAt_ = changes_;
        return;
    }
    // A deleted row returns at its old index.
    if (u.state == DsState::Browse) insertRowAt(u.row);
    std::memcpy(rowPtr(u.row), u.before.data(), rowLen_);
    if (!extras_.empty()) extras_[size_t(u.row)] = u.beforeExtras;
    current_ = u.row;
    eof_ = bof_ = false;
    ++changes_;
    // A posted row becomes the row being typed again, with what was typed and marked modified, so
    // the next post writes it again.
    if (u.state != DsState::Browse) {
        editBuf_ = u.typed;
        editExtras_ = u.typedExtras;
        modified_ = true;
        state_ = u.state;
    }
    notify(&Dataset::reset);
    notify(&Dataset::stateChanged);
    scrolled();
}

// Leaves the row being edited without events (an inserted row goes away).
void Dataset::dropEdit() {
    // No handlers or notifications run here; undo refreshes and notifies the views after it.
    if (!isEditing()) return;
    const bool wasInsert = state_ == DsState::Insert;
    state_ = DsState::Browse;
    modified_ = false;
    ++changes_;
    if (wasInsert) {
        removeRowAt(current_);
        current_ = count_ == 0 ? -1 : std::min(current_, count_ - 1);
        eof_ = count_ == 0;
    }
}

// our own code (not the engine's) for a write that found no row to change
constexpr long kNoRowWritten = -1;

// executes a write built by the dataset; returns the rows it changed and the RETURNING row, if any
// A write that does not touch exactly one row is undone (the statement's transaction,
// or the caller's, rolls back) and reported.
static qint64 runWrite(Connection* conn, const QString& table, const QString& sql, const QVariantMap& params,
                       Layout* outLayout, std::vector<char>* outBuf, std::vector<QVariant>* outExtras) {
    ConnectionImpl* impl = conn->impl();
    qint64 affected = 0;
    runStatement(impl, sql, params, [&](StatementRun& r) {
        // The output buffer is at least 8 bytes and shaped by the RETURNING columns; a write
        // without RETURNING passes no output buffer.
        outBuf->assign(std::max(8u, r.p.out.length), 0);
        outExtras->assign(size_t(r.p.out.extraCount), QVariant());
        r.p.stmt->execute(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.out.cols.empty() ? nullptr : r.p.outMeta,
                          r.p.out.cols.empty() ? nullptr : outBuf->data());
        affected = qint64(r.p.stmt->getAffectedRecords(&r.st));
        // The error is thrown inside runStatement, so the write is undone with its transaction.
        // kNoRowWritten marks this case for writeUpdate, apart from the engine's own errors.
        if (affected == 0)
            throw DbError(QStringLiteral("O registro não existe mais em %1 (foi excluído em outra estação?). "
                                         "Nada foi gravado; atualize a tela.").arg(table),
                          {kNoRowWritten});
        // More than one row means the key columns do not single out a row: three rows matched by a
        // partial key give this error and nothing stays written.
        if (affected > 1)
            throw DbError(QStringLiteral("A gravação alcançaria %1 registros de %2 em vez de um (a chave não "
                                         "identifica o registro). Nada foi gravado.").arg(affected).arg(table));
        impl->readBlobs(r.p.out, outBuf->data(), r.tx.tra(), *outExtras);
        *outLayout = r.p.out;
    });
    return affected;
}

void Dataset::applyReturned(const Layout& l, const char* buf, const std::vector<QVariant>& extras) {
    // A returned column is matched to list columns by field name of the update table; a field
    // shown twice under different aliases gets both set.
    for (const Column& rc : l.cols) {
        for (size_t i = 0; i < layout_.cols.size(); ++i) {
            const Column& c = layout_.cols[i];
            if (c.relation != updateTable_ || c.field != rc.name) continue;
            const QVariant v = rc.extraSlot >= 0 ? extras[size_t(rc.extraSlot)] : decode(rc, buf);
            if (c.extraSlot >= 0) editExtras_[size_t(c.extraSlot)] = v;
            else encode(c, editBuf_.data(), v);
        }
    }
}

void Dataset::refuseUnwritable(const Column& c) const {
    QString label = c.name;
    // The message names the field's label when a field shows this column, the column name
    // otherwise.
    for (const Field* f : fields_)
        if (f->column >= 0 && &layout_.cols[size_t(f->column)] == &c) label = f->displayLabel;
    throw DbError(updateTable_.isEmpty()
                      ? QStringLiteral("Não foi possível gravar: a consulta não diz em que tabela gravar (%1).").arg(label)
                      : QStringLiteral("Não foi possível gravar: o campo %1 não pertence à tabela %2. Nada foi gravado.")
                            .arg(label, updateTable_));
}

void Dataset::writeInsert() {
    wrote_ = true;
    QStringList cols, vals, ret;
    QVariantMap params;
    int n = 0;
    for (const Column& c : layout_.cols) {
        const QVariant v = c.extraSlot >= 0 ? editExtras_[size_t(c.extraSlot)] : decode(c, editBuf_.data());
        // Columns of other tables and expressions are not written; when a value was typed there
        // the whole insert is refused.
        if (c.relation != updateTable_ || c.field.isEmpty()) {
            if (!v.isNull()) refuseUnwritable(c);
            continue;
        }
        // RETURNING asks for every field of the table that the list shows, so values set by
        // defaults or triggers come back.
        if (!ret.contains(c.field)) ret << c.field;
        // Null values are left out so the table's defaults and triggers fill them; a field shown
        // twice is inserted once, with its first value.
        if (v.isNull() || cols.contains(c.field)) continue;
        cols << c.field;
        const QString p = QStringLiteral("P%1").arg(n++);
        vals << QLatin1Char(':') + p;
        params.insert(p, v);
    }
    // With ID null and NAME 'Ana' the text is INSERT INTO T (NAME) VALUES (:P0) RETURNING ID,NAME;
    // with no non-null value it is DEFAULT VALUES.
    QString sql = cols.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(updateTable_)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(updateTable_, cols.join(','), vals.join(','));
    if (!ret.isEmpty()) sql += QStringLiteral(" RETURNING ") + ret.join(',');
    Layout l;
    std::vector<char> out;
    std::vector<QVariant> ex;
    runWrite(conn_, updateTable_, sql, params, &l, &out, &ex);
    if (!ret.isEmpty()) applyReturned(l, out.data(), ex);
}

void Dataset::writeUpdate() {
    const char* orig = rowPtr(current_);
    QStringList sets, where, ret, olds;
    QVariantMap params;
    int n = 0;
    for (const Column& c : layout_.cols) {
        const QVariant now = c.extraSlot >= 0 ? editExtras_[size_t(c.extraSlot)] : decode(c, editBuf_.data());
        const QVariant was = c.extraSlot >= 0 ? (extras_.empty() ? QVariant() : extras_[size_t(current_)][size_t(c.extraSlot)])
                                              : decode(c, orig);
        // A column counts as changed when the values differ or only one of them is null.
        const bool changed = !(sameValue(now, was) && now.isNull() == was.isNull());
        if (c.relation != updateTable_ || c.field.isEmpty()) {
            // Only a change to a column the update cannot write refuses the update; an unchanged
            // one is ignored.
            if (changed) refuseUnwritable(c);
            continue;
        }
        if (!ret.contains(c.field)) ret << c.field;
        if (!changed) continue;
        // P, O and K parameters share one counter, so every name is different.
        const QString p = QStringLiteral("P%1").arg(n++);
        sets << c.field + QStringLiteral("=:") + p;
        params.insert(p, now);
        // the row must still hold what was read: another workstation's change is not overwritten
        if (c.extraSlot >= 0) continue;  // blobs are not compared
        const QString o = QStringLiteral("O%1").arg(n++);
        olds << c.field + QStringLiteral(" IS NOT DISTINCT FROM :") + o;
        params.insert(o, was);
    }
    // With nothing changed no statement runs and wrote_ stays false.
    wrote_ = !sets.isEmpty();
    if (!wrote_) return;
    for (const QString& k : keys_) {
        const int i = [&] {
            for (size_t j = 0; j < layout_.cols.size(); ++j)
                if (layout_.cols[j].relation == updateTable_ && layout_.cols[j].field == k) return int(j);
            return -1;
        }();
        // Every key column must be among the list's columns of the update table, or the row cannot
        // be addressed.
        if (i < 0) throw DbError(QStringLiteral("A chave %1 de %2 não está na consulta.").arg(k, updateTable_));
        const QString p = QStringLiteral("K%1").arg(n++);
        where << k + QStringLiteral("=:") + p;
        params.insert(p, decode(layout_.cols[size_t(i)], orig));
    }
    // With NAME changed from 'Ana' to 'Bia' and key ID 7: UPDATE T SET NAME=:P0 WHERE ID=:K2 AND
    // NAME IS NOT DISTINCT FROM :O1 RETURNING ID,NAME.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                            .arg(updateTable_, sets.join(','), (where + olds).join(QStringLiteral(" AND ")), ret.join(','));
    Layout l;
    std::vector<char> out;
    std::vector<QVariant> ex;
    try {
        runWrite(conn_, updateTable_, sql, params, &l, &out, &ex);
    } catch (const DbError& e) {
        // Only "no row written" is examined; other errors pass on unchanged.
        if (!e.hasCode(kNoRowWritten)) throw;
        QStringList byKey;
        QVariantMap keyParams;
        for (const QString& k : where) byKey << k;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().startsWith(QLatin1Char('K'))) keyParams.insert(it.key(), it.value());
        // Asks by key alone, with only the K parameters; this runs on the connection, inside the
        // active transaction when there is one.
        const bool stillThere = !conn_->scalar(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2")
                                                   .arg(updateTable_, byKey.join(QStringLiteral(" AND "))),
                                               keyParams).isNull();
        // A row missing by key keeps the "no longer exists" error.
        if (!stillThere) throw;
        // changed elsewhere since it was read: what was typed gives way to the row as it is now
        modified_ = false;
        // The edit ends before the re-read so refresh does not try to post the typed row again.
        setState(DsState::Browse);
        notify(&Dataset::rowChanged, current_);
        refresh();
        throw DbError(QStringLiteral("Este registro foi alterado por outra estação. Os dados foram relidos."));
    }
    applyReturned(l, out.data(), ex);
}

void Dataset::writeDelete(int row) {
    wrote_ = true;
    QStringList where;
    QVariantMap params;
    int n = 0;
    // A delete matches by key alone, without comparing other columns; a row already gone gives
    // runWrite's "no longer exists" error.
    for (const QString& k : keys_) {
        int i = -1;
        for (size_t j = 0; j < layout_.cols.size(); ++j)
            if (layout_.cols[j].relation == updateTable_ && layout_.cols[j].field == k) i = int(j);
        if (i < 0) throw DbError(QStringLiteral("A chave %1 de %2 não está na consulta.").arg(k, updateTable_));
        const QString p = QStringLiteral("K%1").arg(n++);
        where << k + QStringLiteral("=:") + p;
        params.insert(p, decode(layout_.cols[size_t(i)], rowPtr(row)));
    }
    Layout l;
    std::vector<char> out;
    std::vector<QVariant> ex;
    runWrite(conn_, updateTable_,
             QStringLiteral("DELETE FROM %1 WHERE %2").arg(updateTable_, where.join(QStringLiteral(" AND "))), params,
             &l, &out, &ex);
}

} // namespace data
