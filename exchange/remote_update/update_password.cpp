/*
 * Turns the stored general password into the line the general file carries, and checks typed text
 * against such a line. Both directions share the "SEM SENHA" text and the "H1:" mark, so a change
 * to either must suit both.
 */
#include "exchange/remote_update/update_password.h"

#include "registrations/password_hash.h"

namespace repquib {

namespace {

const QString kSemSenha = QStringLiteral("SEM SENHA");

} // namespace

QString hashedPasswordMark()
{
    return QStringLiteral("H1:");
}

QString publishedGeneralPassword(const QVariant &stored)
{
    if (stored.isNull())
        return kSemSenha;
    const QString value = stored.toString();
    if (value.isEmpty())
        return value;
    // A value that is already a hash is not hashed again: the typed password would then no longer
    // match it.
    return hashedPasswordMark() + (isRemotePasswordHash(value) ? value : hashRemotePassword(value));
}

bool generalPasswordAccepted(const QString &line, const QString &typed)
{
    if (line == kSemSenha)
        return true;
    if (line.startsWith(hashedPasswordMark())) {
        const QString hash = line.mid(hashedPasswordMark().size());
        // What follows the mark must have the form of a hash before it is compared.
        return isRemotePasswordHash(hash) && remotePasswordMatches(hash, typed);
    }
    return line == typed;
}

} // namespace repquib
