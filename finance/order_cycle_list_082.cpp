/*
 * Shows orders in a grid that reads the shared QCapPed directly, so grid and query have to stay on
 * the same row. A search rewrites and reopens QCapPed, then mostraLista reloads the model and
 * selects the query's row; in the other direction, a row change in the grid moves the query. Keys
 * typed into the grid are copied to NumPed, whose text change starts the search by number, or the
 * period search once it is empty. m_mascara records which kind of search filled the list and
 * decides how amounts are written.
 */
#include "finance/order_cycle_list_082.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "finance/posting_panel.h"
#include "order_query/order_actions.h"
#include "order_query/page_switch.h"
#include "orders/money_text.h"
#include "platform/error_dialog.h"
#include "printout/preview_printout_policy.h"
#include "ui/template/window_catalog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace repquib {

namespace {

ListaPedidosParametros parametros082()
{
    ListaPedidosParametros p;
    p.tela.title = QStringLiteral("Manutenção do ciclo do pedido - 082");
    p.tela.registeredName = QStringLiteral("RepForDet082");
    // Esc steps the focus back in this window, from the list to NumPed and from there to the end
    // date, so it must not close it.
    p.tela.escCloses = false;
    p.tela.minimiseList = {QStringLiteral("RepForDet020")};
    p.filtros.offers = {{Filtro::Representada, QStringLiteral("FILTRAR POR REPRESENTADA"), {}},
                        {Filtro::Cliente, QStringLiteral("FILTRAR POR CLIENTE"), {}}};
    p.filtros.focusAfterPick = true;
    p.periodo.fields = PeriodPanelParameters::startAndEnd();
    p.periodo.escHidesCalendar = false;
    p.legendaExecuta = QStringLiteral("Executar Pesquisa");
    p.diasAtras = 20;
    p.marcas = false;
    return p;
}

// The list over QCapPed: dates as dd/mm/yyyy, the money columns with "###,###,##0.00"
// after a period search and as stored after a search by number.
class CycleListModel : public QueryModel {
public:
    // The flag is held by reference: the window changes it before reloading, and the next data
    // call already formats by the new value.
    CycleListModel(SharedQuery &query, const bool &mascara, QObject *parent)
        : QueryModel(query, columns(), parent), m_mascara(mascara)
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return QueryModel::data(index, role);
        // Reads by row number, so painting the grid does not depend on which row QCapPed currently
        // stands on.
        const QVariant value = query().value(index.row(), query().fieldIndex(column(index.column()).field));
        // Without this test a null amount would be converted to 0 and shown as a real zero.
        if (value.isNull())
            return QString();
        // These numbers are positions in columns(): 1 is the date, 2 to 4 the amounts. Reordering
        // the columns means changing them here and in the constructor's widths as well.
        switch (index.column()) {
        case 1:
            return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case 2:
        case 3:
        case 4:
            return m_mascara ? panelAmountText(value.toDouble()) : plainNumberText(value.toDouble());
        default:
            return QueryModel::data(index, role);
        }
    }

private:
    static std::vector<Column> columns()
    {
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        const QColor navy(0, 0, 128);
        return {{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), {}, navy, Qt::AlignCenter},
                {QStringLiteral("DATAPEDIDO"), QStringLiteral("DataPedido"), {}, navy, Qt::AlignLeft | Qt::AlignVCenter},
                {QStringLiteral("VALORPEDIDO"), QStringLiteral("Vl.Pedido"), {}, navy, right},
                {QStringLiteral("VALORENTREGUE"), QStringLiteral("Vl.Entregue"), {}, navy, right},
                {QStringLiteral("SALDOPEDIDO"), QStringLiteral("Saldo Ped."), {}, navy, right},
                {QStringLiteral("LANCADO"), QStringLiteral("LAN"), {}, navy, Qt::AlignCenter}};
    }

    const bool &m_mascara;
};

// What typed into the list goes on into the order number field.
bool cycleTypeAhead(QChar c)
{
    // Letters pass too. A text such as 12A reaches NumPed, where numPedMudou cannot read it as a
    // number and starts no search.
    return c.isLetterOrNumber() || QStringLiteral(" %&-./_").contains(c);
}

bool cycleEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLineEdit *nameField(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    // Keeps the name fields out of the focus chain, so that focusNextChild from NumPed does not
    // stop on them.
    field->setFocusPolicy(Qt::NoFocus);
    field->setMinimumWidth(420);
    return field;
}

} // namespace

TRepForDet082::TRepForDet082(TDMTab &dm, QWidget *parent) : JanelaListaPedidos(dm, parametros082(), parent)
{
    // The list is QCapPed itself, not the shell's copy of it.
    m_model = new CycleListModel(dm.QCapPed, m_mascara, this);
    DBGrid1->setModel(m_model);
    const int widths[] = {80, 99, 108, 105, 126, 39};
    for (int i = 0; i < 6; ++i)
        DBGrid1->horizontalHeader()->resizeSection(i, widths[i]);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // Connected after setModel, because the view gets a new selection model with each model it is
    // given. ShowOrderNames reads the query's current row, so the query is moved first.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        SharedQuery &cap = this->dm().QCapPed;
        // mostraLista selects the row the query is already on; the comparison spares a second move
        // in that case.
        if (current.isValid() && current.row() != cap.recNo())
            cap.moveTo(current.row());
        ShowOrderNames();
    });
    // Drops the connections from these two buttons to this window before the new ones are made;
    // otherwise one click would run the earlier handlers as well.
    disconnect(SpeedButton12, nullptr, this, nullptr);
    disconnect(SpeedButton13, nullptr, this, nullptr);
    const auto step = [this](int by) {
        // Stops at both ends: with 10 rows, a step down from row 9 gives 10 and is clamped back to
        // 9. The inner max keeps the upper bound at 0 for an empty list, since clamp needs a range
        // that is not reversed.
        const int row = std::clamp(this->dm().QCapPed.recNo() + by, 0, std::max(0, m_model->rowCount() - 1));
        // Only the grid is moved; the currentRowChanged handler brings QCapPed along. Without a
        // current cell the column is -1, and max turns it into 0.
        if (m_model->rowCount() > 0)
            DBGrid1->setCurrentIndex(m_model->index(row, std::max(0, DBGrid1->currentIndex().column())));
    };
    connect(SpeedButton12, &QPushButton::clicked, this, [step] { step(-1); });
    connect(SpeedButton13, &QPushButton::clicked, this, [step] { step(1); });
    // With null for the receiver, this removes every connection of the clicked signal, whoever
    // receives it.
    disconnect(Executa, &QPushButton::clicked, nullptr, nullptr);
    connect(Executa, &QPushButton::clicked, this, [this] {
        PesquisaPedidos();
        ShowOrderNames();
        DBGrid1->setFocus();
    });

    AceDet = botaoRodape(QStringLiteral("AceDet"), QStringLiteral("Acessa detalhes"));
    connect(AceDet, &QPushButton::clicked, this, [this] {
        OpenOrderCycle();
        DBGrid1->setFocus();
    });
    // Creates NomRep and NomCli, which ShowOrderNames writes to, so no search may run before this
    // point.
    buildListPage();
}

TRepForDet082::~TRepForDet082() = default;

void TRepForDet082::buildListPage()
{
    QWidget *page = Label5->parentWidget();
    // The page holding Label5 must be laid out by a QVBoxLayout; for another kind of layout the
    // cast gives null.
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    auto *caption = new QLabel(QStringLiteral("ACESSE O PEDIDO DIRETO:"), page);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    layout->insertWidget(0, caption);
    NumPed = new QLineEdit(page);
    NumPed->setObjectName(QStringLiteral("NumPed"));
    NumPed->setMaxLength(6);
    NumPed->setFixedWidth(140);
    NumPed->setMinimumHeight(34);
    layout->insertWidget(1, NumPed);
    // Has no place in the layout and stays hidden; teclaNaLista uses it to know how much was typed
    // from the grid.
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();

    // Under the grid: the names, then what Enter and a click do.
    layout->removeWidget(Label5);
    auto *names = new QHBoxLayout;
    NomRep = nameField(page, QStringLiteral("NomRep"));
    NomCli = nameField(page, QStringLiteral("NomCli"));
    names->addWidget(NomRep);
    names->addWidget(NomCli);
    names->addStretch();
    layout->addLayout(names);
    Label5->setText(QStringLiteral("<ENTER> ou Clque no registro posicionado para <ACESSAR DETALHES>"));
    Label5->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); font-size: 14px;"));
    layout->addWidget(Label5);

    NumPed->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    // textChanged is also raised by setText, so typing in the grid starts the same search as
    // typing in the field.
    connect(NumPed, &QLineEdit::textChanged, this, &TRepForDet082::numPedMudou);
}

PesquisaPedidosParametros TRepForDet082::parametrosPesquisa()
{
    PesquisaPedidosParametros p;
    p.passos = {pedidosDoPeriodo(QStringLiteral("DataPedido"), Periodo->dataInicial(), Periodo->dataFinal(),
                                 Filtros->campos().CodCliFil, Filtros->campos().CodRepFil)};
    return p;
}

void TRepForDet082::PesquisaPedidos()
{
    // With an invalid period neither the query nor the list is touched.
    if (!Periodo->periodoValido())
        return;
    const PassoPesquisa passo = parametrosPesquisa().passos.constFirst();
    SharedQuery &cap = dm().QCapPed;
    try {
        cap.close();
        // The query is shared, so a filter set elsewhere could still be on it and would hide rows
        // of this search.
        cap.clearFilter();
        cap.setSql(passo.sql);
        for (auto it = passo.parametros.cbegin(); it != passo.parametros.cend(); ++it)
            cap.setParam(it.key(), it.value());
        cap.open();
        cap.last();
        // Set only once the query has opened; after an error the flag keeps its earlier value.
        m_mascara = true;
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Reached after an error too: the query may already be closed by then, and the model has to be
    // reloaded to match it.
    mostraLista();
}

void TRepForDet082::PesquisaNumeroPedido(int pedido)
{
    SharedQuery &cap = dm().QCapPed;
    try {
        cap.close();
        cap.clearFilter();
        cap.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        cap.setParam(QStringLiteral("Pedido"), pedido);
        cap.open();
        cap.first();
        // A search by number shows the amounts as stored, without the mask.
        m_mascara = false;
    } catch (const DbError &) {
        // The list stays as it was.
        return;
    }
    mostraLista();
}

void TRepForDet082::mostraLista()
{
    // The reload comes first, because the index below must be made against the new rows.
    m_model->reload();
    const SharedQuery &cap = dm().QCapPed;
    if (cap.hasCurrentRow())
        DBGrid1->setCurrentIndex(m_model->index(cap.recNo(), 0));
    ShowOrderNames();
}

void TRepForDet082::ShowOrderNames()
{
    TDMTab &d = dm();
    const SharedQuery &cap = d.QCapPed;
    // With no current row the names are left untouched and no lookup is run.
    if (!cap.isActive() || !cap.hasCurrentRow())
        return;
    try {
        const QVariant cliente = cap.value(QStringLiteral("CODIGOCLIENTE"));
        const QVariant representada = cap.value(QStringLiteral("CODIGOFORNECEDOR"));
        d.QCli.close();
        d.QCli.clearFilter();
        d.QCli.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where CODIGO = :Codigo")});
        d.QCli.setParam(QStringLiteral("Codigo"), cliente);
        d.QCli.open();
        d.QRep.close();
        d.QRep.setSql({QStringLiteral("select * from REPRES"), QStringLiteral("where CODIGO = :Codigo")});
        d.QRep.setParam(QStringLiteral("Codigo"), representada);
        d.QRep.open();
        // Both names are read before either field is written, so a failed lookup cannot leave a
        // new manufacturer beside an old client. A code without a record gives a blank name.
        const QString rep = d.QRep.hasCurrentRow() ? d.QRep.asString(QStringLiteral("NOME")).trimmed() : QString();
        const QString cli = d.QCli.hasCurrentRow() ? d.QCli.asString(QStringLiteral("NOME")).trimmed() : QString();
        NomRep->setText(rep);
        NomCli->setText(cli);
    } catch (const DbError &) {
        // The names stay as they were.
    }
}

void TRepForDet082::OpenOrderCycle()
{
    const SharedQuery &cap = dm().QCapPed;
    if (!cap.isActive() || !cap.hasCurrentRow())
        return;
    // Taken before the dialog opens, because the dialog moves QCapPed.
    const int pedido = cap.value(QStringLiteral("PEDIDO")).toInt();
    openWindow(83, {{QStringLiteral("Pedido"), pedido}});
    // The dialog left QCapPed on that one order.
    m_mascara = false;
    mostraLista();
}

void TRepForDet082::DBGrid1DblClick()
{
    ShowOrderNames();
    OpenOrderCycle();
    DBGrid1->setFocus();
}

const PrintoutPolicy &TRepForDet082::politicaImpressao() const
{
    return orderCycleListPrintoutPolicy();
}

void TRepForDet082::VerPedClick()
{
    const SharedQuery &cap = dm().QCapPed;
    if (!cap.isActive() || !cap.hasCurrentRow())
        return;
    ShowOrderNames();
    try {
        // Works on a copy, so the parent filled in below is not kept in opcoesImpressao.
        PrintoutOptions options = opcoesImpressao;
        if (!options.parent)
            options.parent = this;
        // The list is QCapPed itself: the printout reads its current row and leaves it as it is.
        imprimePedidoDaLista(dm(), campos, politicaImpressao(), options);
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
}

void TRepForDet082::pointB()
{
    PesquisaPedidos();
    // The page is shown before the grid is given the focus, since a widget on a hidden page cannot
    // take keyboard input.
    Paginas->mostraPagina(2);
    DBGrid1->setFocus();
}

void TRepForDet082::numPedMudou(const QString &text)
{
    // Clearing the number brings the period list back.
    if (text.isEmpty()) {
        PesquisaPedidos();
        return;
    }
    bool ok = false;
    const int pedido = text.toInt(&ok);
    // Runs at each change of the text: typing 123 looks up 1, then 12, then 123. Text that is not
    // a whole number leaves the list alone.
    if (ok)
        PesquisaNumeroPedido(pedido);
}

// Returns true when the key has been dealt with and must not reach the grid; false lets the grid
// handle it, as with the arrow keys.
bool TRepForDet082::teclaNaLista(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        NumPed->setFocus();
        return true;
    }
    if (cycleEnter(key)) {
        OpenOrderCycle();
        DBGrid1->setFocus();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // Edit1 decides what Backspace does. After typing 12, the first press leaves 1 in both
        // fields and looks up order 1; the second clears both, which brings back the period list.
        // With Edit1 empty, NumPed is not changed.
        if (Edit1->text().size() == 1) {
            Edit1->clear();
            NumPed->clear();
        } else if (!Edit1->text().isEmpty()) {
            Edit1->setText(Edit1->text().chopped(1));
            NumPed->setText(NumPed->text().chopped(1));
        }
        return true;
    }
    const QString text = event->text();
    if (text.size() == 1 && cycleTypeAhead(text.at(0))) {
        const QString upper = text.toUpper();
        Edit1->setText(Edit1->text() + upper);
        NumPed->setText(NumPed->text() + upper);
        return true;
    }
    return false;
}

bool TRepForDet082::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == DBGrid1 && teclaNaLista(key))
            return true;
        if (watched == NumPed) {
            if (key->key() == Qt::Key_Escape) {
                Periodo->DatPedFin()->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                DBGrid1->setFocus();
                return true;
            }
            if (cycleEnter(key->key())) {
                // Enter moves on to the next widget; the search has already run while the number
                // was typed.
                focusNextChild();
                return true;
            }
            const QString text = key->text();
            // Swallows printable characters other than digits. Control characters such as the one
            // Backspace sends are not printable, so editing keys still reach the field.
            if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit())
                return true;
        }
    }
    return JanelaListaPedidos::eventFilter(watched, event);
}

} // namespace repquib
