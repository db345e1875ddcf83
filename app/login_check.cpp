/*
 * Checks typed passwords on a worker thread, records the user who got in, and turns clear-text
 * passwords into hashes. Every check takes a number from a shared counter; the worker compares it
 * before the slow work, and answer compares it again before matched is emitted. Raising the
 * counter is therefore all it takes to make earlier checks void.
 */
#include "app/login_check.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "registrations/system_users.h"
#include "data/fb_connection.h"
#include "registrations/password_hash.h"

#include <QRunnable>

#include <stdexcept>
#include <utility>
#include <vector>

namespace repquib {

namespace {

bool matchesStoredPassword(const QVariant &stored, const QString &typed)
{
    try {
        // Any result other than No counts as a match.
        return matchLoginPassword(stored, typed) != PasswordMatch::No;
    } catch (const std::runtime_error &) {
        return false; // no hashing library: nothing can be checked
    }
}

} // namespace

LoginPasswordCheck::LoginPasswordCheck(QObject *parent, Verifier verifier)
    : QObject(parent), m_verifier(verifier ? std::move(verifier) : Verifier(matchesStoredPassword))
{
    // One check at a time: each takes tens of megabytes while it runs.
    m_pool.setMaxThreadCount(1);
}

LoginPasswordCheck::~LoginPasswordCheck()
{
    // Raising the counter first makes the queued checks return at once, so the wait is only for
    // the one running. The wait is needed because the worker still uses this object.
    cancel();
    m_pool.waitForDone();
}

void LoginPasswordCheck::check(int codusu, const QVariant &stored, const QString &typed)
{
    // With check 1 running while 2 and 3 are asked, 2 is skipped when its turn comes, and the
    // answer of 1 is dropped because the counter stands at 3.
    const quint64 request = ++*m_latest;
    m_pool.start([this, latest = m_latest, verifier = m_verifier, request, codusu, stored, typed] {
        if (latest->load() != request)
            return; // a newer keystroke came meanwhile
        const bool match = verifier(stored, typed);
        // Queued, so answer runs in the thread this object lives in and not on the worker.
        QMetaObject::invokeMethod(
            this, [this, request, codusu, match] { answer(request, codusu, match); }, Qt::QueuedConnection);
    });
}

void LoginPasswordCheck::cancel()
{
    ++*m_latest;
}

void LoginPasswordCheck::answer(quint64 request, int codusu, bool match)
{
    // The counter may have moved while the verifier ran or the answer waited in the queue.
    if (match && request == m_latest->load())
        Q_EMIT matched(codusu);
}

void chooseLoginUser(TDMTab &dm, int codusu)
{
    SharedQuery &chosen = dm.QUsuSen;
    chosen.setSql({QStringLiteral("select * from USUSEN"), QStringLiteral(" WHERE CODUSU = :Codusu")});
    chosen.setParam(QStringLiteral("Codusu"), codusu);
    chosen.open();
    // Comes last, so an exception from the query leaves the logged user unchanged.
    setLoggedUser(codusu);
}

int hashClearTextPasswords(TDMTab &dm, const BeforeProtecting &before, const std::function<bool()> &stop)
{
    SharedQuery &q = dm.QTransf;
    q.setSql(QStringLiteral("select CODUSU, SENHA from USUSEN where SENHA is not null"));
    q.open();
    // The rows are copied out because the same query object is used again below for the update.
    std::vector<std::pair<int, QString>> clear;
    for (bool row = q.first(); row; row = q.next()) {
        const QString stored = q.asString(QStringLiteral("SENHA"));
        if (!isPasswordHash(stored))
            clear.emplace_back(q.asInteger(QStringLiteral("CODUSU")), stored);
    }
    q.close();
    if (clear.empty())
        return 0;

    std::vector<std::pair<int, QString>> hashed;
    // All hashes are made before the transaction starts, so a stop or a failure here has written
    // nothing and the slow work holds no transaction open.
    try {
        for (const auto &[codusu, password] : clear) {
            if (stop && stop())
                return 0;
            hashed.emplace_back(codusu, hashLoginPassword(password));
        }
    } catch (const std::runtime_error &error) {
        throw DbError(QString::fromLocal8Bit(error.what()));
    }
    // Called only when there is something to replace, and before the first update, so that the
    // receiver can leave its mark in time.
    if (before)
        before(q.connection());
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("update USUSEN set SENHA = :Senha where CODUSU = :Codusu"));
    for (const auto &[codusu, hash] : hashed) {
        q.setParam(QStringLiteral("Senha"), hash);
        q.setParam(QStringLiteral("Codusu"), codusu);
        q.execSql();
    }
    transaction.commit();
    return static_cast<int>(hashed.size());
}

} // namespace repquib
