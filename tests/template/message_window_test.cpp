#include "ui/template/message_window.h"

#include "tests/template/close_counter.h"
#include "ui/template/window_fader.h"

#include <QElapsedTimer>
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

namespace repquib {
namespace {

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

// What the user types while a notice shows: at the text, or at the window itself once it
// fades out and lets go of the keyboard.
void typeIntoNotice()
{
    TRepMenFor *notice = RepMenFor;
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(notice));
    QTest::keyClicks(notice->CorpoMensagem(), QStringLiteral("Ab"));
    ASSERT_TRUE(notice->fader()->fadeOutRunning()) << "typing closes the notice";
    for (Qt::Key key : {Qt::Key_C, Qt::Key_Backspace, Qt::Key_D, Qt::Key_Return}) // Enter is no typing
        QTest::keyPress(notice, key);
}

TEST(MessageWindow, WhatIsTypedWhileANoticeShowsGoesToTheFieldThatHasTheKeyboardAfterIt)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *code = new QLineEdit(&form);
    auto *name = new QLineEdit(&form);
    auto *button = new QPushButton(QStringLiteral("GRAVA"), &form);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    for (QWidget *w : {static_cast<QWidget *>(code), static_cast<QWidget *>(name), static_cast<QWidget *>(button)})
        layout->addWidget(w);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // The field that had the keyboard takes it back.
    code->setFocus();
    QTimer::singleShot(0, [] { typeIntoNotice(); });
    MostraMensagem(QStringLiteral("Código Inexiste"));
    EXPECT_TRUE(QTest::qWaitFor([code] { return code->text() == QLatin1String("Abd"); })) << code->text().toStdString();
    form.activateWindow(); // the window manager's part
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // The code that showed the notice moves the focus on: the typing follows it.
    QTimer::singleShot(0, [] { typeIntoNotice(); });
    MostraMensagem(QStringLiteral("Data Inválida"));
    name->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([name] { return name->text() == QLatin1String("Abd"); })) << name->text().toStdString();
    EXPECT_EQ(code->text(), QStringLiteral("Abd"));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // A button takes no typing: nothing is clicked, nothing lands elsewhere.
    button->setFocus();
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(RepMenFor));
        QTest::keyClick(RepMenFor->CorpoMensagem(), Qt::Key_Space);
    });
    MostraMensagem(QStringLiteral("Registro Excluído"));
    bool handedOn = false; // the hand-over waits for the events waiting; this comes after it
    QTimer::singleShot(0, [&handedOn] { handedOn = true; });
    EXPECT_TRUE(QTest::qWaitFor([&handedOn] { return handedOn; }));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(name->text(), QStringLiteral("Abd"));
}

} // namespace
} // namespace repquib
