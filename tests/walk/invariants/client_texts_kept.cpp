// No text a user typed changes: every client on every computer is a person a user registered,
// under a name and trade name typed for them. A "?" for a character a Windows-1252 file cannot
// carry may stand only where the computer never held the text whole.
#include "tests/walk/invariants/invariants.h"

namespace repquib::testing::walk {

namespace {

bool typedOrCarried(const QString &stored, const QStringList &typed, bool mayBeCarried)
{
    for (const QString &text : typed) {
        if (stored == text || (mayBeCarried && stored == carriedByWindows1252(text)))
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
            const bool mayBeCarried = !context.model.heldTexts(site, person->id);
            if (!typedOrCarried(client.name, person->names, mayBeCarried))
                context.add("client texts kept", site,
                            key + QStringLiteral(": its name is not what was typed (\"%1\")").arg(person->names.last()),
                            person->id);
            if (!typedOrCarried(client.tradeName, person->tradeNames, mayBeCarried))
                context.add("client texts kept", site,
                            key + QStringLiteral(": trade name \"%1\" where \"%2\" was typed")
                                      .arg(client.tradeName, person->tradeNames.last()),
                            person->id);
        }
    }
}

} // namespace repquib::testing::walk
