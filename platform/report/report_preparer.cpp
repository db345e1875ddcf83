/*
 * Turns a report definition and the rows of its data sets into pages of items with fixed places in
 * millimetres, which the painter then draws. prepare() opens a page, prints the master rows with
 * their groups and details, and ends with the summary. A band is first rendered from the rows
 * current at that moment and the running sums, which gives its final height, and is placed on a
 * page later. Rendering must therefore happen while the right row is current, but placing can wait
 * until the heights of bands that belong together are known. The place methods share the page
 * being filled, the height reached on it (m_y) and the height where its data area starts
 * (m_pageTop).
 */
#include "platform/report/report_preparer.h"

#include "platform/report/display_format.h"
#include "platform/report/report_data.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_fonts.h"
#include "platform/report/text_fit.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace repquib::report {

ReportPreparer::ReportPreparer(const ReportDefinition &definition, QDate date)
    : m_definition(definition), m_date(date)
{
}

// Remembers the answer for a name, null included, so that an unknown name is searched for just
// once. prepare() empties this memory.
const ReportObject *ReportPreparer::named(const QString &objectName) const
{
    auto known = m_named.constFind(objectName);
    if (known == m_named.constEnd())
        known = m_named.insert(objectName, m_definition.findObject(objectName));
    return *known;
}

// Takes the object's content in the same order of preference as fillText(): sum, expression,
// fields. The number then goes through printedNumber() with the object's own display format. An
// unknown name gives 0.
double ReportPreparer::printedValue(const QString &objectName) const
{
    const ReportObject *o = named(objectName);
    if (!o)
        return 0;
    double value = 0;
    if (!o->sum().isEmpty()) {
        value = m_sums.value(o);
    } else if (!o->expression().isEmpty()) {
        value = o->expression().evaluate(this);
    } else {
        // The first field alone supplies the number; a text without fields leaves it at 0.
        for (const TextSegment &segment : o->segments()) {
            if (segment.kind == TextSegment::Field) {
                numberOf(segment.field.value(), &value);
                break;
            }
        }
    }
    return printedNumber(value, o->displayFormat());
}

// An object draws on a data set through its sum, its expression or a field in its text. Sum and
// expression get this preparer passed along to answer. An unknown name reads nothing.
bool ReportPreparer::objectReads(const QString &objectName, const ReportDataSet *dataSet) const
{
    const ReportObject *o = named(objectName);
    if (!o)
        return false;
    if (o->sum().reads(dataSet, this) || o->expression().reads(dataSet, this))
        return true;
    return std::any_of(o->segments().begin(), o->segments().end(), [dataSet](const TextSegment &segment) {
        return segment.kind == TextSegment::Field && segment.field.dataSet == dataSet;
    });
}

// A sum prints the total reached so far, so the moment of the call matters: the row's values must
// have been added before, and the total not yet reset for the next group.
void ReportPreparer::fillText(PreparedItem &item, const ReportObject &object) const
{
    const QString &mask = object.displayFormat();
    if (!object.sum().isEmpty()) {
        item.text = displayText(m_sums.value(&object), mask);
        return;
    }
    if (!object.expression().isEmpty()) {
        item.text = displayText(object.expression().evaluate(this), mask);
        return;
    }
    QString out;
    bool fieldSeen = false;
    for (const TextSegment &segment : object.segments()) {
        switch (segment.kind) {
        case TextSegment::Literal:
            out += segment.text;
            break;
        case TextSegment::Field: {
            const QString value = displayText(segment.field.value(), mask);
            // Marks the first field as the part the painter may shorten when the text is too wide.
            // With the literal "Name: " before the value "Ann Lee", yieldFrom is 6 and yieldLength
            // 7, so the caption stays whole.
            if (!fieldSeen) {
                fieldSeen = true;
                item.yieldFrom = out.size();
                item.yieldLength = value.size();
            }
            out += value;
            break;
        }
        case TextSegment::Date:
            out += m_date.toString(QStringLiteral("dd/MM/yyyy"));
            break;
        case TextSegment::Page:
            // The number of pages is not known before the last page is laid out, so markers stand
            // in the text, and the painter replaces them when it draws a page.
            out += PageMarker;
            break;
        case TextSegment::TotalPages:
            out += TotalPagesMarker;
            break;
        }
    }
    item.text = out;
}

namespace {

// How far apart a caption's box may end and its value's box begin, and how far their tops
// may differ, for the two to stand on one line (millimetres).
constexpr double CaptionGap = 1.0;
// Also how far a value's box may reach into its caption's box and still count as right of it.
constexpr double SameLine = 0.1;
// How far the box of a row may reach into the row under it, which still counts as below.
constexpr double RowOverlap = 0.5;

} // namespace

// Depends on the layout alone, not on data, so render() can reuse one plan for every printing of
// the band. Both lists run in laying order: `order` holds indices into the band's objects, while
// `partner` holds positions in `order`, or -1 for none.
ReportPreparer::BandPlan ReportPreparer::planOf(const ReportBand &band)
{
    BandPlan plan;
    for (std::size_t i = 0; i < band.objects.size(); ++i) {
        if (band.objects[i].visible)
            plan.order.push_back(i);
    }
    // render() looks for what pushes an object down among the objects laid before it, so upper
    // ones must come first. The stable sort keeps the band's own order between equal tops.
    std::stable_sort(plan.order.begin(), plan.order.end(), [&band](std::size_t a, std::size_t b) {
        return band.objects[a].rect.top() < band.objects[b].rect.top();
    });
    // A caption and the value right of it on its line move down together, so that a caption
    // never ends up beside the value under its own.
    plan.partner.assign(plan.order.size(), -1);
    for (std::size_t c = 0; c < plan.order.size(); ++c) {
        const ReportObject &caption = band.objects[plan.order[c]];
        if (!caption.isFixedText() || caption.anchorBottom)
            continue;
        std::ptrdiff_t nearest = -1;
        // Starting at the widest gap allowed rules out values farther away, and each match narrows
        // it. With a caption ending at 30 and values starting at 30.4 and 30.8, the gaps are 0.4
        // and 0.8, and the first value is taken.
        double nearestGap = CaptionGap;
        for (std::size_t v = 0; v < plan.order.size(); ++v) {
            const ReportObject &value = band.objects[plan.order[v]];
            const double gap = value.rect.left() - caption.rect.right();
            if (v == c || value.anchorBottom || value.kind != ObjectKind::Text
                || std::abs(value.rect.top() - caption.rect.top()) > SameLine || gap < -SameLine || gap > nearestGap)
                continue;
            nearest = static_cast<std::ptrdiff_t>(v);
            nearestGap = gap;
        }
        // A value that already has a partner is not taken by a second caption. The link is written
        // on both sides because either of the two may be laid first, and render() lines them up
        // when it reaches the later one.
        if (nearest >= 0 && plan.partner[static_cast<std::size_t>(nearest)] < 0) {
            plan.partner[c] = nearest;
            plan.partner[static_cast<std::size_t>(nearest)] = static_cast<std::ptrdiff_t>(c);
        }
    }
    return plan;
}

// Works in two passes, in coordinates relative to the band's top. The first finds tops, heights
// and the band's final height; the second sets what depends on that height, namely objects
// anchored to the bottom and those stretched to it.
ReportPreparer::BandInstance ReportPreparer::render(const ReportBand &band)
{
    struct Laid {
        const ReportObject *object;
        std::size_t index; // in the band's list, which is also the drawing order
        double top;
        double height;
    };
    // Laid out from the top down, so an object under one that grew moves down with it.
    auto known = m_plans.find(&band);
    // Keyed by the band's address, so the definition's bands must stay where they are while a
    // report is prepared.
    if (known == m_plans.end())
        known = m_plans.emplace(&band, planOf(band)).first;
    const BandPlan &plan = known->second;
    std::vector<Laid> order;
    order.reserve(plan.order.size());
    for (const std::size_t i : plan.order) {
        const ReportObject &o = band.objects[i];
        order.push_back({&o, i, o.rect.top(), o.rect.height()});
    }

    // One slot per object in the band's order, although the laying runs from the top down: the
    // painter draws items in list order, so this order decides what covers what. Slots of
    // invisible objects keep no object and are dropped at the end.
    std::vector<PreparedItem> items(band.objects.size());
    double bottom = band.height;
    for (std::size_t n = 0; n < order.size(); ++n) {
        Laid &laid = order[n];
        const ReportObject *o = laid.object;
        PreparedItem &item = items[laid.index];
        item.object = o;
        if (o->kind == ObjectKind::Text)
            fillText(item, *o);
        else if (o->kind == ObjectKind::Picture)
            item.picture = QImage::fromData(o->pictureField().value().toByteArray());
        bool grew = false;
        double shift = 0;
        // The largest push counts, not the total, because the top of an object above already
        // contains its own shift. If A (0 to 5) grows to 9, B (6 to 10) moves by 4 and ends at 14.
        // C at 11 then gets 9 - 5 = 4 from A and 14 - 10 = 4 from B, and moves by 4, not 8.
        for (std::size_t m = 0; m < n; ++m) {
            const Laid &above = order[m];
            const QRectF &r = above.object->rect;
            const double grownBottom = above.top + above.height;
            if (above.object->anchorBottom || r.left() >= o->rect.right() || o->rect.left() >= r.right())
                continue;
            // Below it, boxes of rows laid closer than their heights included.
            if (grownBottom > r.bottom() + 0.001 && r.bottom() <= o->rect.top() + RowOverlap)
                shift = std::max(shift, grownBottom - r.bottom());
            // A strip at the bottom never covers a growing text that starts above it.
            if (o->anchorBottom && above.object->canGrow)
                shift = std::max(shift, grownBottom - o->rect.top());
        }
        if (o->anchorBottom) {
            // Placed once the band's height is known, which leaves it at least as far
            // under what grew above it as the layout has it.
            bottom = std::max(bottom, band.height + shift);
            continue;
        }
        // A text of figures is never cut short: too wide for its box even set smaller, it prints
        // whole over the lines it needs, as a growing text does, breaking between its figures;
        // one figure stays on its line.
        const bool figure = o->kind == ObjectKind::Text && !o->wordWrap && !o->canGrow && isFigure(item.text);
        if ((o->canGrow || figure) && o->kind == ObjectKind::Text && !item.text.isEmpty()) {
            const QMarginsF margins = o->textMargins();
            const double width = o->rect.width() - margins.left() - margins.right();
            // The scale and the word breaking found here travel with the item, and the painter
            // breaks the lines by them, so the height reserved matches what is drawn.
            const GrownText grown = grownText(o->font, width, item.text, o->wordWrap);
            item.wraps = grown.wraps;
            item.wrapScale = grown.fit.scale;
            item.wrapBreaksWords = grown.fit.breakWords;
            if (o->canGrow || grown.wraps)
                laid.height = std::max(laid.height, grown.height + margins.top() + margins.bottom());
            // Such a figure is not marked as growing in the layout, so this flag makes the band's
            // height take its extra lines into account.
            grew = grew || (figure && grown.wraps);
        }
        laid.top = o->rect.top() + shift;
        if (const std::ptrdiff_t p = plan.partner[n]; p >= 0 && static_cast<std::size_t>(p) < n) {
            // The line's caption or value, laid already: both go as far down as either must.
            Laid &other = order[static_cast<std::size_t>(p)];
            // If the caption needs no shift and its value needs 3, both end up 3 lower. The
            // partner laid earlier is moved after the fact, so the band's bottom has to be checked
            // again for it.
            const double lineShift = std::max(shift, other.top - other.object->rect.top());
            laid.top = o->rect.top() + lineShift;
            other.top = other.object->rect.top() + lineShift;
            if (lineShift > 0)
                bottom = std::max(bottom, other.top + other.height);
        }
        // A fixed object still at its layout place does not count, so one that the layout lets
        // reach past the band's edge does not make the band higher.
        if (o->canGrow || grew || laid.top > o->rect.top())
            bottom = std::max(bottom, laid.top + laid.height);
    }
    // A band whose objects were pushed down keeps the room the layout leaves under them (a
    // rule under a block of values stays clear of the next band).
    double laidBottom = 0;
    double layoutBottom = 0;
    bool moved = false;
    for (const Laid &laid : order) {
        if (laid.object->anchorBottom)
            continue;
        const QRectF &r = laid.object->rect;
        laidBottom = std::max(laidBottom, laid.top + laid.height);
        layoutBottom = std::max(layoutBottom, r.bottom());
        moved = moved || laid.top > r.top() + 0.001;
    }
    // In a band of 20 whose lowest object ends at 17, 3 stay free below it. Pushed down to end at
    // 21, it makes the band 21 + 3 = 24 high. Objects reaching past the band's edge would give a
    // negative rest, hence the lower limit of 0.
    if (moved)
        bottom = std::max(bottom, laidBottom + std::max(0.0, band.height - layoutBottom));

    BandInstance instance;
    instance.height = bottom;
    for (const Laid &laid : order) {
        const ReportObject *o = laid.object;
        double top = laid.top;
        double height = laid.height;
        // Keeps the layout's distance to the bottom: a strip at 18 in a band of 20 that became 24
        // high goes to 22.
        if (o->anchorBottom)
            top = o->rect.top() + (bottom - band.height);
        else if (o->stretchToBand)
            height = std::max(height, bottom - top);
        items[laid.index].rect = QRectF(o->rect.left(), top, o->rect.width(), height);
    }
    instance.items.reserve(order.size());
    for (PreparedItem &item : items) {
        if (item.object)
            instance.items.push_back(std::move(item));
    }
    return instance;
}

// Moves the items to the last page, which must exist. It neither checks for room nor advances m_y;
// both are up to the caller.
void ReportPreparer::place(BandInstance band, double x, double y)
{
    PreparedPage &page = m_out.pages.back();
    for (PreparedItem &item : band.items) {
        item.rect.translate(x, y);
        page.items.push_back(std::move(item));
    }
}

// Asks for the room of the whole stack at once, so no page break falls between its bands.
void ReportPreparer::placeTogether(std::vector<BandInstance> bands)
{
    makeRoom(stackedHeight(bands));
    placeInTurn(std::move(bands));
}

void ReportPreparer::placeInTurn(std::vector<BandInstance> bands)
{
    for (BandInstance &b : bands) {
        const double bandHeight = b.height;
        place(std::move(b), m_definition.marginLeft, m_y);
        m_y += bandHeight;
    }
}

double ReportPreparer::stackedHeight(const std::vector<BandInstance> &bands)
{
    double height = 0;
    for (const BandInstance &b : bands)
        height += b.height;
    return height;
}

// On a page that holds no data yet, a band too high for it is placed all the same: a new page
// would offer no more room and leave an empty one behind. The 0.01 absorbs rounding, so with the
// data area ending at 280, a band of 10 at 270 still fits.
void ReportPreparer::makeRoom(double height)
{
    if (m_y + height > dataBottom() + 0.01 && m_y > m_pageTop + 0.01) {
        finishPage();
        startPage();
    }
}

// Notes where the next items will go, so it belongs after makeRoom(), which may change the page,
// and before the placing. What is placed until the next call counts as the same block, which
// placeSummary() may carry to a new page.
void ReportPreparer::startBlock()
{
    m_block = Block{m_out.pages.size() - 1, m_out.pages.back().items.size(), m_y};
}

// A summary that no longer fits takes the last block along, so that it does not stand alone on a
// new page.
void ReportPreparer::placeSummary(BandInstance summary)
{
    const bool fits = m_y + summary.height <= dataBottom() + 0.01 || m_y <= m_pageTop + 0.01;
    // The block stays put when there is none, when it began on an earlier page, or when it starts
    // at the top of the data area, where moving it would leave a page without data.
    if (fits || !m_block || m_block->page + 1 != m_out.pages.size() || m_block->top <= m_pageTop + 0.01) {
        placeTogether({std::move(summary)});
        return;
    }
    const ReportBand *header = m_definition.band(BandKind::PageHeader);
    // The title is left out because it prints on the first page alone. The header counts with its
    // layout height, as it is not rendered yet.
    const double freshTop = m_definition.marginTop + (header ? header->height : 0.0);
    const double blockHeight = m_y - m_block->top;
    if (freshTop + blockHeight + summary.height > dataBottom() + 0.01) {
        placeTogether({std::move(summary)});
        return;
    }
    std::vector<PreparedItem> &items = m_out.pages.back().items;
    // The block must leave the page before finishPage() appends the footer's items, or the range
    // up to the end would take them along.
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(m_block->firstItem);
    std::vector<PreparedItem> block(std::make_move_iterator(first), std::make_move_iterator(items.end()));
    items.erase(first, items.end());
    const double oldTop = m_block->top;
    finishPage();
    startPage();
    for (PreparedItem &item : block) {
        // From an old top of 250 to a new one of 30, the items move by -220, so one at 255 lands
        // at 35.
        item.rect.translate(0, m_y - oldTop);
        m_out.pages.back().items.push_back(std::move(item));
    }
    m_y += blockHeight;
    // The room for block and summary together was checked above, so no further page break is asked
    // for here.
    placeInTurn({std::move(summary)});
}

// Reserves the page footer's height from the layout: a page of 297 with a bottom margin of 10 and
// a footer of 15 gives 272. finishPage() puts the footer at this same height.
double ReportPreparer::dataBottom() const
{
    const ReportBand *footer = m_definition.band(BandKind::PageFooter);
    return m_definition.pageHeight - m_definition.marginBottom - (footer ? footer->height : 0.0);
}

// The header is rendered anew for each page, with the values current at the page break.
void ReportPreparer::startPage()
{
    m_out.pages.emplace_back();
    m_y = m_definition.marginTop;
    const bool firstPage = m_out.pages.size() == 1;
    if (firstPage) {
        BandInstance pageObjects;
        for (const ReportObject &o : m_definition.pageObjects) {
            if (!o.visible)
                continue;
            PreparedItem item;
            item.object = &o;
            item.rect = o.rect;
            if (o.kind == ObjectKind::Text)
                fillText(item, o);
            else if (o.kind == ObjectKind::Picture)
                item.picture = QImage::fromData(o.pictureField().value().toByteArray());
            pageObjects.items.push_back(std::move(item));
        }
        // Page objects keep their layout places and take no room from the bands, as m_y stays
        // unchanged. Placed first, they are drawn underneath the bands.
        place(std::move(pageObjects), m_definition.marginLeft, m_definition.marginTop);
        if (const ReportBand *title = m_definition.band(BandKind::Title)) {
            BandInstance b = render(*title);
            const double height = b.height;
            place(std::move(b), m_definition.marginLeft, m_y);
            m_y += height;
        }
    }
    if (const ReportBand *header = m_definition.band(BandKind::PageHeader)) {
        BandInstance b = render(*header);
        const double height = b.height;
        place(std::move(b), m_definition.marginLeft, m_y);
        m_y += height;
    }
    // Set after title and header, because makeRoom() and placeSummary() take a page whose m_y is
    // still here as one without data.
    m_pageTop = m_y;
}

// Must run before the next startPage(), since place() writes to the last page. The footer shows
// the rows and sums current at this moment.
void ReportPreparer::finishPage()
{
    if (const ReportBand *footer = m_definition.band(BandKind::PageFooter))
        place(render(*footer), m_definition.marginLeft, dataBottom());
}

namespace {

QString keyText(const std::vector<TextSegment> &segments)
{
    QString out;
    for (const TextSegment &segment : segments)
        out += segment.kind == TextSegment::Field ? displayText(segment.field.value()) : segment.text;
    return out;
}

// Numbers are compared by value, so that differences in how they are written do not matter. Where
// either side is no number, the displayed texts decide, and a null matches nothing, not even
// another null.
bool sameValue(const QVariant &a, const QVariant &b)
{
    double x = 0;
    double y = 0;
    if (numberOf(a, &x) && numberOf(b, &y))
        return x == y;
    return !a.isNull() && !b.isNull() && displayText(a) == displayText(b);
}

} // namespace

// Runs through the whole master set and leaves it past its last row, so the caller has to start
// again with first(). The result is indexed by row, then by group level.
std::vector<std::vector<QString>> ReportPreparer::groupKeys(const ReportBand &master) const
{
    std::vector<std::vector<QString>> keys;
    for (bool more = master.dataSet->first(); more; more = master.dataSet->next()) {
        std::vector<QString> row;
        row.reserve(m_groups.size());
        for (const Group &group : m_groups)
            row.push_back(keyText(group.header->condition));
        keys.push_back(std::move(row));
    }
    return keys;
}

// `driver` is the data set whose row has just become current. A sum that reads the detail set
// grows once per detail row, even if it reads the master set too; the others grow once per master
// row. Without a detail band, they all grow by master row.
void ReportPreparer::addSums(const ReportDataSet *driver)
{
    const ReportBand *detail = m_definition.band(BandKind::DetailData);
    for (const ReportObject *o : m_summed) {
        const bool byDetail = detail && o->sum().reads(detail->dataSet, this);
        if (byDetail == (detail && driver == detail->dataSet))
            m_sums[o] += o->sum().evaluate(this);
    }
}

// Touches the totals of this band's own objects alone, so a sum in the summary runs on across the
// groups.
void ReportPreparer::resetSums(const ReportBand &band)
{
    for (const ReportObject &o : band.objects) {
        if (!o.sum().isEmpty())
            m_sums[&o] = 0;
    }
}

// Searches the whole detail set for the current master row's key, so matching rows need not stand
// together. Each match is added to the sums before it is rendered, so a running total includes its
// own row.
std::vector<ReportPreparer::BandInstance> ReportPreparer::renderDetails(const ReportBand &detail)
{
    std::vector<BandInstance> rows;
    const QVariant key = detail.masterField.value();
    for (bool more = detail.dataSet->first(); more; more = detail.dataSet->next()) {
        if (!sameValue(detail.detailField.value(), key))
            continue;
        addSums(detail.dataSet);
        rows.push_back(render(detail));
    }
    return rows;
}

// Bands are rendered while their row is current but held back until flushRow() knows the heights
// of what must share a page. A master band without a data set prints nothing.
void ReportPreparer::printItems(const ReportBand &master)
{
    if (!master.dataSet)
        return;
    const ReportBand *detail = m_definition.band(BandKind::DetailData);
    // The keys of every row first, so that a group's footer prints while its last row is current.
    const std::vector<std::vector<QString>> keys = m_groups.empty() ? std::vector<std::vector<QString>>() : groupKeys(master);
    const std::size_t levels = m_groups.size();

    // With a detail band, the master rows print one below another whatever the layout's column
    // count, since each one's details follow directly under it.
    const int columns = detail ? 1 : master.columns;
    const double pitch = master.columnWidth + master.columnGap;
    std::vector<BandInstance> headers; // group headers waiting for their first row
    std::vector<BandInstance> row;
    // Places the row waiting (its cells side by side) under the group headers waiting for it,
    // then the row's detail rows, then the group footers that end there: the headers stay on
    // the page of the row, the footers on the page of the band printed last before them, so a
    // header never ends a page and a footer never begins one alone.
    auto flushRow = [&](std::vector<BandInstance> details, std::vector<BandInstance> footers) {
        const double footerHeight = stackedHeight(footers);
        if (!row.empty()) {
            double cells = 0;
            for (const BandInstance &cell : row)
                cells = std::max(cells, cell.height);
            // The tallest cell sets the height of the row. Headers of 8, cells of 5 and 7 and
            // footers of 6 need 8 + 7 + 6 = 21. With details present, the footers are counted with
            // the last detail instead.
            makeRoom(stackedHeight(headers) + cells + (details.empty() ? footerHeight : 0));
            startBlock();
            placeInTurn(std::move(headers));
            // A vector that was moved from need not be empty, and this one collects the headers of
            // the next groups.
            headers.clear();
            for (std::size_t i = 0; i < row.size(); ++i)
                place(std::move(row[i]), m_definition.marginLeft + static_cast<double>(i) * pitch, m_y);
            m_y += cells;
            row.clear();
        } else if (details.empty() && !footers.empty()) {
            makeRoom(footerHeight);
            startBlock();
        }
        for (std::size_t i = 0; i < details.size(); ++i) {
            const double height = details[i].height;
            makeRoom(height + (i + 1 == details.size() ? footerHeight : 0));
            // A new block per detail row means that a summary pulled to the next page takes just
            // the last one and the footers below it along.
            startBlock();
            place(std::move(details[i]), m_definition.marginLeft, m_y);
            m_y += height;
        }
        placeInTurn(std::move(footers));
    };
    // The outermost level whose key differs between two rows; `levels` when none does.
    auto changedLevel = [&](std::size_t a, std::size_t b) {
        // Level 0 is the outermost group. From the keys (A, 1) to (B, 1) the result is 0, so the
        // inner group restarts as well, although its own key is unchanged.
        for (std::size_t level = 0; level < levels; ++level) {
            if (keys[a][level] != keys[b][level])
                return level;
        }
        return levels;
    };

    std::size_t r = 0;
    for (bool more = master.dataSet->first(); more; more = master.dataSet->next(), ++r) {
        if (levels > 0) {
            const std::size_t starts = r == 0 ? 0 : changedLevel(r - 1, r);
            if (starts < levels)
                flushRow({}, {});
            // The totals of the groups starting here go back to zero before this row is added to
            // them further down.
            for (std::size_t level = starts; level < levels; ++level) {
                if (m_groups[level].footer)
                    resetSums(*m_groups[level].footer);
                headers.push_back(render(*m_groups[level].header));
            }
        }
        addSums(master.dataSet);
        row.push_back(render(master));
        std::vector<BandInstance> details = detail ? renderDetails(*detail) : std::vector<BandInstance>();
        std::vector<BandInstance> footers;
        if (levels > 0) {
            const std::size_t ends = r + 1 == keys.size() ? 0 : changedLevel(r, r + 1);
            // Closes the groups from the innermost outwards: with 3 levels and a change at level
            // 1, the footers of levels 2 and 1 print in that order. They are rendered after the
            // details, so their sums are complete.
            for (std::size_t level = levels; level-- > ends;) {
                if (m_groups[level].footer)
                    footers.push_back(render(*m_groups[level].footer));
            }
            if (ends < levels) {
                flushRow(std::move(details), std::move(footers));
                // A group's end has printed the row even with columns left free, so the next group
                // starts on a fresh row.
                continue;
            }
        }
        if (detail || static_cast<int>(row.size()) == columns)
            flushRow(std::move(details), {});
    }
    // Prints a last row that did not fill its columns: 7 records in 3 columns leave one cell
    // waiting here.
    flushRow({}, {});
}

// Clears what an earlier run left, so it can be called again. The prepared items point to the
// definition's objects, which must therefore outlive the returned report.
PreparedReport ReportPreparer::prepare()
{
    m_out = PreparedReport();
    m_out.pageWidth = m_definition.pageWidth;
    m_out.pageHeight = m_definition.pageHeight;
    m_sums.clear();
    m_named.clear();
    m_summed.clear();
    m_groups.clear();
    m_plans.clear();
    m_block.reset();

    for (const ReportBand &band : m_definition.bands) {
        for (const ReportObject &o : band.objects) {
            if (!o.sum().isEmpty())
                m_summed.push_back(&o);
        }
    }
    // The order of the header bands sets the levels, the first being the outermost. A group
    // without a matching footer keeps a null one, which printItems() checks for.
    for (const ReportBand *header : m_definition.bandsOf(BandKind::GroupHeader)) {
        Group group{header, nullptr};
        for (const ReportBand *footer : m_definition.bandsOf(BandKind::GroupFooter)) {
            if (footer->group == header->name)
                group.footer = footer;
        }
        m_groups.push_back(group);
    }

    // A page must be open before anything can be placed. The summary is rendered after the items
    // so that its sums cover all rows, and the last finishPage() adds the footer of the page still
    // open.
    startPage();
    if (const ReportBand *master = m_definition.band(BandKind::MasterData))
        printItems(*master);
    if (const ReportBand *summary = m_definition.band(BandKind::Summary))
        placeSummary(render(*summary));
    finishPage();
    return std::move(m_out);
}

} // namespace repquib::report
