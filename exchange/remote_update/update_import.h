#pragma once

#include "exchange/remote_update/update_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace repquib {

class TDMTab;

// What a long run tells its window: the stage of the work (L1) and the record at hand (L2), and
// the moments at which the window may process its pending messages.
struct UpdateProgress {
    std::function<void(const QString &stage, const QString &detail)> show;
    std::function<void()> keepAlive;

    void operator()(const QString &stage, const QString &detail) const
    {
        if (show)
            show(stage, detail);
        tick();
    }
    void tick() const
    {
        if (keepAlive)
            keepAlive();
    }
};

struct UpdateImportContext {
    TDMTab &dm;
    UpdateProgress progress;
};

// The importer of one record kind of a sales person's update file. Called with the cursor on a
// line of its code, it stores the record and moves the cursor past it and past the lines that
// belong to it (memo runs); a record it cannot convert is skipped and counted. It returns false
// when the file ends with that record. A database error (DbError) ends the whole import.
class UpdateRecordImporter {
public:
    virtual ~UpdateRecordImporter() = default;
    virtual bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) = 0;
};

// The importers by record code (the line's first three characters).
using UpdateImporters = std::map<QByteArray, std::shared_ptr<UpdateRecordImporter>>;

struct UpdateImportResult {
    bool ok = false;
    QString error;   // why nothing was imported: the file, or the line that failed
    int records = 0; // lines handed to an importer
    int skipped = 0; // lines of codes that no importer takes ("999" among them)
};

// Reads a sales person's update file and hands each line, by its code, to its importer, all in
// one transaction of the main database: when the file cannot be read or an importer fails,
// nothing of it stays.
UpdateImportResult ImportaAtualizacaoRemota(TDMTab &dm, const QString &path, const UpdateImporters &importers,
                                            const UpdateProgress &progress = {});

} // namespace repquib
