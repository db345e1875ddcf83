#include "app/own_accounts.h"

#include "data/fb_connection.h"
#include "data/statement.h"
#include "platform/secret_box.h"

#include <QStringList>

#include <stdexcept>

namespace repquib {

namespace {

// A table that keeps an account of this computer: its key, then the columns of the account, the
// sealed password last.
struct AccountTable {
    QLatin1String table;
    QLatin1String key;
    QStringList columns;
};

const AccountTable *accountTableOf(Database db)
{
    static const AccountTable ftp{QLatin1String("CONREM"), QLatin1String("Codigo"),
                                  {QStringLiteral("Servidor"), QStringLiteral("Porta"), QStringLiteral("Usuario"),
                                   QStringLiteral("Senha")}};
    static const AccountTable email{
        QLatin1String("CONFEMAIL"), QLatin1String("USUARIO"),
        {QStringLiteral("PORTA"), QStringLiteral("NOMEREMETENTE"), QStringLiteral("EMAIL"),
         QStringLiteral("REQUERAUTENTICACAO"), QStringLiteral("CONEXAOSEGURA"), QStringLiteral("SMTP"),
         QStringLiteral("SERVIDOR"), QStringLiteral("SENHA")}};
    switch (db) {
    case Database::MasterData:
        return &ftp;
    case Database::Main:
        return &email;
    case Database::Local:
        break;
    }
    return nullptr;
}

// Each key's last row (in the table's order, as the readers take it): its key, then its account
// columns.
OwnAccounts rowsByKey(FbConnection &connection, const AccountTable &t)
{
    // Names of our own tables and columns; nothing else goes into the text.
    Statement select(connection, QStringLiteral("select %1, %2 from %3").arg(t.key, t.columns.join(QStringLiteral(", ")), t.table));
    select.exec();
    OwnAccounts rows;
    while (select.next()) {
        QVariantList values;
        for (int column = 0; column <= t.columns.size(); ++column)
            values << select.value(column);
        rows[select.value(0).toString()] = values;
    }
    return rows;
}

// A password of this computer's own rows that it can use: stored, not empty, and opened under
// its key (or left in clear by an older version of its own).
bool usableHere(const QVariantList &row, const SecretBox &secrets)
{
    return !row.last().isNull() && !row.last().toString().isEmpty() && secrets.reveal(row.last().toString()).has_value();
}

// A password a copy from the central office brings that this computer can use: sealed, and
// opened under this computer's key. One in clear is the central office's own account, left so
// by an older version there: it is no account of this computer.
bool receivedUsableHere(const QVariantList &row, const SecretBox &secrets)
{
    const QString stored = row.last().toString();
    return SecretBox::isSealed(stored) && secrets.open(stored).has_value();
}

// Opens the connection for a moment when it is closed, and closes it again.
class OpenWhileUsed {
public:
    explicit OpenWhileUsed(FbConnection &connection) : m_connection(connection), m_wasOpen(connection.isOpen())
    {
        if (!m_wasOpen)
            m_connection.open();
    }
    ~OpenWhileUsed()
    {
        if (!m_wasOpen)
            m_connection.close();
    }
    OpenWhileUsed(const OpenWhileUsed &) = delete;
    OpenWhileUsed &operator=(const OpenWhileUsed &) = delete;

private:
    FbConnection &m_connection;
    bool m_wasOpen;
};

} // namespace

OwnAccounts usableAccounts(Database db, FbConnection &connection, const SecretBox &secrets)
{
    const AccountTable *t = accountTableOf(db);
    if (!t)
        return {};
    try {
        const OpenWhileUsed open(connection);
        OwnAccounts usable;
        for (const auto &[key, row] : rowsByKey(connection, *t)) {
            if (usableHere(row, secrets))
                usable.emplace(key, row);
        }
        return usable;
    } catch (const std::runtime_error &) { // DbError, or the key cannot be used
        return {};
    }
}

AccountsKept accountsKept(Database db, FbConnection &received, const OwnAccounts &own, const SecretBox &secrets)
{
    AccountsKept kept;
    kept.db = db;
    const AccountTable *t = accountTableOf(db);
    if (!t)
        return kept;
    kept.table = t->table;
    if (own.empty())
        return kept;
    const OpenWhileUsed open(received);
    const OwnAccounts there = rowsByKey(received, *t);
    for (const auto &[key, row] : own) {
        const auto found = there.find(key);
        if (found != there.end() && receivedUsableHere(found->second, secrets))
            continue;
        kept.rows.emplace(key, row);
        if (found == there.end())
            ++kept.added;
    }
    return kept;
}

void putAccountsBack(FbConnection &received, const AccountsKept &kept)
{
    if (kept.rows.empty())
        return;
    const AccountTable *t = accountTableOf(kept.db);
    if (!t)
        return;
    QStringList assignments;
    QStringList markers{QStringLiteral("?")};
    for (const QString &column : t->columns) {
        assignments << column + QStringLiteral(" = ?");
        markers << QStringLiteral("?");
    }
    // Names of our own tables and columns; nothing else goes into the texts.
    Statement update(received, QStringLiteral("update %1 set %2 where %3 = ?")
                                   .arg(t->table, assignments.join(QStringLiteral(", ")), t->key));
    Statement insert(received, QStringLiteral("insert into %1 (%2, %3) values (%4)")
                                   .arg(t->table, t->key, t->columns.join(QStringLiteral(", ")),
                                        markers.join(QStringLiteral(", "))));
    for (const auto &[key, row] : kept.rows) {
        update.exec(row.mid(1) << row.first());
        if (update.rowsAffected() == 0)
            insert.exec(row);
    }
}

} // namespace repquib
