// No text a user typed changes: every client on every computer is a person a user registered,
// under a name and trade name typed for them. A "?" for a character a Windows-1252 file cannot
// carry may stand only where the computer never held that text whole (a name typed elsewhere
// after the computer last took the person's texts, say).
#include "tests/walk/invariants/invariants.h"

#include <functional>

namespace repquib::testing::walk {

namespace {

// Whether a stored text is one typed for the person, or what a Windows-1252 file makes of one the
// computer never held whole.
bool typedOrCarried(const QString &stored, const QStringList &typed, const std::function<bool(const QString &)> &held)
{
    for (const QString &text : typed) {
        if (stored == text || (stored == carriedByWindows1252(text) && !held(text)))
            return true;
    }
    return false;
}

} // namespace

void checkClientTextsKept(InvariantContext &context)
{
    for (const Site site : kSites) {
        Stored &stored = context.stored(site);
        for (const StoredClient &client : stored.clients()) {
            // The registration an update or a pull gives the rows of a deleted client it moves.
            if (client.name == QLatin1String(kWithoutRegistration))
                continue;
            const Person *person = stored.personOf(context.model, client);
            const QString key = QStringLiteral("client %1 \"%2\"").arg(client.code).arg(client.name.left(40));
            if (!person) {
                context.add("client texts kept", site, key + QStringLiteral(" is no person a user registered"));
                continue;
            }
            const auto held = [&](const QString &text) { return context.model.heldText(site, person->id, text); };
            if (!typedOrCarried(client.name, person->names, held))
                context.add("client texts kept", site,
                            key + QStringLiteral(": its name is not what was typed (\"%1\")").arg(person->names.last()),
                            person->id);
            if (!typedOrCarried(client.tradeName, person->tradeNames, held))
                context.add("client texts kept", site,
                            key + QStringLiteral(": trade name \"%1\" where \"%2\" was typed")
                                      .arg(client.tradeName, person->tradeNames.last()),
                            person->id);
        }
    }
}

} // namespace repquib::testing::walk
