#pragma once

#include "ui/template/typed_ahead.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTextEdit;
class QTimer;

namespace repquib {

namespace Ui {
class TRepMenFor;
}

class WindowFader;

// How long a notice stays: the time its lines give it, or until the user closes it (a notice
// that carries the only word of something the user must not miss).
enum class NoticeStay { Timed, UntilClosed };

// The message window: one notice in a small borderless window that stays for a time
// growing with its number of lines, counted from when it is shown, then fades out and closes by
// itself. A click on it or Enter/Esc in the text dismisses it earlier; so does typing, which is
// handed on (typed) rather than lost. It frees itself when closed. A text longer than the panel
// makes the window taller, as far as the screen allows; what still does not fit scrolls,
// and scrolling it starts the display time again. Tab and Shift+Tab are handed on like typing.
// A notice that stays until closed has no display time: it goes only when the user closes it.
class TRepMenFor : public QDialog {
    Q_OBJECT
public:
    explicit TRepMenFor(QWidget *parent = nullptr);
    ~TRepMenFor() override;

    QTextEdit *CorpoMensagem() const;
    QLabel *Image2() const;
    // The display timer: started as the window shows, with the time the lines of its text give
    // (2500 ms for one line; n x 2500 + 3800 ms for n lines); never started for a notice that
    // stays until closed.
    QTimer *Timer1() const;
    WindowFader *fader() const { return m_fader; }

    // The text large and red: 30 points, RGB(255, 0, 0).
    void useLargeText();
    // Set before the window shows.
    void setStay(NoticeStay stay) { m_stay = stay; }
    NoticeStay stay() const { return m_stay; }

    // Runs at every activation after the first, which the show stands for: rounded corners,
    // then the display time is set from the lines the text occupies, from the time in force
    // (a change restarts the count).
    void FormActivate();
    // The display time has run out: the window starts closing, unless it stays until closed.
    void Timer1Timer();
    // Starts the fade-out; later calls change nothing.
    void FechaTela();

Q_SIGNALS:
    // A key typed while the notice shows, meant for a field: the notice starts closing.
    void typed(const repquib::TypedKey &key);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyLook();
    void fitText();
    void centreOnScreen();
    // Typing while the notice shows: handed on by typed(), and the notice goes.
    bool takeTyping(const QKeyEvent *event);

    // The display time the lines of the text give, from the time in force.
    int displayTimeFromLines() const;

    std::unique_ptr<Ui::TRepMenFor> m_ui;
    QTimer *m_timer1;
    WindowFader *m_fader;
    NoticeStay m_stay = NoticeStay::Timed;
    bool m_activatedSinceShown = false; // the show stands for the first activation
};

// The message window while it exists (the most recent one), else null.
extern TRepMenFor *RepMenFor;

// Shows a notice and returns when its window has closed. Meanwhile the program's other windows
// take no input; a click on one of them dismisses the notice. What the user typed and clicked
// meanwhile is given back to the window that was active (giveBackTyping).
void MostraMensagem(const QString &text);
// As above; with grande = 1 the text is shown large and red.
void MostraMensagem(int grande, const QString &text);
// As above, the notice staying as long as `stay` says.
void MostraMensagem(const QString &text, NoticeStay stay);

} // namespace repquib
