#pragma once

#include "backup/database_copy.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_import.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace repquib {

class TDMTab;
class UpdateFileWriter;

// What the publisher window hands over: its fields as the user left them.
struct PublicationRequest {
    QString Vendedor;  // the sales-person combo's text ("007 - ANA"); empty for every computer
    bool SoPro = false; // "Enviar somente os produtos": no clients and no orders
    bool SoCli = false; // "Quero enviar todos os clientes"
    QString DatPedIni;  // the period as typed, dd/mm/yyyy
    QString DatPedFin;
};

// A sales person's file being written; the record writers add their lines to it.
struct SalesPersonFile {
    UpdateFileWriter &file;
    TDMTab &dm;
    QString Vendedor;   // the combo's text
    int salesPersonCode; // the code it begins with, 0 when it begins with none
    bool allClients;    // SoCli
    QString periodStartText;
    QString periodEndText;
    QDate periodStart;  // invalid with SoPro
    QDate periodEnd;
    const UpdateProgress &progress;
    QStringList &changedTexts; // a line per record whose texts the file carries changed
};

// Writes one part of a sales person's file (the clients, the orders of the period). Throws
// DbError when the database refuses; the publication then changes nothing.
using UpdateSectionWriter = std::function<void(SalesPersonFile &file)>;

enum class PublicationResult {
    InvalidStartDate, // DatPedIni is not a date (only asked without SoPro)
    InvalidEndDate,
    FolderNotCreated, // the Dropbox update folder is missing or its subfolder could not be made
    NotPublished,     // a file or a database copy failed: the folder was left as it was
    Published,
};

// What a sales person's file carries.
struct PublishedRecords {
    int clients = 0;
    int orders = 0;
    int items = 0;
    int discounts = 0; // of the orders and of their items
};

struct PublicationReport {
    PublicationResult result = PublicationResult::NotPublished;
    UpdateFileName name; // NomPas and NomArq
    QString error;
    QStringList warnings; // databases whose changes of the copy time could not be merged back
    PublishedRecords records;
    QStringList changedTexts; // a line per client, order, item or discount whose texts the file carries changed
};

// "CLIENTES: 2 - PEDIDOS: 3 - ITENS: 5 - DESCONTOS: 1"
QString publishedRecordsText(const PublishedRecords &records);
// The clients, orders, items and discounts whose texts the file carries changed, one a line (the
// first twenty).
QString changedTextsMessage(const QStringList &changed);

// The publication of an update into the Dropbox folder: the update file of a sales person (or
// the general file with the general password), copies of the databases and the stamps. The files
// and the copies are first made under temporary names and checked; only when all of them are
// ready does the folder change: the subfolder is emptied and gets the new file, the other files
// of the folder are removed, the copies take their names and the stamps are written last, so a
// failure leaves the folder and the stamps as they were.
class UpdatePublisher {
public:
    UpdatePublisher(TDMTab &dm, QString dropboxFolder);

    void setSectionWriters(std::vector<UpdateSectionWriter> writers) { m_writers = std::move(writers); }
    void setProgress(UpdateProgress progress) { m_progress = std::move(progress); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setCopier(DatabaseCopier copier) { m_copier = std::move(copier); }

    PublicationReport publish(const PublicationRequest &request);

private:
    struct StagedCopy;
    bool writeFile(const PublicationRequest &request, const UpdateFileName &name, UpdateFileWriter &file,
                   PublicationReport &report);
    bool stageCopies(bool general, std::vector<StagedCopy> &copies, PublicationReport &report);
    bool putInPlace(const UpdateFileName &name, UpdateFileWriter &file, std::vector<StagedCopy> &copies,
                    PublicationReport &report);

    TDMTab &m_dm;
    QString m_dropbox;
    std::vector<UpdateSectionWriter> m_writers;
    UpdateProgress m_progress;
    std::function<QDateTime()> m_clock;
    DatabaseCopier m_copier;
};

} // namespace repquib
