#pragma once

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// A user of the program as the user window edits it (USUSEN).
struct SystemUser {
    QString Nome;
    QString Pasta;  // the user's folder, ending with its separator
    int CodVen = 0; // the linked sales person; 0: none
    bool ResAce = false;
};

// The users of the program. Login passwords are kept as argon2id hashes (as the login
// checks them) and never read back into a field.
class SystemUsers {
public:
    explicit SystemUsers(TDMTab &dm) : m_dm(dm) {}

    enum class Refusal {
        None,
        EmptyPassword,    // a new user needs a password
        Mismatch,         // the confirmation differs from the password
    };
    // The password rules of a save: code 0 is a new user; an empty password keeps the
    // stored one of an existing user.
    static Refusal checkPassword(int code, const QString &password, const QString &confirmation);

    // Writes the user in one transaction (code 0 inserts under the next code) and returns
    // its code. Throws DbError when the write fails. The password rules are checked first.
    int save(int code, const SystemUser &user, const QString &password);

    bool remove(int code);

    // Whether the user's "Restringir acesso" is set.
    bool restricted(int code);

private:
    TDMTab &m_dm;
};

// The user who logged in (USUSEN.CODUSU); 0 while no login was asked.
void setLoggedUser(int codusu);
int loggedUser();

// The windows a restricted user cannot open: users, own company (with the option
// flags), manufacturers and sales people.
bool guardedByRestriction(int window);
// Whether the logged-in user may open the window; false shows nothing by itself.
bool accessAllowed(TDMTab &dm, int window);
QString accessRefusedMessage();

// The user's own folder and local database copy.
struct UserFolderStep {
    bool ok = true;
    QString message; // why the save is refused
};
// The folder as stored: the local-database folder when empty, with its closing separator.
QString completedFolder(const QString &typed, const QString &localFolder);
// When the folder differs from the local-database folder: it must be an absolute local
// path; it is created (one level) when missing, and the local database is copied into it
// unless a copy is there already (an existing one is never overwritten).
UserFolderStep prepareUserFolder(const QString &folder, const QString &localFolder);

} // namespace repquib
