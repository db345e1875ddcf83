/*
 * Replaces passwords still in clear with a sealed or hashed form, one database after the other.
 * For each database it reads the listed columns and computes every replacement in memory, then
 * calls the hook, then writes them all in one transaction. The stop request is only asked while
 * replacements are being computed, so it cannot interrupt the writing.
 */
#include "app/stored_passwords.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "platform/secret_box.h"
#include "registrations/password_hash.h"

#include <QStringList>

namespace repquib {

namespace {

// One column of passwords and the form it is kept in.
struct PasswordColumn {
    const char *table;
    const char *column;
    bool sealed; // sealed to be used again; else hashed to be compared
};

// The distinct values of a column still in clear.
QStringList clearValues(FbConnection &db, const PasswordColumn &stored)
{
    Statement select(db, QStringLiteral("select distinct %1 from %2 where %1 is not null")
                             .arg(QLatin1String(stored.column), QLatin1String(stored.table)));
    select.exec();
    QStringList clear;
    while (select.next()) {
        const QString value = select.value(0).toString();
        // Values already in their kept form are skipped, so a later run neither seals nor hashes
        // them twice.
        const bool kept = stored.sealed ? SecretBox::isSealed(value) : isRemotePasswordHash(value);
        if (!value.isEmpty() && !kept)
            clear << value;
    }
    return clear;
}

// Replaces the clear values of the columns of one database, all in one transaction.
StoredPasswordsProtected protect(FbConnection &db, const std::vector<PasswordColumn> &columns, const SecretBox &secrets,
                                 const BeforeProtecting &before, const std::function<bool()> &stop)
{
    struct Change {
        // Points into the caller's `columns`, which must outlive the list of changes.
        const PasswordColumn *column;
        QString clear;
        QString kept;
    };
    // Filled completely before the transaction opens: a stop, or a seal or hash that throws,
    // leaves this database unwritten.
    std::vector<Change> changes;
    StoredPasswordsProtected done;
    for (const PasswordColumn &column : columns) {
        for (const QString &clear : clearValues(db, column)) {
            if (stop && stop())
                return {.sealed = 0, .hashed = 0, .stopped = true};
            changes.push_back({&column, clear, column.sealed ? secrets.seal(clear) : hashRemotePassword(clear)});
            // Counts distinct values per column, not rows: three rows of one column sharing a
            // password add 1.
            ++(column.sealed ? done.sealed : done.hashed);
        }
    }
    // With nothing in clear, neither the hook nor a transaction runs.
    if (changes.empty())
        return done;
    if (before)
        before(db);
    FbTransaction transaction(db);
    // Matching on the old text changes every row that shares it, which is why one entry per
    // distinct value is enough.
    for (const Change &change : changes) {
        // Names of our own tables and columns; the values are bound.
        Statement(db, QStringLiteral("update %2 set %1 = ? where %1 = ?")
                          .arg(QLatin1String(change.column->column), QLatin1String(change.column->table)))
            .exec({change.kept, change.clear});
    }
    transaction.commit();
    return done;
}

} // namespace

StoredPasswordsProtected protectStoredPasswords(TDMTab &dm, const SecretBox &secrets, const BeforeProtecting &before,
                                                const std::function<bool()> &stop)
{
    const StoredPasswordsProtected main =
        protect(dm.DalmorQuib, {{"CONFEMAIL", "SENHA", true}}, secrets, before, stop);
    if (main.stopped)
        return main;
    const StoredPasswordsProtected masterData = protect(dm.DalmorQuibTransFB,
                                                        {{"CONREM", "Senha", true},
                                                         {"VENSEN", "SENHA", false},
                                                         {"USUARIO", "SENHA", false},
                                                         {"VENDEDOR", "SENHA", false}},
                                                        secrets, before, stop);
    // The first database is already committed here, so a stop in the second still reports its
    // counts: 2 sealed there, then a stop, gives 2, 0, true.
    return {main.sealed + masterData.sealed, main.hashed + masterData.hashed, masterData.stopped};
}

} // namespace repquib
