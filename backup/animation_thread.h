#pragma once

#include "backup/animation_thread_surface.h"

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace repquib {

// Keeps a green band moving across a panel while the window thread is busy with long work.
// The thread builds every frame in an image of its own and leaves it for the panel, which
// paints it on the window thread: the thread never touches a widget.
//
// Created stopped; Animate() starts it; Terminate() asks it to stop after the current frame.
// Whoever creates it owns it: destroying it stops the thread and waits for its end.
class TAnimationThread : public QThread {
    Q_OBJECT
public:
    // paintRect: where on the surface the band is drawn; interval: pause between frames (ms).
    TAnimationThread(AnimationSurface *paintSurface, const QRect &paintRect, int interval, QObject *parent = nullptr);
    ~TAnimationThread() override;

    void Animate();
    void Terminate();

    int framesDrawn() const { return m_framesDrawn.load(); }

Q_SIGNALS:
    // A new frame waits in the surface's mailbox.
    void frameReady();

protected:
    void run() override;

private:
    bool stopRequested();
    void sleepInterval();

    QPointer<AnimationSurface> m_surface; // used on the window thread only
    std::shared_ptr<FrameMailbox> m_mailbox;
    const QRect m_paintRect;
    const int m_interval;
    const QImage m_fgPattern;
    const QImage m_bkPattern;
    QMutex m_stopMutex;
    QWaitCondition m_stopSignal;
    bool m_stop = false;
    std::atomic<int> m_framesDrawn{0};
};

} // namespace repquib
