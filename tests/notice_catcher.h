#pragma once

#include "ui/template/message_window.h"

#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

namespace repquib::testing {

// Collects the notices shown while it lives, closing each message window at once
// instead of waiting for its display time (unless told to leave them to the test).
class NoticeCatcher {
public:
    NoticeCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A new window may take the address of the one just freed: QPointer tells them apart.
            if (RepMenFor && RepMenFor->isVisible() && RepMenFor != m_last.data()) {
                m_last = RepMenFor;
                notices << RepMenFor->CorpoMensagem()->toPlainText();
                stays << RepMenFor->stay();
                if (closes)
                    RepMenFor->close();
            }
        });
        m_timer.start();
    }

    QStringList notices;
    QList<NoticeStay> stays; // how long each notice would have stayed
    bool closes = true; // false: the test answers the notices as the user

private:
    QTimer m_timer;
    QPointer<TRepMenFor> m_last;
};

} // namespace repquib::testing
