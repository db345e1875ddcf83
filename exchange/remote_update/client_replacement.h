#pragma once

#include "exchange/client_moves.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <QVarLengthArray>

namespace repquib {

class FbConnection;

// The local clients that received clients replace, found without asking the database once per
// record: the codes and CNPJ/CPF numbers of CLIENTE are read once, in the import's transaction,
// and kept in step with the rows the import deletes and inserts.
class ClientReplacement {
public:
    // A rehearsal deletes nothing: it tells what a store would do (effect()).
    enum class Mode { Store, Rehearsal };
    explicit ClientReplacement(FbConnection &db, Mode mode = Mode::Store);

    // Deletes the client of the code and, when the number may replace others, the first other
    // client carrying that number: the local ones in the order the database gave them, then
    // those the file stored, oldest first. Throws DbError.
    void removeReplaced(int codigo, const QString &taxNumber, bool byTaxNumber);
    // Notes a client just inserted.
    void inserted(int codigo, const QString &taxNumber);
    // Makes room for that many clients more, so that what it keeps does not grow a step at a time.
    void expect(qsizetype clients);

    // The local clients deleted so far and the codes of the inserted clients still there.
    ClientStoreEffect effect() const { return {m_removedLocal, m_insertedStaying}; }

private:
    void remove(int codigo);

    FbConnection &m_db;
    Mode m_mode;
    QSet<int> m_local;           // the codes the table held at the start
    QSet<int> m_removedLocal;    // those of them deleted
    QSet<int> m_insertedStaying; // the inserted codes not deleted since
    QHash<int, QString> m_numberOf; // the number (its key) of each code
    QHash<QString, QVarLengthArray<int, 1>> m_codesOf; // the codes carrying each number, in order
};

} // namespace repquib
