#include "ui/template/busy_repaint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace repquib {

void repaintKeepingInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The input held back is parked where some platforms (X11) look again only when something new
    // arrives: without a wake-up, keys typed during the step would wait for the next key or move
    // of the mouse. Woken, the event loop takes them as soon as the step returns to it.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace repquib
