#pragma once

#include <QString>

namespace repquib::testing {

// Refuses, while it lives, the commit of a prepared part of a transaction over two databases in the
// database of the file given (its path, as the program names it), as an engine that could not
// write it with the attachment up: the first `times` of those commits, or all (-1). Counts the
// commits it refused.
class CommitRefusal {
public:
    CommitRefusal(const QString &database, int times);
    ~CommitRefusal();
    CommitRefusal(const CommitRefusal &) = delete;
    CommitRefusal &operator=(const CommitRefusal &) = delete;
    int refused() const;
};

} // namespace repquib::testing
