#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/report_definition.h"

#include <QDate>

class QWidget;

namespace repquib::report {

class ReportDataSets;

// A loaded layout bound to its data sets: code finds its objects by name and changes
// them, then the report is prepared and shown in the preview or written as a PDF.
class Report {
public:
    explicit Report(ReportDefinition definition) : m_definition(std::move(definition)) {}
    // Loads a definition file (a Qt resource path works too); throws ReportError.
    static Report fromFile(const QString &path, const ReportDataSets &dataSets);

    ReportDefinition &definition() { return m_definition; }
    const ReportDefinition &definition() const { return m_definition; }

    // The first object of that name, without regard to case; null when there is none.
    ReportObject *FindObject(const QString &name) { return m_definition.findObject(name); }

    // Lays the report out over the data sets as they stand; the item band's data set
    // is moved through all its rows.
    PreparedReport prepare(QDate date = QDate::currentDate()) const;

    // Prepares the report and writes it as a PDF: into a temporary file beside the
    // target, which replaces the target only once complete. Throws ReportError.
    void exportPdf(const QString &filePath) const;

private:
    ReportDefinition m_definition;
};

// Writes a prepared report as a PDF file the same way.
void savePdf(const PreparedReport &prepared, const QString &filePath);

} // namespace repquib::report
