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

    // Deletes the client of the code and, when the number names one client
    // (taxNumberNamesOneClient), the first other client carrying that number: the local ones in
    // the order the database gave them, then those the file stored, oldest first. Throws DbError.
    void removeReplaced(int codigo, const QString &taxNumber, bool namesOneClient);
    // Notes a client just inserted, with whether its number names one client.
    void inserted(int codigo, const QString &taxNumber, bool namesOneClient);
    // Makes room for that many clients more, so that what it keeps does not grow a step at a time.
    void expect(qsizetype clients);

    // Of a rehearsal: the local clients deleted so far and the codes of the inserted clients
    // still there.
    ClientStoreEffect effect() const { return {m_removedLocal, m_insertedStaying}; }

private:
    // A client the table holds: its number as the engine compares it (trailing blanks aside), and
    // whether the table held it at the start.
    struct Held {
        QString number;
        bool local = false;
    };
    void remove(int codigo);

    FbConnection &m_db;
    Mode m_mode;
    QHash<int, Held> m_held;
    // The codes carrying each number that names one client, in order: no other number is ever
    // looked for.
    QHash<QString, QVarLengthArray<int, 1>> m_codesOf;
    QSet<int> m_removedLocal;    // of a rehearsal: the local clients deleted
    QSet<int> m_insertedStaying; // of a rehearsal: the inserted codes not deleted since
};

} // namespace repquib
