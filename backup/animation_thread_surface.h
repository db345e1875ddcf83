#pragma once

#include <QFrame>
#include <QImage>
#include <QMutex>
#include <QPoint>

#include <memory>
#include <optional>

namespace repquib {

// Hands the newest frame of the animation thread to the window thread. The thread leaves
// frames; the surface takes the newest one when it gets to it, so frames never pile up
// while the window thread is busy.
class FrameMailbox {
public:
    struct Frame {
        QImage image;
        QPoint position;
    };

    // Leaves a frame; true when nothing was waiting, so the surface must be told.
    bool post(const QImage &image, const QPoint &position);
    std::optional<Frame> take();

private:
    QMutex m_mutex;
    std::optional<Frame> m_waiting;
};

// The panel the progress band runs on. While a mailbox is attached it shows the newest
// frame the animation thread left there; otherwise it is a plain panel.
class AnimationSurface : public QFrame {
    Q_OBJECT
public:
    explicit AnimationSurface(QWidget *parent = nullptr);

    void attach(std::shared_ptr<FrameMailbox> mailbox);
    void detach();
    bool isAnimating() const { return m_mailbox != nullptr; }

    // The frame shown now (null when none) and how many were shown since the last attach.
    const QImage &shownFrame() const { return m_frame.image; }
    int framesShown() const { return m_framesShown; }

public Q_SLOTS:
    // A frame is waiting in the mailbox.
    void frameWaiting();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<FrameMailbox> m_mailbox;
    FrameMailbox::Frame m_frame;
    int m_framesShown = 0;
};

} // namespace repquib
