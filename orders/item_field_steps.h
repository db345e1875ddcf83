#pragma once

#include <QObject>

#include <deque>
#include <functional>

class QWidget;

namespace repquib {

// Runs the enter and exit steps of the item screen's fields once the focus has
// settled, one at a time and in the order the focus moved: a step may show a
// notice (a nested event loop) or move the focus, and the next step waits for it.
// A notice or another window in front neither enters nor leaves a field, and a
// field that lost the focus again before its enter step runs is not entered.
class ItemFieldSteps : public QObject {
    Q_OBJECT
public:
    explicit ItemFieldSteps(QObject *parent = nullptr) : QObject(parent) {}

    void watch(QWidget *field, std::function<void()> enter, std::function<void()> exit);
    // Every other event of a field; true swallows it.
    void hook(QWidget *field, std::function<bool(QEvent *)> handler);

    void post(std::function<void()> step);
    // Runs what is waiting now (tests and callers that need the steps done).
    void flush();

private:
    void run();

    std::deque<std::function<void()>> m_steps;
    bool m_scheduled = false;
    bool m_running = false;
};

} // namespace repquib
