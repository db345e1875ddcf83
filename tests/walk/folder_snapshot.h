#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace repquib::testing::walk {

// Copies of some folders (nothing may hold their files open), to put them back as they were:
// the files a step may write, for the step to run again from the same state.
class FolderSnapshot {
public:
    explicit FolderSnapshot(QStringList folders);
    // Each folder again as it was taken: what was added since goes, what was changed comes back.
    void restore() const;
    // The one folder taken, copied as it was into another folder.
    void restoreInto(const QString &folder) const;

private:
    QStringList m_folders;
    QTemporaryDir m_copies;
};

} // namespace repquib::testing::walk
