/*
 * Lets the user find a client's instalments by manufacturer and invoice number, pick one in a grid
 * and settle it. Search, grid and settlement panel share one cursor, dm().QDebCli: BitBtn2Click()
 * fills it, the grid's model shows it, and SelecionaTitulo() reads its current row into the panel.
 * BitBtn1Click() passes the date and the amount to DebitSettlement, first to plan() and then to
 * write(), and searches again so that the grid shows the new state. Code that moves the grid's
 * selection must keep the cursor on the same row.
 */
#include "finance/debit_settlement_window_079.h"

#include "catalogue/manufacturer_code_field.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "finance/debit_search_079.h"
#include "finance/debit_settlement.h"
#include "finance/order_reversal.h"
#include "finance/posting_panel.h"
#include "finance/settlement_grid.h"
#include "orders/money_text.h"
#include "platform/question_dialog.h"
#include "registrations/field_keys.h"
#include "ui/template/column_edit.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/upper_case_edit.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace repquib {

namespace {

TemplateParameters parametros079()
{
    TemplateParameters p;
    p.title = QStringLiteral("Baixa Débitos dos clientes - 079");
    p.registeredName = QStringLiteral("RepForDet079");
    // Escape in the grid goes back to the invoice number, so the window itself does not close on
    // it.
    p.escCloses = false;
    p.fade.fadeInStep = 10;
    p.minimiseAllIncludesSelf = true;
    p.minimiseList = {QStringLiteral("RepForDet020")};
    // The keyboard's bar is taller here, and the saved height comes back when it goes.
    p.keyboardExtraHeight = 150;
    p.keyboardRestoresDesignHeight = false;
    return p;
}

// The settlement's question, in the platform's confirmation dialog.
class SettlementQuestions : public PostingQuestions {
public:
    Answer ask(PostingQuestion, const QString &text) override { return askQuestion(text, true); }
};

QLineEdit *debitField(QWidget *parent, const QString &name, int width)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(width);
    field->setMinimumHeight(30);
    return field;
}

QLabel *debitCaption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); font-weight: bold;"));
    return label;
}

} // namespace

// The order of the calls matters: the list is placed below Tela1, and the settlement panel is a
// child of Tela2, which buildListPanel() creates.
TRepForDet079::TRepForDet079(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, parametros079(), parent)
{
    buildSearchPanel();
    buildListPanel();
    buildSettlementPanel();
}

TRepForDet079::~TRepForDet079() = default;

void TRepForDet079::buildSearchPanel()
{
    auto *layout = new QVBoxLayout(Tela1);
    layout->addWidget(debitCaption(Tela1, QStringLiteral("Codigo da representada (zero = todas)")));
    auto *repRow = new QHBoxLayout;
    Rep = debitField(Tela1, QStringLiteral("Rep"), 120);
    SpeedButton3 = new QPushButton(QStringLiteral("F2"), Tela1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setFixedSize(40, 30);
    repRow->addWidget(Rep);
    repRow->addWidget(SpeedButton3);
    repRow->addStretch();
    layout->addLayout(repRow);
    LR = new QLabel(Tela1);
    LR->setObjectName(QStringLiteral("LR"));
    LR->setMinimumWidth(420);
    layout->addWidget(LR);
    layout->addWidget(debitCaption(Tela1, QStringLiteral("Nota fiscal")));
    NF = debitField(Tela1, QStringLiteral("NF"), 260);
    limitToColumn(NF, QStringLiteral("DEBCLI"), QStringLiteral("NF"));
    upperCaseAsTyped(NF);
    layout->addWidget(NF);
    auto *sit = new QGroupBox(QStringLiteral("Tipo de título"), Tela1);
    sit->setObjectName(QStringLiteral("Sit"));
    auto *sitLayout = new QVBoxLayout(sit);
    SitTodos = new QRadioButton(QStringLiteral("Todos"), sit);
    SitAbertos = new QRadioButton(QStringLiteral("Somente os em abertos"), sit);
    SitPagos = new QRadioButton(QStringLiteral("Somente os pagos"), sit);
    SitAbertos->setChecked(true);
    for (QRadioButton *b : {SitTodos, SitAbertos, SitPagos})
        sitLayout->addWidget(b);
    sit->setMaximumWidth(320);
    layout->addWidget(sit);
    BitBtn2 = new QPushButton(QStringLiteral("Pesquisa"), Tela1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setFixedSize(160, 40);
    BitBtn2->setAutoDefault(false);
    layout->addWidget(BitBtn2);
    layout->addStretch();

    // Ties the manufacturer field to its F2 button and its label; codigo() later gives
    // BitBtn2Click() the number to search by.
    m_busca = new BuscaRepresentada(dm(), Rep, SpeedButton3, LR, varianteRepresentada(79), &Key2);
    m_busca->fechaJanela = [this] { close(); };
    // The list goes together with the invoice number and the label, so the grid does not go on
    // showing the instalments of an earlier search.
    m_busca->entrada = [this] {
        limpaLista();
        NF->clear();
        LR->clear();
    };
    m_busca->aposAchar = [this] { NF->setFocus(Qt::OtherFocusReason); };
    installFocusColours(NF);
    installFieldKeys(NF, TeclasCampo::EscVoltaEnterAvanca, Rep, &Key2);
    // These filters bring the events of both fields to eventFilter(), which empties the list when
    // NF gets the focus and opens the keyboard on a double click.
    NF->installEventFilter(this);
    Rep->installEventFilter(this);
    connect(BitBtn2, &QPushButton::clicked, this, &TRepForDet079::BitBtn2Click);
}

void TRepForDet079::buildListPanel()
{
    Tela2 = new QFrame(Tela1->parentWidget());
    Tela2->setObjectName(QStringLiteral("Tela2"));
    // The selector by object name keeps the border and the background on the frame itself; without
    // it the child widgets would take them too.
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    Tela2->setMinimumHeight(360);
    // Tela1 must sit in a QVBoxLayout for this. The index puts the list directly below the search
    // panel, ahead of whatever follows it there.
    auto *work = qobject_cast<QVBoxLayout *>(Tela1->parentWidget()->layout());
    work->insertWidget(work->indexOf(Tela1) + 1, Tela2);
    auto *layout = new QVBoxLayout(Tela2);
    layout->addWidget(debitCaption(Tela2, QStringLiteral("Clque para baisar o título")));
    // The model works on the shared query itself, so it needs a reload() whenever that query is
    // closed or opened again. Manufacturer and SEQ together identify a row, as a search for
    // manufacturer 0 can mix several manufacturers.
    m_model = new SettlementGrid(dm().QDebCli, QStringLiteral("DEBCLI"), {QStringLiteral("REPRESENTADA"), QStringLiteral("SEQ")},
                                 {SettlementGrid::Field{QStringLiteral("NF"), {}, false, Qt::AlignCenter},
                                  SettlementGrid::Field{QStringLiteral("VALOR"), {}, false, Qt::AlignRight | Qt::AlignVCenter},
                                  SettlementGrid::Field{QStringLiteral("DATAVENCIMENTO"), {}, false, {}},
                                  SettlementGrid::Field{QStringLiteral("TITULO"), {}, false, {}}},
                                 this);
    DBGrid1 = new QTableView(Tela2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumHeight(300);
    // The first three columns get a starting width; the fourth, TITULO, stretches over the rest.
    for (int c = 0; c < 3; ++c)
        DBGrid1->setColumnWidth(c, 140);
    installFocusColours(DBGrid1, true);
    layout->addWidget(DBGrid1);
    DBGrid1->installEventFilter(this);
    Tela2->installEventFilter(this);
    new GridSwipe(DBGrid1, [this](bool up) { RolaGrade(up); });
    // SelecionaTitulo() reads the query's current row and not the clicked index, so the cursor has
    // to move first.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) {
        dm().QDebCli.moveTo(index.row());
        SelecionaTitulo();
    });
    // Connected after setModel(), which gives the view a new selection model. It makes the cursor
    // follow the arrow keys, so that Enter opens the highlighted row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            dm().QDebCli.moveTo(current.row());
    });
}

void TRepForDet079::buildSettlementPanel()
{
    // A child of Tela2 but outside its layout, so it floats over the grid; SelecionaTitulo() sets
    // its place and size.
    Tela3 = new QFrame(Tela2);
    Tela3->setObjectName(QStringLiteral("Tela3"));
    Tela3->setFrameShape(QFrame::Box);
    Tela3->setStyleSheet(QStringLiteral("#Tela3 { background-color: rgb(240, 248, 255); }"));
    auto *form = new QFormLayout(Tela3);
    DatPag = debitField(Tela3, QStringLiteral("DatPag"), 130);
    // In a Qt mask, 0 permits a digit without requiring it, so an incomplete date can be left
    // here; plan() refuses it.
    DatPag->setInputMask(QStringLiteral("00/00/0000;_"));
    ValEnt = debitField(Tela3, QStringLiteral("ValEnt"), 160);
    ValEnt->setAlignment(Qt::AlignRight);
    Documento = debitField(Tela3, QStringLiteral("Documento"), 220);
    limitToColumn(Documento, QStringLiteral("DEBCLI"), QStringLiteral("DOCUMENTO"));
    upperCaseAsTyped(Documento);
    CodVen = debitField(Tela3, QStringLiteral("CodVen"), 90);
    CodVen->setMaxLength(9);
    NomVen = debitField(Tela3, QStringLiteral("NomVen"), 320);
    NomVen->setReadOnly(true);
    PerRep = debitField(Tela3, QStringLiteral("PerRep"), 90);
    PerRep->setReadOnly(true);
    PerVen = debitField(Tela3, QStringLiteral("PerVen"), 90);
    PerVen->setReadOnly(true);
    auto *vendedor = new QHBoxLayout;
    vendedor->addWidget(CodVen);
    vendedor->addWidget(NomVen);
    form->addRow(debitCaption(Tela3, QStringLiteral("Data do pagamento")), DatPag);
    form->addRow(debitCaption(Tela3, QStringLiteral("Valor Entregue")), ValEnt);
    form->addRow(debitCaption(Tela3, QStringLiteral("Documento")), Documento);
    form->addRow(debitCaption(Tela3, QStringLiteral("Vendedor")), vendedor);
    form->addRow(debitCaption(Tela3, QStringLiteral("Perc.Rep.")), PerRep);
    form->addRow(debitCaption(Tela3, QStringLiteral("Perc.vend")), PerVen);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Efetiva"), Tela3);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("Cancela"), Tela3);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *b : {BitBtn1, BitBtn3}) {
        b->setFixedSize(130, 36);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    form->addRow(buttons);
    Tela3->hide();
    // Tab goes from the document straight to the buttons, ahead of the sales person's code.
    setTabOrder(DatPag, ValEnt);
    setTabOrder(ValEnt, Documento);
    setTabOrder(Documento, BitBtn1);
    setTabOrder(BitBtn1, BitBtn3);
    setTabOrder(BitBtn3, CodVen);

    for (QLineEdit *field : {DatPag, ValEnt, Documento, CodVen})
        installFocusColours(field);
    // Where the other fields name the field to go back to, this first one gives fechaPainel(),
    // which leaves the panel.
    installFieldKeys(DatPag, FieldKeySettings{TeclasCampo::SoDigitos, [this] { fechaPainel(); }, &Key2});
    installFieldKeys(ValEnt, TeclasCampo::SoDigitos, DatPag, &Key2);
    installFieldKeys(Documento, TeclasCampo::EscVoltaEnterAvanca, ValEnt, &Key2);
    installFieldKeys(CodVen, TeclasCampo::SoDigitos, DatPag, &Key2);
    ValEnt->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TRepForDet079::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TRepForDet079::BitBtn3Click);
}

// The query is closed before the reload, because the model would otherwise read the old rows
// again.
void TRepForDet079::limpaLista()
{
    dm().QDebCli.close();
    m_model->reload();
}

// Also runs after a settlement, with the search fields as they stand at that moment.
void TRepForDet079::BitBtn2Click()
{
    const TipoTitulo tipo = SitTodos->isChecked() ? TipoTitulo::Todos
        : SitPagos->isChecked()                   ? TipoTitulo::Pagos
                                                  : TipoTitulo::Abertos;
    try {
        pesquisaTitulos(dm().QDebCli, m_busca->codigo(), NF->text(), tipo);
    } catch (const DbError &error) {
        MostraMensagem(error.message());
    }
    // Done after an error too: the search closes the previous result before it opens the new one,
    // so the grid has to let go of the old rows.
    m_model->reload();
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
    DBGrid1->setFocus();
}

// Opens the panel for the query's current row, reached by a click or by Enter in the grid. With
// the query closed or empty nothing happens, and an instalment already paid gets a notice instead
// of the panel.
void TRepForDet079::SelecionaTitulo()
{
    SharedQuery &debCli = dm().QDebCli;
    if (!debCli.isActive() || !debCli.hasCurrentRow())
        return;
    if (debCli.value(QStringLiteral("SITUACAO")).toInt() == 1) {
        MostraMensagem(alreadySettledText());
        DBGrid1->setFocus();
        return;
    }
    // The key is kept apart from the cursor, which can move while the panel is open. The
    // manufacturer comes from the row, as the search may have been made with 0.
    m_representada = debCli.value(QStringLiteral("REPRESENTADA")).toInt();
    m_seq = debCli.value(QStringLiteral("SEQ")).toInt();
    ValEnt->clear();
    CodVen->clear();
    Documento->clear();
    NomVen->clear();
    // This 0 stays when the order is not found or cannot be read.
    PerVen->setText(QStringLiteral("0"));
    Tela3->move(DBGrid1->x(), 0);
    // No layout sizes the panel, so it takes the size its own contents ask for.
    Tela3->resize(Tela3->sizeHint());
    Tela3->show();
    Tela3->raise();
    // Below the search panel on a small screen the panel's buttons would be under the footer.
    ScrollBox1->ensureWidgetVisible(Tela3, 0, 12);
    // The proposal is a payment on the due date of the instalment's full value; the user can
    // change both.
    DatPag->setText(debCli.value(QStringLiteral("DATAVENCIMENTO")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    ValEnt->setText(panelAmountText(debCli.value(QStringLiteral("VALOR")).toDouble()));
    // An error here leaves the panel open, since these texts inform the user and plan() reads the
    // sales person and the order again for the calculation.
    try {
        const int codVen = debCli.value(QStringLiteral("CODVEN")).toInt();
        CodVen->setText(QString::number(codVen));
        const std::optional<SalesPerson> person = readSalesPerson(dm().DalmorQuibTransFB, codVen);
        NomVen->setText(person ? person->nome.trimmed() : QStringLiteral("SEM VENDEDOR"));
        if (const std::optional<SettlementOrder> order =
                readSettlementOrder(dm().DalmorQuib, debCli.value(QStringLiteral("NRPEDIDO")).toInt())) {
            // The percentages the settlement uses: the order's, as stored.
            PerRep->setText(plainNumberText(order->commission.perComRep));
            PerVen->setText(plainNumberText(order->perComVen));
        }
    } catch (const DbError &error) {
        MostraMensagem(error.message());
    }
    DatPag->setFocus(Qt::OtherFocusReason);
}

// A refusal the user can correct keeps the panel open. The other endings search again and close
// it: a stored settlement, an instalment already paid, an answer that gives the settlement up
// (neither plan nor refusal) and an error.
void TRepForDet079::BitBtn1Click()
{
    DebitSettlementRequest request{m_representada, m_seq, DatPag->text(), ValEnt->text()};
    SettlementQuestions questions;
    DebitSettlement settlement(dm());
    try {
        const DebitSettlementOutcome outcome = settlement.plan(request, questions);
        if (outcome.refusal) {
            MostraMensagem(*outcome.refusal);
            // An instalment already paid cannot be put right in the fields, so it goes on to the
            // new search. Other refusals return to the date when their text starts with "Data",
            // and to the amount otherwise.
            if (*outcome.refusal != alreadySettledText()) {
                (outcome.refusal->startsWith(QStringLiteral("Data")) ? DatPag : ValEnt)->setFocus(Qt::OtherFocusReason);
                return;
            }
        } else if (outcome.plan) {
            settlement.write(*outcome.plan);
        }
    } catch (const SettlementFailure &failure) {
        MostraMensagem(failure.message());
    } catch (const DbError &error) {
        MostraMensagem(error.message());
    }
    // With the open ones chosen, the instalment just paid drops out of the list here.
    BitBtn2Click();
    Tela3->hide();
    DBGrid1->setFocus();
}

void TRepForDet079::BitBtn3Click()
{
    fechaPainel();
}

void TRepForDet079::RolaGrade(bool up)
{
    SharedQuery &debCli = dm().QDebCli;
    if (!debCli.isActive())
        return;
    // The qualified name is needed because this method hides the free function of the same name.
    // The callback waits, lets pending events through so that the screen can be painted, and moves
    // the selection to the query's row. User input can therefore be handled in the middle of a
    // scroll.
    repquib::RolaGrade(debCli, up, SwipeSteps{16, 31, 10}, FimLerDbGrid, [this, &debCli](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        QCoreApplication::processEvents();
        DBGrid1->selectRow(debCli.recNo());
    });
    DBGrid1->selectRow(debCli.recNo());
}

// With the keyboard docked below, both panels rise by 50 pixels; they come back down
// when it goes.
void TRepForDet079::keyboardShown(bool shown)
{
    liftWorkArea(shown ? 50 : 0);
}

// Leaves the query and the list as they are, so another instalment can be picked at once.
void TRepForDet079::fechaPainel()
{
    Tela3->hide();
    DBGrid1->setFocus();
}

// Cases that do not return go on to the base class, so the widgets still get the event; Enter and
// Escape in the grid are the ones consumed here.
bool TRepForDet079::eventFilter(QObject *watched, QEvent *event)
{
    // The amount is formatted on entering and on leaving, so the formatting has to accept its own
    // result as input.
    if (watched == ValEnt && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ValEnt->setText(formattedPanelAmount(ValEnt->text()));
    // The rows found for the former number would not match the one being typed. Escape in the grid
    // leads here as well, as it gives NF the focus.
    if (watched == NF && event->type() == QEvent::FocusIn)
        limpaLista();
    if ((watched == Rep || watched == NF) && event->type() == QEvent::MouseButtonDblClick)
        MostraTeclado();
    if (watched == Tela2 && event->type() == QEvent::MouseButtonPress)
        EscondeTeclado();
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SelecionaTitulo();
            // Consumed so that the grid does not act on the key as well.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Tela3->hide();
            NF->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
