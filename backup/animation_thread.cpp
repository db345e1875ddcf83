/*
 * Runs a loop on its own thread that moves a band, draws it into an image and posts the image to a
 * mailbox shared with the panel. The panel hears of it through a queued signal, so it picks the
 * frame up on its own thread. A stop flag, guarded by a mutex and paired with a wait condition,
 * ends the loop between frames or in the middle of a pause.
 */
#include "backup/animation_thread.h"

#include "backup/animation_thread_band.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace repquib {

TAnimationThread::TAnimationThread(AnimationSurface *paintSurface, const QRect &paintRect, int interval,
                                   QObject *parent)
    : QThread(parent), m_surface(paintSurface), m_mailbox(std::make_shared<FrameMailbox>()),
      m_paintRect(paintRect.normalized()), m_interval(interval), m_fgPattern(bandPattern()),
      m_bkPattern(backgroundPattern())
{
    if (m_surface) {
        m_surface->attach(m_mailbox);
        connect(this, &TAnimationThread::frameReady, m_surface.data(), &AnimationSurface::frameWaiting,
                Qt::QueuedConnection);
    }
}

TAnimationThread::~TAnimationThread()
{
    Terminate();
    // run() uses the members, so they may not be destroyed before it has returned.
    wait();
    if (m_surface)
        m_surface->detach();
}

void TAnimationThread::Animate()
{
    start(QThread::HighPriority);
    QThread::yieldCurrentThread();
}

void TAnimationThread::Terminate()
{
    QMutexLocker lock(&m_stopMutex);
    m_stop = true;
    m_stopSignal.wakeAll();
}

bool TAnimationThread::stopRequested()
{
    QMutexLocker lock(&m_stopMutex);
    return m_stop;
}

void TAnimationThread::sleepInterval()
{
    QMutexLocker lock(&m_stopMutex);
    QDeadlineTimer deadline(m_interval);
    // A wait can end early without a wake-up; the deadline is fixed once, so the next wait lasts
    // only for what is left of the interval.
    while (!m_stop && !deadline.hasExpired())
        m_stopSignal.wait(&m_stopMutex, deadline);
}

void TAnimationThread::run()
{
    const int width = m_paintRect.width();
    const int height = m_paintRect.height();
    const bool drawable = width > 0 && height > 0;
    BandMotion band(width);

    while (!stopRequested()) {
        if (drawable) {
            // A new image per frame: the one handed over may still be on its way to the panel.
            QImage frame(width, height, QImage::Format_RGB32);
            band.advance();
            paintBandFrame(frame, m_bkPattern, m_fgPattern, band.left(), band.right());
            ++m_framesDrawn;
            // Only a post into an empty mailbox signals; while the panel is busy, later frames
            // replace the waiting one and the signal already queued serves them.
            if (m_mailbox->post(frame, m_paintRect.topLeft()))
                Q_EMIT frameReady();
        }
        sleepInterval();
    }
}

} // namespace repquib
