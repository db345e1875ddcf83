#include "data/commit_settlement.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/fb_native.h"
#include "data/limbo_transactions.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace repquib {

namespace {

enum class Outcome { Committed, Prepared, RolledBack, Unanswered };

struct Part {
    FbConnection *database = nullptr;
    qint64 transaction = 0;
    Outcome outcome = Outcome::Committed;
    std::unique_ptr<FbConnection> settling; // the new attachment, while the database answers
};

// Where a part left prepared stands now, asked through its new attachment: its database keeps the
// description of a prepared part, with the state its recovery or its own rollback gave it, and
// erases it as the part's own commit begins (a commit cut short after that leaves it in limbo
// without one: the commit below tells). The database's list of parts in limbo is not asked: it
// waits for any attachment still holding one, as this process's may.
Outcome outcomeOf(FbConnection &db, qint64 transaction)
{
    const std::optional<Described> row = described(db, transaction);
    if (!row || row->state == kCommitted)
        return Outcome::Committed;
    return row->state == kRolledBack ? Outcome::RolledBack : Outcome::Prepared;
}

void ask(Part &part)
{
    try {
        part.settling = part.database->another();
        part.outcome = outcomeOf(*part.settling, part.transaction);
    } catch (const DbError &) {
        part.settling.reset();
        part.outcome = Outcome::Unanswered;
    }
}

// Commits a part not known to be ended (prepared, or without a description): committed when it
// was in limbo and its commit went through, or when it was not in limbo and its own commit had
// gone through; prepared when its database still holds it so.
void commit(Part &part)
{
    const bool described = part.outcome == Outcome::Prepared;
    try {
        const LimboEnd end = endInLimbo(*part.settling, part.transaction, true);
        if (end.problem.isEmpty() || (!end.reconnected && !described))
            part.outcome = Outcome::Committed;
        else
            part.outcome = end.reconnected ? Outcome::Prepared : outcomeOf(*part.settling, part.transaction);
    } catch (const DbError &) {
        part.outcome = Outcome::Unanswered;
    }
}

void rollBack(Part &part)
{
    try {
        if (endInLimbo(*part.settling, part.transaction, false).problem.isEmpty())
            part.outcome = Outcome::RolledBack;
    } catch (const DbError &) {
        part.outcome = Outcome::Unanswered;
    }
}

// Commits the parts in order, each once the one before it is committed; or, once one database undid
// its part, undoes every part still prepared.
void settle(std::vector<Part> &parts, std::size_t committed)
{
    bool undo = false;
    for (const Part &part : parts)
        undo = undo || part.outcome == Outcome::RolledBack;
    for (std::size_t at = committed; at < parts.size(); ++at) {
        Part &part = parts[at];
        if (undo) {
            if (part.outcome == Outcome::Prepared)
                rollBack(part);
            continue;
        }
        if (part.outcome != Outcome::Unanswered)
            commit(part);
        if (part.outcome != Outcome::Committed)
            return; // the parts after it wait for it
    }
}

QString named(const std::vector<Part> &parts, std::initializer_list<Outcome> outcomes)
{
    QStringList names;
    for (const Part &part : parts) {
        if (std::find(outcomes.begin(), outcomes.end(), part.outcome) != outcomes.end())
            names << part.database->database();
    }
    return names.join(QStringLiteral(" e "));
}

// The error that tells what each database holds once the parts were settled as far as they could.
DbError outcomeError(const std::vector<Part> &parts, const DbError &cause)
{
    const QString stored = named(parts, {Outcome::Committed});
    const QString undone = named(parts, {Outcome::RolledBack});
    const QString pending = named(parts, {Outcome::Prepared, Outcome::Unanswered});
    const QString unanswered = named(parts, {Outcome::Unanswered});
    const QString reason = QLatin1Char('\n') + cause.message();
    if (!undone.isEmpty() && !stored.isEmpty())
        return DbError::commitCutShort(
            QStringLiteral("OS BANCOS DE DADOS NÃO ESTÃO DE ACORDO: as alterações foram gravadas no banco de dados %1, "
                           "mas foram desfeitas no banco de dados %2. ENTRE EM CONTATO COM O SUPORTE.")
                    .arg(stored, undone)
                + reason,
            cause);
    if (!undone.isEmpty()) {
        QString text = QStringLiteral("A gravação foi desfeita no banco de dados %1: as alterações não foram gravadas.")
                           .arg(undone);
        if (!pending.isEmpty())
            text += QStringLiteral(" No banco de dados %1 ela fica pendente até ser desfeita quando o sistema for "
                                   "aberto de novo; até lá o que ela alterou ali não pode ser lido.")
                        .arg(pending);
        return DbError(text + reason, cause);
    }
    QString later;
    if (parts.front().database->isRemote())
        later = QStringLiteral("o administrador do banco de dados deve concluí-la (o sistema diz como quando for aberto "
                               "de novo)");
    else if (unanswered.isEmpty())
        later = QStringLiteral("ela será concluída quando o sistema for aberto de novo");
    else
        later = QStringLiteral("ela será concluída quando o sistema for aberto de novo com o banco de dados %1 "
                               "acessível, que agora não responde")
                    .arg(unanswered);
    if (!stored.isEmpty())
        return DbError::commitCutShort(
            QStringLiteral("As alterações foram gravadas no banco de dados %1, mas a gravação no banco de dados %2 foi "
                           "interrompida antes de terminar: %3; até lá o que ela alterou ali não pode ser lido.")
                    .arg(stored, pending, later)
                + reason,
            cause);
    return DbError::commitCutShort(
        QStringLiteral("As alterações foram aceitas pelos bancos de dados %1, mas a gravação foi interrompida antes de "
                       "terminar: %2; até lá o que ela alterou não pode ser lido.")
                .arg(pending, later)
            + reason,
        cause);
}

} // namespace

void finishCutShortCommit(const std::vector<FbConnection *> &databases, const UnfinishedCommit &failure)
{
    std::vector<Part> parts;
    for (std::size_t at = 0; at < databases.size(); ++at) {
        Part part;
        part.database = databases[at];
        part.transaction = failure.transactions().value(static_cast<qsizetype>(at));
        if (at >= failure.committed())
            ask(part);
        parts.push_back(std::move(part));
    }
    settle(parts, failure.committed());
    for (const Part &part : parts) {
        if (part.outcome != Outcome::Committed)
            throw outcomeError(parts, failure);
    }
}

} // namespace repquib
