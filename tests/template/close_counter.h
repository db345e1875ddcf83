#pragma once

#include <QEvent>
#include <QObject>

namespace repquib {

// Counts the close events of the widget it filters.
class CloseCounter : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

} // namespace repquib
