#pragma once

#include <QHash>
#include <QString>

#include <QVarLengthArray>

namespace repquib {

class FbConnection;

// The local clients that received clients replace, found without asking the database once per
// record: the codes and CNPJ/CPF numbers of CLIENTE are read once, in the import's transaction,
// and kept in step with the rows the import deletes and inserts.
class ClientReplacement {
public:
    explicit ClientReplacement(FbConnection &db);

    // Deletes the client of the code and, when the number may replace others, the first other
    // client carrying that number: the local ones in the order the database gave them, then
    // those the file stored, oldest first. Throws DbError.
    void removeReplaced(int codigo, const QString &taxNumber, bool byTaxNumber);
    // Notes a client just inserted.
    void inserted(int codigo, const QString &taxNumber);

private:
    void remove(int codigo);

    FbConnection &m_db;
    QHash<int, QString> m_numberOf; // the number (its key) of each code
    QHash<QString, QVarLengthArray<int, 1>> m_codesOf; // the codes carrying each number, in order
};

} // namespace repquib
