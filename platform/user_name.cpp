/*
 * Looks up the effective user id, falling back to USER on error or an empty name.
 */
#include "platform/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace repquib {

QString currentUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no figure; 16384 bytes serve then.
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace repquib
