/*
 * Drives the lot form: typed fields on top, and below them a grid over the shared query QLote.
 * Entering the supplier empties the form and lists every lot; leaving the lot number and then the
 * product code narrows the list and brings in what is already stored. Key2 carries the last key
 * between the fields and tells these exit handlers whether the user confirmed or went back. A save
 * checks the fields, hands them to LotMaintenance and lists the supplier's lots again. Selecting
 * and deleting act on the current row of QLote, so whatever moves or reopens that query changes
 * what they touch.
 */
#include "stock/lot_window_097.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/manufacturer_code_field.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/money_text.h"
#include "platform/error_dialog.h"
#include "platform/shown_number.h"
#include "registrations/brazilian_amount.h"
#include "registrations/date_field_calendar.h"
#include "registrations/field_keys.h"
#include "registrations/registration_widgets.h"
#include "stock/field_steps.h"
#include "stock/lot_maintenance.h"
#include "stock/product_stock.h"
#include "stock/stock_grid_model.h"
#include "stock/stock_lists.h"
#include "stock/stock_window_parts.h"
#include "ui/template/period_calendar.h"
#include "ui/template/period_dates.h"
#include "ui/template/window_catalog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

TRepForDet097 *RepForDet097 = nullptr;

namespace {

using Formato = StockGridModel::Formato;

} // namespace

TRepForDet097::TRepForDet097(TDMTab &dm, QWidget *parent)
    : TelaComLista(dm, telaEstoque(QStringLiteral("Manutençãoo lote- 097"), QStringLiteral("RepForDet097")), parent)
{
    RepForDet097 = this;
    // Must exist before buildPanel, which registers the fields with it through campo.
    m_passos = new PassosDosCampos(this);
    m_passos->entrou = [this](QObject *field) { entrou(field); };
    m_passos->saiu = [this](QObject *field) { saiu(field); };
    buildPanel();
}

TRepForDet097::~TRepForDet097()
{
    // Hidden while this class's part of the object is still alive: once the base destructors run,
    // events caused by hiding would no longer reach the overrides and handlers here.
    hide();
    // A newer window may have taken over the global pointer; only the window it still names clears
    // it.
    if (RepForDet097 == this)
        RepForDet097 = nullptr;
}

// Makes a text field of Tela1 and hooks it up twice: the event filter sees its keys and double
// clicks, and m_passos reports entering and leaving it to entrou and saiu. The width of 360 is a
// default that callers narrow afterwards. Codfor is not made here, because BuscaRepresentada
// handles its entry and search.
QLineEdit *TRepForDet097::campo(const char *name, int maxLength, bool upper)
{
    QLineEdit *edit = campoDeTexto(QString::fromLatin1(name), maxLength, upper, Tela1);
    edit->setMaximumWidth(360);
    edit->installEventFilter(this);
    m_passos->observa(edit);
    return edit;
}

void TRepForDet097::buildPanel()
{
    auto *panel = new QVBoxLayout(Tela1);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    panel->addLayout(grid);

    Codfor = new QLineEdit(Tela1);
    Codfor->setObjectName(QStringLiteral("Codfor"));
    Codfor->setMaximumWidth(120);
    Codfor->installEventFilter(this);
    SpeedButton3 = botaoF2(QStringLiteral("SpeedButton3"), Tela1);
    LR = rotuloNome(QStringLiteral("LR"), Tela1);
    linhaCampo(grid, 0, QStringLiteral("Codigo da representada (zero = todas)"), campoComBotao(Codfor, SpeedButton3, LR, Tela1));
    // The length limit comes from the LOTE column the text is saved in, as it does for the invoice
    // and the product code below.
    Lote = campo("Lote", larguraDaColuna("LOTE", "LOTE"), true);
    linhaCampo(grid, 1, QStringLiteral("Lote"), Lote);
    NotaFiscal = campo("NotaFiscal", larguraDaColuna("LOTE", "NOTAFISCAL"), true);
    linhaCampo(grid, 2, QStringLiteral("Nota Fiscal"), NotaFiscal);
    CodigoProduto = campo("CodigoProduto", larguraDaColuna("LOTE", "CODPRO"), true);
    CodigoProduto->setMaximumWidth(280);
    F2Pro = botaoF2(QStringLiteral("F2Pro"), Tela1);
    LP = rotuloNome(QStringLiteral("LP"), Tela1);
    LP->setStyleSheet(QStringLiteral("color: navy;"));
    LP->setWordWrap(true);
    linhaCampo(grid, 3, QStringLiteral("Código produto"), campoComBotao(CodigoProduto, F2Pro, LP, Tela1));
    DataVencimento = campoDeData(QStringLiteral("DataVencimento"), Tela1);
    m_passos->observa(DataVencimento);
    SpeedButton23 = botaoF2(QStringLiteral("SpeedButton23"), Tela1);
    linhaCampo(grid, 4, QStringLiteral("Data de vencimento do lote"),
               campoComBotao(DataVencimento, SpeedButton23, nullptr, Tela1));
    EstLot = campo("EstLot", 20, false);
    EstLot->setMaximumWidth(200);
    EstLot->setAlignment(Qt::AlignRight);
    linhaCampo(grid, 5, QStringLiteral("Estoque no  lote"), EstLot);

    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    Status = new QLabel(QStringLiteral(" "), Tela1);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    grid->addWidget(campoComBotao(BitBtn2, Status, nullptr, Tela1), 6, 1);
    AltEstPro = new QCheckBox(QStringLiteral("Desejo que altere o estoque do produto "), Tela1);
    AltEstPro->setObjectName(QStringLiteral("AltEstPro"));
    // Without focus, ticking the box leaves the cursor in the field being typed in, so no exit
    // handler runs because of the click.
    AltEstPro->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(AltEstPro, 7, 1);

    DBGrid1 = gradeCatalogo(Tela1);
    // The position of a column in this list is its index in the setColumnWidth calls below; a
    // column inserted in the middle shifts those widths.
    auto *model = new StockGridModel(dm().QLote,
                                     {{"CODIGOFORNECEDOR", QStringLiteral("Cod.Fornecedor")},
                                      {"LOTE", QStringLiteral("Lote")},
                                      {"CODPRO", QStringLiteral("CODPRO")},
                                      {"DATAVENCIMENTO", QStringLiteral("Data Vcto."), Formato::Data},
                                      {"ESTOQUE", QStringLiteral("ESTOQUE"), Formato::Quantidade}},
                                     this);
    m_grade = new GradeDaConsulta(DBGrid1, model, dm().QLote);
    DBGrid1->setMinimumHeight(150);
    DBGrid1->setColumnWidth(0, 140);
    DBGrid1->setColumnWidth(1, 260);
    DBGrid1->setColumnWidth(2, 160);
    DBGrid1->setColumnWidth(3, 140);
    installFocusColours(DBGrid1, true);
    DBGrid1->installEventFilter(this);
    panel->addWidget(DBGrid1, 1);
    botoesDaLista(panel, Tela1);
    arredondaSempre(Tela1);
    rolagemDaGrade(DBGrid1, dm().QLote, [this] { mostraLista(); });

    // The third argument is the field before this one, the fourth the place where the key is
    // recorded. Every field writes to the same Key2, so it holds the latest key of the form, not
    // one key for each field. The exit handlers compare it with 13 (Enter) and 27 (Esc).
    installFieldKeys(Lote, TeclasCampo::EscVoltaEnterAvanca, Codfor, &Key2);
    installFieldKeys(NotaFiscal, TeclasCampo::EscVoltaEnterAvanca, Lote, &Key2);
    installFieldKeys(CodigoProduto, TeclasCampo::EscVoltaEnterAvanca, NotaFiscal, &Key2);
    installFieldKeys(DataVencimento, TeclasCampo::EscVoltaEnterAvanca, CodigoProduto, &Key2);
    installFieldKeys(EstLot, TeclasCampo::SoValores, DataVencimento, &Key2);
    QWidget *order[] = {Codfor, Lote, NotaFiscal, CodigoProduto, DataVencimento, EstLot, BitBtn2, DBGrid1};
    // Each call links one neighbouring pair, so the array order is the whole tab chain; a new
    // field belongs in the array at its place.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_busca = new BuscaRepresentada(dm(), Codfor, SpeedButton3, LR, varianteRepresentada(97), &Key2);
    m_busca->fechaJanela = [this] { close(); };
    m_busca->entrada = [this] { CodforEnter(); };
    // Runs with the supplier code found by the search. The cursor goes to the last lot of that
    // supplier, and the grid is refreshed even after an error, since QLote may have changed by
    // then.
    m_busca->atualiza = [this](int code) {
        try {
            listaLotesDoFornecedor(dm().QLote, code);
            dm().QLote.last();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
        mostraLista();
    };
    m_busca->aposEscolha = [this] { Lote->setFocus(Qt::OtherFocusReason); };
    connect(F2Pro, &QPushButton::clicked, this, &TRepForDet097::F2ProClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TRepForDet097::SpeedButton1Click);

    // Places the calendar 100 pixels left of the date field, in the coordinates of Tela1. The
    // position is worked out at each call, so it follows the field when the layout moves it.
    auto *calendar = new DateFieldCalendar(DataVencimento, SpeedButton23, Tela1,
                                           [this] { return DataVencimento->mapTo(Tela1, QPoint(-100, 0)); });
    m_passos->popup(calendar->calendar());
}

void TRepForDet097::pointB()
{
    Codfor->setFocus(Qt::OtherFocusReason);
}

int TRepForDet097::fornecedor() const
{
    return Codfor->text().trimmed().toInt();
}

void TRepForDet097::mostraLista()
{
    // With no current cell the column is -1; the max turns that into the first column, and
    // otherwise the user's column is kept.
    m_grade->mostra(std::max(0, DBGrid1->currentIndex().column()));
}

// Handles the keys that the field key helpers are not installed for: F2 in the product code, Esc
// on the save button, and Enter or Esc in the grid. Returning true stops the key there; everything
// else, double clicks included, goes on to TelaPadrao.
bool TRepForDet097::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool esc = key->key() == Qt::Key_Escape;
        if (watched == CodigoProduto && key->key() == Qt::Key_F2) {
            F2ProClick();
            return true;
        }
        if (watched == BitBtn2 && esc) {
            // The save button has no installFieldKeys, so its Esc is recorded by hand before the
            // focus moves.
            Key2 = QChar(27);
            EstLot->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Both keys pick the row. Selecting ends with the focus on NotaFiscal, so for Esc the move
        // to CodigoProduto has to come after it.
        if (watched == DBGrid1 && (esc || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            SpeedButton1Click();
            if (esc)
                CodigoProduto->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (type == QEvent::MouseButtonDblClick && (watched == Codfor || watched == Lote)) {
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

void TRepForDet097::entrou(QObject *field)
{
    if (field == CodigoProduto) {
        CodigoProdutoEnter();
    } else if (field == DataVencimento && isEmptyDateText(DataVencimento->text())) {
        // Proposes today only when no date is there, so the expiry of a stored lot is not
        // overwritten.
        DataVencimento->setText(formatDate(QDate::currentDate()));
    }
}

void TRepForDet097::saiu(QObject *field)
{
    if (field == Lote)
        LoteExit();
    else if (field == CodigoProduto)
        CodigoProdutoExit();
    else if (field == DataVencimento)
        DataVencimentoExit();
}

// Each visit to the manufacturer starts a new lot, with every lot listed.
void TRepForDet097::CodforEnter()
{
    Status->setText(QStringLiteral(" "));
    for (QLineEdit *field : {DataVencimento, Codfor, Lote, NotaFiscal, CodigoProduto, EstLot})
        field->clear();
    LR->clear();
    try {
        // Lists without a supplier filter, since Codfor has just been emptied.
        listaLotes(dm().QLote);
        dm().QLote.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraLista();
}

// A lot the manufacturer already has proposes its invoice number.
void TRepForDet097::LoteExit()
{
    // Going back with Esc, or leaving the field empty, must not query or overwrite the invoice
    // number.
    if (Key2 == QChar(27) || Lote->text().isEmpty())
        return;
    try {
        SharedQuery &q = dm().QLote;
        listaLote(q, fornecedor(), Lote->text());
        // The row counts only if its number equals the typed text exactly; otherwise NotaFiscal
        // keeps what it has.
        if (q.first() && q.asString(QStringLiteral("LOTE")) == Lote->text())
            NotaFiscal->setText(q.asString(QStringLiteral("NOTAFISCAL")));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraLista();
}

void TRepForDet097::CodigoProdutoEnter()
{
    Status->setText(QStringLiteral(" "));
    DataVencimento->clear();
    EstLot->clear();
    // Forgets the Enter that led here from NotaFiscal. Without this, leaving the product code with
    // the mouse would still find 13 in Key2 and pass for a confirmation.
    Key2 = QChar();
}

// Confirmed with Enter: the product is shown and the lot of the manufacturer, number and
// product is looked up, to be changed or added.
void TRepForDet097::CodigoProdutoExit()
{
    if (Key2 != QChar(13))
        return;
    // Enter on an empty code opens the product search instead of looking up a lot.
    if (CodigoProduto->text().isEmpty()) {
        F2ProClick();
        return;
    }
    MostraProduto();
    // Adding is assumed until a row is found. The text is for the user only: grava does its own
    // lookup when saving and decides again between changing and adding.
    Status->setText(QStringLiteral("INCLUINDO"));
    try {
        SharedQuery &q = dm().QLote;
        listaLote(q, fornecedor(), Lote->text(), CodigoProduto->text());
        if (q.first() && q.asString(QStringLiteral("LOTE")) == Lote->text()) {
            DataVencimento->setText(formatDate(q.value(QStringLiteral("DATAVENCIMENTO")).toDate()));
            EstLot->setText(plainNumberText(q.asDouble(QStringLiteral("ESTOQUE"))));
            Status->setText(QStringLiteral("ALTERANDO"));
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraLista();
}

// Does not look at Key2, so the date is checked whichever way the field is left, Esc included.
void TRepForDet097::DataVencimentoExit()
{
    if (parseDate(DataVencimento->text()).isValid())
        return;
    MostraMensagem(QStringLiteral("DATA INÁLIDA"));
    m_passos->voltaPara(DataVencimento);
}

// The manufacturer's product of the code: the one whose stock a save may set.
void TRepForDet097::MostraProduto()
{
    std::optional<StockProduct> product;
    try {
        // Products are read through another connection than the lots, the same one grava uses to
        // set the stock, so the label and the save agree on the product.
        product = ProductStock(dm().DalmorQuibTransFB).doFornecedor(fornecedor(), CodigoProduto->text());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    if (!product) {
        LP->clear();
        MostraMensagem(QStringLiteral("Produto não encontrado!!!"));
        m_passos->voltaPara(CodigoProduto);
        return;
    }
    mostraProduto(*product);
}

// Only writes the label from a product already read; MostraProduto, which differs in the case of
// one letter, does the lookup. A save calls this one directly with the product grava returned.
void TRepForDet097::mostraProduto(const StockProduct &product)
{
    LP->setText(product.descricao + QStringLiteral(" - ESTOQUE: ") + shownStockBalance(product.estoqueDoCodigo));
}

void TRepForDet097::F2ProClick()
{
    // The choice comes back through the shared query QPro, whose current row is read once
    // openWindow returns. If that read throws, the focus goes back to the code without a message.
    openWindow(33, {{QStringLiteral("FilRepTra"), fornecedor()}});
    const SharedQuery &q = dm().QPro;
    try {
        CodigoProduto->setText(q.asString(QStringLiteral("COD_DA_FABRICA")).trimmed());
        LP->setText(q.asString(QStringLiteral("DESCRICAO")));
    } catch (const DbError &) {
        m_passos->voltaPara(CodigoProduto);
        return;
    }
    MostraProduto();
}

void TRepForDet097::BitBtn2Click()
{
    bool isCode = false;
    // Validity is taken from the conversion and not from the value: "0" is a code the form
    // accepts, while an empty field also converts to 0 but leaves isCode false.
    const int supplier = Codfor->text().trimmed().toInt(&isCode);
    const QDate expiry = parseDate(DataVencimento->text());
    const std::optional<double> quantity = readTypedNumber(withoutThousandsDots(EstLot->text().trimmed()));
    // Each entry pairs a condition that is true for bad input with its message and the field to
    // return to. Nothing has been written when one of them applies.
    if (const std::optional<Checagem> falha = primeiraFalha({
            {!isCode, "Fornecedor inválido", Codfor},
            {!expiry.isValid(), "DATA INÁLIDA", DataVencimento},
            {Lote->text().isEmpty(), "LOTE INVÁLIDO", Lote},
            {!quantity, "QUANTIDADE INVÁLIDA", EstLot},
        })) {
        MostraMensagem(QString::fromUtf8(falha->aviso));
        // Codfor is not observed by m_passos, so it gets the focus directly.
        if (falha->foco == Codfor)
            Codfor->setFocus(Qt::OtherFocusReason);
        else
            m_passos->voltaPara(falha->foco);
        return;
    }
    // The qualified name is needed because inside this class Lote is the edit field, which hides
    // the struct. The id stays 0 since grava does not read it.
    const repquib::Lote lote{0, supplier, Lote->text(), expiry, roundMoney(*quantity), CodigoProduto->text(),
                             NotaFiscal->text()};
    LotMaintenance::Gravado gravado;
    try {
        gravado = LotMaintenance(dm()).grava(lote, AltEstPro->isChecked());
        ID = gravado.id;
        SharedQuery &q = dm().QLote;
        listaLotesDoFornecedor(q, supplier);
        // Listing again loses the position, so the cursor is put back on the saved row, which a
        // following select or delete would act on.
        q.locate(QStringLiteral("ID"), ID);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    mostraLista();
    if (gravado.produtoAlterado) {
        mostraProduto(*gravado.produtoAlterado);
    } else if (AltEstPro->isChecked()) {
        // The lot is already committed here; the message only says that the second part of the
        // request found no product to change.
        MostraMensagem(QStringLiteral("LOTE GRAVADO, MAS O ESTOQUE DE NENHUM PRODUTO FOI ALTERADO: O FORNECEDOR %1 "
                                      "NÃO TEM O PRODUTO %2")
                           .arg(supplier)
                           .arg(lote.codPro));
    }
    // Supplier, lot number and invoice keep their text, so the next product of the same lot can be
    // typed straight away.
    m_passos->entraEm(CodigoProduto);
}

// SelecionaLote: the list's current row into the fields.
void TRepForDet097::SpeedButton1Click()
{
    const SharedQuery &q = dm().QLote;
    if (!q.isActive() || !q.hasCurrentRow())
        return;
    Codfor->setText(q.asString(QStringLiteral("CODIGOFORNECEDOR")));
    Lote->setText(q.asString(QStringLiteral("LOTE")));
    DataVencimento->setText(formatDate(q.value(QStringLiteral("DATAVENCIMENTO")).toDate()));
    // Keeping the ID does not tie a later save to this row. If lot A with product P1 is picked and
    // the code is changed to P2, the save looks for A with P2, adds it when there is none, and
    // leaves the P1 row as it was.
    ID = q.asInteger(QStringLiteral("ID"));
    CodigoProduto->setText(q.asString(QStringLiteral("CODPRO")));
    EstLot->setText(plainNumberText(q.asDouble(QStringLiteral("ESTOQUE"))));
    NotaFiscal->setText(q.asString(QStringLiteral("NOTAFISCAL")));
    MostraProduto();
    NotaFiscal->setFocus(Qt::OtherFocusReason);
}

void TRepForDet097::SpeedButton12Click()
{
    SharedQuery &q = dm().QLote;
    if (!q.isActive() || !q.hasCurrentRow())
        return; // nothing listed: nothing to delete
    try {
        // Deletes the row under the list's cursor, which may differ from what the fields show;
        // neither the fields nor ID are read.
        LotMaintenance(dm()).elimina(q.asInteger(QStringLiteral("ID")));
        listaLotes(q);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    MostraMensagem(QStringLiteral("Registro Excluído"));
    // The new listing covers all suppliers again, whatever was listed before, and the cursor goes
    // to its end.
    q.last();
    mostraLista();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

} // namespace repquib
