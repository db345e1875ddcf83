#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace repquib {

// One row of a table as a received update stores it: a value per column, in the table's order.
using ReceivedRow = std::vector<QVariant>;

// A client of a sales person's update file: its CLIENTE row, memos included.
struct ReceivedClient {
    int line = 0; // of its "001" record, counted from 1
    int codigo = 0;
    QString taxNumber; // CGC as stored
    ReceivedRow row;
};

// An order of the file with everything it carries.
struct ReceivedOrder {
    int line = 0; // of its "006" record
    int pedido = 0;
    ReceivedRow header;                     // CAPPED, the remark run in OBSERVACAO
    std::vector<ReceivedRow> discounts;     // PERMULFIN
    std::vector<ReceivedRow> items;         // IMPPED
    std::vector<ReceivedRow> itemDiscounts; // PERMUL, each row once
};

// What a sales person's update file carries, read whole before anything is stored.
struct ReceivedUpdate {
    std::vector<ReceivedClient> clients;
    bool hasPeriod = false; // the file has its "006DATA" record
    QDate periodStart;
    QDate periodEnd;
    std::vector<ReceivedOrder> orders;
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
    ReceivedUpdate update;
    std::optional<UpdateFileDamage> damage; // set when the file cannot be taken; update is then empty
};

// Reads every line of a sales person's update file (its bytes) and checks the whole of it: the
// file is Windows-1252 text (never UTF-8) whose last line is "999"; every record has a known
// code and exactly its kind's fields, each a value of its kind or its placeholder, that fit
// their columns; memo runs follow their record in their order; the period comes once, before
// the orders, and every order lies in it; items and discounts follow the header of their order
// and each item discount the item of its product and colour; no row comes twice, but for an
// item discount repeated alike (the writers send a product and colour's discounts after each of
// its items), which is kept once. The first fault found is returned and nothing is read.
ReceivedUpdateReading readReceivedUpdate(const QByteArray &bytes);

} // namespace repquib
