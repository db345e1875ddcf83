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

QString ReportPreparer::textOf(const ReportObject &object) const
{
    const QString &mask = object.displayFormat();
    if (!object.sum().isEmpty())
        return displayText(m_sums.value(&object), mask);
    if (!object.expression().isEmpty())
        return displayText(object.expression().evaluate(), mask);
    QString out;
    for (const TextSegment &segment : object.segments()) {
        switch (segment.kind) {
        case TextSegment::Literal:
            out += segment.text;
            break;
        case TextSegment::Field:
            out += displayText(segment.field.value(), mask);
            break;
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
    return out;
}

ReportPreparer::BandInstance ReportPreparer::render(const ReportBand &band)
{
    struct Laid {
        const ReportObject *object;
        double top;
        double height;
        double growth;
    };
    std::vector<const ReportObject *> order;
    for (const ReportObject &o : band.objects) {
        if (o.visible)
            order.push_back(&o);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const ReportObject *a, const ReportObject *b) { return a->rect.top() < b->rect.top(); });

    BandInstance instance;
    std::vector<Laid> laid;
    laid.reserve(order.size());
    instance.items.reserve(order.size());
    double bottom = band.height;
    for (const ReportObject *o : order) {
        PreparedItem item;
        item.object = o;
        if (o->kind == ObjectKind::Text)
            item.text = textOf(*o);
        else if (o->kind == ObjectKind::Picture)
            item.picture = QImage::fromData(o->pictureField().value().toByteArray());

        // Objects under one that grew move down with it.
        double shift = 0;
        for (const Laid &above : laid) {
            if (above.growth > 0 && above.object->rect.bottom() <= o->rect.top() + 0.01
                && above.object->rect.left() < o->rect.right() && o->rect.left() < above.object->rect.right())
                shift = std::max(shift, above.top + above.height - above.object->rect.bottom());
        }
        double height = o->rect.height();
        if (o->canGrow && o->kind == ObjectKind::Text && !item.text.isEmpty())
            height = std::max(height, textHeight(o->font, o->rect.width(), item.text, o->wordWrap));
        const double top = o->rect.top() + shift;
        laid.push_back({o, top, height, height - o->rect.height()});
        item.rect = QRectF(o->rect.left(), top, o->rect.width(), height);
        if (o->canGrow || shift > 0)
            bottom = std::max(bottom, top + height);
        instance.items.push_back(std::move(item));
    }
    instance.height = bottom;
    for (PreparedItem &item : instance.items) {
        if (item.object->stretchToBand)
            item.rect.setBottom(std::max(item.rect.bottom(), instance.height));
    }
    // Objects anchored to the bottom (separator strips) stay at the bottom of a band that grew.
    if (instance.height > band.height) {
        const double growth = instance.height - band.height;
        for (PreparedItem &item : instance.items) {
            if (item.object->anchorBottom)
                item.rect.translate(0, growth);
        }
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
                item.text = textOf(o);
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
