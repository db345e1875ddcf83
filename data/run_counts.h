#pragma once

namespace repquib {

class FbStatement;

// The rows one run of a statement inserted, updated and deleted.
struct RowCounts {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;
};

// The row counts of one run of a kept statement, read from the engine only when asked
// for: over the network each reading is a round trip of its own, and most runs are never
// asked. Until then the statement holds on to the run and reads its counts itself before
// it runs again or is dropped, so they stay those of the run followed.
class RunCounts {
public:
    RunCounts() = default;
    ~RunCounts() { forget(); }
    RunCounts(const RunCounts &) = delete;
    RunCounts &operator=(const RunCounts &) = delete;

    // The counts of the run followed (zero when none is); throws DbError when the engine
    // cannot tell them.
    RowCounts counts();
    // Stops following the run: its counts are not wanted.
    void forget();

private:
    friend class FbStatement;
    FbStatement *m_statement = nullptr;
    RowCounts m_counts;
};

} // namespace repquib
