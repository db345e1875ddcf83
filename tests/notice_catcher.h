#pragma once

#include "ui/template/message_window.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace repquib::testing {

// Collects the notices shown while it lives, closing each message window at once
// instead of waiting for its display time (unless told to leave them to the test).
class NoticeCatcher {
public:
    NoticeCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { takeNewNotices(); });
        m_timer.start();
    }

    QStringList notices;
    QList<NoticeStay> stays; // how long each notice would have stayed
    bool closes = true; // false: the test answers the notices as the user

private:
    // A notice can come up over another (a field left as the first took the keyboard, its check
    // showing one of its own): each is taken, the one under it first.
    void takeNewNotices()
    {
        // A new window may take the address of one just freed: QPointer tells them apart.
        m_seen.erase(std::remove(m_seen.begin(), m_seen.end(), nullptr), m_seen.end());
        std::vector<TRepMenFor *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *notice = qobject_cast<TRepMenFor *>(widget);
            if (notice && notice != RepMenFor && notice->isVisible() && !seen(notice))
                shown.push_back(notice);
        }
        if (RepMenFor && RepMenFor->isVisible() && !seen(RepMenFor))
            shown.push_back(RepMenFor);
        for (TRepMenFor *notice : shown) {
            m_seen.emplace_back(notice);
            notices << notice->CorpoMensagem()->toPlainText();
            stays << notice->stay();
            if (closes)
                notice->close();
        }
    }
    bool seen(TRepMenFor *notice) const
    {
        return std::any_of(m_seen.begin(), m_seen.end(),
                           [notice](const QPointer<TRepMenFor> &taken) { return taken.data() == notice; });
    }

    QTimer m_timer;
    std::vector<QPointer<TRepMenFor>> m_seen;
};

} // namespace repquib::testing
