#include "platform/open_file.h"

#include <QDesktopServices>
#include <QUrl>

namespace repquib {

namespace {

std::function<bool(const QString &)> &openHandler()
{
    static std::function<bool(const QString &)> current;
    return current;
}

} // namespace

void setOpenWithDesktopHandler(std::function<bool(const QString &)> handler)
{
    openHandler() = std::move(handler);
}

bool openWithDesktop(const QString &path)
{
    if (openHandler())
        return openHandler()(path);
    // Qt hands the file to the desktop's opener (outside_programs::kDesktopOpener).
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace repquib
