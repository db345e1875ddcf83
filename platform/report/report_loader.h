#pragma once

#include "platform/report/report_definition.h"

#include <QByteArray>
#include <QJsonObject>

namespace repquib::report {

class ReportDataSets;

// Reads a layout definition (JSON) and binds it to the data sets: every field that
// the layout names must exist in its data set. Throws ReportError naming the layout
// and the object at fault.
class ReportLoader {
public:
    explicit ReportLoader(const ReportDataSets &dataSets) : m_sets(dataSets) {}

    ReportDefinition load(const QByteArray &json, const QString &sourceName) const;
    ReportDefinition loadFile(const QString &path) const;

private:
    ReportObject object(const QJsonObject &json, const QJsonObject &fonts, const ReportFont &defaultFont) const;
    ReportBand band(const QJsonObject &json, const QJsonObject &fonts, const ReportFont &defaultFont) const;

    const ReportDataSets &m_sets;
};

} // namespace repquib::report
