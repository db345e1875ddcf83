/*
 * Passes frames from the drawing thread to the panel through a one-place mailbox. The panel takes
 * a frame when told that one waits, keeps it as its current picture and paints it from there on
 * each repaint.
 */
#include "backup/animation_thread_surface.h"

#include <QMutexLocker>
#include <QPainter>

namespace repquib {

bool FrameMailbox::post(const QImage &image, const QPoint &position)
{
    QMutexLocker lock(&m_mutex);
    // Read before the assignment, which fills the place in either case.
    const bool wasEmpty = !m_waiting.has_value();
    m_waiting = Frame{image, position};
    return wasEmpty;
}

std::optional<FrameMailbox::Frame> FrameMailbox::take()
{
    QMutexLocker lock(&m_mutex);
    std::optional<Frame> frame = std::move(m_waiting);
    // Moving from an optional leaves it holding a value, so without the reset the next post()
    // would report a full mailbox and no signal would follow.
    m_waiting.reset();
    return frame;
}

AnimationSurface::AnimationSurface(QWidget *parent) : QFrame(parent)
{
}

void AnimationSurface::attach(std::shared_ptr<FrameMailbox> mailbox)
{
    m_mailbox = std::move(mailbox);
    m_frame = {};
    m_framesShown = 0;
    update();
}

void AnimationSurface::detach()
{
    m_mailbox.reset();
    m_frame = {};
    update();
}

void AnimationSurface::frameWaiting()
{
    // A queued signal may still arrive after detach().
    if (!m_mailbox)
        return;
    std::optional<FrameMailbox::Frame> frame = m_mailbox->take();
    if (!frame)
        return;
    m_frame = std::move(*frame);
    ++m_framesShown;
    update();
}

void AnimationSurface::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_frame.image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_frame.position, m_frame.image);
}

} // namespace repquib
