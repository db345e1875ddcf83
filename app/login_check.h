#pragma once

#include "app/stored_passwords.h"

#include <QObject>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace repquib {

class TDMTab;

// Checks the password typed in the login window away from the window thread: an
// argon2 check costs about a tenth of a second, and one runs at every keystroke.
// The checks run one at a time; one overtaken by a newer request is skipped, or its
// answer dropped, so only the latest keystroke's check can let a user in and
// typing never waits for a check.
class LoginPasswordCheck : public QObject {
    Q_OBJECT
public:
    // Whether typed is the password stored; runs on the checking thread.
    using Verifier = std::function<bool(const QVariant &stored, const QString &typed)>;

    explicit LoginPasswordCheck(QObject *parent = nullptr, Verifier verifier = {});
    // Waits for the check that is running, if any.
    ~LoginPasswordCheck() override;

    // Checks typed against the password stored for user codusu.
    void check(int codusu, const QVariant &stored, const QString &typed);
    // Drops the checks asked so far.
    void cancel();

Q_SIGNALS:
    // The latest text typed is the user's password.
    void matched(int codusu);

private:
    void answer(quint64 request, int codusu, bool match);

    Verifier m_verifier;
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
    QThreadPool m_pool;
};

// Leaves QUsuSen on the user's row: the user chosen at the login.
void chooseLoginUser(TDMTab &dm, int codusu);

// Replaces the clear-text passwords that an older database left in USUSEN by their
// hashes, all in one transaction, after `before` was told of it. Returns how many were
// replaced; throws DbError when the rewrite fails (the passwords then stay as they were).
// Each hash takes a while on purpose: `stop` is asked before each, and when it answers true
// nothing is written and this returns 0.
int hashClearTextPasswords(TDMTab &dm, const BeforeProtecting &before = {}, const std::function<bool()> &stop = {});

} // namespace repquib
