#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace repquib {

// While a notice shows, the program's other windows take no input, as under a modal window, and
// what the user does on them is not lost in silence: a press of a mouse button there dismisses
// the notice (clicked names the widget that takes the keyboard at that spot, if any), and a key
// typed there is handed to the notice as if typed on it. It watches the whole application from
// its construction to its destruction.
class NoticeInputGuard : public QObject {
    Q_OBJECT
public:
    // keys: the notice's widget that takes the keys typed elsewhere.
    NoticeInputGuard(QWidget *notice, QWidget *keys);
    ~NoticeInputGuard() override;

Q_SIGNALS:
    void clicked(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the object is a notice's own (any notice showing, so that one shown over another
    // takes its input too).
    static bool insideNotice(QObject *watched);
    void pressed(QObject *watched, const QEvent *event);
    void keyTyped(const QEvent *event);

    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_keys;
};

} // namespace repquib
