/*
 * Keeps each folder's copy under its place in the list ("0", "1" and so on) in a temporary folder
 * that goes when the object does.
 */
#include "tests/walk/folder_snapshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <stdexcept>

namespace repquib::testing::walk {

namespace {

// Lists files only, so a subfolder without files is not copied. Files that exist only in the
// target stay.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so an older target has to go first.
        QFile::remove(target);
        if (!QFile::copy(file, target))
            throw std::runtime_error("walk: a folder's file cannot be copied: " + file.toStdString());
    }
}

} // namespace

FolderSnapshot::FolderSnapshot(QStringList folders) : m_folders(std::move(folders))
{
    for (int at = 0; at < m_folders.size(); ++at)
        copyTree(m_folders[at], m_copies.filePath(QString::number(at)));
}

void FolderSnapshot::restore() const
{
    for (int at = 0; at < m_folders.size(); ++at) {
        // Without this, files added since the snapshot would survive the copy.
        QDir(m_folders[at]).removeRecursively();
        copyTree(m_copies.filePath(QString::number(at)), m_folders[at]);
    }
}

void FolderSnapshot::restoreInto(const QString &folder) const
{
    copyTree(m_copies.filePath(QStringLiteral("0")), folder);
}

} // namespace repquib::testing::walk
