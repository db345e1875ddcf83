/*
 * Checks the moving band of the backup animation from its arithmetic up to the running thread. The
 * band's edges, the pattern colours and a painted frame are compared with exact values, with no
 * thread involved. The thread tests then draw on a shown surface and wait, within time limits, for
 * frames to arrive, for drawing to stop and for the surface to be released.
 */
#include "backup/animation_thread.h"
#include "backup/animation_thread_band.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace repquib;

namespace {

// The edges and phase expected after that many calls of advance().
struct BandState {
    int frames;
    int left;
    int right;
    int phase;
};

TEST(BandMotion, GrowsShrinksAndComesBackByAFiftiethOfTheWidth)
{
    const BandState states[] = {
        {1, 0, 4, 0},      {52, 0, 208, 0},   {53, 0, 208, 1}, // passes the width in frame 53
        {54, 4, 208, 1},   {105, 208, 208, 2}, {157, 0, 208, 3},
        {209, 0, 0, 0},    {210, 0, 4, 0},
    };
    for (const BandState &s : states) {
        // A new band for each state, so frames counts from the start. The step is 208 / 50 = 4, so
        // the right edge needs 52 frames to reach 208. Frame 53 only changes the phase, the left
        // edge follows in frames 54 to 105, and both return in 52 frames each. Frame 209 is thus
        // the starting state again and 210 equals frame 1.
        BandMotion band(208);
        for (int i = 0; i < s.frames; ++i)
            band.advance();
        EXPECT_EQ(band.step(), 4);
        EXPECT_EQ(band.left(), s.left) << "frame " << s.frames;
        EXPECT_EQ(band.right(), s.right) << "frame " << s.frames;
        EXPECT_EQ(band.phase(), s.phase) << "frame " << s.frames;
    }

    BandMotion narrow(49); // step 0: only the background is ever drawn
    for (int i = 0; i < 500; ++i)
        narrow.advance();
    EXPECT_EQ(narrow.left(), 0);
    EXPECT_EQ(narrow.right(), 0);
}

TEST(BandMotion, PatternsShadeThereAndBack)
{
    const QImage band = bandPattern();
    ASSERT_EQ(band.size(), QSize(1, 256));
    struct Row {
        int row;
        QColor colour;
    };
    // entry i = c1 + (c2 - c1) * i / 255, truncated toward zero; row 128 + k takes entry 255 - k
    const Row rows[] = {
        {0, QColor(205, 255, 205)},
        {127, QColor(106, 217, 121)},
        {128, QColor(5, 177, 36)},
        {255, QColor(105, 216, 121)},
    };
    // Row 127 takes entry 127, red 205 - 200 * 127 / 255 = 205 - 99 = 106; row 255 takes entry
    // 128, red 205 - 100 = 105. The two halves therefore end one shade apart.
    for (const Row &r : rows)
        EXPECT_EQ(band.pixelColor(0, r.row), r.colour) << "row " << r.row;
    EXPECT_EQ(backgroundPattern().pixelColor(0, 0), QColor(245, 245, 245));
    EXPECT_EQ(backgroundPattern().pixelColor(0, 128), QColor(189, 189, 189));
}

TEST(BandMotion, AFrameIsTheBackgroundWithTheBandBetweenItsEdges)
{
    QImage frame(100, 256, QImage::Format_RGB32);
    paintBandFrame(frame, backgroundPattern(), bandPattern(), 20, 60);
    EXPECT_EQ(frame.pixelColor(10, 0), QColor(245, 245, 245));
    EXPECT_EQ(frame.pixelColor(30, 0), QColor(205, 255, 205));
    // Columns 59 and 60 pin the right edge as exclusive: the band covers 20 to 59.
    EXPECT_EQ(frame.pixelColor(59, 128), QColor(5, 177, 36));
    EXPECT_EQ(frame.pixelColor(60, 128), QColor(189, 189, 189));
}

class AnimationThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.resize(240, 30);
        surface.show();
    }
    AnimationSurface surface;
};

TEST_F(AnimationThreadTest, FramesReachThePanelUntilTheThreadIsToldToStop)
{
    // Held by pointer so the test can destroy the thread midway and look at the surface
    // afterwards.
    auto thread = std::make_unique<TAnimationThread>(&surface, QRect(4, 2, 208, 20), 1);
    EXPECT_TRUE(surface.isAnimating());
    EXPECT_EQ(thread->framesDrawn(), 0); // created stopped
    thread->Animate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return surface.framesShown() >= 5; }, 5000));
    EXPECT_EQ(surface.shownFrame().size(), QSize(208, 20));

    thread->Terminate();
    ASSERT_TRUE(thread->wait(5000));
    const int drawn = thread->framesDrawn();
    // At an interval of 1, a thread still running would have drawn more frames in this time.
    QTest::qWait(30);
    EXPECT_EQ(thread->framesDrawn(), drawn);

    thread.reset();
    EXPECT_FALSE(surface.isAnimating());
    EXPECT_TRUE(surface.shownFrame().isNull());
}

// 40 / 50 gives step 0, so the band never opens. The background is grey, with equal red, green and
// blue, while the band's colours are not; that is what the sampled columns test.
TEST_F(AnimationThreadTest, ANarrowPanelShowsOnlyTheBackground)
{
    TAnimationThread thread(&surface, QRect(0, 0, 40, 20), 1);
    thread.Animate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface.framesShown() >= 3; }, 5000));
    const QImage frame = surface.shownFrame();
    for (int x = 0; x < frame.width(); x += 13) {
        const QColor c = frame.pixelColor(x, 0);
        EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "x " << x;
    }
}

TEST_F(AnimationThreadTest, DestroyingARunningThreadStopsIt)
{
    QElapsedTimer timer;
    timer.start();
    {
        TAnimationThread thread(&surface, QRect(0, 0, 208, 20), 1000);
        thread.Animate();
        QTest::qWait(20);
    }
    // Read after the block, so the time the destructor takes is included.
    EXPECT_LT(timer.elapsed(), 900); // it does not sleep out its interval
}

} // namespace
