/*
 * Builds and adjusts the Qt widgets that registration panels are assembled from. The factory
 * functions return objects owned by the Qt parent passed in, so callers keep plain pointers.
 * Object names are set here because style sheet selectors such as #Tela2 match on them. The
 * remaining functions change widgets that already exist: column widths, the work area's layout,
 * and the letter case of typed text.
 */
#include "registrations/registration_widgets.h"

#include "ui/template/house_font.h"
#include "ui/template/screen_template.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

QLabel *rotuloCampo(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(houseFont(QStringLiteral("Segoe UI"), 14));
    label->setStyleSheet(QStringLiteral("color: rgb(0, 38, 55);"));
    return label;
}

// With no focus policy, a click here leaves the focus in the field being edited, so that field
// gets no focus-out event. Switching autoDefault off keeps Enter in a dialog from pressing the
// button.
QPushButton *botaoPlano(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(38);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *botaoGrava(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("GRAVA"), parent);
    button->setObjectName(QStringLiteral("BitBtn2"));
    button->setAutoDefault(false);
    button->setMinimumSize(153, 42);
    button->setFont(houseFont(QStringLiteral("Segoe UI Semibold"), 16));
    return button;
}

QTableView *gradeCadastro(QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFont(houseFont(QStringLiteral("Segoe UI Light"), 14));
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(360);
    // Qt paints an unfocused view with the Inactive colour group, so the Active highlight colours
    // are copied into it.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    grid->setPalette(palette);
    return grid;
}

// Columns only grow: a heading that needs 90 pixels widens a column of 60 to 90 and leaves one of
// 200 alone. Call it after the model and the widths are set, since without columns the loop does
// nothing.
void mostraTitulosInteiros(QTableView *grid)
{
    const QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        const int needed = header->sectionSizeHint(column);
        if (grid->columnWidth(column) < needed)
            grid->setColumnWidth(column, needed);
    }
}

QFrame *painelLista(TelaPadrao &window)
{
    QFrame *entry = window.Tela1;
    // The cast is unchecked: the parent of Tela1 must be laid out by a QBoxLayout.
    auto *work = static_cast<QBoxLayout *>(entry->parentWidget()->layout());
    work->removeWidget(entry);
    auto *row = new QHBoxLayout;
    auto *list = new QFrame(entry->parentWidget());
    list->setObjectName(QStringLiteral("Tela2"));
    list->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    row->addWidget(entry, 1);
    row->addWidget(list, 1);
    // The new row takes the top place in the work layout, which becomes its owner. Equal stretch
    // factors share the width between the two panels.
    work->insertLayout(0, row, 1);
    entry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return list;
}

void mantemCaixa(QLineEdit *edit, LetterCase letterCase)
{
    if (letterCase == LetterCase::AsTyped)
        return;
    // textEdited fires for the user's edits but not for setText, so the correction below does not
    // call this handler again, and text set by the program keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, letterCase](const QString &text) {
        const QString wanted = letterCase == LetterCase::Upper ? text.toUpper() : text.toLower();
        if (wanted == text)
            return;
        // setText moves the cursor to the end, which would disturb typing in the middle of a word,
        // so the position is put back.
        const int position = edit->cursorPosition();
        edit->setText(wanted);
        edit->setCursorPosition(position);
    });
}

} // namespace repquib
