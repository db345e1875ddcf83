#include "data/limbo_transactions.h"

#include "data/commit_description.h"
#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/statement.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <optional>

namespace repquib {

namespace {

QString numbers(const QList<qint64> &transactions)
{
    QStringList texts;
    for (const qint64 transaction : transactions)
        texts << QString::number(transaction);
    return texts.join(QStringLiteral(", "));
}

struct Decision {
    bool commit = false;
    QString undecided; // why nothing can be decided; empty when decided
};

// A database of this computer with the transactions it held in limbo before anything was settled,
// what becomes of each and what went wrong.
struct LocalDatabase {
    FbConnection *connection;
    QList<qint64> limbo;
    QList<Decision> decisions;
    QStringList problems;
};

// The database a part of a description names: the same file, or else one of the same name (the
// databases were moved since, or their path was too long for the description, which kept its end).
LocalDatabase *databaseNamed(std::vector<LocalDatabase> &databases, const QString &file)
{
    const QFileInfo named(file);
    for (LocalDatabase &db : databases) {
        if (QFileInfo(db.connection->database()) == named)
            return &db;
    }
    for (LocalDatabase &db : databases) {
        if (QFileInfo(db.connection->database()).fileName().compare(named.fileName(), Qt::CaseInsensitive) == 0)
            return &db;
    }
    return nullptr;
}

enum class PartState { Prepared, Committed, RolledBack };

// The state of another database's part of the transaction, `before` when it comes before the
// limbo part in the description (the order in which the parts were prepared and commit).
PartState partState(LocalDatabase &db, qint64 transaction, bool before)
{
    if (db.limbo.contains(transaction))
        return PartState::Prepared;
    const std::optional<Described> other = described(*db.connection, transaction);
    if (other && other->state == kCommitted)
        return PartState::Committed;
    if (other && other->state == kRolledBack)
        return PartState::RolledBack;
    // No description left: a part before the limbo one was prepared (the limbo one was prepared
    // after it) and its own commit erased it; a part after it cannot have committed before it
    // (they commit in order) and so was never prepared.
    return before ? PartState::Committed : PartState::RolledBack;
}

Decision decide(std::vector<LocalDatabase> &databases, LocalDatabase &db, qint64 transaction)
{
    const std::optional<Described> own = described(*db.connection, transaction);
    // The engine erases the description of a part when its own commit begins: one cut short
    // there was being committed.
    if (!own || own->state == kCommitted)
        return {true, {}};
    if (own->state == kRolledBack)
        return {false, {}};
    qsizetype ownAt = -1;
    for (qsizetype at = 0; at < own->parts.size() && ownAt < 0; ++at) {
        if (own->parts[at].transaction == transaction && databaseNamed(databases, own->parts[at].database) == &db)
            ownAt = at;
    }
    if (ownAt < 0)
        return {false, QStringLiteral("a descrição da transação %1 não cita este banco de dados").arg(transaction)};
    bool committed = false;
    bool rolledBack = false;
    for (qsizetype at = 0; at < own->parts.size(); ++at) {
        if (at == ownAt)
            continue;
        const CommitPart &part = own->parts[at];
        LocalDatabase *other = databaseNamed(databases, part.database);
        if (!other || other == &db)
            return {false, QStringLiteral("a transação %1 é também do banco de dados %2, que não é um dos deste "
                                          "computador")
                               .arg(transaction)
                               .arg(part.database)};
        switch (partState(*other, part.transaction, at < ownAt)) {
        case PartState::Committed:
            committed = true;
            break;
        case PartState::RolledBack:
            rolledBack = true;
            break;
        case PartState::Prepared:
            break;
        }
    }
    // Every part prepared: the commit goes on.
    return {committed || !rolledBack, {}};
}

} // namespace

std::optional<Described> described(FbConnection &db, qint64 transaction)
{
    Statement row(db, QStringLiteral("select RDB$TRANSACTION_STATE, RDB$TRANSACTION_DESCRIPTION from RDB$TRANSACTIONS "
                                     "where RDB$TRANSACTION_ID = ?"));
    row.exec({transaction});
    if (!row.next())
        return std::nullopt;
    return Described{row.value(0).toInt(), describedParts(row.value(1).toByteArray())};
}

LimboEnd endInLimbo(FbConnection &db, qint64 transaction, bool commit)
{
    QByteArray number;
    const int bytes = transaction <= 0x7FFFFFFF ? 4 : 8;
    for (int at = 0; at < bytes; ++at)
        number.append(static_cast<char>((static_cast<quint64>(transaction) >> (8 * at)) & 0xFF));
    ISC_STATUS_ARRAY status = {};
    isc_tr_handle handle = 0;
    isc_reconnect_transaction(status, &db.native().handle, &handle, static_cast<short>(number.size()),
                              number.constData());
    LimboEnd end;
    end.reconnected = !failed(status);
    if (end.reconnected) {
        if (commit)
            commitPrepared(status, &handle);
        else
            isc_rollback_transaction(status, &handle);
    }
    if (!failed(status))
        return end;
    // A part reconnected whose commit failed stays prepared: this process's engine takes it back
    // so; through a server the attachment keeps it until it ends (handed back there, it would be
    // rolled back).
    if (handle && !db.isRemote()) {
        ISC_STATUS_ARRAY ignored = {};
        fb_disconnect_transaction(ignored, &handle);
    }
    end.problem = QStringLiteral("a transação %1 não pôde ser %2: %3")
                      .arg(transaction)
                      .arg(commit ? QStringLiteral("concluída") : QStringLiteral("desfeita"), engineMessages(status));
    return end;
}

QList<qint64> limboTransactions(FbConnection &connection)
{
    // Room for thousands of numbers; any beyond them are found once these are settled.
    std::array<char, 16384> buffer{};
    const char item = isc_info_limbo;
    ISC_STATUS_ARRAY status = {};
    isc_database_info(status, &connection.native().handle, 1, &item, static_cast<short>(buffer.size()),
                      buffer.data());
    checkStatus(status, QStringLiteral("Não foi possível consultar as transações pendentes do banco de dados %1")
                            .arg(connection.database()));
    // Clusters of the item, a length of two bytes and the number, up to the end or a truncation.
    QList<qint64> found;
    const char *const end = buffer.data() + buffer.size();
    for (const char *at = buffer.data(); end - at >= 3 && *at == isc_info_limbo;) {
        const auto length = static_cast<short>(isc_vax_integer(at + 1, 2));
        if (length <= 0 || length > 8 || end - at - 3 < length)
            break;
        found << isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(at + 3), length);
        at += 3 + length;
    }
    return found;
}

std::vector<UnsettledCommit> settleInterruptedCommits(const QList<FbConnection *> &databases)
{
    std::vector<UnsettledCommit> unsettled;
    std::vector<LocalDatabase> local;
    for (FbConnection *db : databases) {
        QList<qint64> limbo = limboTransactions(*db);
        if (!db->isRemote()) {
            local.push_back({db, std::move(limbo), {}, {}});
        } else if (!limbo.isEmpty()) {
            unsettled.push_back({db, QStringLiteral("transações pendentes: %1 - o sistema só as resolve nos bancos de "
                                                    "dados deste computador, não nos de um servidor")
                                         .arg(numbers(limbo))});
        }
    }
    // Every part is decided on what the databases held before any was settled, then settled.
    for (LocalDatabase &db : local) {
        for (const qint64 transaction : db.limbo)
            db.decisions << decide(local, db, transaction);
    }
    for (LocalDatabase &db : local) {
        for (qsizetype at = 0; at < db.limbo.size(); ++at) {
            const Decision &decision = db.decisions.at(at);
            const QString problem = decision.undecided.isEmpty()
                ? endInLimbo(*db.connection, db.limbo.at(at), decision.commit).problem
                : decision.undecided;
            if (!problem.isEmpty())
                db.problems << problem;
        }
    }
    // Both read again: what is still in limbo is told.
    for (LocalDatabase &db : local) {
        if (db.limbo.isEmpty())
            continue;
        const QList<qint64> left = limboTransactions(*db.connection);
        if (left.isEmpty())
            continue;
        db.problems << QStringLiteral("transações pendentes: %1").arg(numbers(left));
        unsettled.push_back({db.connection, db.problems.join(QLatin1Char('\n'))});
    }
    return unsettled;
}

} // namespace repquib
