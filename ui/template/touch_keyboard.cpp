/*
 * Builds a five-row keyboard from a table of key widths and turns each click into a key press and
 * release for the focused widget. A click runs pressKey, which takes the text in the current case,
 * drops the shift and hands key and text to sendToFocus. The shift lives in m_shifted, the Shift
 * button's checked state and the letter labels, and setShifted keeps the three in step. On a
 * resize the font follows the row height, and keyboardBarHeight works out the room for a bar that
 * holds the keyboard.
 */
#include "ui/template/touch_keyboard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace repquib {
namespace {

// One place in a row: a key (or, with key 0, an empty gap) and its width in
// units; every row adds up to the same number of units so the keys line up.
struct KeyCap {
    int key;
    const char *name;
    int width;
};

using Row = std::initializer_list<KeyCap>;

// Each row must total 25 units, as the fourth does: 3 for Shift plus 11 keys of 2.
const Row keyRows[] = {
    {{Qt::Key_1, "1", 2}, {Qt::Key_2, "2", 2}, {Qt::Key_3, "3", 2}, {Qt::Key_4, "4", 2},
     {Qt::Key_5, "5", 2}, {Qt::Key_6, "6", 2}, {Qt::Key_7, "7", 2}, {Qt::Key_8, "8", 2},
     {Qt::Key_9, "9", 2}, {Qt::Key_0, "0", 2}, {Qt::Key_Backspace, "Backspace", 5}},
    {{Qt::Key_Tab, "Tab", 5}, {Qt::Key_Q, "Q", 2}, {Qt::Key_W, "W", 2}, {Qt::Key_E, "E", 2},
     {Qt::Key_R, "R", 2}, {Qt::Key_T, "T", 2}, {Qt::Key_Y, "Y", 2}, {Qt::Key_U, "U", 2},
     {Qt::Key_I, "I", 2}, {Qt::Key_O, "O", 2}, {Qt::Key_P, "P", 2}},
    {{Qt::Key_A, "A", 2}, {Qt::Key_S, "S", 2}, {Qt::Key_D, "D", 2}, {Qt::Key_F, "F", 2},
     {Qt::Key_G, "G", 2}, {Qt::Key_H, "H", 2}, {Qt::Key_J, "J", 2}, {Qt::Key_K, "K", 2},
     {Qt::Key_L, "L", 2}, {Qt::Key_Ccedilla, "Cedilla", 2}, {Qt::Key_Return, "Enter", 5}},
    {{Qt::Key_Shift, "Shift", 3}, {Qt::Key_Z, "Z", 2}, {Qt::Key_X, "X", 2}, {Qt::Key_C, "C", 2},
     {Qt::Key_V, "V", 2}, {Qt::Key_B, "B", 2}, {Qt::Key_N, "N", 2}, {Qt::Key_M, "M", 2},
     {Qt::Key_Comma, "Comma", 2}, {Qt::Key_Period, "Period", 2}, {Qt::Key_Minus, "Minus", 2},
     {Qt::Key_Slash, "Slash", 2}},
    {{0, nullptr, 6}, {Qt::Key_Space, "Space", 13}, {0, nullptr, 6}},
};

constexpr int rowCount = int(std::size(keyRows));
constexpr int spacing = 2;
constexpr int margin = 2;
constexpr int smallestKey = 8;
// The height of a row of keys whose labels still read well.
constexpr int readableRow = 26;

// Grey at the top to silver at the bottom; reversed while pressed or latched.
const char *const keyStyle = R"(
QPushButton {
    color: #1e1e1e;
    border: 1px solid #5a5a5a;
    border-radius: 3px;
    padding: 0px;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #808080, stop: 1 #c0c0c0);
}
QPushButton:pressed, QPushButton:checked {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #c0c0c0, stop: 1 #808080);
}
)";

bool isLetter(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Ccedilla;
}

// The character keys' codes are their upper-case characters.
QChar upperCharacter(int key)
{
    return QChar(char16_t(key));
}

QString label(int key)
{
    // Backspace, Tab, Return and Shift have codes wider than 16 bits, which upperCharacter would
    // cut to a wrong character, so they are caught first.
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("\u2190");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Return:
        return QStringLiteral("Enter");
    case Qt::Key_Shift:
        return QStringLiteral("\u21e7");
    case Qt::Key_Space:
        return QString();
    default:
        return QString(upperCharacter(key));
    }
}

// The text a key types, as a physical keyboard reports it.
QString keyText(int key, bool shifted)
{
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    default: {
        const QChar character = upperCharacter(key);
        // Only letters follow the shift: A gives "a" or "A", while 1 gives "1" either way.
        return QString(isLetter(key) && !shifted ? character.toLower() : character);
    }
    }
}

} // namespace

TouchKeyboard::TouchKeyboard(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(QString::fromLatin1(keyStyle));

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(margin, margin, margin, margin);
    rows->setSpacing(spacing);
    for (const Row &row : keyRows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(spacing);
        for (const KeyCap &cap : row) {
            if (cap.key == 0) {
                line->addStretch(cap.width);
                continue;
            }
            auto *button = new QPushButton(label(cap.key), this);
            button->setObjectName(QStringLiteral("Key_") + QLatin1String(cap.name));
            // A push button could otherwise take the focus when clicked, and sendToFocus would
            // then send the key to the button instead of the field.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRepeat(false);
            // In a dialog, an auto-default button could be clicked by the very Enter sent to a
            // field.
            button->setAutoDefault(false);
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            button->setMinimumSize(smallestKey, smallestKey);
            line->addWidget(button, cap.width);

            const int key = cap.key;
            if (key == Qt::Key_Shift) {
                m_shiftKey = button;
                button->setCheckable(true);
                connect(button, &QPushButton::toggled, this, &TouchKeyboard::setShifted);
                continue;
            }
            if (isLetter(key))
                m_letterKeys.append({button, upperCharacter(key)});
            connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        }
        rows->addLayout(line, 1);
    }
    // Needs m_shiftKey, so it runs after the loop; it turns the letter labels, created in upper
    // case, to lower case.
    setShifted(false);
}

QSize TouchKeyboard::sizeHint() const
{
    return {550, 180};
}

int TouchKeyboard::readableHeight()
{
    // 5 rows of 26, 4 gaps of 2 and 2 margins of 2 make 142 pixels.
    return rowCount * readableRow + (rowCount - 1) * spacing + 2 * margin;
}

int keyboardBarHeight(int wanted, int margins, int windowHeight)
{
    const int readable = TouchKeyboard::readableHeight() + margins;
    // A window height of zero or less means no cap.
    const int most = windowHeight > 0 ? windowHeight / 2 : std::numeric_limits<int>::max();
    // The half-window cap is applied last and so wins over readability: wanted 100 with margins 10
    // gives 152 in a 600-pixel window, but 100 in one of 200.
    return std::min(std::max(wanted, readable), most);
}

void TouchKeyboard::setShifted(bool shifted)
{
    m_shifted = shifted;
    // setChecked emits toggled, which calls this slot again; by then the button already matches,
    // so the nesting ends there.
    if (m_shiftKey->isChecked() != shifted)
        m_shiftKey->setChecked(shifted);
    for (const LetterKey &letter : std::as_const(m_letterKeys))
        letter.button->setText(QString(shifted ? letter.upper : letter.upper.toLower()));
}

void TouchKeyboard::pressKey(int key)
{
    // Read before the shift is dropped, or a shifted letter would be typed in lower case.
    const QString text = keyText(key, m_shifted);
    // The shift lasts for one key only.
    if (m_shifted)
        setShifted(false);
    sendToFocus(key, text);
}

void TouchKeyboard::sendToFocus(int key, const QString &text)
{
    QPointer<QWidget> target = QApplication::focusWidget();
    if (!target)
        return;
    // The case travels in the text alone; no Shift modifier is reported.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have destroyed the control (Enter closing its window).
    if (target) {
        // Goes to the widget that got the press, even when that press, such as Tab, moved the
        // focus.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }
    Q_EMIT keySent(key, text);
}

void TouchKeyboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The labels grow and shrink with the rows.
    const int rowHeight = (height() - 2 * margin - (rowCount - 1) * spacing) / rowCount;
    // The keys inherit this font. At a height of 180 a row is (180 - 4 - 8) / 5 = 33 pixels, which
    // gives 18-pixel text; 7 is the floor.
    const int pixels = qMax(7, rowHeight * 11 / 20);
    if (font().pixelSize() != pixels) {
        QFont scaled = font();
        scaled.setPixelSize(pixels);
        setFont(scaled);
    }
}

} // namespace repquib
