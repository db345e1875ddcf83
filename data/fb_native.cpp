#include "data/fb_native.h"

#include "data/commit_description.h"
#include "data/db_error.h"
#include "data/fb_statement.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace repquib {

QString engineMessages(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

QList<qint64> engineCodes(const ISC_STATUS *status)
{
    // Clusters of an argument type and its value (two values for the interpreted strings), up
    // to isc_arg_end.
    QList<qint64> codes;
    for (const ISC_STATUS *at = status; *at != isc_arg_end;) {
        const ISC_STATUS type = *at++;
        if (type == isc_arg_gds)
            codes << static_cast<qint64>(*at);
        at += type == isc_arg_cstring ? 2 : 1;
    }
    return codes;
}

DbError engineError(const ISC_STATUS *status, const QString &context)
{
    const QString messages = engineMessages(status);
    return DbError(context.isEmpty() ? messages : context + QStringLiteral(": ") + messages, engineCodes(status));
}

bool failed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

void checkStatus(const ISC_STATUS *status, const QString &context)
{
    if (failed(status))
        throw engineError(status, context);
}

// ---------------------------------------------------------------------------

namespace {

const char kReadTpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_read, isc_tpb_wait};
const char kWriteTpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_write, isc_tpb_wait};
// Each read sees the last committed version of a row, whatever committed since the start.
const char kWriteCommittedTpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_write,
                                   isc_tpb_wait};

std::span<const char> tpbOf(FbNativeTransaction::Kind kind)
{
    switch (kind) {
    case FbNativeTransaction::Kind::Read:
        return kReadTpb;
    case FbNativeTransaction::Kind::Write:
        return kWriteTpb;
    case FbNativeTransaction::Kind::WriteReadingCommitted:
        return kWriteCommittedTpb;
    }
    return kWriteTpb;
}

void startTransaction(ISC_STATUS *status, isc_tr_handle *handle, isc_db_handle *attachment, FbNativeTransaction::Kind kind)
{
    const std::span<const char> tpb = tpbOf(kind);
    isc_start_transaction(status, handle, 1, attachment, static_cast<unsigned short>(tpb.size()), tpb.data());
}

} // namespace

FbNativeTransaction::FbNativeTransaction(isc_db_handle *attachment, Kind kind) : m_parts{{{attachment, 0}, {}}}
{
    ISC_STATUS_ARRAY status = {};
    startTransaction(status, &m_parts[0].handle, attachment, kind);
    checkStatus(status, QStringLiteral("Não foi possível iniciar a transação"));
}

FbNativeTransaction::FbNativeTransaction(isc_db_handle *attachment, isc_db_handle *alongside, Kind kind,
                                         std::array<bool, 2> onServer)
    : m_parts{{{attachment, 0, onServer[0]}, {alongside, 0, onServer[1]}}}, m_count(2)
{
    for (Part &part : parts()) {
        ISC_STATUS_ARRAY status = {};
        startTransaction(status, &part.handle, part.attachment, kind);
        if (failed(status)) {
            const DbError reason = engineError(status, QStringLiteral("Não foi possível iniciar a transação"));
            rollback();
            throw reason;
        }
    }
    if (bothBegun)
        bothBegun();
}

FbNativeTransaction::~FbNativeTransaction()
{
    rollback();
}

isc_tr_handle *FbNativeTransaction::handle(const isc_db_handle *attachment)
{
    for (Part &part : parts()) {
        if (part.attachment == attachment)
            return &part.handle;
    }
    return &m_parts[0].handle;
}

void FbNativeTransaction::commit()
{
    if (!m_parts[0].handle)
        return;
    if (m_count > 1) {
        commitInTwoPhases();
        return;
    }
    ISC_STATUS_ARRAY status = {};
    isc_commit_transaction(status, &m_parts[0].handle);
    if (failed(status)) {
        const DbError reason = engineError(status);
        rollback();
        throw reason;
    }
    m_parts[0].handle = 0;
}

void commitPrepared(ISC_STATUS *status, isc_tr_handle *transaction)
{
    if (FbNativeTransaction::refusesCommit && FbNativeTransaction::refusesCommit(transaction)) {
        static const char refusal[] = "commit refused";
        const ISC_STATUS refused[] = {isc_arg_gds, isc_random, isc_arg_string,
                                      reinterpret_cast<ISC_STATUS>(refusal), isc_arg_end};
        std::copy(std::begin(refused), std::end(refused), status);
        return;
    }
    isc_commit_transaction(status, transaction);
}

void FbNativeTransaction::commitInTwoPhases()
{
    ISC_STATUS_ARRAY status = {};
    try {
        QList<CommitPart> described;
        for (Part &part : parts()) {
            described << commitPart(&part.handle);
            part.number = described.back().transaction;
        }
        const QByteArray description = describeCommit(described);
        for (Part &part : parts()) {
            if (&part != &m_parts[0] && betweenThePrepares)
                betweenThePrepares();
            isc_prepare_transaction2(status, &part.handle, static_cast<ISC_USHORT>(description.size()),
                                     reinterpret_cast<const ISC_UCHAR *>(description.constData()));
            checkStatus(status, {});
        }
    } catch (const DbError &) {
        // Nothing committed anywhere: undone in both, a part prepared already included.
        rollback();
        throw;
    }
    if (betweenCommitPhases)
        betweenCommitPhases();
    for (std::size_t at = 0; at < m_count; ++at) {
        if (at > 0 && betweenTheCommits)
            betweenTheCommits();
        commitPrepared(status, &m_parts[at].handle);
        // A commit refused with the attachment up may go through when asked again; one whose
        // attachment is gone fails again at once.
        if (failed(status))
            commitPrepared(status, &m_parts[at].handle);
        if (failed(status)) {
            const DbError reason = engineError(status);
            leavePrepared(at);
            QList<qint64> transactions;
            for (const Part &part : parts())
                transactions << part.number;
            throw UnfinishedCommit(reason, at, transactions);
        }
        m_parts[at].handle = 0;
    }
}

// The parts from the one given on are prepared and stay so: this process lets go of them without
// ending them, for whoever finishes them to commit them, as the parts before them were. The engine
// in this process takes a part back (the client library's disconnect of a transaction) and keeps it
// prepared, so that a row it holds reads as in limbo at once; a server would roll it back instead,
// so there the attachment keeps it until it ends, and leaves it prepared then. An attachment that
// is gone let go of its part already.
void FbNativeTransaction::leavePrepared(std::size_t from)
{
    for (std::size_t at = from; at < m_count; ++at) {
        if (!m_parts[at].onServer) {
            ISC_STATUS_ARRAY status = {};
            fb_disconnect_transaction(status, &m_parts[at].handle);
        }
        m_parts[at].handle = 0;
    }
}

void FbNativeTransaction::rollback()
{
    for (Part &part : parts()) {
        if (!part.handle)
            continue;
        ISC_STATUS_ARRAY status = {};
        isc_rollback_transaction(status, &part.handle);
        part.handle = 0;
    }
}

// ---------------------------------------------------------------------------

FbNativeAttachment::FbNativeAttachment() : epoch(nextEpoch()) {}

FbNativeAttachment::~FbNativeAttachment() = default;

void FbNativeAttachment::dropStatements()
{
    statements.clear();
    epoch = nextEpoch();
}

int FbNativeAttachment::nextEpoch()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

FbStatement *FbNativeAttachment::kept(const QString &text) const
{
    const auto found = statements.find(text);
    return found == statements.end() ? nullptr : found->second.get();
}

FbStatement &FbNativeAttachment::statement(const QString &text, isc_tr_handle *transaction)
{
    const auto found = statements.find(text);
    if (found != statements.end())
        return *found->second;
    // A bound on what a long session keeps prepared.
    constexpr std::size_t kKept = 256;
    if (statements.size() >= kKept)
        dropStatements();
    auto statement = std::make_unique<FbStatement>(&handle, transaction, text);
    ++prepared;
    return *statements.emplace(text, std::move(statement)).first->second;
}

} // namespace repquib
