/*
 * Lets the user pick a folder, starting in the home folder. An installed handler is asked before
 * the platform is looked at, so it also answers on the offscreen platform; without one, that
 * platform yields an empty choice and the others show Qt's dialog.
 */
#include "platform/folder_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdio>

namespace repquib {

namespace {

// Being local to the function, the handler is built on first use, so it can be set even while
// other globals are still being initialised.
std::function<QString(const QString &, const QString &)> &folderHandler()
{
    static std::function<QString(const QString &, const QString &)> current;
    return current;
}

} // namespace

void setFolderDialogHandler(std::function<QString(const QString &, const QString &)> replacement)
{
    folderHandler() = std::move(replacement);
}

QString userShellFolder()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    // A home that does not exist gives an empty start folder, which is passed on as it is to the
    // handler or the dialog.
    return QDir(home).exists() ? home : QString();
}

QString chooseFolder(QWidget *parent, const QString &caption)
{
    const QString start = userShellFolder();
    if (folderHandler())
        return folderHandler()(caption, start);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Nobody could answer a dialog here: behave as if it was closed without a choice.
        std::fprintf(stderr, "%s: sem tela para escolher a pasta\n", caption.toLocal8Bit().constData());
        return {};
    }
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

} // namespace repquib
