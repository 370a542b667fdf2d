/*
 * Lays a banded layout out over a stream of rows into positioned page items. The constructor
 * compiles every band once: it resolves column names to indices and registers each summed column
 * in a slot. run() then reads rows in order, detects group breaks, and emits footers and headers.
 * It keeps per-scope counts and sums and places the detail band. placeBand measures a band, starts
 * a new page when the band does not fit, and appends its objects to the current page. Context
 * gives expressions access to the current row, variables, page number and the sums of the scope
 * being placed.
 */
#include "platform/report/Engine.h"
#include "platform/data/Query.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Error.h"
#include "platform/report/Fonts.h"
#include <QHash>
#include <algorithm>

namespace report {

namespace {
// Tolerance in mm for page-fit tests, so rounding in band heights does not push a band that
// exactly fits onto the next page.
constexpr double kEps = 0.001;
}

class Engine {
public:
    Engine(const Layout& l, RowSource& rows, const PrepareOptions& o);
    Prepared run();

    QVariant value(const QString& column) const;
    QVariant variable(const QString& name) const { return opt_.variables.value(name); }
    data::Money sum(const QString& column) const;
    // Reads the counter of whichever scope placeBand set last: a group while its bands are placed,
    // or the report.
    int count() const { return aggs_[size_t(scope_)].count; }

private:
    // A band object with its lookups done ahead of time: the column index for fields, the slot in
    // sumColumns_ for sums, and the style index registered in the output.
    struct CObj {
        const Object* o;
        int column = -1;   // Field
        int sumSlot = -1;  // Sum
        quint32 style = 0;
    };
    struct CBand {
        const Band* band = nullptr;
        std::vector<CObj> objs;
    };
    struct Agg {
        int count = 0;
        std::vector<data::Money> sums;
    };

    int columnIndex(const QString& name) const;
    CBand compile(const Band& b);
    QString resolve(const CObj& c);
    void placeBand(const CBand& cb, int scope, bool mayBreak = true);
    void newPage();
    void placePageFooter();

    const Layout& L_;
    RowSource& rows_;
    const PrepareOptions& opt_;
    Prepared out_;
    Context ctx_;
    QStringList columns_;
    QHash<QString, int> colIndex_;
    QStringList sumColumns_;
    std::vector<int> sumColIndex_;
    CBand pageHeader_, columnHeader_, detail_, reportFooter_, pageFooter_;
    std::vector<CBand> groupHeaders_, groupFooters_;
    std::vector<int> groupKeyColumn_;
    // Index g holds group g's running count and sums, restarting at each break; the last entry
    // holds the report's and is never reset.
    std::vector<Agg> aggs_;  // one per group, then the report's
    std::vector<QVariant> cur_, prev_;
    const std::vector<QVariant>* row_ = nullptr;
    int scope_ = 0;
    QRectF area_;            // printable area, mm from the edge
    // y_ is the next free vertical position, bottom_ is the lowest y a body band may reach (the
    // page footer sits below it), and bodyTop_ is where the body starts after the page and column
    // headers.
    double y_ = 0, bottom_ = 0, bodyTop_ = 0;
};

Engine::Engine(const Layout& l, RowSource& rows, const PrepareOptions& o) : L_(l), rows_(rows), opt_(o) {
    ctx_.engine_ = this;
    ctx_.printDate_ = o.printDate;
    columns_ = rows.columns();
    // Column names are keyed in upper case, so layouts may name columns in any case.
    for (int i = 0; i < columns_.size(); ++i) colIndex_.insert(columns_[i].toUpper(), i);
    out_.pageSizeMm = l.pageSizeMm();
    area_ = l.printableMm();
    pageHeader_ = compile(l.pageHeader);
    columnHeader_ = compile(l.columnHeader);
    detail_ = compile(l.detail);
    reportFooter_ = compile(l.reportFooter);
    pageFooter_ = compile(l.pageFooter);
    for (const Group& g : l.groups) {
        groupHeaders_.push_back(compile(g.header));
        groupFooters_.push_back(compile(g.footer));
        groupKeyColumn_.push_back(g.keyExpr ? -1 : columnIndex(g.keyColumn));
    }
    // Must run after every compile call, because compile is what fills sumColumns_; aggs_ is sized
    // from that list for the same reason.
    for (const QString& c : sumColumns_) sumColIndex_.push_back(columnIndex(c));
    aggs_.resize(l.groups.size() + 1);
    for (Agg& a : aggs_) a.sums.resize(sumColumns_.size());
    // Example: A4 portrait with 10 mm margins has its area bottom at 287; with an 8 mm page
    // footer, body bands must end by 279.
    bottom_ = area_.bottom() - l.pageFooter.height;
}

int Engine::columnIndex(const QString& name) const {
    const auto it = colIndex_.constFind(name.toUpper());
    if (it == colIndex_.constEnd())
        throw ReportError(QStringLiteral("O relatório usa a coluna %1, que os dados não trazem.").arg(name));
    return it.value();
}

Engine::CBand Engine::compile(const Band& b) {
    CBand cb;
    cb.band = &b;
    for (const Object& o : b.objects) {
        CObj c{&o};
        // A missing column throws here, when the engine is built, so a bad layout fails before any
        // row is read.
        if (o.kind == ObjectKind::Text && o.source == Source::Field) c.column = columnIndex(o.text);
        if (o.kind == ObjectKind::Text && o.source == Source::Sum) {
            const QString col = o.text.toUpper();
            // This call is made only for its check: it throws when the summed column is not among
            // the row's columns.
            columnIndex(col);
            // Two sum objects over the same column share one slot, so each column is added up only
            // once per row.
            c.sumSlot = int(sumColumns_.indexOf(col));
            if (c.sumSlot < 0) {
                c.sumSlot = int(sumColumns_.size());
                sumColumns_ << col;
            }
        }
        c.style = out_.styleIndex(Style{o.fontSpec, o.colour, o.colour2, o.alignment, o.wrap, o.lineWidth});
        cb.objs.push_back(c);
    }
    return cb;
}

QVariant Engine::value(const QString& column) const {
    const int i = columnIndex(column);
    // Without a current row (before the first one, or a report with no rows) every column reads as
    // an empty QVariant.
    return row_ ? row_->at(size_t(i)) : QVariant();
}

data::Money Engine::sum(const QString& column) const {
    const int slot = int(sumColumns_.indexOf(column.toUpper()));
    if (slot < 0)
        throw ReportError(QStringLiteral("O relatório pede a soma de %1, que nenhum objeto de soma declara.").arg(column));
    return aggs_[size_t(scope_)].sums[size_t(slot)];
}

QString Engine::resolve(const CObj& c) {
    const Object& o = *c.o;
    switch (o.kind) {
    case ObjectKind::Picture: return o.picture;
    case ObjectKind::Gradient:
    case ObjectKind::Line: return QString();
    case ObjectKind::Text: break;
    }
    switch (o.source) {
    case Source::Fixed: return o.text;
    case Source::Field: return row_ ? displayText(row_->at(size_t(c.column)), o.format) : QString();
    case Source::Expr: return o.expr ? displayText(o.expr(ctx_), o.format) : QString();
    case Source::Variable: return displayText(opt_.variables.value(o.text), o.format);
    // Sums and counts come from the scope set by placeBand, so the same object shows group totals
    // in a group footer and grand totals in the report footer.
    case Source::Sum: return displayText(QVariant::fromValue(aggs_[size_t(scope_)].sums[size_t(c.sumSlot)]), o.format);
    case Source::Count: return displayText(QVariant(qint64(aggs_[size_t(scope_)].count)), o.format);
    case Source::PageNumber: return displayText(QVariant(ctx_.page_), o.format);
    case Source::PrintDate:
        // Without a format the print date is shown as day/month/year.
        return displayText(QVariant(opt_.printDate), o.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : o.format);
    }
    return QString();
}

void Engine::placeBand(const CBand& cb, int scope, bool mayBreak) {
    const Band& b = *cb.band;
    // A band with no height and no objects takes no space and never causes a page break.
    if (b.isEmpty()) return;
    // Set before measuring so that expressions calling Context::sum and count see this band's
    // scope.
    scope_ = scope;
    const size_t n = cb.objs.size();
    std::vector<QString> texts(n);
    std::vector<double> heights(n);
    double h = 0;
    auto measure = [&] {
        h = b.height;
        for (size_t k = 0; k < n; ++k) {
            const Object& o = *cb.objs[k].o;
            texts[k] = resolve(cb.objs[k]);
            heights[k] = o.rect.height();
            // Only text objects marked to grow are measured; the band grows to the lowest object
            // bottom. Example: a 5 mm band with a text at y 1 whose wrapped text is 12 mm tall
            // becomes 13 mm.
            if (o.kind == ObjectKind::Text && o.grows && !texts[k].isEmpty())
                heights[k] = std::max(heights[k], textHeightMm(o.fontSpec, texts[k], o.rect.width()));
            h = std::max(h, o.rect.y() + heights[k]);
        }
    };
    measure();
    // A band that does not fit starts a new page, but only when something has already been placed
    // below the headers. A band taller than the whole body is therefore placed once instead of
    // breaking forever.
    if (mayBreak && y_ + h > bottom_ + kEps && y_ > bodyTop_ + kEps) {
        newPage();
        // newPage places the headers, which change scope_; it is restored before the second
        // measure.
        scope_ = scope;
        measure();  // page numbers and running values as on the new page
    }
    Page& page = out_.pages.back();
    for (size_t k = 0; k < n; ++k) {
        const Object& o = *cb.objs[k].o;
        Placed p;
        p.x = float(area_.left() + o.rect.x());
        p.y = float(y_ + o.rect.y());
        p.w = float(o.rect.width());
        p.h = float(heights[k]);
        p.text = std::move(texts[k]);
        p.style = cb.objs[k].style;
        p.kind = o.kind;
        page.items.push_back(std::move(p));
    }
    y_ += h;
}

void Engine::placePageFooter() {
    if (L_.pageFooter.isEmpty()) return;
    // The page footer is pinned to the bottom of the printable area, whatever y_ the body reached.
    y_ = area_.bottom() - L_.pageFooter.height;
    // Footers and headers use the report scope and never break a page, so they cannot call newPage
    // again.
    placeBand(pageFooter_, int(aggs_.size()) - 1, false);
}

void Engine::newPage() {
    // The footer of the page being closed is placed first, while ctx_.page_ still holds that
    // page's number.
    if (!out_.pages.empty()) placePageFooter();
    out_.pages.emplace_back();
    ++ctx_.page_;
    y_ = area_.top();
    // The headers switch scope_ to the report's; the saved scope is put back for the band that
    // triggered the break.
    const int saved = scope_;
    placeBand(pageHeader_, int(aggs_.size()) - 1, false);
    placeBand(columnHeader_, int(aggs_.size()) - 1, false);
    scope_ = saved;
    bodyTop_ = y_;
}

Prepared Engine::run() {
    const int nGroups = int(L_.groups.size());
    const int reportScope = nGroups;
    // Detail lines see the innermost group's sums and count, or the report's when there are no
    // groups.
    const int detailScope = nGroups > 0 ? nGroups - 1 : reportScope;
    const int nCols = int(columns_.size());
    std::vector<QVariant> keys(static_cast<size_t>(nGroups)), newKeys(static_cast<size_t>(nGroups));
    cur_.resize(size_t(nCols));
    prev_.resize(size_t(nCols));
    newPage();
    bool first = true;
    while (rows_.next()) {
        for (int i = 0; i < nCols; ++i) cur_[size_t(i)] = rows_.value(i);
        row_ = &cur_;
        for (int g = 0; g < nGroups; ++g)
            newKeys[size_t(g)] = groupKeyColumn_[size_t(g)] >= 0 ? cur_[size_t(groupKeyColumn_[size_t(g)])]
                                                                 : L_.groups[size_t(g)].keyExpr(ctx_);
        // brk is the outermost group whose key changed, or nGroups when none did. The first row
        // breaks at 0 so that every header is printed. Example: with groups region then branch, a
        // new branch within the same region gives brk 1.
        int brk = first ? 0 : nGroups;
        for (int g = 0; !first && g < nGroups; ++g)
            if (!(newKeys[size_t(g)] == keys[size_t(g)])) { brk = g; break; }
        if (!first && brk < nGroups) {
            // Footers show the previous row, the last of the closing group, and are placed before
            // that group's sums are reset. They go innermost first.
            row_ = &prev_;
            for (int g = nGroups - 1; g >= brk; --g) placeBand(groupFooters_[size_t(g)], g);
            row_ = &cur_;
        }
        // group headers never end a page alone: they start the next one with their first line
        double opening = L_.detail.height;
        for (int g = brk; g < nGroups; ++g) opening += L_.groups[size_t(g)].header.height;
        // Example: a 5 mm detail under two 6 mm headers needs 17 mm; with 10 mm left the page
        // breaks before the first header.
        if (brk < nGroups && y_ + opening > bottom_ + kEps && y_ > bodyTop_ + kEps) newPage();
        for (int g = brk; g < nGroups; ++g) {
            // Each opening group's count and sums restart from zero before its header, so the
            // header sees an empty group.
            aggs_[size_t(g)] = Agg{0, std::vector<data::Money>(sumColumns_.size())};
            placeBand(groupHeaders_[size_t(g)], g);
        }
        keys = newKeys;
        for (size_t s = 0; s < sumColIndex_.size(); ++s) {
            const data::Money m = data::toMoney(cur_[size_t(sumColIndex_[s])]);
            // Every row adds to every scope's sums and counts, the report's included.
            for (Agg& a : aggs_) a.sums[s] += m;
        }
        for (Agg& a : aggs_) ++a.count;
        placeBand(detail_, detailScope);
        // After the swap prev_ holds this row for the next break test and footers; cur_ is
        // overwritten when the next row is read.
        std::swap(prev_, cur_);
        row_ = &prev_;
        first = false;
    }
    // A report with no rows prints no group footers but still prints its report footer and the
    // last page footer.
    row_ = first ? nullptr : &prev_;
    if (!first)
        for (int g = nGroups - 1; g >= 0; --g) placeBand(groupFooters_[size_t(g)], g);
    placeBand(reportFooter_, reportScope);
    placePageFooter();
    return std::move(out_);
}

QVariant Context::value(const QString& column) const { return engine_->value(column); }
QVariant Context::variable(const QString& name) const { return engine_->variable(name); }
data::Money Context::sum(const QString& column) const { return engine_->sum(column); }
int Context::count() const { return engine_->count(); }

// Each call builds a fresh engine, so one Prepared is produced per run and no state carries over.
Prepared prepare(const Layout& layout, RowSource& rows, const PrepareOptions& options) {
    Engine e(layout, rows, options);
    return e.run();
}

} // namespace report
