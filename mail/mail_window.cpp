/*
 * Gives the composer's secondary windows their shared template settings and field navigation. A
 * derived window passes its events and its ordered fields to chainFieldEvent, which moves the
 * focus, colours the fields and opens the on-screen keyboard.
 */
#include "mail/mail_window.h"

#include "ui/template/entry_colours.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <algorithm>

namespace repquib {

namespace {

TemplateParameters mailWindowParameters(const QString &title, const QString &registeredName)
{
    TemplateParameters p;
    p.title = title;
    p.registeredName = registeredName;
    // Esc belongs to chainFieldEvent, which uses it to step back.
    p.escCloses = false;
    p.keyboardRestoresDesignHeight = false;
    p.minimiseList = {QStringLiteral("RepForDet002"), QStringLiteral("RepForDet037"), QStringLiteral("RepForDet003")};
    return p;
}

} // namespace

TelaEmail::TelaEmail(TDMTab &dm, const QString &title, const QString &registeredName, QWidget *parent)
    : TelaPadrao(dm, mailWindowParameters(title, registeredName), parent)
{
    setWindowTitle(QStringLiteral("ENVIA EMAIL"));
}

bool TelaEmail::chainFieldEvent(QObject *watched, QEvent *event, std::initializer_list<QWidget *> chain)
{
    // The place in the list decides where Esc goes, so the caller's order matters.
    const auto position = std::find(chain.begin(), chain.end(), watched);
    if (position == chain.end())
        return false;
    auto *field = static_cast<QWidget *>(watched);
    const bool button = qobject_cast<QAbstractButton *>(field) != nullptr;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            // On the first field there is nothing before it to step to; the key is still consumed.
            if (position != chain.begin())
                (*(position - 1))->setFocus();
            return true;
        }
        // A button keeps Enter for itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !button) {
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (!button)
            colourEntry(field, kFocusedEntry);
        break;
    case QEvent::FocusOut:
        if (!button)
            colourEntry(field, kIdleEntry);
        break;
    case QEvent::MouseButtonDblClick:
        if (!button)
            MostraTeclado();
        break;
    default:
        break;
    }
    // Focus and mouse events end here as not consumed, so the widget still handles them.
    return false;
}

} // namespace repquib
