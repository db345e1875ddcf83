/*
 * Drives a lookup window: keys, title clicks, list picks and scrolling change the shared result
 * query through m_source or directly, and showCurrentRow then brings the grid back into line with
 * it. The query's current row is the selection, and the caller reads it after the window closes.
 * Tipo holds the search column in use and CampoT the field of the last clicked title, while V maps
 * list rows to codes.
 */
#include "ui/lookup/lookup_window.h"

#include "data/db_error.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "ui/lookup/lookup_grid_model.h"
#include "ui/template/grid_swipe.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace repquib {

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void ConsultaPadrao::pointB()
{
    for (std::size_t i = 0; i < m_consulta.widthsAtActivation.size(); ++i)
        Grade->setColumnWidth(static_cast<int>(i), m_consulta.widthsAtActivation[i]);
    try {
        // If activation fails, the list and V keep their earlier contents; the window still opens
        // and shows what the query holds.
        PreencheLista(m_source->activate());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    showCurrentRow(true);
    if (Lista)
        Lista->hide();
    Grade->show();
    Grade->setFocus();
    if (m_consulta.initialMark)
        markColumn(m_consulta.initialMark->column, m_consulta.initialMark->caption);
    restoreScrollBars();
}

void ConsultaPadrao::markColumn(int column, const QString &caption)
{
    m_model->titles().mark(column, caption);
    m_model->columnsChanged();
}

void ConsultaPadrao::PreencheLista(const ListEntries &entries)
{
    // V is replaced even without a list view. Its order must match the list items, as LBClick uses
    // the row number as index.
    V = entries.codes;
    if (!Lista)
        return;
    // Refilling the list must not look like a selection by the user, so its signals are held back.
    const QSignalBlocker blocker(Lista);
    Lista->clear();
    Lista->addItems(entries.names);
}

// Moves the grid to the query's current row. Pass reload as true after the statement was reopened,
// and false when only the current row moved.
void ConsultaPadrao::showCurrentRow(bool reload)
{
    m_syncing = true;
    if (reload)
        m_model->reload();
    const SharedQuery &q = resultQuery();
    if (q.isActive() && q.hasCurrentRow()) {
        // With no current cell the column is -1, so the first column is used; otherwise the user's
        // column is kept.
        const int column = std::max(0, Grade->currentIndex().column());
        Grade->setCurrentIndex(m_model->index(q.recNo(), column));
    }
    m_syncing = false;
    currentRowChanged();
}

// Runs a step on the source and refreshes the grid whether or not it failed. Only DbError is
// caught; any other exception passes through.
void ConsultaPadrao::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const DbError &error) {
        if (!m_consulta.searchGuarded)
            showErrorDialog(error.message());
    }
    showCurrentRow(true);
}

// Returns true when the key is used up and must not reach the grid. Each accepted character and
// each Backspace searches again for the whole text.
bool ConsultaPadrao::GradeKeyPress(int key, const QString &text)
{
    if (isEnter(key) || key == Qt::Key_Escape) {
        fecha(m_consulta.closes.gridEnterEsc);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        const QString shorter = withoutLastCharacter(Edit1->text());
        Edit1->setText(shorter);
        AtualizaConsulta(shorter);
        return true;
    }
    if (text.size() != 1)
        return false;
    const std::optional<QChar> added = searchCharacter(text.at(0), m_consulta.keys, Tipo == m_consulta.emailTipo);
    // Refused printable keys are consumed, while control characters go on to the grid.
    if (!added)
        return text.at(0).isPrint(); // a printable key outside the set changes nothing
    // At the limit of 100 characters the key is consumed without a new search.
    if (Edit1->text().size() >= kSearchTextLimit)
        return true;
    const QString longer = Edit1->text() + *added;
    Edit1->setText(longer);
    Edit1->setCursorPosition(static_cast<int>(longer.size()));
    AtualizaConsulta(longer);
    return true;
}

void ConsultaPadrao::AtualizaConsulta(const QString &text)
{
    guarded([this, &text] { m_source->search(text, Tipo); });
}

void ConsultaPadrao::Edit1Change(const QString &text)
{
    if (isBlankSearchText(text)) {
        Label3->clear();
        AtualizaTitulosGrade();
    } else {
        Label3->setText(text);
    }
}

void ConsultaPadrao::AtualizaTitulosGrade()
{
    const TitleRules &rules = m_consulta.titles;
    if (!rules.reset && !rules.resetMarksAsClick)
        return;
    // The reset goes by the last clicked field. When it marks nothing it returns -1, Tipo stays as
    // it was and titlesResetWithoutMark is called.
    const int tipo = m_model->titles().reset(CampoT);
    if (tipo >= 0)
        Tipo = tipo;
    m_model->columnsChanged();
    if (tipo < 0)
        titlesResetWithoutMark();
}

void ConsultaPadrao::DBGridTitleClick(int column)
{
    if (!m_consulta.titles.click || column < 0 || column >= m_model->titles().count())
        return;
    Edit1->clear();
    CampoT = m_model->titles().field(column);
    const int tipo = m_model->titles().click(CampoT);
    m_model->columnsChanged();
    // A title outside the search columns still changes the captions and CampoT, but searching goes
    // on in the previous column.
    if (tipo < 0)
        return;
    Tipo = tipo;
    guarded([this, tipo] { m_source->columnChosen(tipo); });
}

// Switches between grid and list. On the way to the list, the entry that begins with the grid
// row's text is selected.
void ConsultaPadrao::MudaConsultaClick()
{
    if (!Lista)
        return;
    if (Grade->isHidden()) {
        Lista->hide();
        Grade->show();
        Grade->setFocus();
        return;
    }
    if (!Lista->isHidden())
        return;
    Lista->show();
    Grade->hide();
    try {
        QStringList names;
        for (int i = 0; i < Lista->count(); ++i)
            names << Lista->item(i)->text();
        const int entry = findListEntry(names, resultQuery().asString(m_source->listColumn()).trimmed());
        if (entry >= 0) {
            // Selecting the entry here only mirrors the grid, so it must not be signalled as a new
            // choice.
            const QSignalBlocker blocker(Lista);
            Lista->setCurrentRow(entry);
        }
    } catch (const DbError &) {
        // No current row: nothing is selected.
    }
    Lista->setFocus();
}

void ConsultaPadrao::LBClick()
{
    if (m_consulta.listClickHidesKeyboard)
        EscondeTeclado();
    const int row = Lista ? Lista->currentRow() : -1;
    std::optional<int> code;
    // Without a selected row, or with one beyond V, code stays empty and the source is asked for a
    // pick without an entry.
    if (row >= 0 && row < static_cast<int>(V.size()))
        code = V[static_cast<std::size_t>(row)];
    try {
        m_source->pickEntry(code);
    } catch (const DbError &) {
        // The list's errors are ignored: the grid shows what the query holds.
    }
    showCurrentRow(true);
}

void ConsultaPadrao::LBDblClick()
{
    LBClick();
    fecha(m_consulta.closes.listDoubleClick);
}

bool ConsultaPadrao::listKeyPress(int key)
{
    const bool enter = isEnter(key);
    if (!enter && key != Qt::Key_Escape)
        return false;
    // The pick comes before closing, so the query is already on the chosen row when the window
    // goes.
    if (m_consulta.listEnterEscPicks)
        LBClick();
    fecha(enter ? m_consulta.closes.listEnter : m_consulta.closes.listEsc);
    return true;
}

void ConsultaPadrao::SelecionaClick()
{
    fecha(m_consulta.closes.select);
}

void ConsultaPadrao::fecha(CloseStyle style)
{
    switch (style) {
    case CloseStyle::Fade:
        FechaTela();
        break;
    case CloseStyle::AtOnce:
        close();
        break;
    case CloseStyle::None:
        break;
    }
}

// A tipoLeitura of 1 moves forward and any other value back. Without the timer all steps run
// before a single grid update; with it, Timer1Timer takes one row per tick.
void ConsultaPadrao::RolagemBotoes(int tipoLeitura)
{
    if (!m_consulta.scrollTimer) {
        SharedQuery &q = resultQuery();
        for (int i = 0; i < m_consulta.scrollSteps; ++i) {
            if (tipoLeitura == 1)
                q.next();
            else
                q.prior();
        }
        showCurrentRow(false);
        return;
    }
    // Resetting the counter lets a new press start a full run, even while an earlier one is still
    // going.
    NrLer = 0;
    TipoLeitura = tipoLeitura;
    Timer1->start(1);
}

void ConsultaPadrao::Timer1Timer()
{
    SharedQuery &q = resultQuery();
    if (TipoLeitura == 1)
        q.next();
    else
        q.prior();
    ++NrLer;
    if (NrLer >= scrollLimit())
        Timer1->stop();
    showCurrentRow(false);
}

void ConsultaPadrao::RolaGradeSwipe(bool up)
{
    // Between swipe steps the callback waits, moves the grid and lets pending events run, so other
    // handlers of this window may be entered before RolaGrade returns.
    RolaGrade(resultQuery(), up, SwipeSteps{16, 31, 10}, FimLerDbGrid, [this](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        showCurrentRow(false);
        QCoreApplication::processEvents();
    });
    showCurrentRow(false);
}

void ConsultaPadrao::keyboardShown(bool /*shown*/)
{
    restoreScrollBars();
}

void ConsultaPadrao::restoreScrollBars()
{
    // The lookups leave the work area's scroll bars as they are.
    if (!m_consulta.keepsScrollBarHidden)
        ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ConsultaPadrao::mousePressEvent(QMouseEvent *event)
{
    EscondeTeclado();
    TelaPadrao::mousePressEvent(event);
}

// Routes the events of the watched widgets. Returning true stops an event here; presses that only
// set focus, note the button state or pick from the list go on to the base class.
bool ConsultaPadrao::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Grade && GradeKeyPress(key->key(), key->text()))
            return true;
        if (Lista && watched == Lista && listKeyPress(key->key()))
            return true;
    } else if (type == QEvent::MouseButtonDblClick && watched == Grade->viewport()) {
        fecha(m_consulta.closes.gridDoubleClick);
        return true;
    } else if (type == QEvent::MouseButtonPress) {
        // The back image closes the window only while TecOri is 0; otherwise the press is left to
        // the base class.
        if (watched == Image1 && TecOri == 0) {
            fecha(m_consulta.closes.backImage);
            return true;
        }
        if (watched == Label3) {
            Grade->setFocus();
        } else if (Lista && watched == Lista->viewport()) {
            m_listMouseDown = true;
        } else if (m_consulta.clientAreaClickPicksList && watched == ScrollBox1->viewport()) {
            LBClick();
        }
    } else if (type == QEvent::MouseButtonRelease && Lista && watched == Lista->viewport()) {
        m_listMouseDown = false;
    }
    return TelaPadrao::eventFilter(watched, event);
}

// The window deletes itself on closing, so it must be created with new and the pointer must not be
// used after this call.
void AbreConsulta(ConsultaPadrao *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}

} // namespace repquib
