#include "exchange/remote_update/update_import.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/windows1252.h"

namespace repquib {

UpdateImportResult ImportaAtualizacaoRemota(TDMTab &dm, const QString &path, const UpdateImporters &importers,
                                            const UpdateProgress &progress)
{
    UpdateImportResult result;
    std::optional<UpdateFileCursor> cursor = UpdateFileCursor::read(path, result.error);
    if (!cursor)
        return result;

    UpdateImportContext context{dm, progress};
    int failedLine = 0;
    QByteArray failedCode;
    try {
        FbTransaction transaction(dm.DalmorQuib);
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
        result.error = failedLine == 0
            ? error.message()
            : QStringLiteral("%1, linha %2 (registro %3): %4")
                  .arg(path)
                  .arg(failedLine)
                  .arg(fromWindows1252(failedCode), error.message());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace repquib
