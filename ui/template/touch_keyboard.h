#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

namespace repquib {

// The on-screen keyboard for computers without a physical one: digits, the
// Brazilian letter rows with Ç, a few punctuation keys, Backspace, Tab, Enter,
// Space and a one-shot Shift. Neither the keyboard nor its keys ever take the
// focus, so each key press goes to the control that has it, as a key press and
// release. The keyboard fills whatever room its parent gives it, down to a bar
// a few tens of pixels high.
//
// Each key button is named "Key_<name>": Key_A..Key_Z, Key_0..Key_9,
// Key_Cedilla, Key_Comma, Key_Period, Key_Minus, Key_Slash, Key_Space,
// Key_Backspace, Key_Tab, Key_Enter and Key_Shift.
class TouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TouchKeyboard(QWidget *parent = nullptr);

    // True while the next letter is to be typed in upper case.
    bool isShifted() const { return m_shifted; }

    // The design size; the keyboard takes any size its parent gives it.
    QSize sizeHint() const override;
    // The least height at which its keys are still easy to read and to touch.
    static int readableHeight();

public Q_SLOTS:
    // Sets the case of the next letter; the letter keys show it.
    void setShifted(bool shifted);

Q_SIGNALS:
    // A key went to the focused control: its Qt::Key code and text.
    void keySent(int key, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct LetterKey {
        QPushButton *button;
        QChar upper;
    };

    void pressKey(int key);
    void sendToFocus(int key, const QString &text);

    QPushButton *m_shiftKey = nullptr;
    QList<LetterKey> m_letterKeys;
    bool m_shifted = false;
};

// The height of the bar that docks the keyboard: the height the window wants for it, raised to
// what the keys need to stay readable (margins is the bar's own top and bottom room), and
// never more than half the window, so the bar with its back image stays on the screen with
// room left for the window's fields.
int keyboardBarHeight(int wanted, int margins, int windowHeight);

} // namespace repquib
