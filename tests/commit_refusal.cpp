#include "tests/commit_refusal.h"

#include "data/commit_description.h"
#include "data/db_error.h"
#include "data/fb_native.h"

namespace repquib::testing {

namespace {

QString refusedDatabase;
int refusalsLeft = 0;
int refusals = 0;

bool refuses(isc_tr_handle *part)
{
    try {
        // Through a server the engine names the file after the server's address.
        if (refusalsLeft == 0 || !commitPart(part).database.endsWith(refusedDatabase))
            return false;
    } catch (const DbError &) {
        return false; // an attachment that is gone: the engine refuses by itself
    }
    if (refusalsLeft > 0)
        --refusalsLeft;
    ++refusals;
    return true;
}

} // namespace

CommitRefusal::CommitRefusal(const QString &database, int times)
{
    refusedDatabase = database;
    refusalsLeft = times;
    refusals = 0;
    FbNativeTransaction::refusesCommit = refuses;
}

CommitRefusal::~CommitRefusal()
{
    FbNativeTransaction::refusesCommit = nullptr;
}

int CommitRefusal::refused() const
{
    return refusals;
}

} // namespace repquib::testing
