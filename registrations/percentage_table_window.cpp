/*
 * Runs one entry screen for several percentage tables, shaped by a TabelaPercentualDef that says
 * whether the key has a sales person or a client and whether there is a release flag. Leaving a
 * field reaches its exit step through eventFilter; the steps check the codes, keep them in CodRep,
 * CodVen and CodCli, and refresh the list. "GRAVA" reads the fields again, saves and clears for
 * the next entry. Key2 lets Escape skip the checks, and m_returning silences them while the code
 * itself moves the focus back. The classes at the end only supply titles and a definition.
 */
#include "registrations/percentage_table_window.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "registrations/field_keys.h"
#include "ui/template/focus_moves.h"
#include "ui/template/focus_reason.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace repquib {

namespace {

TemplateParameters tabelaScreen(const TabelaPercentualJanela::Parametros &p)
{
    TemplateParameters t;
    t.title = p.title;
    t.registeredName = p.registeredName;
    t.escCloses = false; // Esc is handled by each field
    t.companion = QStringLiteral("RepForDet020");
    t.keyboardExtraHeight = 140;
    return t;
}

// The list shows the percentage as "##0.00".
class PercentualModel : public QueryModel {
public:
    PercentualModel(SharedQuery &query, std::vector<Column> columns, int percentColumn, QObject *parent)
        : QueryModel(query, std::move(columns), parent), m_percentColumn(percentColumn)
    {
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant value = QueryModel::data(index, role);
        // Only the displayed text is formatted; other roles get the value as the query gave it. An
        // invalid value passes through, so an empty cell does not turn into a zero percentage.
        if (role == Qt::DisplayRole && index.column() == m_percentColumn && value.isValid())
            return percentualTexto(value.toDouble());
        return value;
    }

private:
    int m_percentColumn;
};

QueryModel::Column percentCol(const QString &field, const QString &title, Qt::Alignment alignment = Qt::AlignCenter)
{
    QueryModel::Column c;
    c.field = field;
    c.title = title;
    c.alignment = alignment;
    return c;
}

// Spaces around the number are accepted, so " 12 " gives 12; an empty text, "12a" or a number too
// large for an int gives nothing. Callers choose what nothing means: the exit steps take it as 0,
// the save refuses it.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// m_lista opens on the connection of m_tabela, so m_tabela must stay declared before it in the
// class: members are built in the order of declaration. The definition is dereferenced here and
// must not be null.
TabelaPercentualJanela::TabelaPercentualJanela(TDMTab &dm, const Parametros &parameters, QWidget *parent)
    : TelaPadrao(dm, tabelaScreen(parameters), parent), m_tabela(dm, *parameters.def),
      m_lista(QStringLiteral("QLista") + parameters.def->table, m_tabela.connection())
{
    buildPanels();
}

TabelaPercentualJanela::~TabelaPercentualJanela() = default;

// Adds a row with caption, code field, F2 button and name label below the rows already there. It
// finds the grid through the frame named "Edicao", so buildPanels has to name that frame and give
// it its layout before the first call. A null back marks the first field, where Escape closes the
// window; elsewhere Escape goes to the field before.
QLineEdit *TabelaPercentualJanela::codeField(const char *name, const QString &caption, QLabel *&nameLabel, QWidget *back)
{
    auto *grid = static_cast<QGridLayout *>(Tela1->findChild<QFrame *>(QStringLiteral("Edicao"))->layout());
    const int row = grid->rowCount();
    auto *field = new QLineEdit(grid->parentWidget());
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(6);
    field->setFixedWidth(110);
    auto *f2 = new QPushButton(QStringLiteral("F2"), grid->parentWidget());
    f2->setFixedWidth(40);
    // Without this a click on the button would take the focus out of the field and could run its
    // exit step before the lookup opens.
    f2->setFocusPolicy(Qt::NoFocus);
    nameLabel = new QLabel(grid->parentWidget());
    // The label is named after the field's first letter: "Rep" gives "LR", "Ven" gives "LV" and
    // "Cli" gives "LC".
    nameLabel->setObjectName(QStringLiteral("L") + QString::fromLatin1(name).left(1));
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    auto *line = new QHBoxLayout;
    line->addWidget(field);
    line->addWidget(f2);
    line->addWidget(nameLabel, 1);
    grid->addLayout(line, row, 1);
    FieldKeySettings keys;
    keys.kind = TeclasCampo::SoDigitos;
    keys.key2 = &Key2;
    if (back)
        keys.esc = [back] { back->setFocus(Qt::BacktabFocusReason); };
    else
        keys.esc = [this] { close(); };
    installFieldKeys(field, keys);
    installFocusColours(field);
    // Qt runs the filter installed last first, so the window's eventFilter gets F2 and the focus
    // changes ahead of filters put on the field earlier.
    field->installEventFilter(this);
    connect(f2, &QPushButton::clicked, this, [this, field] { consulta(field); });
    return field;
}

void TabelaPercentualJanela::buildPanels()
{
    const TabelaPercentualDef &def = m_tabela.def();
    auto *row = new QHBoxLayout(Tela1);
    auto *edicao = new QFrame(Tela1);
    edicao->setObjectName(QStringLiteral("Edicao"));
    edicao->setFrameShape(QFrame::NoFrame);
    auto *grid = new QGridLayout(edicao);
    row->addWidget(edicao, 2);

    Rep = codeField("Rep", QStringLiteral("Codigo da representada"), LR, nullptr);
    // Holds the last code field built, whichever the definition allows, so that Escape in the next
    // field, and at the end in Per, steps back to a field that exists.
    QWidget *previous = Rep;
    if (def.salesPerson) {
        Ven = codeField("Ven", QStringLiteral("Codigo do Vendedor"), LV, previous);
        previous = Ven;
    }
    if (def.client) {
        Cli = codeField("Cli", QStringLiteral("Codigo do Cliente"), LC, previous);
        previous = Cli;
    }
    Per = new QLineEdit(edicao);
    Per->setObjectName(QStringLiteral("Per"));
    Per->setMaxLength(90);
    Per->setFixedWidth(110);
    Per->setAlignment(Qt::AlignRight);
    FieldKeySettings keys;
    keys.kind = TeclasCampo::SoValores;
    keys.key2 = &Key2;
    keys.esc = [previous] { previous->setFocus(Qt::BacktabFocusReason); };
    installFieldKeys(Per, keys);
    installFocusColours(Per);
    Per->installEventFilter(this);
    const int perRow = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Percentual "), edicao), perRow, 0);
    grid->addWidget(Per, perRow, 1, Qt::AlignLeft);

    BitBtn2 = new QPushButton(QStringLiteral("GRAVA"), edicao);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->installEventFilter(this);
    grid->addWidget(BitBtn2, perRow + 1, 1, Qt::AlignLeft);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    if (def.release) {
        ConCom = new QCheckBox(QStringLiteral("Libera a comissão na baixa do pedido"), edicao);
        ConCom->setObjectName(QStringLiteral("ConCom"));
        grid->addWidget(ConCom, perRow + 2, 1);
    }
    // The empty row below takes the spare height, which keeps the fields together at the top.
    grid->setRowStretch(perRow + 3, 1);

    auto *tela2 = new QFrame(Tela1);
    tela2->setObjectName(QStringLiteral("Tela2"));
    tela2->setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout(tela2);
    DBGrid1 = new QTableView(tela2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // The order of the columns is fixed here: manufacturer, then sales person and client if the
    // key has them, and the percentage last. The column widths in pointB count on it.
    std::vector<QueryModel::Column> columns{percentCol(QStringLiteral("CODREP"), def.salesPerson && !def.client ? QStringLiteral("Cod.Rep")
                                                                                                          : QStringLiteral("CODREP"))};
    if (def.salesPerson)
        columns.push_back(percentCol(QStringLiteral("CODVEN"), def.client ? QStringLiteral("COD.VEN.") : QStringLiteral("Cod.Vend.")));
    if (def.client)
        columns.push_back(percentCol(QStringLiteral("CODCLI"), QStringLiteral("COD.CLI")));
    columns.push_back(percentCol(def.percentColumn, def.release ? QStringLiteral("Per.Comussão") : QStringLiteral("SubTri."),
                          Qt::AlignRight | Qt::AlignVCenter));
    // Taken before the vector is moved into the model, since its size afterwards is not to be
    // relied on. With all three codes the index is 3, with two of them it is 2.
    const int percentColumn = int(columns.size()) - 1;
    m_model = new PercentualModel(m_lista, std::move(columns), percentColumn, this);
    DBGrid1->setModel(m_model);
    DBGrid1->installEventFilter(this);
    installFocusColours(DBGrid1, true);
    column->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("SELECIONA"), tela2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton12 = new QPushButton(QStringLiteral("ELIMINA REGISTRO"), tela2);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton12);
    column->addLayout(buttons);
    row->addWidget(tela2, 3);
    connect(SpeedButton1, &QPushButton::clicked, this, &TabelaPercentualJanela::SpeedButton1Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &TabelaPercentualJanela::SpeedButton12Click);
    // CarregaPercentual reads the row the query stands on, not the view's selection, so the query
    // has to be moved to the clicked row first.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_lista.moveTo(index.row());
        CarregaPercentual();
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        m_lista.moveTo(index.row());
        CarregaPercentual();
    });
}

// Fills the list with 0 as the manufacturer, the same value reloadList passes when the field holds
// no number. The model is reloaded after a failed query too, so the view follows whatever state
// the query is in.
void TabelaPercentualJanela::pointB()
{
    for (const char *name : {"Edicao", "Tela2"})
        ArredondaPainel(Tela1->findChild<QFrame *>(QLatin1String(name)));
    try {
        m_tabela.list(m_lista, 0);
    } catch (const DbError &e) {
        MostraMensagem(e.message());
    }
    m_model->reload();
    const TabelaPercentualDef &def = m_tabela.def();
    if (!def.client) {
        DBGrid1->setColumnWidth(0, 110);
        DBGrid1->setColumnWidth(1, 116);
    } else {
        // The client column comes after one or two other codes: index 2 with a sales person, 1
        // without. The percentage is the next one, so the widths go to columns 2 and 3 or to 1 and
        // 2.
        const int cliColumn = def.salesPerson ? 2 : 1;
        DBGrid1->setColumnWidth(cliColumn, 135);
        DBGrid1->setColumnWidth(cliColumn + 1, 142);
    }
    Rep->setFocus(Qt::OtherFocusReason);
}

// Fields the definition leaves out are null and are skipped. The three codes go back to 0 along
// with the texts; otherwise a later search for a stored row could still use part of the previous
// key.
void TabelaPercentualJanela::LimpaCampos()
{
    for (QLineEdit *e : {Rep, Ven, Cli, Per})
        if (e)
            e->clear();
    for (QLabel *l : {LR, LV, LC})
        if (l)
            l->clear();
    if (ConCom)
        ConCom->setChecked(false);
    CodRep = CodVen = CodCli = 0;
}

// Lists by what the fields show now, not by CodRep and CodVen. An empty or absent sales person is
// passed as nothing rather than as 0. The client takes no part, which is why CliExit does not call
// this.
void TabelaPercentualJanela::reloadList()
{
    const std::optional<int> rep = wholeNumber(Rep->text());
    const std::optional<int> ven = Ven ? wholeNumber(Ven->text()) : std::nullopt;
    try {
        m_tabela.list(m_lista, rep.value_or(0), ven);
        m_lista.last();
    } catch (const DbError &e) {
        MostraMensagem(e.message());
    }
    m_model->reload();
    // An empty list has no current row, and then nothing is selected.
    if (m_lista.hasCurrentRow())
        DBGrid1->selectRow(m_lista.recNo());
}

void TabelaPercentualJanela::voltaPara(QWidget *field)
{
    keyboardSentBackTo(field);
    // In an active window setFocus delivers the focus events before it returns. The flag makes
    // eventFilter ignore them; without it, going back to Rep could run LimpaCampos and erase the
    // code to be corrected, and the field being left could run its own exit step.
    m_returning = true;
    field->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

// The field decides the table, and the table decides the connection: clients are read on
// DalmorQuib, the other two on DalmorQuibTransFB. A database error ends like a missing code, with
// the name cleared, the focus sent back and the same notice.
bool TabelaPercentualJanela::mostraNome(QLineEdit *field, QLabel *nameLabel, const QString &notice)
{
    const QString table = field == Rep ? QStringLiteral("REPRES") : field == Ven ? QStringLiteral("VENDEDOR")
                                                                                 : QStringLiteral("CLIENTE");
    const std::optional<int> code = wholeNumber(field->text());
    bool found = false;
    try {
        // A table name cannot be a bound parameter, so it is put into the text, from the three
        // fixed names above; the typed code is bound. Text that is no number is searched as -1.
        SharedQuery q(QStringLiteral("QNomeCodigo"), table == QLatin1String("CLIENTE") ? dm().DalmorQuib
                                                                                       : dm().DalmorQuibTransFB,
                      {QStringLiteral("select NOME from %1 where CODIGO = :CODIGO").arg(table)});
        q.setParam(QStringLiteral("CODIGO"), code.value_or(-1));
        q.open();
        found = q.hasCurrentRow();
        if (found)
            nameLabel->setText(q.asString(QStringLiteral("NOME")));
    } catch (const DbError &) {
        found = false;
    }
    if (!found) {
        nameLabel->clear();
        voltaPara(field);
        MostraMensagem(notice);
    }
    return found;
}

// Key2 holding 27, the Escape character, leaves the field without any check. An empty field counts
// as "0", which means no manufacturer: the focus goes to the list and CodRep stays as it was. For
// another code CodRep and the list follow the field even when no name was found; only the result
// tells the difference.
bool TabelaPercentualJanela::RepExit()
{
    if (Key2 == QChar(27))
        return true;
    if (Rep->text().trimmed().isEmpty())
        Rep->setText(QStringLiteral("0"));
    if (Rep->text() == QLatin1String("0")) {
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool found = mostraNome(Rep, LR, QStringLiteral("Registro Inexiste"));
    CodRep = wholeNumber(Rep->text()).value_or(0);
    reloadList();
    return found;
}

bool TabelaPercentualJanela::VenExit()
{
    if (Key2 == QChar(27) || !Ven)
        return true;
    if (Ven->text().trimmed().isEmpty())
        Ven->setText(QStringLiteral("0"));
    // "0" stands for no sales person and needs no name. An unknown code returns here, before
    // CodVen and the list are touched.
    if (Ven->text() != QLatin1String("0") && !mostraNome(Ven, LV, QStringLiteral("Registro Inexiste!")))
        return false;
    CodVen = wholeNumber(Ven->text()).value_or(0);
    reloadList();
    if (!Cli) {
        // A pair already stored comes up for change.
        try {
            // Without a client the key is complete at this point, with 0 in the client's place.
            // The manufacturer is the one RepExit or the list left in CodRep. If nothing is stored
            // or the search fails, Per keeps its text and entry goes on.
            if (const auto row = m_tabela.find({CodRep, CodVen, 0})) {
                Per->setText(percentualTexto(row->percent));
                if (ConCom)
                    ConCom->setChecked(row->release);
            }
        } catch (const DbError &) {
        }
    }
    return true;
}

// Completes the key and brings up a stored row for change, as VenExit does when there is no
// client. An unknown client returns before CodCli changes. A failed search only means that nothing
// is filled in.
bool TabelaPercentualJanela::CliExit()
{
    if (Key2 == QChar(27) || !Cli)
        return true;
    if (Cli->text().trimmed().isEmpty())
        Cli->setText(QStringLiteral("0"));
    if (Cli->text() != QLatin1String("0") && !mostraNome(Cli, LC, QStringLiteral("Registro Inexiste!")))
        return false;
    CodCli = wholeNumber(Cli->text()).value_or(0);
    try {
        if (const auto row = m_tabela.find({CodRep, CodVen, CodCli})) {
            Per->setText(percentualTexto(row->percent));
            if (ConCom)
                ConCom->setChecked(row->release);
        }
    } catch (const DbError &) {
    }
    return true;
}

bool TabelaPercentualJanela::PerExit()
{
    if (Key2 == QChar(27))
        return true;
    // A readable percentage is written back in the list's format. An unreadable one becomes "0"
    // and the focus returns to the field.
    if (const std::optional<double> value = percentualDigitado(Per->text())) {
        Per->setText(percentualTexto(*value));
        return true;
    }
    Per->setText(QStringLiteral("0"));
    voltaPara(Per);
    MostraMensagem(QStringLiteral("Percentual inválido"));
    return false;
}

// Parses the codes from the fields again, so the save uses what is on the screen even if an exit
// step did not run. The checks go from the manufacturer to the percentage, and the first one that
// fails ends the save with nothing written.
bool TabelaPercentualJanela::BitBtn2Click()
{
    const std::optional<int> rep = wholeNumber(Rep->text());
    if (!rep) {
        voltaPara(Rep);
        MostraMensagem(QStringLiteral("Codigo representada com erro!"));
        return false;
    }
    CodRep = *rep;
    if (Ven) {
        const std::optional<int> ven = wholeNumber(Ven->text());
        if (!ven) {
            voltaPara(Ven);
            MostraMensagem(QStringLiteral("Codigo Vendedor com erro!"));
            return false;
        }
        CodVen = *ven;
    }
    // Reset once the manufacturer and sales person have passed; it becomes 1 only when the client
    // is no number.
    ErroGra = 0;
    if (Cli) {
        const std::optional<int> cli = wholeNumber(Cli->text());
        if (!cli) {
            // An empty client refuses the save silently.
            ErroGra = 1;
            LimpaCampos();
            Rep->setFocus(Qt::OtherFocusReason);
            return false;
        }
        CodCli = *cli;
    }
    if (Per->text().trimmed().isEmpty())
        Per->setText(QStringLiteral("0"));
    const std::optional<double> percent = percentualDigitado(Per->text());
    if (!percent) {
        Per->setText(QStringLiteral("0"));
        voltaPara(Per);
        MostraMensagem(QStringLiteral("Percentual inválido"));
        return false;
    }
    try {
        // Parts missing from the key go along with the value their member holds. Without a release
        // box the flag is saved as false.
        m_tabela.save({{CodRep, CodVen, CodCli}, *percent, ConCom && ConCom->isChecked()});
    } catch (const DbError &e) {
        MostraMensagem(e.message());
        return false;
    }
    // Only the last part of the key is cleared, so a series can be entered quickly: after saving
    // manufacturer 12, sales person 3, client 45, the 12 and the 3 stay and the focus waits in
    // Cli. The definition must have a sales person or a client, or next would be null.
    QLineEdit *next = Cli ? Cli : Ven;
    next->clear();
    (Cli ? LC : LV)->clear();
    Per->clear();
    if (ConCom)
        ConCom->setChecked(false);
    // Comes after the clearing on purpose: where Ven was the field cleared, the list is then asked
    // for the manufacturer alone and not for the sales person just saved.
    reloadList();
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

// Copies the list's current row into the fields and the codes. The release box is unticked first,
// so it does not keep an earlier state when the row is refused. A row is refused when a code its
// key uses is 0; parts the key does not have are not tested.
void TabelaPercentualJanela::CarregaPercentual()
{
    const std::optional<LinhaPercentual> row = m_tabela.rowOf(m_lista);
    if (ConCom)
        ConCom->setChecked(false);
    if (!row || row->key.rep == 0 || (Ven && row->key.ven == 0) || (Cli && row->key.cli == 0))
        return;
    CodRep = row->key.rep;
    CodVen = row->key.ven;
    CodCli = row->key.cli;
    Rep->setText(QString::number(CodRep));
    if (Ven)
        Ven->setText(QString::number(CodVen));
    if (Cli)
        Cli->setText(QString::number(CodCli));
    Per->setText(percentualTexto(row->percent));
    if (ConCom)
        ConCom->setChecked(row->release);
}

void TabelaPercentualJanela::SpeedButton1Click()
{
    CarregaPercentual();
    Per->setFocus(Qt::OtherFocusReason);
}

void TabelaPercentualJanela::SpeedButton12Click()
{
    // The key comes from the list's current row and not from the fields, so half-typed codes do
    // not affect what is removed. With no row the focus just goes to the manufacturer.
    const std::optional<LinhaPercentual> row = m_tabela.rowOf(m_lista);
    if (!row) {
        Rep->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        m_tabela.remove(row->key);
    } catch (const DbError &e) {
        MostraMensagem(e.message());
        return;
    }
    MostraMensagem(QStringLiteral("Registro Excluído"));
    reloadList();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TabelaPercentualJanela::consulta(QLineEdit *field)
{
    // Window number and shared query belong together and must be changed as a pair: 23 with QRep,
    // 9 with QVen, 31 with QCli. The code is read from that query's current row once openWindow
    // returns; if the reading fails the field gets "0".
    const int window = field == Rep ? 23 : field == Ven ? 9 : 31;
    SharedQuery &picked = field == Rep ? dm().QRep : field == Ven ? dm().QVen : dm().QCli;
    openWindow(window);
    try {
        field->setText(QString::number(picked.asInteger(QStringLiteral("Codigo"))));
    } catch (const DbError &) {
        field->setText(QStringLiteral("0"));
    }
    field->setFocus(Qt::OtherFocusReason);
}

// Turns keys and focus changes into the window's steps. Keys handled here return true and go no
// further; focus events and double clicks are still passed to the base class, so the widgets
// handle them as usual.
bool TabelaPercentualJanela::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F2 && (watched == Rep || (Ven && watched == Ven) || (Cli && watched == Cli))) {
            consulta(static_cast<QLineEdit *>(watched));
            return true;
        }
        if (watched == BitBtn2 && key->key() == Qt::Key_Escape) {
            Per->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (watched == DBGrid1) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                CarregaPercentual();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                // The list is not given field keys as the edit fields are, so Escape is recorded
                // in Key2 by hand.
                Key2 = QChar(27);
                Rep->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
    } else if (type == QEvent::FocusIn && watched == Rep && !m_returning) {
        // Coming back from another window (a lookup, a message) is no entry into the field.
        if (userMovedFocus(event))
            LimpaCampos();
    } else if (type == QEvent::FocusOut && !m_returning) {
        // Only a move made by the user counts as leaving a field. The results of the exit steps
        // are not needed here, because a step that refuses has already sent the focus back itself.
        if (userMovedFocus(event)) {
            if (watched == Rep)
                RepExit();
            else if (Ven && watched == Ven)
                VenExit();
            else if (Cli && watched == Cli)
                CliExit();
            else if (watched == Per)
                PerExit();
        }
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

// The key ends with the sales person, so Cli stays null: VenExit looks up the stored row, and
// after a save the entry goes on in Ven.
TRepForDet064::TRepForDet064(TDMTab &dm, QWidget *parent)
    : TabelaPercentualJanela(dm,
                             {QStringLiteral("Comissão por representada x vendedor - 064"), QStringLiteral("RepForDet064"),
                              &TabelaPercentualDef::venRepCom()},
                             parent)
{
    setWindowTitle(QStringLiteral("Comissão por representada x vendedor"));
}

// With both Ven and Cli present, VenExit only refreshes the list and the stored row is looked up
// in CliExit.
TRepForDet080::TRepForDet080(TDMTab &dm, QWidget *parent)
    : TabelaPercentualJanela(dm,
                             {QStringLiteral("Comissão por representada x vendedor x cliente- 080"),
                              QStringLiteral("RepForDet080"), &TabelaPercentualDef::venRepCli()},
                             parent)
{
    setWindowTitle(QStringLiteral("Comissão por representada x vendedor x cliente"));
}

// Ven stays null here, so Escape in Cli goes straight to Rep and the list is asked for without a
// sales person.
TRepForDet084::TRepForDet084(TDMTab &dm, QWidget *parent)
    : TabelaPercentualJanela(dm,
                             {QStringLiteral("Subst.Tributária por Empresaa x Cliente- 084"), QStringLiteral("RepForDet084"),
                              &TabelaPercentualDef::subTriEmpCli()},
                             parent)
{
    setWindowTitle(QStringLiteral("Subst.Tributária por Empresa x Cliente"));
}

} // namespace repquib
