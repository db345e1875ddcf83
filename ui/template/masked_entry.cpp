#include "ui/template/masked_entry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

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

// Whether a place after the caret still takes the character typed.
bool hasPlaceFrom(const QLineEdit &line, int position)
{
    const std::vector<int> places = placesOf(line.inputMask()).places;
    return std::any_of(places.cbegin(), places.cend(), [position](int place) { return place >= position; });
}

class MaskedEntries : public QObject {
public:
    explicit MaskedEntries(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonRelease && type != QEvent::FocusIn && type != QEvent::KeyPress)
            return false;
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (!line || line->inputMask().isEmpty() || line->isReadOnly())
            return false;
        if (type == QEvent::KeyPress)
            return keyTyped(*line, static_cast<const QKeyEvent &>(*event));
        if (type == QEvent::MouseButtonRelease && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton)
            toFirstEmptyPlace(*line);
        else if (type == QEvent::FocusIn && comesInAsByClick(static_cast<const QFocusEvent &>(*event)))
            toFirstEmptyPlace(*line);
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

    static bool keyTyped(QLineEdit &line, const QKeyEvent &key)
    {
        if (!typesACharacter(key) || line.hasSelectedText() || hasPlaceFrom(line, line.cursorPosition()))
            return false;
        const int first = firstPlaceToType(line);
        if (first >= 0) {
            line.setCursorPosition(first);
            return false; // the field takes it there
        }
        QApplication::beep(); // full: the character has nowhere to go
        return true;
    }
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
