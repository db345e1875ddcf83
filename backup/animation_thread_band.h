#pragma once

#include <QColor>
#include <QImage>

namespace repquib {

// The moving band of the progress animation across a frame of the given width. It grows
// from the left to the full width, shrinks to the right edge, grows back to the left and
// shrinks to nothing at the left, over and over, by a fiftieth of the width per frame.
class BandMotion {
public:
    explicit BandMotion(int width);

    // Moves the band by one frame.
    void advance();

    int left() const { return m_left; }
    int right() const { return m_right; }
    int phase() const { return m_phase; }
    int step() const { return m_step; }

private:
    int m_width;
    int m_step;
    int m_left = 0;
    int m_right = 0;
    int m_phase = 0;
};

// A 1 x 256 pattern shaded from c1 through c2 and back: rows 0 to 127 take the first half of
// a 256-step ramp from c1 to c2, rows 128 to 255 its second half in reverse.
QImage shadedPattern(const QColor &c1, const QColor &c2);
QImage bandPattern();       // green: (205, 255, 205) to (5, 177, 36)
QImage backgroundPattern(); // grey: (245, 245, 245) to (189, 189, 189)

// Paints one frame: the background over the whole frame, the band from left to right,
// each pattern stretched to the frame's height.
void paintBandFrame(QImage &frame, const QImage &background, const QImage &band, int left, int right);

} // namespace repquib
