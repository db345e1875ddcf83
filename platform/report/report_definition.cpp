#include "platform/report/report_definition.h"

#include <algorithm>

namespace repquib::report {

QMarginsF ReportObject::textMargins() const
{
    const double frame = frameWidth * 25.4 / 72;
    auto side = [&](Qt::Edge edge) { return frameSides.testFlag(edge) ? frame : 0.0; };
    return QMarginsF(side(Qt::LeftEdge), side(Qt::TopEdge), side(Qt::RightEdge), side(Qt::BottomEdge));
}

void ReportObject::setText(const QString &text)
{
    m_text = text;
    m_segments = {TextSegment{TextSegment::Literal, text, {}}};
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

ReportObject *ReportDefinition::findObject(const QString &name)
{
    for (ReportObject &o : pageObjects) {
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    }
    for (ReportBand &b : bands) {
        for (ReportObject &o : b.objects) {
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        }
    }
    return nullptr;
}

} // namespace repquib::report
