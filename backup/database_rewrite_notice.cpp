/*
 * Shows a frameless notice with a heading, the database being rewritten and a moving band. The
 * constructor builds the fixed-width layout without showing it; the first showDatabase() sizes,
 * centres and shows the window and starts the band, and later calls, while it is visible, change
 * just the text. The window is set up so that it does not take the focus from the one in use.
 */
#include "backup/database_rewrite_notice.h"

#include "backup/animation_thread.h"
#include "backup/animation_thread_surface.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace repquib {

namespace {

const QColor kNoticeBackground(0, 46, 91);
constexpr int kNoticeWidth = 760;
constexpr int kNoticeBandHeight = 22;
constexpr int kNoticeBandInterval = 10;

// The label belongs to the parent, which deletes it; wrapping lets a long path grow downwards
// within the fixed width.
QLabel *noticeText(const QString &family, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(houseFont(family, pixelSize));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

DatabaseRewriteNotice::DatabaseRewriteNotice(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_heading(noticeText(QStringLiteral("Segoe UI Semibold"), 27, this)),
      m_detail(noticeText(QStringLiteral("Segoe UI Light"), 20, this)),
      m_surface(new AnimationSurface(this))
{
    setObjectName(QStringLiteral("ReescreveBanco"));
    setWindowTitle(QStringLiteral("REESCREVENDO O BANCO DE DADOS"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kNoticeBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    m_heading->setText(QStringLiteral("REESCREVENDO O BANCO DE DADOS…"));
    // A path is shown as it is, even with characters that would pass for rich text.
    m_detail->setTextFormat(Qt::PlainText);
    m_surface->setFrameShape(QFrame::NoFrame);
    m_surface->setFixedHeight(kNoticeBandHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 34);
    layout->setSpacing(18);
    layout->addWidget(m_heading);
    layout->addWidget(m_detail);
    layout->addWidget(m_surface);
    setFixedWidth(kNoticeWidth);
}

DatabaseRewriteNotice::~DatabaseRewriteNotice() = default;

void DatabaseRewriteNotice::showDatabase(const QString &database, int number, int count)
{
    // The path goes in last, so a %1 or %2 in a folder name is not taken for a place marker.
    // Number 1 of 3 gives "1 DE 3" with the path on the line below.
    m_detail->setText(QStringLiteral("%1 DE %2\n%3").arg(number).arg(count).arg(QDir::toNativeSeparators(database)));
    if (!isVisible()) {
        // The text is already set, so the height fits it, and the centring that follows works from
        // that size.
        adjustSize();
        centreOnScreen();
        show();
        // From here on the window has been shown and its layout applied, so contentsRect() below
        // gives the area the band really has.
        ArredondaPainel(this);
        // The band runs on its own thread, so it moves on whatever the window thread does.
        m_band = std::make_unique<TAnimationThread>(m_surface, m_surface->contentsRect(), kNoticeBandInterval);
        m_band->Animate();
    }
}

QString DatabaseRewriteNotice::heading() const
{
    return m_heading->text();
}

QString DatabaseRewriteNotice::detail() const
{
    return m_detail->text();
}

void DatabaseRewriteNotice::centreOnScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Without a screen to measure, the window keeps the position it has.
    if (!screen)
        return;
    QRect frame = geometry();
    // The available area leaves out the likes of a taskbar. On one 1920 wide starting at 0, the
    // 760-wide notice gets its left edge at 580.
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace repquib
