/*
 * Shows a notice in a frameless window and holds the caller in a local event loop until it closes.
 * showNotice sets the size of the text, the stay and the text before showing the window, because
 * showEvent measures the text and starts the timer from them. The timer, clicks, closing keys and
 * typing all end in FechaTela, which leaves the closing to the fader. Keys and clicks meant for
 * other windows are collected meanwhile and given back once the notice is deleted.
 */
#include "ui/template/message_window.h"

#include "ui/template/back_arrow.h"
#include "ui/template/house_font.h"
#include "ui/template/message_rules.h"
#include "ui/template/notice_input_guard.h"
#include "ui/template/rounded_corners.h"
#include "ui_message_window.h"
#include "ui/template/window_fader.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace repquib {

// The notice created last; null again once that one is destroyed.
TRepMenFor *RepMenFor = nullptr;

namespace {

const QColor background(0, 46, 91);
constexpr int initialOpacity = 230;

bool isClick(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool closesMessage(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Escape;
}

} // namespace

TRepMenFor::TRepMenFor(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::TRepMenFor>()),
      m_timer1(new QTimer(this)),
      m_fader(new WindowFader(this, messageWindowFade()))
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(760, 275);
    applyLook();

    // Keys reach the text edit itself but mouse events reach its viewport, so both need the
    // filter.
    m_ui->CorpoMensagem->installEventFilter(this);
    m_ui->CorpoMensagem->viewport()->installEventFilter(this);
    m_ui->Image2->installEventFilter(this);
    // Reading a long notice keeps it open.
    connect(m_ui->CorpoMensagem->verticalScrollBar(), &QScrollBar::valueChanged, m_timer1, [this] {
        // Scrolling restarts the full interval, but only for a running timer: a notice that is not
        // timed must not become so by being scrolled.
        if (m_timer1->isActive())
            m_timer1->start();
    });

    m_fader->setOpacity(initialOpacity);

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setInterval(messageDisplayTime);
    connect(m_timer1, &QTimer::timeout, this, &TRepMenFor::Timer1Timer);
}

TRepMenFor::~TRepMenFor()
{
    // A later notice may have taken the global over, and this one must not clear it then.
    if (RepMenFor == this)
        RepMenFor = nullptr;
}

QTextEdit *TRepMenFor::CorpoMensagem() const
{
    return m_ui->CorpoMensagem;
}

QLabel *TRepMenFor::Image2() const
{
    return m_ui->Image2;
}

QTimer *TRepMenFor::Timer1() const
{
    return m_timer1;
}

void TRepMenFor::applyLook()
{
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, background);
    windowPalette.setColor(QPalette::WindowText, Qt::white);
    setPalette(windowPalette);
    setAutoFillBackground(true);
    setFont(houseFont(QStringLiteral("Segoe UI Semibold"), 27));

    QTextEdit *text = m_ui->CorpoMensagem;
    QPalette textPalette = text->palette();
    textPalette.setColor(QPalette::Base, background);
    textPalette.setColor(QPalette::Text, Qt::white);
    text->setPalette(textPalette);
    text->setFont(houseFont(QStringLiteral("Segoe UI Light"), 27));
    // Set as the document's default because the text is put in only after the constructor has run.
    QTextOption option = text->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    text->document()->setDefaultTextOption(option);

    m_ui->Image2->setPixmap(backArrowPixmap(m_ui->Image2->width()));
}

// The point size replaces the pixel size set by applyLook. Call it before the window is shown, so
// that fitText measures the larger font.
void TRepMenFor::useLargeText()
{
    QTextEdit *text = m_ui->CorpoMensagem;
    QFont font = text->font();
    font.setPointSize(30);
    text->setFont(font);
    QPalette textPalette = text->palette();
    textPalette.setColor(QPalette::Text, QColor(255, 0, 0));
    text->setPalette(textPalette);
}

// Grows the window with its text, keeping the 58 pixels (275 - 217) the window has beyond the
// text's height. With 1000 pixels available the window may reach 900 and the text 842: a text
// needing 400 gives a window of 458, one needing 100 keeps 217 and 275, and one needing more than
// 842 has to be scrolled.
void TRepMenFor::fitText()
{
    constexpr int kPanelHeight = 275;
    constexpr int kTextHeight = 217;
    QTextEdit *text = m_ui->CorpoMensagem;
    ArredondaPainel(text); // measured with the inset its rounding gives it
    QTextDocument *document = text->document();
    // The width must be set before the height is read, since it decides where the lines wrap.
    document->setTextWidth(text->viewport()->width());
    const int needed = static_cast<int>(std::ceil(document->size().height())) + 2 * text->frameWidth();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int tallest = screen ? screen->availableGeometry().height() * 9 / 10 : kPanelHeight;
    // The lower bound is applied last, so even on a very low screen the text keeps its 217 pixels.
    const int textHeight = std::max(kTextHeight, std::min(needed, tallest - (kPanelHeight - kTextHeight)));
    setFixedSize(width(), textHeight + kPanelHeight - kTextHeight);
    text->resize(text->width(), textHeight);
    ArredondaPainel(text); // its rounded shape at the new size
}

void TRepMenFor::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TRepMenFor::showEvent(QShowEvent *event)
{
    // The size comes first: centring the text, centring the window and rounding its corners all
    // depend on it.
    fitText();
    QTextEdit *text = m_ui->CorpoMensagem;
    text->move((width() - text->width()) / 2, (height() - text->height()) / 2);
    centreOnScreen();
    ArredondaPainel(this);
    // Counted from now: an activation may come late, or never (no window manager, another
    // program's window kept active), and the notice must still stay its time.
    m_activatedSinceShown = false;
    // Starting the timer with a computed time also changes its interval, and displayTimeFromLines
    // multiplies that interval. The reset makes each showing count from 2500 ms: two lines stay 2
    // * 2500 + 3800 = 8800 ms.
    m_timer1->setInterval(messageDisplayTime);
    if (m_stay == NoticeStay::Timed)
        m_timer1->start(displayTimeFromLines());
    QDialog::showEvent(event);
}

int TRepMenFor::displayTimeFromLines() const
{
    const int lines = displayedLineCount(*m_ui->CorpoMensagem->document());
    return displayTimeAfterActivation(lines, m_timer1->interval());
}

// Runs when the window becomes active again after its first activation. The time is computed from
// the interval already in force, so a two-line notice at 8800 ms starts anew with 2 * 8800 + 3800
// = 21400 ms. A one-line notice gets the same time back, and its timer runs on undisturbed.
void TRepMenFor::FormActivate()
{
    ArredondaPainel(this);
    ArredondaPainel(m_ui->CorpoMensagem);
    if (m_stay != NoticeStay::Timed)
        return;
    const int time = displayTimeFromLines();
    if (time != m_timer1->interval())
        m_timer1->start(time);
}

void TRepMenFor::Timer1Timer()
{
    if (m_stay == NoticeStay::Timed)
        FechaTela();
}

void TRepMenFor::FechaTela()
{
    m_fader->FechaTela();
}

// Passes a key typed ahead to the listener and begins closing; true tells the caller to consume
// the event. The signal goes out first, so the key is recorded before the closing starts. Further
// keys arriving during the fade take the same path through event().
bool TRepMenFor::takeTyping(const QKeyEvent *event)
{
    if (!isTypedAhead(*event))
        return false;
    Q_EMIT typed(TypedKey{event->key(), event->modifiers(), event->text()});
    FechaTela();
    return true;
}

bool TRepMenFor::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The first activation is the show's, whose display time is set already.
        if (m_activatedSinceShown)
            FormActivate();
        m_activatedSinceShown = true;
    }
    // While it fades out the window is disabled and its text lets go of the keyboard: the keys
    // come to the window itself.
    if (event->type() == QEvent::KeyPress && takeTyping(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

bool TRepMenFor::eventFilter(QObject *watched, QEvent *event)
{
    const bool arrowOrText =
        watched == m_ui->Image2 || watched == m_ui->CorpoMensagem->viewport();
    // Acts on the release, so the end of a left-button drag over the text closes the notice too.
    if (arrowOrText && isClick(event)) {
        event->accept();
        FechaTela();
        return true;
    }
    if (watched == m_ui->CorpoMensagem && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tested before takeTyping, so that a key that closes the notice here is not also handed
        // on as typing.
        if (closesMessage(key)) {
            event->accept();
            FechaTela();
            return true;
        }
        if (takeTyping(key)) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRepMenFor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    FechaTela();
}

void TRepMenFor::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc close the notice in its text (and typing, anywhere); the dialog's own Esc
    // (reject at once, without the fade) does not apply.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

void showNotice(int grande, const QString &text, NoticeStay stay)
{
    // Taken before the new window exists and can take the keyboard.
    const NoticeStart start = noticeComingUp();
    // Over the window it was shown for, so that the modal windows under it never block it; the
    // guard keeps the input of every other window, as a modal window would, and hands it on.
    QPointer<TRepMenFor> window = new TRepMenFor(start.window);
    RepMenFor = window;
    // Any value other than 1 keeps the normal text.
    if (grande == 1)
        window->useLargeText();
    window->setStay(stay);
    window->CorpoMensagem()->setPlainText(text);
    // Declared before the guard so that it outlives it: the handlers connected below write into it
    // by reference.
    HeldInput held;
    NoticeInputGuard guard(window, window->CorpoMensagem());
    QObject::connect(window, &TRepMenFor::typed, &guard, [&held](const TypedKey &key) { held.typed(key); });
    QObject::connect(&guard, &NoticeInputGuard::clicked, window, [&held, window](QWidget *widget) {
        held.clicked(widget);
        window->FechaTela();
    });
    QEventLoop loop;
    QObject::connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // If the window was closed or destroyed while being shown, its quit signal has already passed,
    // and a loop entered now would have nothing left to end it.
    if (window && window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // Closing may have destroyed the window already; the guarded pointer is null then, and
    // deleting null does nothing.
    delete window.data(); // freed as it closes, before the caller goes on
    // Comes after the deletion, so that the notice is no longer there to take the input handed
    // back.
    giveBackTyping(start, held);
}

} // namespace

void MostraMensagem(const QString &text)
{
    showNotice(0, text, NoticeStay::Timed);
}

void MostraMensagem(int grande, const QString &text)
{
    showNotice(grande, text, NoticeStay::Timed);
}

void MostraMensagem(const QString &text, NoticeStay stay)
{
    showNotice(0, text, stay);
}

} // namespace repquib
