#include "ui/template/busy_repaint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

namespace repquib {

namespace {

// The input held back is parked where some platforms (X11) look again only when something new
// arrives: without a wake-up, keys typed during the step would wait for the next key or move of the
// mouse. Woken, the event loop takes them as soon as the step returns to it.
void wakeForHeldInput()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace

void repaintKeepingInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    wakeForHeldInput();
}

void runOffTheWindowThread(const std::function<void()> &work)
{
    std::exception_ptr failure;
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait(); // also when the loop ended because the program is ending
    wakeForHeldInput();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace repquib
