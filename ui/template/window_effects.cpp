/*
 * Compares the Qt platform plugin's name with two headless ones, offscreen and minimal.
 */
#include "ui/template/window_effects.h"

#include <QGuiApplication>

namespace repquib {

bool platformShowsWindowEffects()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace repquib
