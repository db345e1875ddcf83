#pragma once

#include <vector>

namespace repquib {

class FbConnection;
class UnfinishedCommit;

// A commit over several databases whose second phase failed in this process (UnfinishedCommit:
// some parts committed, the others left prepared): finished at once, through a new attachment to
// each database that still answers, so that what it wrote is readable now rather than after the
// next start. The parts are committed in the order of the commit, each once the one before it is
// (the order the start-up's recovery relies on); when a database undid its part, the others are
// undone too. `databases` are those of the commit, in its order.
//
// Returns when every part is committed. Otherwise throws DbError telling what is true of each
// database, once it was asked: the writes undone in all (nothing written), kept in one and undone
// in the other (the databases disagree), or left prepared where it was checked that they are
// (finished by the next start, or by the server's administrator) or in a database that does not
// answer. Every such error but the first is a commit cut short (DbError::isCommitCutShort).
void finishCutShortCommit(const std::vector<FbConnection *> &databases, const UnfinishedCommit &failure);

} // namespace repquib
