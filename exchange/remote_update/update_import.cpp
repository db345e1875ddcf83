#include "exchange/remote_update/update_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/windows1252.h"

namespace repquib {

namespace {

QString failureText(const QString &path, int line, const QByteArray &code, const QString &why)
{
    if (line == 0)
        return why;
    return QStringLiteral("%1, linha %2 (registro %3): %4").arg(path).arg(line).arg(fromWindows1252(code), why);
}

} // namespace

void UpdateImportContext::drop(int line, const QByteArray &code, const QString &why)
{
    dropped << QStringLiteral("linha %1 (registro %2): %3").arg(line).arg(fromWindows1252(code), why);
}

UpdateImportResult ImportaAtualizacaoRemota(TDMTab &dm, const QString &path, const UpdateImporters &importers,
                                            const UpdateProgress &progress, const UpdateQuestion &confirm)
{
    UpdateImportResult result;
    std::optional<UpdateFileCursor> cursor = UpdateFileCursor::read(path, result.error);
    if (!cursor)
        return result;

    UpdateImportContext context{dm, progress, confirm, {}};
    int failedLine = 0;
    QByteArray failedCode;
    try {
        FbTransaction transaction(dm.DalmorQuib);
        for (const auto &[code, importer] : importers)
            importer->startFile();
        while (!cursor->atEnd()) {
            const auto importer = importers.find(cursor->code());
            if (importer == importers.end()) {
                ++result.skipped;
                cursor->next();
                continue;
            }
            failedLine = cursor->lineNumber();
            failedCode = cursor->code();
            ++result.records;
            const bool goOn = importer->second->importRecord(*cursor, context);
            if (cursor->lineNumber() == failedLine)
                cursor->next(); // an importer always leaves its line behind
            progress.tick();
            if (!goOn)
                break;
        }
        transaction.commit();
    } catch (const DbError &error) {
        result.error = failureText(path, failedLine, failedCode, error.message());
        return result;
    } catch (const UpdateFileRefused &refused) {
        result.error = failureText(path, failedLine, failedCode, refused.why());
        return result;
    }
    result.dropped = context.dropped;
    result.ok = true;
    return result;
}

} // namespace repquib
