#pragma once

#include <QString>

namespace repquib {

// Writes an ArqDir.txt naming the three local databases of one folder (lines 1 to 3).
// Throws DbError when the file cannot be written; an existing file is kept.
void writeArqDir(const QString &arqDirPath, const QString &databaseFolder);

} // namespace repquib
