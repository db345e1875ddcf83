#include "ui/template/message_window.h"

#include "tests/template/close_counter.h"
#include "tests/user_input.h"
#include "ui/template/focus_moves.h"
#include "ui/template/focus_reason.h"
#include "ui/template/window_fader.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace repquib {
namespace {

using testing::clickAsUser;
using testing::OnNextNotice;
using testing::keyAsUser;
using testing::typeAsUser;

// Counts the close events a window receives.
// A message window shown with a text and activated, as the modal show leaves it.
struct ShownMessage {
    explicit ShownMessage(const QString &text) : window(new TRepMenFor)
    {
        window->CorpoMensagem()->setPlainText(text);
        window->show();
        activated = QTest::qWaitForWindowActive(window);
    }
    ~ShownMessage() { delete window.data(); }
    QPointer<TRepMenFor> window;
    bool activated = false;
};

TEST(MessageWindow, LooksAsDesigned)
{
    ShownMessage m(QStringLiteral("Data Inválida"));
    TRepMenFor *w = m.window;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MENSAGEM"));
    EXPECT_EQ(w->size(), QSize(760, 275));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 46, 91));
    EXPECT_EQ(w->fader()->opacity(), 230);

    QTextEdit *text = w->CorpoMensagem();
    EXPECT_EQ(text->geometry(), QRect(53, 29, 653, 217));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->font().pixelSize(), 27);
    EXPECT_EQ(text->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(text->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(w->Image2()->geometry(), QRect(8, 4, 40, 40));
    EXPECT_FALSE(w->Image2()->pixmap().isNull());
    EXPECT_FALSE(text->mask().isEmpty()) << "rounded at the activation";
}

TEST(MessageWindow, DisplayTimeFollowsTheDisplayedLines)
{
    struct Case {
        QString text;
        int time;
    };
    const Case cases[] = {
        {QStringLiteral("Data Inválida"), 2500},
        {QString(), 2500},
        {QStringLiteral("REGIÃO NÃO SELECIONADA...\nEscolha uma região"), 8800},
        {QStringLiteral("REGIÃO NÃO SELECIONADA...\nEscolha uma região\n"), 8800},
        {QStringLiteral("um\ndois\ntrês"), 11300},
        {QStringLiteral("Cliente não existe!! - Voce deve cadastrar pelo menos um cliente"), 8800},
    };
    for (const Case &c : cases) {
        ShownMessage m(c.text);
        ASSERT_TRUE(m.activated);
        EXPECT_EQ(m.window->Timer1()->interval(), c.time) << c.text.toStdString();
        EXPECT_TRUE(m.window->Timer1()->isActive());
    }
}

TEST(MessageWindow, ALongNoticeGrowsTheWindowAndScrollsWhatStillDoesNotFit)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Two damaged archives with their causes: taller than the panel, within the screen.
    const QString archives = QStringLiteral(
        "ARQUIVOS NÃO IMPORTADOS (FICARAM NA ORIGEM):\n"
        "ArqEnv_13122026102030.rar - Arquivo ArqEnv_13122026102030.rar: não é um arquivo compactado válido\n"
        "ArqEnv_13122026102031.rar - Arquivo ArqEnv_13122026102031.rar: o item Capa_13122026102031.xml está danificado");
    {
        const std::unique_ptr<TRepMenFor> unactivated(new TRepMenFor);
        unactivated->CorpoMensagem()->setPlainText(archives);
        unactivated->show();
        QTextEdit *text = unactivated->CorpoMensagem();
        EXPECT_EQ(text->mask().boundingRect().height(), text->height()) << "shaped at its new size as it shows";
    }
    ShownMessage two(archives);
    ASSERT_TRUE(two.activated);
    QTextEdit *text = two.window->CorpoMensagem();
    EXPECT_GT(two.window->height(), 275);
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "read whole";
    EXPECT_TRUE(screen.contains(two.window->geometry()));
    EXPECT_EQ(text->geometry().center(), two.window->rect().center());

    // Far more than the screen holds: as tall as it allows, and the rest scrolls.
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("ArqEnv_%1.rar - não é um arquivo compactado válido").arg(i);
    ShownMessage many(lines.join(QLatin1Char('\n')));
    ASSERT_TRUE(many.activated);
    QScrollBar *scroll = many.window->CorpoMensagem()->verticalScrollBar();
    EXPECT_TRUE(screen.contains(many.window->geometry()));
    EXPECT_GT(many.window->height(), screen.height() * 3 / 4);
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_TRUE(scroll->isVisible());
    QTest::qWait(50);
    const int before = many.window->Timer1()->remainingTime();
    scroll->setValue(scroll->maximum());
    EXPECT_GT(many.window->Timer1()->remainingTime(), before) << "reading keeps it open";
    EXPECT_TRUE(many.window->isVisible());
}

// Swallows the activations of a window, as a desktop without a window manager, or one that keeps
// another program's window active, never gives them.
struct NoActivation : QObject {
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++swallowed;
        return event->type() == QEvent::WindowActivate;
    }
    int swallowed = 0;
};

// A notice of n lines stays n x 2500 + 3800 ms counted from when it shows, whether its window is
// ever activated or not; the activation the show stands for does not lengthen it again.
TEST(MessageWindow, ANoticeIsTimedFromItsShowWithOrWithoutAnActivation)
{
    const QString nine = QStringList(9, QStringLiteral("PEDIDO 12 ENVIADO")).join(QLatin1Char('\n'));
    for (const bool activated : {false, true}) {
        SCOPED_TRACE(activated ? "activated" : "never activated");
        const std::unique_ptr<TRepMenFor> w(new TRepMenFor);
        NoActivation swallow;
        if (!activated)
            w->installEventFilter(&swallow);
        w->CorpoMensagem()->setPlainText(nine);
        EXPECT_FALSE(w->Timer1()->isActive()) << "nothing counts before the show";
        w->show();
        EXPECT_TRUE(w->Timer1()->isActive());
        EXPECT_EQ(w->Timer1()->interval(), 9 * 2500 + 3800);
        EXPECT_GT(w->Timer1()->remainingTime(), 9 * 2500 + 3800 - 1000) << "counted from the show";
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        if (!activated) {
            EXPECT_GT(swallow.swallowed, 0) << "the window never saw its activation";
        }
        EXPECT_EQ(w->Timer1()->interval(), 9 * 2500 + 3800) << "the show's activation counted once";
        EXPECT_FALSE(w->fader()->fadeOutRunning());
        w->Timer1Timer(); // the display time runs out
        EXPECT_TRUE(w->fader()->fadeOutRunning());
    }
}

// A notice carrying the only word of something the user must not miss stays until the user
// closes it: no display time runs, a re-activation starts none, and its end would change nothing.
TEST(MessageWindow, ANoticeThatStaysUntilClosedGoesOnlyWhenTheUserClosesIt)
{
    bool timing = true;
    bool fadingByTime = true;
    OnNextNotice user([&] {
        TRepMenFor *w = RepMenFor;
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->stay(), NoticeStay::UntilClosed);
        w->FormActivate();
        w->Timer1Timer();
        timing = w->Timer1()->isActive();
        fadingByTime = w->fader()->fadeOutRunning();
        clickAsUser(w->Image2());
    });
    MostraMensagem(QStringLiteral("CLIENTE 3 - ????\nCARACTERES TROCADOS POR ?"), NoticeStay::UntilClosed);
    EXPECT_FALSE(timing);
    EXPECT_FALSE(fadingByTime);
    EXPECT_EQ(RepMenFor, nullptr) << "closed by the click";
}

TEST(MessageWindow, ReactivationAppliesTheRuleAgainAndRestartsTheCount)
{
    ShownMessage m(QStringLiteral("um\ndois"));
    ASSERT_TRUE(m.activated);
    ASSERT_EQ(m.window->Timer1()->interval(), 8800);
    QTest::qWait(20);
    const int before = m.window->Timer1()->remainingTime();

    m.window->FormActivate();

    EXPECT_EQ(m.window->Timer1()->interval(), 21400);
    EXPECT_GT(m.window->Timer1()->remainingTime(), before);
    EXPECT_GT(m.window->Timer1()->remainingTime(), 20000);
}

TEST(MessageWindow, ClicksAndEnterOrEscStartTheFadeOut)
{
    enum Target { Background, Text, Arrow };
    const Target targets[] = {Background, Text, Arrow};
    for (Target target : targets) {
        ShownMessage m(QStringLiteral("Data Inválida"));
        TRepMenFor *w = m.window;
        if (target == Background)
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 260));
        else if (target == Text)
            QTest::mouseClick(w->CorpoMensagem()->viewport(), Qt::LeftButton);
        else
            QTest::mouseClick(w->Image2(), Qt::LeftButton);
        EXPECT_TRUE(w->fader()->fadeOutRunning()) << "target " << target;
        EXPECT_FALSE(w->isEnabled());
    }

    struct KeyCase {
        Qt::Key key;
        bool closes;
    };
    // Typing closes it too (what is typed is handed on); moving about in the text does not.
    const KeyCase keys[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, true},
                            {Qt::Key_A, true},      {Qt::Key_Space, true}, {Qt::Key_Backspace, true},
                            {Qt::Key_Down, false},  {Qt::Key_PageDown, false}};
    for (const KeyCase &k : keys) {
        ShownMessage m(QStringLiteral("Data Inválida"));
        QTest::keyPress(m.window->CorpoMensagem(), k.key);
        EXPECT_EQ(m.window->fader()->fadeOutRunning(), k.closes) << "key " << k.key;
        EXPECT_TRUE(m.window->isVisible()) << "only the fade closes it";
    }
}

TEST(MessageWindow, NoticeClosesByItselfAfterItsTime)
{
    CloseCounter counter;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(RepMenFor, nullptr);
        RepMenFor->installEventFilter(&counter);
    });
    QElapsedTimer clock;
    clock.start();

    MostraMensagem(QStringLiteral("Data Inválida"));

    EXPECT_GE(clock.elapsed(), 2500);
    EXPECT_LT(clock.elapsed(), 4500);
    EXPECT_EQ(counter.closes, 1);
    EXPECT_EQ(RepMenFor, nullptr);
}

TEST(MessageWindow, ClickDuringTheFadeClosesOnlyOnce)
{
    CloseCounter counter;
    QTimer::singleShot(0, [&] {
        TRepMenFor *w = RepMenFor;
        ASSERT_NE(w, nullptr);
        w->installEventFilter(&counter);
        QTest::mouseClick(w->CorpoMensagem()->viewport(), Qt::LeftButton);
        ASSERT_TRUE(w->fader()->fadeOutRunning());
        // Mid-fade: more clicks, Enter and the display timer's own end change nothing.
        QTimer::singleShot(5, w, [w] {
            QTest::mouseClick(w->Image2(), Qt::LeftButton);
            QTest::keyPress(w->CorpoMensagem(), Qt::Key_Return);
            w->FechaTela();
        });
    });
    QElapsedTimer clock;
    clock.start();

    MostraMensagem(QStringLiteral("Data Inválida"));

    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(counter.closes, 1);
    EXPECT_EQ(RepMenFor, nullptr);
}

TEST(MessageWindow, LargeVariantShowsThirtyPointRedText)
{
    struct Case {
        int grande;
        bool large;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case &c : cases) {
        QFont font;
        QColor colour;
        QTimer::singleShot(0, [&] {
            ASSERT_NE(RepMenFor, nullptr);
            font = RepMenFor->CorpoMensagem()->font();
            colour = RepMenFor->CorpoMensagem()->palette().color(QPalette::Text);
            QTest::keyPress(RepMenFor->CorpoMensagem(), Qt::Key_Escape);
        });
        MostraMensagem(c.grande, QStringLiteral("Pedido gravado"));
        SCOPED_TRACE(c.grande);
        if (c.large) {
            EXPECT_EQ(font.pointSize(), 30);
            EXPECT_EQ(colour, QColor(255, 0, 0));
        } else {
            EXPECT_EQ(font.pixelSize(), 27);
            EXPECT_EQ(colour, QColor(Qt::white));
        }
    }
}

// A notice shown while another waits (from a queued step): each takes the clicks made on it, and
// both close.
TEST(MessageWindow, ANoticeShownOverAnotherTakesItsOwnClicksAndBothClose)
{
    QWidget form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QStringList closed;
    QTimer::singleShot(0, &form, [&closed] {
        const QPointer<TRepMenFor> under = RepMenFor;
        OnNextNotice user([] { clickAsUser(RepMenFor->CorpoMensagem()->viewport()); });
        MostraMensagem(QStringLiteral("Segundo"));
        closed << QStringLiteral("Segundo");
        ASSERT_FALSE(under.isNull());
        clickAsUser(under->CorpoMensagem()->viewport());
    });
    QElapsedTimer clock;
    clock.start();
    MostraMensagem(QStringLiteral("Primeiro"));
    closed << QStringLiteral("Primeiro");
    EXPECT_EQ(closed, QStringList({QStringLiteral("Segundo"), QStringLiteral("Primeiro")}));
    EXPECT_LT(clock.elapsed(), 2000) << "closed by the clicks, not by their display time";
}

// A form of three fields and a button, as a registration window has them. Leaving the code
// field, by Tab, Enter or a click elsewhere, checks it: a code other than "7" is refused with a
// notice, and the keyboard goes back to the field. With letsGoOnceRefused, as the client window's
// tax number, a code refused once is let go when left again unchanged.
class NoticeTypingTest : public ::testing::Test, public QObject {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        for (QWidget *w : {static_cast<QWidget *>(code), static_cast<QWidget *>(name), static_cast<QWidget *>(city),
                           static_cast<QWidget *>(button)})
            layout->addWidget(w);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        code->setText(QStringLiteral("7"));
        code->installEventFilter(this);
        form.show();
        settle();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool left = event->type() == QEvent::FocusOut && userMovedFocus(event);
        const bool enter = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return;
        const bool letGo = left && letsGoOnceRefused && code->text() == m_refused;
        if (!m_returning && (left || enter) && code->text() != QLatin1String("7") && !letGo) {
            m_refused = code->text();
            ++refusals;
            MostraMensagem(QStringLiteral("Código Inexiste"));
            m_returning = true;
            keyboardSentBackTo(code, letsGoOnceRefused ? LeftAgain::LetGo : LeftAgain::Checked);
            code->setFocus(Qt::OtherFocusReason);
            m_returning = false;
            return enter;
        }
        return false;
    }

    // The window manager's part once a notice is gone, then the events waiting.
    void settle()
    {
        if (!form.isActiveWindow())
            form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
    void typeIn(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        typeAsUser(text);
    }

    QWidget form;
    QLineEdit *code = new QLineEdit(&form);
    QLineEdit *name = new QLineEdit(&form);
    QLineEdit *city = new QLineEdit(&form);
    QPushButton *button = new QPushButton(QStringLiteral("GRAVA"), &form);
    int clicks = 0;
    int refusals = 0;
    bool letsGoOnceRefused = false;

private:
    bool m_returning = false;
    QString m_refused;
};

TEST_F(NoticeTypingTest, KeysTypedDuringANoticeGoToTheFieldThatHasTheKeyboardAndTabMovesOn)
{
    name->setFocus();
    OnNextNotice user([] { typeAsUser(QStringLiteral("Ab\tcd")); });
    MostraMensagem(QStringLiteral("Registro gravado"));
    EXPECT_EQ(RepMenFor, nullptr) << "closed and freed before the caller goes on";
    settle();
    EXPECT_EQ(name->text(), QStringLiteral("Ab"));
    EXPECT_EQ(city->text(), QStringLiteral("cd")) << "Tab moved on and the rest followed";
    EXPECT_EQ(form.focusWidget(), city);

    // A button takes no typing: nothing is pressed.
    button->setFocus();
    OnNextNotice space([] { typeAsUser(QStringLiteral(" x")); });
    MostraMensagem(QStringLiteral("Registro Excluído"));
    settle();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(name->text(), QStringLiteral("Ab"));
    EXPECT_EQ(city->text(), QStringLiteral("cd"));
}

TEST_F(NoticeTypingTest, KeysMeantForTheFieldMovedToNeverGoIntoTheRefusedOne)
{
    code->clear();
    typeIn(code, QStringLiteral("12"));
    OnNextNotice user([] { typeAsUser(QStringLiteral("99")); });
    keyAsUser(Qt::Key_Tab); // on to the name: the code is refused
    settle();
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    EXPECT_EQ(name->text(), QStringLiteral("99")) << "where the user tabbed to";
    EXPECT_EQ(form.focusWidget(), code) << "the refused code keeps the keyboard";

    // A click into the city: the same; a Tab typed meanwhile would leave a field the keyboard
    // never reached, so it and what follows it are dropped.
    OnNextNotice again([] { typeAsUser(QStringLiteral("5\t6")); });
    clickAsUser(city);
    settle();
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    EXPECT_EQ(city->text(), QStringLiteral("5"));
    EXPECT_EQ(name->text(), QStringLiteral("99"));
    EXPECT_EQ(form.focusWidget(), code);

    // Enter in the refused field goes nowhere else: what is typed is dropped.
    OnNextNotice dropped([] { typeAsUser(QStringLiteral("44")); });
    keyAsUser(Qt::Key_Return);
    settle();
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    EXPECT_EQ(name->text(), QStringLiteral("99"));
    EXPECT_EQ(city->text(), QStringLiteral("5"));

    // Unless the user clicks into the refused field: then the keys are for it.
    OnNextNotice back([this] {
        clickAsUser(code);
        typeAsUser(QStringLiteral("3"));
    });
    keyAsUser(Qt::Key_Return);
    settle();
    EXPECT_EQ(code->text(), QStringLiteral("123"));
    EXPECT_EQ(form.focusWidget(), code);
}

TEST_F(NoticeTypingTest, AClickWhileANoticeShowsDismissesItAndIsNotLost)
{
    // The code is good: the click takes the keyboard where it was made, and the keys typed after
    // it follow.
    code->setFocus();
    bool fading = false;
    OnNextNotice user([this, &fading] {
        clickAsUser(city);
        fading = RepMenFor && RepMenFor->fader()->fadeOutRunning();
        typeAsUser(QStringLiteral("x"));
    });
    MostraMensagem(QStringLiteral("Registro gravado"));
    settle();
    EXPECT_TRUE(fading) << "the click dismissed the notice";
    EXPECT_EQ(form.focusWidget(), city);
    EXPECT_EQ(city->text(), QStringLiteral("x"));

    // After a code the window lets go once refused, the keys typed before the click go where the
    // user was going; the click that dismisses the notice takes the keyboard where it was made,
    // and what follows goes on from there, Tab included (Tab into the city selects it, so "c"
    // replaces it).
    letsGoOnceRefused = true;
    typeIn(code, QStringLiteral("1"));
    OnNextNotice refused([this] {
        typeAsUser(QStringLiteral("a"));
        clickAsUser(name);
        typeAsUser(QStringLiteral("b\tc"));
    });
    clickAsUser(city);
    settle();
    EXPECT_EQ(code->text(), QStringLiteral("71"));
    EXPECT_EQ(name->text(), QStringLiteral("b"));
    EXPECT_EQ(city->text(), QStringLiteral("c"));
    EXPECT_EQ(form.focusWidget(), city);

    // Keys typed after the notice has gone follow the click as well.
    code->setText(QStringLiteral("5"));
    code->setFocus();
    name->clear();
    OnNextNotice after([this] { clickAsUser(name); });
    clickAsUser(city);
    settle();
    typeAsUser(QStringLiteral("1\t7"));
    settle();
    EXPECT_EQ(name->text(), QStringLiteral("1"));
    EXPECT_EQ(city->text(), QStringLiteral("7"));
    EXPECT_EQ(code->text(), QStringLiteral("5"));
}

// A code refused as it is left, the notice dismissed by a click into another field, and keys
// typed, while the notice fades and once it is gone: one notice, and all the keys in the field that
// has the keyboard and shows it. A strict code keeps the keyboard (leaving it again would only
// refuse it again), and so the keys; a code the window lets go gives the keyboard to the field
// clicked.
TEST_F(NoticeTypingTest, AfterTheClickThatDismissesARefusalTheKeysGoWhereTheFocusShowsWithoutASecondNotice)
{
    const struct {
        const char *name;
        bool letsGo;
        const char *typed;
    } kinds[] = {{"strict", false, "5"}, {"let go", true, "6"}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        letsGoOnceRefused = kind.letsGo;
        code->setText(QStringLiteral("7"));
        name->clear();
        city->setText(QStringLiteral("São Paulo"));
        typeIn(code, QLatin1String(kind.typed));
        refusals = 0;
        OnNextNotice user([this] {
            clickAsUser(city);
            typeAsUser(QStringLiteral("X"));
        });
        clickAsUser(name); // leaving the code refuses it
        settle();
        typeAsUser(QStringLiteral("Y"));
        settle();
        EXPECT_EQ(refusals, 1) << "one notice";
        EXPECT_EQ(name->text(), QString());
        QLineEdit *const focused = kind.letsGo ? city : code;
        EXPECT_EQ(form.focusWidget(), focused);
        EXPECT_EQ(code->text(), QLatin1String("7") + QLatin1String(kind.typed) + (kind.letsGo ? "" : "XY"));
        EXPECT_EQ(city->text(), kind.letsGo ? QStringLiteral("São PauloXY") : QStringLiteral("São Paulo"));
    }
}

} // namespace
} // namespace repquib
