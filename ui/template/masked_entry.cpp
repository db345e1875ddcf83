#include "ui/template/masked_entry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace repquib {

namespace {

// The places of a mask that take a character, in the order of the text; its blank character.
struct MaskPlaces {
    std::vector<int> places;
    QChar blank = QLatin1Char(' ');
};

MaskPlaces placesOf(const QString &inputMask)
{
    MaskPlaces mask;
    QString pattern = inputMask;
    if (const int split = pattern.lastIndexOf(QLatin1Char(';')); split >= 0 && split == pattern.size() - 2) {
        mask.blank = pattern.at(split + 1);
        pattern.truncate(split);
    }
    static const QString takesInput = QStringLiteral("AaNnXx90Dd#HhBb");
    static const QString noPlace = QStringLiteral("<>!");
    int position = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            ++i; // the next character is a literal
            ++position;
        } else if (noPlace.contains(c)) {
            continue;
        } else {
            if (takesInput.contains(c))
                mask.places.push_back(position);
            ++position;
        }
    }
    return mask;
}

bool typesACharacter(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// Whether a place after the caret still takes the character typed.
bool hasPlaceFrom(const QLineEdit &line, int position)
{
    const std::vector<int> places = placesOf(line.inputMask()).places;
    return std::any_of(places.cbegin(), places.cend(), [position](int place) { return place >= position; });
}

// Every place of the line holds a character: nothing typed has room unless something goes.
bool isFull(const QLineEdit &line)
{
    return firstPlaceToType(line) < 0;
}

constexpr const char *kWatched = "repquib_maskedEntryWatched";

// Shows, under the field, the character it refused and why.
void showRefused(QLineEdit &line, const QString &typed)
{
    const QString notice = isFull(line) ? QStringLiteral("“%1” não entrou: o campo está cheio").arg(typed)
                                        : QStringLiteral("“%1” não entrou: o campo não aceita este caractere").arg(typed);
    QToolTip::showText(line.mapToGlobal(QPoint(0, line.height())), notice, &line);
}

class MaskedEntries : public QObject {
public:
    explicit MaskedEntries(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::FocusIn
            && type != QEvent::KeyPress)
            return false;
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (!line || line->inputMask().isEmpty() || line->isReadOnly())
            return false;
        watch(*line);
        if (type == QEvent::KeyPress)
            return keyTyped(*line, static_cast<const QKeyEvent &>(*event));
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            if (static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            if (type == QEvent::MouseButtonPress)
                m_pressedOnWhole = isWholeSelected(*line) ? line : nullptr; // before the press moves the caret
            else
                clicked(*line);
        } else if (comesInAsByClick(static_cast<const QFocusEvent &>(*event))) {
            m_replaceFrom = nullptr;
            toFirstEmptyPlace(*line);
        }
        return false;
    }

private:
    // A click, or the program putting the keyboard into the field (back to a field whose value
    // was refused, or where a click made during a notice is given back). Tab places the caret
    // itself; a window coming back to the front leaves it where it was. A mouse's press then
    // places the caret where the click is, and its release moves it on.
    static bool comesInAsByClick(const QFocusEvent &focus)
    {
        switch (focus.reason()) {
        case Qt::MouseFocusReason:
        case Qt::OtherFocusReason:
        case Qt::NoFocusReason:
            return true;
        default:
            return false;
        }
    }

    static void toFirstEmptyPlace(QLineEdit &line)
    {
        if (line.hasSelectedText())
            return;
        const int first = firstPlaceToType(line);
        if (first >= 0 && line.cursorPosition() > first)
            line.setCursorPosition(first);
    }

    static bool isWholeSelected(const QLineEdit &line)
    {
        return line.hasSelectedText() && line.selectionStart() == 0 && line.selectionLength() >= line.displayText().size();
    }

    // The release of a click. A click into a full field selects it whole, so that what is typed
    // replaces it; a second click, into the field selected whole, puts the caret where it is made,
    // and what is typed then replaces from there to the end. A field with room takes the typing at
    // its first empty place.
    void clicked(QLineEdit &line)
    {
        const bool second = m_pressedOnWhole == &line;
        m_pressedOnWhole = nullptr;
        m_replaceFrom = nullptr;
        if (line.hasSelectedText())
            return; // the user dragged over what is to go
        if (!isFull(line))
            toFirstEmptyPlace(line);
        else if (second)
            m_replaceFrom = &line;
        else
            line.selectAll();
    }

    bool keyTyped(QLineEdit &line, const QKeyEvent &key)
    {
        if (!typesACharacter(key)) {
            if (!isModifier(key.key())) {
                m_replaceFrom = nullptr; // the caret is moved or the text changed otherwise
                m_typed.clear();
            }
            return false;
        }
        m_typed = key.text();
        if (m_replaceFrom == &line) {
            m_replaceFrom = nullptr;
            const int caret = line.cursorPosition();
            if (!line.hasSelectedText() && hasPlaceFrom(line, caret))
                line.setSelection(caret, line.displayText().size() - caret);
            return false;
        }
        if (line.hasSelectedText() || hasPlaceFrom(line, line.cursorPosition()))
            return false;
        if (const int first = firstPlaceToType(line); first >= 0)
            line.setCursorPosition(first); // the field takes it there
        // Full, the field refuses it, and says so.
        return false;
    }

    // A character the field refuses (no place left for it, or not one its place takes) is shown
    // under the field, never dropped in silence.
    void watch(QLineEdit &line)
    {
        if (line.property(kWatched).toBool())
            return;
        line.setProperty(kWatched, true);
        connect(&line, &QLineEdit::inputRejected, this, [this, field = &line] {
            if (!m_typed.isEmpty())
                showRefused(*field, m_typed);
        });
    }

    QString m_typed; // the character of the key being typed
    QPointer<QLineEdit> m_pressedOnWhole; // a line selected whole when the click under way was pressed
    QPointer<QLineEdit> m_replaceFrom;    // a full line clicked into: typing replaces from the caret on
};

} // namespace

int firstPlaceToType(const QLineEdit &line)
{
    if (line.inputMask().isEmpty())
        return -1;
    const MaskPlaces mask = placesOf(line.inputMask());
    const QString shown = line.displayText();
    bool allZeros = !mask.places.empty();
    for (const int place : mask.places) {
        const QChar c = place < shown.size() ? shown.at(place) : mask.blank;
        if (c == mask.blank)
            return place;
        allZeros = allZeros && c == QLatin1Char('0');
    }
    return allZeros ? mask.places.front() : -1;
}

void installMaskedEntries()
{
    static QPointer<MaskedEntries> installed;
    if (installed || !qApp)
        return;
    installed = new MaskedEntries(qApp);
    qApp->installEventFilter(installed);
}

} // namespace repquib
