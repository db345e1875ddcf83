/*
 * Checks the font database first, so that a missing family falls back to the application's font,
 * not Qt's own substitution.
 */
#include "ui/template/house_font.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace repquib {

QFont houseFont(const QString &family, int pixelSize)
{
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QGuiApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace repquib
