#include "platform/report/report_preparer.h"

#include "platform/report/display_format.h"
#include "platform/report/report_data.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_fonts.h"

#include <QImage>

#include <algorithm>

namespace repquib::report {

ReportPreparer::ReportPreparer(const ReportDefinition &definition, QDate date)
    : m_definition(definition), m_date(date)
{
}

void ReportPreparer::fillText(PreparedItem &item, const ReportObject &object) const
{
    const QString &mask = object.displayFormat();
    if (!object.sum().isEmpty()) {
        item.text = displayText(m_sums.value(&object), mask);
        return;
    }
    if (!object.expression().isEmpty()) {
        item.text = displayText(object.expression().evaluate(), mask);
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
            out += PageMarker;
            break;
        case TextSegment::TotalPages:
            out += TotalPagesMarker;
            break;
        }
    }
    item.text = out;
}

ReportPreparer::BandInstance ReportPreparer::render(const ReportBand &band)
{
    struct Laid {
        const ReportObject *object;
        std::size_t index; // in the band's list, which is also the drawing order
        double top;
        double height;
    };
    std::vector<Laid> order;
    for (std::size_t i = 0; i < band.objects.size(); ++i) {
        const ReportObject &o = band.objects[i];
        if (o.visible)
            order.push_back({&o, i, o.rect.top(), o.rect.height()});
    }
    // Laid out from the top down, so an object under one that grew moves down with it.
    std::stable_sort(order.begin(), order.end(), [](const Laid &a, const Laid &b) { return a.top < b.top; });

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
        double shift = 0;
        for (std::size_t m = 0; m < n; ++m) {
            const Laid &above = order[m];
            const QRectF &r = above.object->rect;
            const double grownBottom = above.top + above.height;
            if (above.object->anchorBottom || r.left() >= o->rect.right() || o->rect.left() >= r.right())
                continue;
            if (grownBottom > r.bottom() + 0.001 && r.bottom() <= o->rect.top() + 0.01)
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
        if (o->canGrow && o->kind == ObjectKind::Text && !item.text.isEmpty()) {
            const QMarginsF margins = o->textMargins();
            const double width = o->rect.width() - margins.left() - margins.right();
            laid.height = std::max(laid.height, textHeight(o->font, width, item.text, o->wordWrap) + margins.top()
                                                    + margins.bottom());
        }
        laid.top = o->rect.top() + shift;
        if (o->canGrow || shift > 0)
            bottom = std::max(bottom, laid.top + laid.height);
    }

    BandInstance instance;
    instance.height = bottom;
    for (const Laid &laid : order) {
        const ReportObject *o = laid.object;
        double top = laid.top;
        double height = laid.height;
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

void ReportPreparer::place(const BandInstance &band, double x, double y)
{
    PreparedPage &page = m_out.pages.back();
    for (const PreparedItem &item : band.items) {
        PreparedItem placed = item;
        placed.rect.translate(x, y);
        page.items.push_back(std::move(placed));
    }
}

double ReportPreparer::dataBottom() const
{
    const ReportBand *footer = m_definition.band(BandKind::PageFooter);
    return m_definition.pageHeight - m_definition.marginBottom - (footer ? footer->height : 0.0);
}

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
        place(pageObjects, m_definition.marginLeft, m_definition.marginTop);
        if (const ReportBand *title = m_definition.band(BandKind::Title)) {
            const BandInstance b = render(*title);
            place(b, m_definition.marginLeft, m_y);
            m_y += b.height;
        }
    }
    if (const ReportBand *header = m_definition.band(BandKind::PageHeader)) {
        const BandInstance b = render(*header);
        place(b, m_definition.marginLeft, m_y);
        m_y += b.height;
    }
}

void ReportPreparer::finishPage()
{
    if (const ReportBand *footer = m_definition.band(BandKind::PageFooter)) {
        const BandInstance b = render(*footer);
        place(b, m_definition.marginLeft, dataBottom());
    }
}

PreparedReport ReportPreparer::prepare()
{
    m_out = PreparedReport();
    m_out.pageWidth = m_definition.pageWidth;
    m_out.pageHeight = m_definition.pageHeight;
    m_sums.clear();

    std::vector<const ReportObject *> summed;
    for (const ReportBand &band : m_definition.bands) {
        for (const ReportObject &o : band.objects) {
            if (!o.sum().isEmpty())
                summed.push_back(&o);
        }
    }

    startPage();
    double pageTop = m_y; // where rows start on this page: a row taller than a page still prints
    if (const ReportBand *master = m_definition.band(BandKind::MasterData)) {
        const int columns = master->columns;
        const double pitch = master->columnWidth + master->columnGap;
        std::vector<BandInstance> row;
        auto flushRow = [&] {
            if (row.empty())
                return;
            double height = 0;
            for (const BandInstance &cell : row)
                height = std::max(height, cell.height);
            if (m_y + height > dataBottom() + 0.01 && m_y > pageTop + 0.01) {
                finishPage();
                startPage();
                pageTop = m_y;
            }
            for (std::size_t i = 0; i < row.size(); ++i)
                place(row[i], m_definition.marginLeft + static_cast<double>(i) * pitch, m_y);
            m_y += height;
            row.clear();
        };
        for (bool more = master->dataSet && master->dataSet->first(); more; more = master->dataSet->next()) {
            for (const ReportObject *o : summed)
                m_sums[o] += o->sum().evaluate();
            row.push_back(render(*master));
            if (static_cast<int>(row.size()) == columns)
                flushRow();
        }
        flushRow();
    }
    if (const ReportBand *summary = m_definition.band(BandKind::Summary)) {
        const BandInstance b = render(*summary);
        if (m_y + b.height > dataBottom() + 0.01 && m_y > pageTop + 0.01) {
            finishPage();
            startPage();
        }
        place(b, m_definition.marginLeft, m_y);
        m_y += b.height;
    }
    finishPage();
    return std::move(m_out);
}

} // namespace repquib::report
