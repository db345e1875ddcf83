#pragma once

#include "exchange/remote_update/update_record_kind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace repquib {

// One row of a table as a received update stores it: a value per column, in the table's order.
using ReceivedRow = QVariantList;

// A client of a sales person's update file: the line of its "001" record (counted from 0), its
// code, and its CNPJ or CPF (with whether that number names one client) and name as its row has
// them, read with the file for what is decided before the rows are read. Its memo runs follow that
// line.
struct UpdateFileClient {
    int line = 0;
    int codigo = 0;
    QString taxNumber;
    bool taxNumberNamesOne = false;
    QString name;
};

// An order of the file: the line of its "006" record and the lines after it that are its own
// (remark, discounts, items and their discounts), up to `end`, and the client code its header
// names, read with the file.
struct ReceivedOrder {
    int line = 0;
    int end = 0;
    int pedido = 0;
    int client = 0;
};

// A sales person's update file, read whole and checked: its lines and where its records are.
// Each record is read into its row when it is stored (the rows of the whole file are not held at
// once).
class ReceivedUpdate {
public:
    // Keeps the bytes: the lines point into them.
    explicit ReceivedUpdate(const QByteArray &bytes);

    std::vector<UpdateFileClient> clients;
    bool hasPeriod = false; // the file has its "006DATA" record
    QDate periodStart;
    QDate periodEnd;
    std::vector<ReceivedOrder> orders;
    // When the central office wrote the file, as the file it came in tells (the file carries no
    // date of its own); invalid when not known.
    QDateTime made;

    const QList<QByteArrayView> &lines() const { return m_lines; }
    // Whether a line repeats an item discount sent before (the writers send a product and
    // colour's discounts after each of its items): it is stored once.
    bool repeats(int line) const { return m_repeated.value(line, false); }
    void markRepeated(int line);

    // The CLIENTE row of a client with its memo runs, as the import stores it. With
    // UpdateTexts::EngineBytes the rows hold their texts as the bytes the engine stores, which may
    // point into this update's bytes: such a row lives no longer than the update.
    ReceivedRow clientRow(const UpdateFileClient &client, UpdateTexts texts = UpdateTexts::Strings) const;
    // The CAPPED row of an order, its remark in OBSERVACAO.
    ReceivedRow orderHeader(const ReceivedOrder &order, UpdateTexts texts = UpdateTexts::Strings) const;
    // The row of a line of an order's own: the table it goes to (PERMULFIN, IMPPED or PERMUL),
    // none for a remark line or a repeated discount.
    struct OrderRow {
        const TableDef *table = nullptr;
        ReceivedRow row;
    };
    OrderRow orderRow(int line, UpdateTexts texts = UpdateTexts::Strings) const;

private:
    ReceivedRow read(const UpdateRecordShape &shape, int line, UpdateTexts texts) const;

    QByteArray m_bytes;
    QList<QByteArrayView> m_lines;
    QList<bool> m_repeated;
};

// Where and why a file cannot be taken.
struct UpdateFileDamage {
    int line = 0;    // counted from 1; 0 for the file as a whole
    QByteArray code; // the record code of that line
    int field = 0;   // counted from 1; 0 for the line as a whole
    QString column;  // the column the field carries
    QString why;

    // "<file>, linha 12 (registro 007), campo 9 (QTDTOTAL): <why>"
    QString describe(const QString &file) const;
};

struct ReceivedUpdateReading {
    std::optional<ReceivedUpdate> update;   // when the file can be taken
    std::optional<UpdateFileDamage> damage; // when it cannot
};

// Reads every line of a sales person's update file (its bytes) and checks the whole of it: the
// file is Windows-1252 text (never UTF-8) whose last line is "999"; every record has a known
// code and exactly its kind's fields, each a value of its kind or its placeholder, that fit
// their columns; memo runs follow their record in their order; the period comes once, before
// the orders, and every order lies in it; items and discounts follow the header of their order
// and each item discount the item of its product and colour; no row comes twice, but for an
// item discount repeated alike, which is kept once. The first fault found is returned.
ReceivedUpdateReading readReceivedUpdate(const QByteArray &bytes);

} // namespace repquib
