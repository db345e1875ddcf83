#include "platform/open_file.h"

#include <QDesktopServices>
#include <QUrl>

namespace repquib {

bool openWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace repquib
