// The steps of the stock entry window's fields and buttons.
#include "stock/stock_entry_window_096.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/manufacturer_code_field.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/money_text.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/shown_number.h"
#include "registrations/brazilian_amount.h"
#include "stock/field_steps.h"
#include "stock/lots.h"
#include "stock/stock_lists.h"
#include "stock/stock_window_parts.h"
#include "ui/template/period_dates.h"
#include "ui/template/window_catalog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace repquib {

namespace {

// The carriage return; NotaFiscalExit and CodigoProdutoExit compare Key2 with it to tell a leave
// by Enter from a leave by some other key.
constexpr QChar kEnter(13);

// A typed amount: thousands points out, decimal comma; nothing when it is no number.
std::optional<double> valorDigitado(const QString &text)
{
    // The points must go before the decimal comma is read: "1.234,50" is parsed as "1234,50".
    // Quantities take the same path and the same rounding as prices.
    const std::optional<double> value = readTypedNumber(withoutThousandsDots(text.trimmed()));
    if (!value)
        return std::nullopt;
    return roundMoney(*value);
}

} // namespace

// Reads the code from the field at each call, so callers see what is typed now. Blank, non-numeric
// or out-of-range text gives nullopt; "0" is a code like any other, so test the optional and not
// its value.
std::optional<int> TRepForDet096::fornecedor() const
{
    bool ok = false;
    const int code = CodForN->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

// Starts a new entry: the lines listed for the former invoice go, and so do the fields that depend
// on the supplier. DataMovimento and DatLot are not in the list and keep their dates.
void TRepForDet096::CodForNEnter()
{
    dm().QMovEstE.close();
    m_linhas->mostra();
    for (QLineEdit *field : {CodForN, NotaFiscal, CodigoProduto, Quantidade, PrecoCompra, PrecoVenda, PrecoMinimo, Lote})
        field->clear();
    LR->clear();
    LP->clear();
    m_produto.reset();
}

void TRepForDet096::NotaFiscalEnter()
{
    // An invoice number means nothing without its supplier, so the focus goes back until a code is
    // typed. Otherwise the listed lines are dropped, since the number may now change;
    // DataMovimentoExit lists them again.
    if (CodForN->text().trimmed().isEmpty()) {
        CodForN->setFocus(Qt::OtherFocusReason);
        return;
    }
    dm().QMovEstE.close();
    m_linhas->mostra();
}

void TRepForDet096::NotaFiscalExit()
{
    // A null Key2 counts like Enter here, so a leave with no key recorded still lists the
    // invoices. CodigoProdutoExit is stricter and wants Enter itself.
    if (Key2 != kEnter && !Key2.isNull())
        return;
    const std::optional<int> supplier = fornecedor();
    if (!supplier)
        return;
    try {
        // With a blank number this lists all the supplier's invoices, with a number only the
        // matching ones.
        listaNotasDoFornecedor(dm().QMovEstECab, *supplier, NotaFiscal->text());
        dm().QMovEstECab.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_notas->mostra();
}

void TRepForDet096::DataMovimentoEnter()
{
    // CpoDat marks which date field was entered last: 1 for the movement date, 4 for the lot's
    // expiry date in DatLotEnter.
    CpoDat = 1;
    if (isEmptyDateText(DataMovimento->text()))
        DataMovimento->setText(formatDate(QDate::currentDate()));
}

// Leaving the movement date opens the invoice of the supplier and number: found,
// made after a question, or found effectuated and reopened.
void TRepForDet096::DataMovimentoExit()
{
    // This check stands before depoisDeEsc(), so a blank number sends the user back even after
    // Esc, while the date and supplier checks below are skipped then.
    const QString nota = NotaFiscal->text();
    if (nota.isEmpty()) {
        MostraMensagem(QStringLiteral("NOTA INVÁLIDA!!!!"));
        voltaPara(NotaFiscal);
        return;
    }
    if (depoisDeEsc())
        return;
    const QDate date = parseDate(DataMovimento->text());
    if (!date.isValid()) {
        MostraMensagem(QStringLiteral("Data Inválida"));
        voltaPara(DataMovimento);
        return;
    }
    const std::optional<int> supplier = fornecedor();
    if (!supplier) {
        MostraMensagem(QStringLiteral("CÓDIGO FORNECEDOR INVÁLIDO"));
        CodForN->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // The header is found by supplier and number alone. If it exists, its stored date replaces
        // the typed one; the typed date is used only to create a new header.
        std::optional<StockEntryHeader> header = m_entry.cabecalho(*supplier, nota);
        if (!header) {
            if (askQuestion(QStringLiteral("Deseja criar novo movimento "), true) != Answer::Yes) {
                voltaPara(NotaFiscal);
                return;
            }
            header = m_entry.criaCabecalho(*supplier, nota, date);
        } else {
            DataMovimento->setText(formatDate(header->dataMovimento));
        }
        // Reopening comes before the lines are listed, so the grid shows them as they stand
        // afterwards. If Reabre refuses, its message is shown and the lines are still listed.
        if (header->efetivado == 1) {
            MostraMensagem(QStringLiteral("NOTA JÁ LANÇADA - VOU REABRIR A NOTA E VC DEVERÁ EFETIVA-LA NOVAMENTE"));
            const StockEntry::Resultado reaberta = m_entry.Reabre(header->id);
            if (reaberta != StockEntry::Resultado::Feito)
                MostraMensagem(StockEntry::mensagem(reaberta));
        }
        dm().QPro.clearFilter();
        listaLinhasDaNota(dm().QMovEstE, *supplier, nota);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Reached after a database error too, so the grid is refreshed whatever the query then holds.
    mostraLinhas(true);
}

// Prepares for the next product of the same invoice. Clearing Key2 keeps an Enter pressed in an
// earlier field from counting as this field's, and dropping m_produto makes BitBtn2Click refuse a
// line until a product is loaded again. Lote is left alone, so several products can follow under
// one lot.
void TRepForDet096::CodigoProdutoEnter()
{
    Key2 = QChar();
    for (QLineEdit *field : {CodigoProduto, Quantidade, PrecoCompra, PrecoVenda, PrecoMinimo})
        field->clear();
    LP->clear();
    m_produto.reset();
}

void TRepForDet096::CodigoProdutoExit()
{
    // Only Enter loads a product. While the invoice list Tela2 is open the leave is ignored, so no
    // lookup or notice comes up over it.
    if (Key2 != kEnter || Tela2->isVisible())
        return;
    if (CodigoProduto->text().isEmpty())
        F2ProClick();
    else
        CarregaProduto();
}

// The product lookup lists the invoice's supplier's products.
void TRepForDet096::F2ProClick()
{
    // The lookup is filtered by the supplier's code, or by 0 when the field holds no number. The
    // choice comes back through the current row of QPro; if reading it raises DbError, nothing is
    // loaded and the focus returns to the code.
    openWindow(33, {{QStringLiteral("FilRepTra"), fornecedor().value_or(0)}});
    const SharedQuery &q = dm().QPro;
    try {
        CodigoProduto->setText(q.asString(QStringLiteral("COD_DA_FABRICA")).trimmed());
        LP->setText(q.asString(QStringLiteral("DESCRICAO")));
    } catch (const DbError &) {
        voltaPara(CodigoProduto);
        return;
    }
    CarregaProduto();
}

// The supplier's product of the code: its description, stock and prices. A product of
// another manufacturer with the same code is not taken.
void TRepForDet096::CarregaProduto()
{
    // Dropped before the search, so that an error or a miss cannot leave the former product in
    // place. A missing supplier code skips the search and ends in the same "not found" notice as a
    // miss; after a DbError that notice follows the error dialog.
    m_produto.reset();
    try {
        if (const std::optional<int> supplier = fornecedor())
            m_produto = ProductStock(dm().DalmorQuibTransFB).doFornecedor(*supplier, CodigoProduto->text());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    if (!m_produto) {
        MostraMensagem(QStringLiteral("Produto não encontrado!!!"));
        voltaPara(CodigoProduto);
        return;
    }
    LP->setText(m_produto->descricao + QStringLiteral("   ESTOQUE: ") + shownStockBalance(m_produto->estoqueDoCodigo));
    // These prices are proposals: BitBtn2Click saves what the fields hold at that moment, not the
    // prices in m_produto.
    PrecoCompra->setText(formatBrazilianAmount(m_produto->precoCompra));
    PrecoVenda->setText(formatBrazilianAmount(m_produto->precoVenda));
    PrecoMinimo->setText(formatBrazilianAmount(m_produto->precoMinimo));
}

void TRepForDet096::QuantidadeExit()
{
    // The test is whether the text is a number, not how large it is, so a typed 0 lets the focus
    // go.
    if (depoisDeEsc() || valorDigitado(Quantidade->text()))
        return;
    MostraMensagem(QStringLiteral("QUANTIDADE INVÁLIDA"));
    voltaPara(Quantidade);
}

// Tidies a price on leaving. A blank field becomes "0" and is then formatted; after Esc it stays
// blank, or becomes a bare "0" when zeroAfterEsc is set. Without Esc, "1234,5" becomes "1.234,50",
// and text that is no number becomes zero.
void TRepForDet096::PrecoExit(QLineEdit *field, bool zeroAfterEsc)
{
    if (field->text().isEmpty() && (zeroAfterEsc || !depoisDeEsc()))
        field->setText(QStringLiteral("0"));
    if (!depoisDeEsc() && !field->text().isEmpty())
        field->setText(formatBrazilianAmount(valorDigitado(field->text()).value_or(0.0)));
}

// A lot the supplier already has of this product keeps its expiry date; a new one asks for it.
void TRepForDet096::LoteExit()
{
    // Lot "0" skips the search, so DatLot keeps its date and its read-only state, and the focus is
    // not redirected.
    if (depoisDeEsc() || Lote->text() == QStringLiteral("0"))
        return;
    // The type needs its namespace here because the member Lote, the entry field, hides the name
    // inside the class.
    std::optional<repquib::Lote> found;
    try {
        found = Lotes(dm().DalmorQuib).doProduto(fornecedor().value_or(0), Lote->text(), CodigoProduto->text());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Set on each search, so a field locked by a known lot opens again for a new one. After a
    // DbError nothing was found and the date is asked for. A known lot leaves nothing to type,
    // hence the jump to GravaReg.
    DatLot->setReadOnly(found.has_value());
    if (found) {
        DatLot->setText(formatDate(found->dataVencimento));
        GravaReg->setFocus(Qt::OtherFocusReason);
    } else {
        DatLot->setFocus(Qt::OtherFocusReason);
    }
}

void TRepForDet096::DatLotEnter()
{
    CpoDat = 4;
    // A read-only date was filled by LoteExit from the stored lot and must stay; an editable one
    // is set to today on each entry.
    if (!DatLot->isReadOnly())
        DatLot->setText(formatDate(QDate::currentDate()));
}

void TRepForDet096::DatLotExit()
{
    if (depoisDeEsc() || parseDate(DatLot->text()).isValid())
        return;
    MostraMensagem(QStringLiteral("Data Inválida"));
    voltaPara(DatLot);
}

// Saves one invoice line in stages: check the fields, make sure the header exists, write the line,
// list the lines again, then choose the next field by the result. A failed stage returns before
// the later ones run.
void TRepForDet096::BitBtn2Click()
{
    const std::optional<int> supplier = fornecedor();
    const std::optional<double> quantidade = valorDigitado(Quantidade->text());
    // All conditions are evaluated before the first failure is picked, so none may rely on an
    // earlier one having held: the product check tests m_produto itself and compares with the
    // optional supplier without dereferencing it. Once no check fails, supplier, quantidade and
    // m_produto hold values, which the code below depends on.
    if (const std::optional<Checagem> falha = primeiraFalha({
            {!parseDate(DataMovimento->text()).isValid(), "DATA MOVIMENTO INVÁLIDA", DataMovimento},
            {!supplier, "CÓDIGO FORNECEDOR INVÁLIDO", CodForN},
            {!quantidade, "QUANTIDADE INVÁLIDA", Quantidade},
            {PrecoCompra->text().isEmpty(), "PREÇO COMPRA INVÁLIDO", PrecoCompra},
            {PrecoVenda->text().isEmpty(), "PREÇO VENDA INVÁLIDO", PrecoVenda},
            {PrecoMinimo->text().isEmpty(), "PREÇO MÍNIMO INVÁLIDO", PrecoMinimo},
            {CodigoProduto->text().isEmpty(), "CÓDIGO PRODUTO INVÁLIDO", CodigoProduto},
            {NotaFiscal->text().isEmpty(), "NOTA FISCAL INVÁLIDA", CodigoProduto},
            {Lote->text().isEmpty(), "LOTE INVÁLIDO", CodigoProduto},
            // The line takes the product loaded for this code and supplier, never another.
            {!m_produto || m_produto->key.codDaFabrica != CodigoProduto->text() || m_produto->key.codLinha != supplier,
             "Produto não encontrado!!!", CodigoProduto},
        })) {
        MostraMensagem(QString::fromUtf8(falha->aviso));
        if (falha->foco == CodForN)
            CodForN->setFocus(Qt::OtherFocusReason);
        else
            voltaPara(falha->foco);
        return;
    }

    // No line without its invoice's header: made now after the question, or the line is refused.
    try {
        // Looked up again at save time, because the supplier or number may have changed since
        // DataMovimentoExit, or that step may have ended without a header.
        if (!m_entry.cabecalho(*supplier, NotaFiscal->text())) {
            if (askQuestion(QStringLiteral("Deseja criar novo movimento "), true) != Answer::Yes) {
                MostraMensagem(QStringLiteral("REGISTRO NÃO GRAVADO: NÃO HÁ MOVIMENTO DA NOTA %1 DO FORNECEDOR %2")
                                   .arg(NotaFiscal->text())
                                   .arg(*supplier));
                voltaPara(NotaFiscal);
                return;
            }
            m_entry.criaCabecalho(*supplier, NotaFiscal->text(), parseDate(DataMovimento->text()));
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }

    StockEntryLine line;
    line.produto = m_produto->key;
    line.quantidade = *quantidade;
    line.notaFiscal = NotaFiscal->text();
    line.lote = Lote->text();
    // The checks above only ask that the prices are not blank, so text that is no number is saved
    // as 0.
    line.precoVenda = valorDigitado(PrecoVenda->text()).value_or(0.0);
    line.precoMinimo = valorDigitado(PrecoMinimo->text()).value_or(0.0);
    line.precoCompra = valorDigitado(PrecoCompra->text()).value_or(0.0);
    StockEntry::Resultado result = StockEntry::Resultado::Feito;
    try {
        // The expiry date is not among the field checks. GravaItemNota receives it as parsed,
        // valid or not, and answers DataDoLote when the date is the problem.
        result = m_entry.GravaItemNota(line, parseDate(DatLot->text()));
        listaLinhasDaNota(dm().QMovEstE, *supplier, line.notaFiscal);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    mostraLinhas(true);
    // LoteExit may have locked the date, so it is unlocked before the focus goes there; otherwise
    // the user could not change it.
    if (result == StockEntry::Resultado::DataDoLote) {
        MostraMensagem(StockEntry::mensagem(result));
        DatLot->setReadOnly(false);
        voltaPara(DatLot);
        return;
    }
    if (result != StockEntry::Resultado::Feito) {
        MostraMensagem(StockEntry::mensagem(result));
        voltaPara(CodigoProduto);
        return;
    }
    // Nothing here clears supplier, invoice or lot, so the next line of the same invoice can be
    // typed at once.
    m_passos->entraEm(CodigoProduto);
}

// Deletes the line on the grid's current row, found by its ID. An error in the deletion ends the
// step; an error in listing afterwards is only shown, because the line is already gone and the
// fields must still move on.
void TRepForDet096::SpeedButton12Click()
{
    const SharedQuery &q = dm().QMovEstE;
    if (!q.isActive() || !q.hasCurrentRow())
        return; // no line to delete
    StockEntry::Resultado result = StockEntry::Resultado::Feito;
    try {
        result = m_entry.EliminaItemNota(q.asInteger(QStringLiteral("ID")));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    if (result != StockEntry::Resultado::Feito) {
        MostraMensagem(m_entry.aviso(result));
        return;
    }
    MostraMensagem(QStringLiteral("REGISTRO EXCLUÍDO"));
    try {
        listaLinhasDaNota(dm().QMovEstE, fornecedor().value_or(0), NotaFiscal->text());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraLinhas(false);
    m_passos->entraEm(CodigoProduto);
}

void TRepForDet096::EfetivaMovNClick()
{
    // Starts as "no such invoice", so a missing supplier code gives that message without Efetiva
    // being called.
    StockEntry::Resultado result = StockEntry::Resultado::NotaInexistente;
    try {
        if (const std::optional<int> supplier = fornecedor())
            result = m_entry.Efetiva(*supplier, NotaFiscal->text());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    if (result != StockEntry::Resultado::Feito) {
        MostraMensagem(StockEntry::mensagem(result));
        return;
    }
    MostraMensagem(QStringLiteral("MOVIMENTO EFETIVADO!!"));
    voltaAoFornecedor();
}

// Lists the invoices and lays Tela2 over the entry panel at the same corner and height, at most
// 620 wide: an entry panel of 800 gives 620, one of 500 gives 500. raise() is needed for it to lie
// above its sibling widgets.
void TRepForDet096::SpeedButton2Click()
{
    try {
        listaNotas(dm().QMovEstECab);
        dm().QMovEstECab.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_notas->mostra();
    const QRect entry = Tela1->geometry();
    Tela2->setGeometry(entry.x(), entry.y(), std::min(entry.width(), 620), entry.height());
    Tela2->show();
    Tela2->raise();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TRepForDet096::PesquisaClick()
{
    const QDate inicio = parseDate(DataIni->text());
    const QDate fim = parseDate(DataFin->text());
    if (!inicio.isValid() || !fim.isValid()) {
        MostraMensagem(QStringLiteral("Data Inválida"));
        // When both dates are invalid the focus goes to the first one.
        voltaPara(inicio.isValid() ? DataFin : DataIni);
        return;
    }
    try {
        listaNotasDoPeriodo(dm().QMovEstECab, inicio, fim);
        dm().QMovEstECab.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_notas->mostra();
}

// The list's current invoice goes into the header fields; leaving its movement date opens it.
void TRepForDet096::SpeedButton1Click()
{
    const SharedQuery &q = dm().QMovEstECab;
    // With no current row the header fields stay as they were and the list just closes.
    if (q.isActive() && q.hasCurrentRow()) {
        NotaFiscal->setText(q.asString(QStringLiteral("NOTAFISCAL")));
        const int supplier = q.asInteger(QStringLiteral("CODIGOFORNECEDOR"));
        CodForN->setText(QString::number(supplier));
        SharedQuery &rep = dm().QRep;
        // The name is blanked when the supplier is not found, so the former supplier's name cannot
        // stand beside the new code.
        LR->setText(rep.isActive() && rep.locate(QStringLiteral("Codigo"), supplier)
                        ? rep.asString(QStringLiteral("Nome"))
                        : QString());
    }
    escondeLista();
    m_passos->entraEm(NotaFiscal);
}

void TRepForDet096::SpeedButton5Click()
{
    voltaAoFornecedor();
    escondeLista();
}

void TRepForDet096::voltaAoFornecedor()
{
    m_busca->Enter();
    voltaPara(CodForN);
}

void TRepForDet096::SpeedButton6Click()
{
    const SharedQuery &q = dm().QMovEstECab;
    if (!q.isActive() || !q.hasCurrentRow())
        return; // no invoice listed
    StockEntry::Resultado result = StockEntry::Resultado::Feito;
    try {
        // The ID is read before the list is opened anew, as that replaces the rows. The new list
        // holds every invoice, even if a period or a supplier was listed before, and is read again
        // also when the deletion was refused.
        result = m_entry.EliminaNota(q.asInteger(QStringLiteral("ID")));
        listaNotas(dm().QMovEstECab);
        dm().QMovEstECab.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    m_notas->mostra();
    MostraMensagem(result == StockEntry::Resultado::Feito ? QStringLiteral("REGISTRO CABEÇALHO NOTA  ELIMINADO!!")
                                                          : m_entry.aviso(result));
}

} // namespace repquib
