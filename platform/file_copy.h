#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace repquib {

// Called between chunks of a long copy or comparison, so the caller can keep its window alive.
using ChunkCallback = std::function<void()>;

struct CopyResult {
    bool ok = false;
    QString error; // why it failed, for the user

    static CopyResult success() { return {true, {}}; }
    static CopyResult failure(QString why) { return {false, std::move(why)}; }
};

enum class ExistingTarget { Keep, Replace };

// The permissions a copy ends with: the source's, or its owner's alone (a copy its caller checks
// and then gives the permissions of the file it replaces).
enum class CopyPermissions { Source, OwnerOnly };

// Copies the bytes of source into target (created or emptied), flushes them to the disk and
// checks that as many bytes were written as the source holds. The target is readable by its
// owner alone while it is written and then gets the permissions asked for.
CopyResult copyFileContents(const QString &source, const QString &target, const ChunkCallback &onChunk = {},
                            CopyPermissions permissions = CopyPermissions::Source);

// Gives a file the permissions of another (the rights of its owner, its group and the others).
CopyResult copyPermissions(const QString &model, const QString &path);

// Writes bytes into a file (created or emptied) and flushes them to the disk.
CopyResult writeFileContents(const QString &path, const QByteArray &bytes);

// Flushes a file, or the folder that lists a file (so that a rename in it lasts), to the disk.
CopyResult syncFile(const QString &path);
CopyResult syncFolderOf(const QString &path);

// The system's text for an errno value; a full disk is said in so many words.
QString systemErrorText(int code);

// True when both files can be read and have the same size and bytes.
bool sameContents(const QString &a, const QString &b, const ChunkCallback &onChunk = {});

// Moves a file to its final name in one step. Keep refuses when the target exists;
// Replace swaps it in place of the old one, which readers see either whole or not at all.
CopyResult moveIntoPlace(const QString &from, const QString &to, ExistingTarget mode);

// A file that is removed when this goes out of scope, unless released.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(QString path) : m_path(std::move(path)) {}
    ~TemporaryFileGuard();
    TemporaryFileGuard(const TemporaryFileGuard &) = delete;
    TemporaryFileGuard &operator=(const TemporaryFileGuard &) = delete;

    const QString &path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    QString m_path;
};

// The name a copy travels under beside its target until it is whole.
QString temporaryCopyName(const QString &target);

// Copies through a temporary file beside the target, checks the copy byte for byte and only
// then moves it into place: the target is either left as it was or holds the whole source.
CopyResult copyFileSafely(const QString &source, const QString &target, ExistingTarget mode,
                          const ChunkCallback &onChunk = {});

// Writes bytes through a temporary file beside the target and moves it into place: readers find
// the old file or the new one, never a part.
CopyResult writeFileSafely(const QString &path, const QByteArray &bytes);

} // namespace repquib
