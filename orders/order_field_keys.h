#pragma once

#include <QColor>
#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace repquib {

// The key rules of the order window's entry fields: which characters a field takes,
// where Esc sends the focus, Enter moving on to the next field, the entry colours and
// the double-click that asks for the on-screen keyboard.
class OrderFieldKeys : public QObject {
    Q_OBJECT
public:
    enum class Accepts { Any, Digits, Values };

    struct Rule {
        Accepts accepts = Accepts::Any;
        std::function<void()> escape;   // Esc: usually the previous field takes the focus
        QColor leaveColour;             // invalid: the idle entry colour
        std::function<bool(QChar)> takes{}; // set: the only characters typed that reach the field
    };

    explicit OrderFieldKeys(QObject *parent = nullptr) : QObject(parent) {}

    void add(QWidget *field, Rule rule);
    // Every key typed in a field, before the field takes it.
    std::function<void(int key)> keyTyped;
    std::function<void()> doubleClicked;

    // Whether a typed character gets through a rule.
    static bool accepted(Accepts accepts, const QString &text, int key);

    // One field at a time shows the focus: every field ruled here other than the given
    // one that still shows it (it lost the focus while a notice was in front) takes its
    // leave colour again.
    void showFocusOnlyIn(const QWidget *focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, Rule> m_rules;
};

// Moves the focus on from a field as Tab does.
void focusNextField(QWidget *field);

} // namespace repquib
