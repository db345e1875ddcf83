#pragma once

#include "exchange/remote_update/update_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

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

// Asked of the user while a file is imported; true only for Yes. Without one, the answer is No.
using UpdateQuestion = std::function<bool(const QString &question)>;

struct UpdateImportContext {
    TDMTab &dm;
    UpdateProgress progress;
    UpdateQuestion confirm;
    // The records left out, each with its line and why ("linha 12 (registro 001): ...").
    QStringList dropped;

    bool ask(const QString &question) const { return confirm && confirm(question); }
    // Notes that the record of that line is left out.
    void drop(int line, const QByteArray &code, const QString &why);
};

// A file that cannot be imported at all (its period cannot be read): thrown by an importer, it
// ends the import as a database error does, and nothing of the file stays.
class UpdateFileRefused : public std::runtime_error {
public:
    explicit UpdateFileRefused(const QString &why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString &why() const { return m_why; }

private:
    QString m_why;
};

// The importer of one record kind of a sales person's update file. Called with the cursor on a
// line of its code, it stores the record and moves the cursor past it and past the lines that
// belong to it (memo runs); a record it cannot convert is skipped and counted. It returns false
// when the file ends with that record. A database error (DbError) ends the whole import.
class UpdateRecordImporter {
public:
    virtual ~UpdateRecordImporter() = default;
    // Called before the first line of each file, inside its transaction: what an importer
    // learnt of the database for another file no longer holds.
    virtual void startFile() {}
    virtual bool importRecord(UpdateFileCursor &cursor, UpdateImportContext &context) = 0;
};

// The importers by record code (the line's first three characters).
using UpdateImporters = std::map<QByteArray, std::shared_ptr<UpdateRecordImporter>>;

struct UpdateImportResult {
    bool ok = false;
    QString error;   // why nothing was imported: the file, or the line that failed
    int records = 0; // lines handed to an importer
    int skipped = 0; // lines of codes that no importer takes ("999" among them)
    QStringList dropped; // records an importer left out, by line
};

// Reads a sales person's update file and hands each line, by its code, to its importer, all in
// one transaction of the main database: when the file cannot be read or an importer fails,
// nothing of it stays.
UpdateImportResult ImportaAtualizacaoRemota(TDMTab &dm, const QString &path, const UpdateImporters &importers,
                                            const UpdateProgress &progress = {}, const UpdateQuestion &confirm = {});

} // namespace repquib
