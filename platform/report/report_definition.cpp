/*
 * Answers questions about a loaded layout: the room a frame takes from a text, whether a text is
 * fixed, and which bands or objects match a kind or name. Searches follow list order and return
 * pointers into the definition's own vectors, so adding or removing entries can leave those
 * pointers dangling.
 */
#include "platform/report/report_definition.h"

#include <algorithm>
#include <utility>

namespace repquib::report {

QMarginsF ReportObject::textMargins() const
{
    // Points become millimetres: a 2-point frame takes 2 * 25.4 / 72, about 0.71 mm.
    const double frame = frameWidth * 25.4 / 72;
    auto side = [&](Qt::Edge edge) { return frameSides.testFlag(edge) ? frame : 0.0; };
    return QMarginsF(side(Qt::LeftEdge), side(Qt::TopEdge), side(Qt::RightEdge), side(Qt::BottomEdge));
}

void ReportObject::setText(const QString &text)
{
    m_text = text;
    m_segments = {TextSegment{TextSegment::Literal, text, {}}};
    // Both expressions are emptied so that nothing compiled from the layout outlives the new text;
    // isFixedText() is then true for a text object.
    m_expression = Expression();
    m_sum = Expression();
}

bool ReportObject::isFixedText() const
{
    if (kind != ObjectKind::Text || !m_expression.isEmpty() || !m_sum.isEmpty())
        return false;
    return std::all_of(m_segments.begin(), m_segments.end(),
                       [](const TextSegment &segment) { return segment.kind == TextSegment::Literal; });
}

const ReportBand *ReportDefinition::band(BandKind kind) const
{
    for (const ReportBand &b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

std::vector<const ReportBand *> ReportDefinition::bandsOf(BandKind kind) const
{
    std::vector<const ReportBand *> out;
    for (const ReportBand &b : bands) {
        if (b.kind == kind)
            out.push_back(&b);
    }
    return out;
}

const ReportObject *ReportDefinition::findObject(const QString &name) const
{
    // Objects on the page come first, so one there hides a band object of the same name.
    for (const ReportObject &o : pageObjects) {
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    }
    for (const ReportBand &b : bands) {
        for (const ReportObject &o : b.objects) {
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        }
    }
    return nullptr;
}

ReportObject *ReportDefinition::findObject(const QString &name)
{
    return const_cast<ReportObject *>(std::as_const(*this).findObject(name));
}

} // namespace repquib::report
