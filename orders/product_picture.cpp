/*
 * Builds a product's picture path as text only, without looking whether the file exists.
 */
#include "orders/product_picture.h"

#include <QDir>

namespace repquib {

namespace {

bool isPlainFileName(const QString &code)
{
    if (code.trimmed().isEmpty() || code.contains(QLatin1String("..")))
        return false;
    for (const QChar c : code) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> productPicturePath(const QString &dirFig, const QString &factoryCode)
{
    QString folder = dirFig.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty() || !isPlainFileName(factoryCode))
        return std::nullopt;
    folder = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + factoryCode + QStringLiteral(".jpg"));
    // The closing slash keeps a neighbouring folder out: C:/fig2/a.jpg starts with C:/fig but not
    // with C:/fig/. A root such as C:/ already ends in one and gets no second.
    const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!path.startsWith(inside))
        return std::nullopt;
    return path;
}

} // namespace repquib
