// The e-mail window's keys, field colours and on-screen keyboard.
#include "mail/email_window_002.h"

#include "ui/template/entry_colours.h"

#include "ui_email_window_002.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace repquib {

namespace {

constexpr int kKeyboardShift = 60; // how far the message moves up while the on-screen keyboard shows
const QColor kListIdle(192, 192, 192);

} // namespace

// The shift is relative: from 0 the bar goes to 60 and back to 0. The scroll bar limits the value
// to its range, so with a maximum of 40 it stops at 40.
void TRepForDet002::keyboardShown(bool shown)
{
    QScrollBar *bar = ScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() + (shown ? kKeyboardShift : -kKeyboardShift));
}

// Returns true when the key is used up, which keeps it from the field and from the template.
bool TRepForDet002::handleKey(QObject *watched, int key)
{
    // Each pair is a field and the one Esc returns to. edtTo has no pair because Esc closes the
    // window there.
    QWidget *const back[][2] = {{m_ui->edtSubject, m_ui->edtTo},
                                {m_ui->ComCopia, m_ui->edtSubject},
                                {m_ui->edtBCC, m_ui->ComCopia},
                                {m_ui->Memo1, m_ui->edtBCC}};
    if (key == Qt::Key_Escape) {
        if (watched == m_ui->edtTo) {
            FechaTela();
            return true;
        }
        for (const auto &pair : back) {
            if (watched == pair[0]) {
                pair[1]->setFocus();
                return true;
            }
        }
        return false;
    }
    // In Memo1 Enter has to stay a line break, so it is left to the editor; elsewhere it follows
    // the tab order.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != m_ui->Memo1 && qobject_cast<QLineEdit *>(watched)) {
        focusNextChild();
        return true;
    }
    return false;
}

// Apart from the keys handleKey uses, events are only observed here and go on to the template's
// filter.
bool TRepForDet002::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *const fields[] = {m_ui->edtTo, m_ui->edtSubject, m_ui->ComCopia, m_ui->edtBCC, m_ui->Memo1};
    const bool field = std::find(std::begin(fields), std::end(fields), watched) != std::end(fields);
    const bool memoArea = m_ui->Memo1 && watched == m_ui->Memo1->viewport();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (field && handleKey(watched, static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    case QEvent::FocusIn:
        if (watched == m_ui->lvFiles)
            colourEntry(m_ui->lvFiles, kFocusedEntry);
        if (field)
            colourEntry(static_cast<QWidget *>(watched), kFocusedEntry);
        // The signature waits for this moment; InsereAssinatura itself sees to it that later
        // visits change nothing.
        if (watched == m_ui->edtTo)
            InsereAssinatura();
        break;
    case QEvent::FocusOut:
        if (watched == m_ui->lvFiles)
            colourEntry(m_ui->lvFiles, kListIdle);
        if (field)
            colourEntry(static_cast<QWidget *>(watched), kIdleEntry);
        break;
    case QEvent::MouseButtonDblClick:
        // Typing fields and the memo's viewport bring up the on-screen keyboard; the attachment
        // list does not.
        if (field || memoArea)
            MostraTeclado();
        break;
    case QEvent::MouseButtonPress:
        if (m_telaPed && watched == m_telaPed)
            EscondeTeclado();
        break;
    default:
        break;
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
