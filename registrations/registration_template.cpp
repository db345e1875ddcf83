/*
 * Drives a table's entry and list window around one query, whose current row both the grid and the
 * record fields follow. Entering the code field empties the record; leaving it settles Cod, where
 * 0 means a new row and another number is looked up and loaded. Saving checks the fields, gathers
 * their column values and inserts or updates through the store according to Cod, while picking and
 * deleting work on the query's current row. After the query moves or reopens, showQuery brings the
 * grid to the same row. Focus and key events reach the handlers through eventFilter.
 */
#include "registrations/registration_template.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/registration_store.h"
#include "registrations/registration_widgets.h"
#include "ui/template/empty_mark.h"
#include "ui/template/focus_moves.h"
#include "ui/template/focus_reason.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/include_hint.h"
#include "ui/template/kept_value.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/window_catalog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace repquib {

namespace {

// Focus moves of the window's own: not a switch to another window or a popup, nor the
// focus dropped by a window that is closing (it is disabled for its fade-out).
bool isFieldMove(const QObject *watched, const QEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    return userMovedFocus(event) && widget && widget->window()->isEnabled();
}

} // namespace

// Blanks around the number are ignored: " 12 " gives 12. Empty text, "12a" and a number beyond the
// range of int give no value, which callers tell apart from a typed 0: CodigoExit takes 0 as a new
// record but refuses "12a".
std::optional<int> codeOf(const QString &text)
{
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

QString noRowChangedMessage(int code)
{
    return QStringLiteral("Nada foi gravado: o código %1 não existe mais.").arg(code);
}

QString noRowRemovedMessage(int code)
{
    return QStringLiteral("Nada foi excluído: o código %1 não existe mais.").arg(code);
}

// The base is built first, so it reads parameters.tela before parameters is moved into m_cadastro.
// parameters.query must point to a query of dm: it is dereferenced here and again by query().
CadastroPadrao::CadastroPadrao(TDMTab &dm, CadastroParametros parameters, QWidget *parent)
    : TelaPadrao(dm, parameters.tela, parent), m_cadastro(std::move(parameters))
{
    m_store = std::make_unique<RegistrationStore>(dm.*(m_cadastro.query), m_cadastro.table);
    buildLayout();
}

CadastroPadrao::~CadastroPadrao()
{
    // Hidden while the grid's model still exists.
    hide();
}

SharedQuery &CadastroPadrao::query() const
{
    return dm().*(m_cadastro.query);
}

// Names are compared with case. An unknown name gives null, and so do edit, choice and memo, which
// cast this result and also give null for a field of another kind. Codigo is not a record field
// and is not found here.
QWidget *CadastroPadrao::campo(const QString &name) const
{
    for (QWidget *field : m_fields) {
        if (field->objectName() == name)
            return field;
    }
    return nullptr;
}

QLineEdit *CadastroPadrao::edit(const QString &name) const
{
    return qobject_cast<QLineEdit *>(campo(name));
}

QComboBox *CadastroPadrao::choice(const QString &name) const
{
    return qobject_cast<QComboBox *>(campo(name));
}

QPlainTextEdit *CadastroPadrao::memo(const QString &name) const
{
    return qobject_cast<QPlainTextEdit *>(campo(name));
}

QPushButton *CadastroPadrao::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

QLabel *CadastroPadrao::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

// A choice gives its position as text, "2" for the third entry; an unknown name gives an empty
// text.
QString CadastroPadrao::texto(const QString &name) const
{
    if (const QPlainTextEdit *m = memo(name))
        return m->toPlainText();
    if (const QComboBox *c = choice(name))
        return QString::number(c->currentIndex());
    const QLineEdit *e = edit(name);
    if (!e)
        return {};
    if (e->inputMask().isEmpty())
        return e->text();
    // The mask's literals stay; unfilled places read as blanks.
    QString text = e->displayText();
    // With the mask "99/99;_" and 12 typed, the display "12/__" becomes "12/" and two blanks.
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

// A choice takes its position, held within its entries: with three entries "7" selects the third,
// while "-1" and text that is no number select the first. An unknown name changes nothing.
void CadastroPadrao::setTexto(const QString &name, const QString &text)
{
    if (QPlainTextEdit *m = memo(name))
        m->setPlainText(text);
    else if (QComboBox *c = choice(name))
        c->setCurrentIndex(std::clamp(text.toInt(), 0, std::max(0, c->count() - 1)));
    else if (QLineEdit *e = edit(name))
        e->setText(text);
}

// Turns a DbError into the error dialog and false; other exceptions pass through. What the step
// did before the throw remains, so a step sets its result flag last.
bool CadastroPadrao::guarded(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return false;
    }
}

// m_syncing silences the grid's currentChanged handler, which would otherwise move the query while
// the grid is being set from it. The query's recNo serves as the grid row, the same number that
// handler gives to moveTo.
void CadastroPadrao::showQuery()
{
    m_syncing = true;
    m_model->reload();
    const SharedQuery &q = query();
    if (q.isActive() && q.hasCurrentRow()) {
        // A grid without a current cell reports column -1, taken as the first column.
        const int column = std::max(0, DBGrid1->currentIndex().column());
        DBGrid1->setCurrentIndex(m_model->index(q.recNo(), column));
    }
    m_syncing = false;
}

// A failed open is reported and the window still comes up. The focus move at the end leads to
// CodigoEnter, so it comes after the list is open; that step may reopen it with codeEntrySql.
void CadastroPadrao::pointB()
{
    for (std::size_t i = 0; i < m_cadastro.widthsAtActivation.size(); ++i)
        DBGrid1->setColumnWidth(static_cast<int>(i), m_cadastro.widthsAtActivation[i]);
    mostraTitulosInteiros(DBGrid1);
    ArredondaPainel(Tela2);
    if (!m_cadastro.activationSql.isEmpty())
        guarded([this] { m_store->open(m_cadastro.activationSql); });
    showQuery();
    Codigo->setFocus(Qt::OtherFocusReason);
}

void CadastroPadrao::keyboardShown(bool /*shown*/)
{
    // The horizontal bar stays hidden; the vertical one shows when a record is taller
    // than the screen.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Empties the record on screen but leaves the query and Cod as they are. A choice goes back to its
// first entry.
void CadastroPadrao::limpaCampos(bool code)
{
    for (QWidget *field : m_fields) {
        if (auto *m = qobject_cast<QPlainTextEdit *>(field))
            m->clear();
        else if (auto *e = qobject_cast<QLineEdit *>(field))
            e->clear();
        else if (auto *c = qobject_cast<QComboBox *>(field))
            c->setCurrentIndex(0);
        // Without this, a value kept from the row loaded before could be written into the next
        // record.
        forgetStoredValue(field);
    }
    for (const CampoCadastro &c : m_cadastro.campos) {
        if (!c.nameLabel.isEmpty())
            label(c.nameLabel)->clear();
    }
    if (code)
        Codigo->clear();
    limpaExtras();
}

// The fields are emptied before the list reopens, and codigoEntered runs last, on the empty
// record. Cod keeps its former value until CodigoExit settles it.
void CadastroPadrao::CodigoEnter()
{
    limpaCampos(!m_cadastro.codeKeptOnEntry);
    if (!m_cadastro.codeEntrySql.isEmpty()) {
        guarded([this] { m_store->open(m_cadastro.codeEntrySql, m_cadastro.codeEntryGoesLast); });
        showQuery();
    }
    codigoEntered();
}

void CadastroPadrao::CodigoExit()
{
    // Checked before the code is looked at, so that no lookup or notice runs on the way out.
    if (m_cadastro.codeExitChecksEsc && Key2 == QChar(27)) {
        close();
        return;
    }
    if (Codigo->text() == QLatin1String("INC"))
        Codigo->clear();
    const std::optional<int> code = codeOf(Codigo->text());
    if (Codigo->text().trimmed().isEmpty() || code == 0) {
        Cod = 0;
        Codigo->setText(QStringLiteral("INC"));
        return;
    }
    if (!code) {
        // Pasted text that is no number loads nothing.
        voltaPara(Codigo);
        aviso(codeMissingNotice(QStringLiteral("Código Inexiste")));
        return;
    }
    // Set before the load, because localizaCodigo searches for Cod.
    Cod = *code;
    CarregaRegistro();
}

bool CadastroPadrao::localizaCodigo()
{
    SharedQuery &q = query();
    return q.isActive() && q.locate(QStringLiteral("CODIGO"), Cod);
}

// A database error while searching counts as a missing code. The grid is refreshed in either case,
// since the search may have moved the query. On failure the focus returns first and the notice
// follows, with the typed code still in the field.
void CadastroPadrao::CarregaRegistro()
{
    bool found = false;
    try {
        found = localizaCodigo();
    } catch (const DbError &) {
        found = false;
    }
    showQuery();
    if (!found || !carregaLinha()) {
        voltaPara(Codigo);
        aviso(codeMissingNotice(QStringLiteral("Código Inexiste")));
        return;
    }
    registroCarregado();
}

// Cod is taken from the row itself, and a failure there gives up the load before a field is
// touched. Another unreadable column shows as empty, or 0 for a number, and keeps no stored value,
// so a save writes what the field shows.
bool CadastroPadrao::carregaLinha()
{
    const SharedQuery &q = query();
    try {
        Cod = q.asInteger(QStringLiteral("CODIGO"));
    } catch (const DbError &) {
        return false;
    }
    // Every column is read before any field changes: a field's change may move the query.
    struct Read {
        QString name;
        QString text;
        std::optional<QVariant> stored; // none when the column could not be read
    };
    std::vector<Read> reads;
    for (const CampoCadastro &c : m_cadastro.campos) {
        if (c.column.isEmpty())
            continue;
        const bool number = c.numeric || c.kind == CampoCadastro::Kind::Choice;
        Read read{c.name, {}, {}};
        try {
            const QVariant value = q.value(c.column);
            read.text = number ? QString::number(value.toInt()) : shownText(SharedQuery::textOf(value));
            read.stored = value;
        } catch (const DbError &) {
            read.text = number ? QStringLiteral("0") : QString();
        }
        reads.push_back(std::move(read));
    }
    // A field left as it shows the row stores what the row holds (a null, a mark, a number).
    for (const Read &read : reads) {
        setTexto(read.name, read.text);
        if (read.stored)
            keepStoredValue(campo(read.name), *read.stored);
        else
            forgetStoredValue(campo(read.name));
    }
    return true;
}

QWidget *CadastroPadrao::primeiroCampo() const
{
    return m_fields.empty() ? static_cast<QWidget *>(BitBtn2) : m_fields.front();
}

// The code is read before Codigo changes, so an empty query leaves the window as it was. The grid
// is refreshed after the fields are filled, since a field's change may move the query. A null
// focusAfter leaves the focus alone.
bool CadastroPadrao::selecionaAtual(QWidget *focusAfter)
{
    try {
        const int code = query().value(QStringLiteral("CODIGO")).toInt();
        Codigo->setText(QString::number(code));
        Cod = code;
    } catch (const DbError &) {
        return false; // no current row: nothing happens
    }
    if (!carregaLinha())
        return false;
    showQuery();
    registroCarregado();
    if (focusAfter)
        focusAfter->setFocus(Qt::OtherFocusReason);
    return true;
}

void CadastroPadrao::SpeedButton1Click()
{
    selecionaAtual(primeiroCampo());
}

// The row on which the query stands when openWindow returns counts as the pick and is loaded as
// SELECIONA would load it.
void CadastroPadrao::SpeedButton2Click()
{
    if (m_cadastro.lookupHidesGrid)
        DBGrid1->hide();
    openWindow(m_cadastro.lookupWindow);
    if (m_cadastro.lookupHidesGrid)
        DBGrid1->show();
    showQuery();
    if (!selecionaAtual(primeiroCampo()))
        consultaSemEscolha();
}

// Reports through ErroGra, which it sets to 1 but does not reset: the caller clears it first. The
// text "INC" passes as a code.
void CadastroPadrao::ConfereCampos()
{
    if (Codigo->text().isEmpty()) {
        // With the focus already on the code field nothing moves: focoCodigo would run CodigoEnter
        // and empty the record.
        if (!Codigo->hasFocus())
            focoCodigo();
        ErroGra = 1;
        return;
    }
    if (!confereExtras()) {
        ErroGra = 1; // the window has shown why and where
        return;
    }
    for (const CampoCadastro &c : m_cadastro.campos) {
        if (c.column.isEmpty() || c.kind == CampoCadastro::Kind::Choice)
            continue;
        // The 0 that will be written is also put into the field, so that screen and row agree:
        // "12a" becomes "0".
        if (c.numeric && !codeOf(texto(c.name)))
            setTexto(c.name, QStringLiteral("0"));
    }
}

// The window's extra values come first, so a template field with the same column replaces them.
QVariantMap CadastroPadrao::valores() const
{
    QVariantMap values = valoresExtras();
    for (const CampoCadastro &c : m_cadastro.campos) {
        if (c.column.isEmpty())
            continue;
        const QVariant shown = c.numeric || c.kind == CampoCadastro::Kind::Choice
            ? QVariant(codeOf(texto(c.name)).value_or(0))
            : QVariant(storedText(texto(c.name)));
        values.insert(c.column, storedValueOf(campo(c.name), shown));
    }
    return values;
}

// If the insert throws, Cod stays 0 and the next save tries the insert again. If the reread
// throws, Cod already holds the new code, so the next save alters that row and does not add a
// second one.
void CadastroPadrao::IncluiRegistro()
{
    const int code = m_store->insert(valores());
    // The code is the window's only once the row is written.
    Cod = code;
    Codigo->setText(QString::number(code));
    m_store->open(m_cadastro.rereadSql, true);
}

bool CadastroPadrao::AlteraRegistro()
{
    if (!m_store->update(Cod, valores())) {
        aviso(noRowChangedMessage(Cod));
        return false;
    }
    // Opening puts the query on its first row; locate brings it back to the altered one.
    m_store->open(m_cadastro.rereadSql);
    query().locate(QStringLiteral("CODIGO"), Cod);
    return true;
}

// Cod alone decides between insert and update. saved stays false when a write throws or the row is
// gone, and the focus and fields are then left for another try. After a save, focoCodigo starts
// the next record.
void CadastroPadrao::BitBtn2Click()
{
    ErroGra = 0;
    ConfereCampos();
    if (ErroGra == 1)
        return;
    bool saved = false;
    guarded([this, &saved] {
        if (Cod != 0) {
            saved = AlteraRegistro();
        } else {
            IncluiRegistro();
            saved = true;
        }
    });
    showQuery();
    if (saved)
        focoCodigo();
}

// Setting the focus on a field that already has it sends no FocusIn, so the enter step is called
// directly in that case.
void CadastroPadrao::focoCodigo()
{
    if (Codigo->hasFocus())
        CodigoEnter();
    else
        Codigo->setFocus(Qt::OtherFocusReason);
}

void CadastroPadrao::aviso(const QString &text)
{
    MostraMensagem(text);
}

// m_returning is set just around setFocus, so eventFilter skips this FocusIn and later entries run
// as usual. Without it, CodigoEnter could empty a refused code before the user corrects it.
void CadastroPadrao::voltaPara(QWidget *field)
{
    keyboardSentBackTo(field);
    m_returning = field;
    field->setFocus(Qt::OtherFocusReason);
    m_returning = nullptr;
}

// Deletes the row the query stands on, which need not be the record shown in the fields; Cod is
// not consulted. When the delete throws, record and list stay as they are. When the row was
// already gone, the list is still reread.
void CadastroPadrao::SpeedButton12Click()
{
    int code = 0;
    try {
        code = query().value(QStringLiteral("CODIGO")).toInt();
    } catch (const DbError &) {
        aviso(QStringLiteral("Não há registro para excluir."));
        return;
    }
    bool removed = false;
    if (!guarded([this, code, &removed] { removed = m_store->remove(code); }))
        return;
    if (!m_cadastro.emptyAfterDeleteReread)
        limpaCampos(true);
    guarded([this] { m_store->open(m_cadastro.rereadSql); });
    showQuery();
    aviso(removed ? m_cadastro.deletedMessage : noRowRemovedMessage(code));
    query().last();
    showQuery();
    if (m_cadastro.emptyAfterDeleteReread) {
        limpaCampos(true); // a field that reopens the list on its change does so now
        showQuery();
    }
    if (m_cadastro.focusGridAfterDelete)
        DBGrid1->setFocus(Qt::OtherFocusReason);
    else
        focoCodigo();
}

// Resetting the count makes a second press during a scroll begin a fresh run. TipoLeitura 1 moves
// down the list, 2 moves up.
void CadastroPadrao::SpeedButton3Click()
{
    NrLer = 0;
    TipoLeitura = 1;
    Timer1->start(1);
}

void CadastroPadrao::SpeedButton4Click()
{
    NrLer = 0;
    TipoLeitura = 2;
    Timer1->start(1);
}

// Moves one row per tick: with scrollLimit 16 the 16th tick stops the timer, so a press moves up
// to 16 rows.
void CadastroPadrao::Timer1Timer()
{
    SharedQuery &q = query();
    if (TipoLeitura == 1)
        q.next();
    else
        q.prior();
    ++NrLer;
    if (NrLer > m_cadastro.scrollLimit - 1)
        Timer1->stop();
    showQuery();
}

// processEvents lets the grid repaint between the steps; without it the swipe would show just its
// end.
void CadastroPadrao::RolaGradeSwipe(bool up)
{
    RolaGrade(query(), up, SwipeSteps{16, 31, 10}, FimLerDbGrid, [this](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        showQuery();
        QCoreApplication::processEvents();
    });
    showQuery();
}

// Returning true swallows the event, so an Esc or Enter handled here reaches neither the base
// filter nor the widget.
bool CadastroPadrao::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        // A record taller than the screen scrolls to the field being entered.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && Tela1->isAncestorOf(widget))
            ScrollBox1->ensureWidgetVisible(widget);
    }
    // A widget counts as a record field when looking up its name returns that same widget, so the
    // save button and the grid run no field step.
    if (type == QEvent::FocusIn && isFieldMove(watched, event) && watched != m_returning) {
        if (watched == Codigo)
            CodigoEnter();
        else if (auto *field = qobject_cast<QWidget *>(watched); field && campo(field->objectName()) == field)
            campoEntered(field);
    } else if (type == QEvent::FocusOut && isFieldMove(watched, event)) {
        if (watched == Codigo)
            CodigoExit();
        else if (auto *field = qobject_cast<QWidget *>(watched); field && campo(field->objectName()) == field)
            campoLeft(field);
    } else if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            if (watched == BitBtn2 && m_cadastro.saveButtonEsc && m_lastBeforeSave) {
                m_lastBeforeSave->setFocus(Qt::BacktabFocusReason);
                return true;
            }
            // Key2 is set before the focus moves, so that the steps of the code field already find
            // the Esc.
            if (watched == DBGrid1) {
                if (m_cadastro.gridRecordsKey)
                    Key2 = QChar(27);
                Codigo->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        } else if (watched == DBGrid1) {
            // Arrow keys carry no text and leave Key2 as it was. Enter is recorded before it
            // picks.
            if (m_cadastro.gridRecordsKey && key->text().size() == 1)
                Key2 = key->text().at(0);
            if (m_cadastro.gridEnterPicks && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                SpeedButton1Click();
                return true;
            }
        }
    } else if (type == QEvent::MouseButtonDblClick) {
        if (watched == Codigo || campo(watched->objectName()) == watched)
            MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib

namespace repquib {

QStringList registrationMinimiseList()
{
    return {QStringLiteral("RepForDet008"), QStringLiteral("RepForDet020")};
}

TemplateParameters registrationScreen(const QString &title, const QString &registeredName)
{
    TemplateParameters p;
    p.title = title;
    p.registeredName = registeredName;
    p.escCloses = false; // Esc is handled by each field
    p.keyboardExtraHeight = 150;
    p.keyboardRestoresDesignHeight = false;
    p.minimiseList = registrationMinimiseList();
    return p;
}

// The name gives the column: "Descricao" is stored in "DESCRICAO". For a field the template must
// not store, the caller empties column afterwards.
CampoCadastro campoEdicao(const char *name, const QString &label, int maxLength, LetterCase letters)
{
    CampoCadastro c;
    c.name = QString::fromLatin1(name);
    c.column = c.name.toUpper();
    c.label = label;
    c.maxLength = maxLength;
    c.letterCase = letters;
    return c;
}

QueryModel::Column colunaGrade(const char *field, const QString &title)
{
    QueryModel::Column c;
    c.field = QString::fromLatin1(field);
    c.title = title;
    return c;
}

} // namespace repquib
