/*
 * Derives what the preview, printer and exports need from a prepared report: its paper as a
 * margin-free page layout, a style table without duplicates, a page's text grouped into rows, and
 * a text search across pages. `lines` and `cells` share one grouping pass. It sorts a page's text
 * objects by top edge rounded to hundredths of a millimetre, then by x, and starts a new row
 * whenever that rounded top changes. `find` reads its start position from its reference arguments
 * and writes the hit back into them, so a caller can resume from the last match.
 */
#include "platform/report/Prepared.h"
#include <algorithm>
#include <cmath>

namespace report {

QPageLayout Prepared::pageLayout() const {
    // A paper 297 wide and 210 high counts as landscape. QPageSize is given the upright size (210
    // by 297), and the orientation carries the turn.
    const bool landscape = pageSizeMm.width() > pageSizeMm.height();
    const QSizeF upright = landscape ? pageSizeMm.transposed() : pageSizeMm;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

quint32 Prepared::styleIndex(const Style& s) {
    // Linear search with Style::operator==, so equal styles share one index.
    const auto it = std::find(styles.begin(), styles.end(), s);
    if (it != styles.end()) return quint32(it - styles.begin());
    // A new style is appended at the end, so the indices already stored in Placed::style stay
    // valid.
    styles.push_back(s);
    return quint32(styles.size() - 1);
}

namespace {

std::vector<QStringList> textLines(const Page& page, bool keepEmpty) {
    std::vector<const Placed*> texts;
    for (const Placed& p : page.items)
        if (p.kind == ObjectKind::Text && (keepEmpty || !p.text.isEmpty())) texts.push_back(&p);
    // positions are exact copies of the layout's numbers plus the band's top: equal
    // tops compare equal; a hundredth of a millimetre absorbs float rounding
    const auto key = [](const Placed* p) { return std::lround(double(p->y) * 100); };
    // Stable, so texts with equal key and equal x keep their placing order.
    std::stable_sort(texts.begin(), texts.end(), [&](const Placed* a, const Placed* b) {
        return key(a) != key(b) ? key(a) < key(b) : a->x < b->x;
    });
    std::vector<QStringList> out;
    long last = -1;
    bool printed = false;  // the current line has a text that is not empty
    for (const Placed* p : texts) {
        if (out.empty() || key(p) != last) {
            // A row made only of empty texts (possible only with keepEmpty) is dropped before the
            // next row starts; a row with one value and one blank keeps both entries.
            if (!out.empty() && !printed) out.pop_back();
            out.emplace_back();
            printed = false;
        }
        out.back() << p->text;
        printed = printed || !p->text.isEmpty();
        last = key(p);
    }
    // The same check for the last row, which no following row closes.
    if (!out.empty() && !printed) out.pop_back();
    return out;
}

} // namespace

std::vector<QStringList> Prepared::lines(int page) const { return textLines(pages.at(size_t(page)), false); }

std::vector<QStringList> Prepared::cells(int page) const { return textLines(pages.at(size_t(page)), true); }

bool Prepared::find(const QString& text, int& page, int& item) const {
    if (text.isEmpty()) return false;
    // A negative page starts at page 0; the item index applies only on the start page itself, and
    // later pages are searched from item 0.
    for (int pg = std::max(page, 0); pg < pageCount(); ++pg) {
        const auto& items = pages[size_t(pg)].items;
        for (int i = pg == page ? std::max(item, 0) : 0; i < int(items.size()); ++i) {
            const Placed& p = items[size_t(i)];
            if (p.kind == ObjectKind::Text && p.text.contains(text, Qt::CaseInsensitive)) {
                // page and item are written only on a hit; on a miss they keep the caller's
                // values.
                page = pg;
                item = i;
                return true;
            }
        }
    }
    return false;
}

} // namespace report
