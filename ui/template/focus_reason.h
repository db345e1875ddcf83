#pragma once

#include <QFocusEvent>

namespace repquib {

// True for focus the user moved (click, Tab, Enter), false for focus that comes back with the
// window becoming active again or a pop-up closing.
inline bool userMovedFocus(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace repquib
