/*
 * Takes a report from its layout file to a PDF. The loader binds the layout to its data sets,
 * prepare() lays it out from a copy, and savePdf() writes the resulting pages through a QSaveFile.
 */
#include "platform/report/report.h"

#include "platform/report/report_error.h"
#include "platform/report/report_loader.h"
#include "platform/report/report_painter.h"
#include "platform/report/report_preparer.h"

#include <QFileInfo>
#include <QSaveFile>

namespace repquib::report {

Report Report::fromFile(const QString &path, const ReportDataSets &dataSets)
{
    return Report(ReportLoader(dataSets).loadFile(path));
}

PreparedReport Report::prepare(QDate date) const
{
    // The pages keep their own copy of the layout, so they outlive changes to this one.
    auto snapshot = std::make_shared<const ReportDefinition>(m_definition);
    PreparedReport prepared = ReportPreparer(*snapshot, date).prepare();
    // The prepared items point at objects inside this snapshot, so the pages must share its
    // ownership.
    prepared.definition = std::move(snapshot);
    return prepared;
}

void Report::exportPdf(const QString &filePath) const
{
    savePdf(prepare(), filePath);
}

void savePdf(const PreparedReport &prepared, const QString &filePath)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(filePath, file.errorString()));
    // If this throws, the file is destroyed without a commit and an existing target stays as it
    // was.
    writePdf(prepared, file, QFileInfo(filePath).completeBaseName());
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(filePath, file.errorString()));
}

} // namespace repquib::report
