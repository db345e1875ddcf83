/*
 * Works out where the band's edges stand in each frame and paints the result from two shaded
 * patterns. The caller advances the motion once per frame and passes its edges to the painting
 * function, which keeps no state of its own.
 */
#include "backup/animation_thread_band.h"

#include <QPainter>

namespace repquib {

BandMotion::BandMotion(int width) : m_width(width), m_step(width / 50)
{
}

void BandMotion::advance()
{
    switch (m_phase) {
    case 0:
        // The step is a whole number: width 230 gives 4, so the right edge reaches 228 after 57
        // frames, and the 58th would give 232, is held at 230 and starts the next phase.
        m_right += m_step;
        if (m_right > m_width) {
            m_right = m_width;
            m_phase = 1;
        }
        break;
    case 1:
        m_left += m_step;
        if (m_left >= m_right) {
            m_left = m_right;
            m_phase = 2;
        }
        break;
    case 2:
        m_left -= m_step;
        if (m_left <= 0) {
            m_left = 0;
            m_phase = 3;
        }
        break;
    default:
        m_right -= m_step;
        if (m_right <= 0) {
            m_right = 0;
            m_phase = 0;
        }
        break;
    }
}

QImage shadedPattern(const QColor &c1, const QColor &c2)
{
    const auto ramp = [](int from, int to, int i) { return from + (to - from) * i / 255; };
    QImage pattern(1, 256, QImage::Format_RGB888);
    for (int row = 0; row < 256; ++row) {
        // Row 127 takes entry 127, row 128 jumps to entry 255, which is c2 itself, and row 255
        // comes back to entry 128.
        const int entry = row < 128 ? row : 255 - (row - 128);
        pattern.setPixelColor(0, row,
                              QColor(ramp(c1.red(), c2.red(), entry), ramp(c1.green(), c2.green(), entry),
                                     ramp(c1.blue(), c2.blue(), entry)));
    }
    return pattern;
}

QImage bandPattern()
{
    return shadedPattern(QColor(205, 255, 205), QColor(5, 177, 36));
}

QImage backgroundPattern()
{
    return shadedPattern(QColor(245, 245, 245), QColor(189, 189, 189));
}

void paintBandFrame(QImage &frame, const QImage &background, const QImage &band, int left, int right)
{
    QPainter painter(&frame);
    painter.drawImage(frame.rect(), background);
    // At the turning points both edges can meet, and then only the background shows.
    if (right > left)
        painter.drawImage(QRect(left, 0, right - left, frame.height()), band);
}

} // namespace repquib
