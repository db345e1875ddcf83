/*
 * Limits a line edit to the width of its database column and guards the ways longer text could
 * arrive at once. limitToColumn() sets the maximum length and installs one event filter per edit;
 * the filter checks the paste shortcut, the context menu's paste and drops against that length,
 * and shows a message instead of letting the text be cut.
 */
#include "ui/template/column_edit.h"

#include "data/column_widths.h"
#include "data/schema.h"
#include "ui/template/field_label.h"
#include "ui/template/message_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <memory>
#include <stdexcept>

namespace repquib {

namespace {

// Lets into the edit no pasted or dropped text longer than its limit (its column's
// width): the edit itself would cut it there without a word.
class ColumnPasteGuard : public QObject {
public:
    // The edit is the guard's parent, so the guard is deleted along with it.
    explicit ColumnPasteGuard(QLineEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
                paste();
                // Swallowed even when the paste was refused; otherwise the edit would run its own
                // paste as well.
                return true;
            }
            break;
        case QEvent::ContextMenu:
            contextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        case QEvent::Drop: {
            const QMimeData *data = static_cast<QDropEvent *>(event)->mimeData();
            // A drop is counted as an addition, so selected text still takes up room.
            if (data && data->hasText() && !fits(data->text(), false)) {
                event->ignore();
                refuse();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Whether the text fits once it replaces the selection (or, dropped, is added).
    bool fits(const QString &incoming, bool replacesSelection = true) const
    {
        // With a limit of 10, 8 characters present and 3 of them selected, 5 are kept: 5 more fit,
        // 6 do not.
        const qsizetype kept = m_edit->text().size() - (replacesSelection ? m_edit->selectedText().size() : 0);
        return kept + incoming.size() <= m_edit->maxLength();
    }

    void paste()
    {
        if (m_edit->isReadOnly())
            return;
        if (fits(QGuiApplication::clipboard()->text()))
            m_edit->paste();
        else
            refuse();
    }

    // The edit's own menu, its "Paste" going through the same check.
    void contextMenu(const QPoint &at)
    {
        // The caller owns the menu Qt creates here, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(m_edit->createStandardContextMenu());
        if (auto *pasteAction = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
            // Without this the edit's own paste would also run, past the check.
            disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
            connect(pasteAction, &QAction::triggered, this, [this] { paste(); });
        }
        menu->exec(at);
    }

    void refuse() const { MostraMensagem(fieldWidthMessage(visibleFieldName(m_edit), m_edit->maxLength())); }

    QLineEdit *m_edit;
};

} // namespace

int limitToColumn(QLineEdit *edit, const QString &table, const QString &column)
{
    const TableDef &def = schemaTable(table);
    if (!def.column(column))
        throw std::out_of_range("unknown column " + table.toStdString() + "." + column.toStdString());
    const int width = columnWidth(def, column);
    // No width in the schema: the edit keeps its limit and gets no guard.
    if (width <= 0)
        return 0;
    edit->setMaxLength(width);
    static const char *const kGuarded = "repquibColumnPasteGuard";
    // The mark prevents a second guard when the edit is limited again; the existing one reads
    // maxLength() at each check and so follows the new width.
    if (!edit->property(kGuarded).toBool()) {
        edit->setProperty(kGuarded, true);
        new ColumnPasteGuard(edit);
    }
    return width;
}

} // namespace repquib
