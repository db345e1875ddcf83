#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace repquib {

// The folder the backup and restore dialogs open in: the user's own folder.
QString userShellFolder();

// The platform's folder dialog (new style) starting at userShellFolder(); an empty
// result means the user closed it without a choice.
QString chooseFolder(QWidget *parent, const QString &caption);

// Replaces the dialog (headless runs and tests choose without a screen); an empty
// handler restores it.
void setFolderDialogHandler(std::function<QString(const QString &caption, const QString &startFolder)> handler);

} // namespace repquib
