/*
 * Stores the order header and leads on to the item screen. Both save buttons call saveHeader,
 * which gathers the screen, checks it, turns the texts into values and then inserts or updates the
 * row. headerStored chooses between the two by Cond, which the item button sets to 9 after a save.
 * The client comes from the shared client query and not from a field, so that query must stand on
 * the order's client. A failed save has already told the user when it returns false, and the
 * buttons just stop.
 */
#include "orders/order_window_037.h"
#include "orders/order_window_037_texts.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/header_check.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_header_store.h"
#include "platform/error_dialog.h"
#include "ui/template/empty_mark.h"
#include "ui/template/kept_value.h"
#include "ui/template/period_dates.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

namespace repquib {

using namespace order_window_texts;

// Takes the code from the query's current row; CodCli serves only for the message. On false the
// caller's code is left untouched.
bool TRepForDet037::currentClient(int &code)
{
    SharedQuery &cli = dm().QCli;
    if (cli.isActive() && cli.hasCurrentRow()) {
        code = cli.asInteger(QStringLiteral("Codigo"));
        return true;
    }
    MostraMensagem(1, QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: ") + QString::number(CodCli));
    return false;
}

bool TRepForDet037::saveHeader(bool inserting)
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    // Filled before the texts are gathered, so the check and the amount below work on 0 and not on
    // an empty text.
    if (h.ValTotPed->text().isEmpty())
        h.ValTotPed->setText(QStringLiteral("0"));
    OrderHeaderFields fields;
    fields.Pedido = h.Pedido->text();
    fields.PedidoRep = h.PedidoRep->text();
    fields.CodigoFornecedor = h.CodigoFornecedor->text();
    fields.CodigoVendedor = h.CodigoVendedor->text();
    fields.DataPedido = h.DataPedido->text();
    fields.DataEntrega = h.DataEntrega->text();
    fields.DataEntregaD = h.DataEntregaD->text();
    fields.Comprador = h.Comprador->text();
    fields.CondicaoPagamento = h.CondicaoPagamento->text();
    fields.Colecao = h.Colecao->text();
    fields.Referencia = h.Referencia->text();
    fields.OrdCom = h.OrdCom->text();
    fields.ValTotPed = h.ValTotPed->text();
    fields.ObsPed = m_final->ObsPed->toPlainText();

    // Cleared on each save and set only when the check refuses the header. A missing client or a
    // database error also returns false but leaves it at 0.
    ErroCapa = 0;
    if (const auto problem = ConfereCapaPedido(fields, ParEmp)) {
        ErroCapa = 1;
        MostraMensagem(1, problem->message);
        if (!problem->focus.isEmpty()) {
            if (auto *field = findChild<QWidget *>(problem->focus))
                focusField(field);
        }
        return false;
    }
    int codigoCliente = 0;
    if (!currentClient(codigoCliente))
        return false;
    // Done only once the header has passed the check and a client is found, so a refusal up to
    // here leaves CodRep as it was.
    readInteger(fields.CodigoFornecedor, CodRep);
    presetLayoutType();

    OrderHeaderValues values;
    readInteger(fields.Pedido, values.pedido);
    readInteger(fields.CodigoVendedor, values.codigoVendedor);
    readInteger(fields.CodigoFornecedor, values.codigoFornecedor);
    values.codigoCliente = codigoCliente;
    values.dataPedido = parseDate(fields.DataPedido);
    // A text passed unchanged stores what was read or proposed, its mark included; one typed
    // stores what was typed, and one emptied the header's mark of an empty text.
    values.dataEntrega = ManufacturerFlags(ParEmp).forecastIsDate() ? storedTextOf(h.DataEntregaD, fields.DataEntregaD)
                                                                    : storedTextOf(h.DataEntrega, kEmptyHeaderText);
    values.comprador = storedTextOf(h.Comprador, kEmptyHeaderText);
    values.condicaoPagamento = storedTextOf(h.CondicaoPagamento, kEmptyHeaderText);
    values.colecao = fields.Colecao;
    values.referencia = storedTextOf(h.Referencia, kEmptyHeaderText);
    values.ordCom = storedTextOf(h.OrdCom, kEmptyHeaderText);
    values.valorPedido = readAmount(fields.ValTotPed);
    values.observacao = fields.ObsPed;
    if (!readInteger(fields.PedidoRep.trimmed(), values.pedSeqRep))
        values.pedSeqRep = 0;
    // Only an update has stored values to keep; a new row takes everything from the screen.
    if (!inserting)
        keepUnchangedFields(values);

    OrderHeaderStore store(dm());
    bool changed = false;
    try {
        if (inserting) {
            QString remark;
            // On insert the manufacturer's remark, if there is one, replaces what was typed, both
            // in the row and on screen. Otherwise the typed remark is stored.
            if (store.manufacturerRemark(values.codigoFornecedor, remark)) {
                values.observacao = remark;
                m_final->ObsPed->setPlainText(shownText(remark));
            }
            PedSeq = store.insert(values);
            if (values.pedido == m_quickNumber)
                m_quickOrder = values.pedido;
            // The number returned by the insert takes the place of whatever the field showed
            // before.
            h.PedidoRep->setText(QString::number(PedSeq));
            showStoredText(m_final->CondicaoPagamentoFinal, values.condicaoPagamento);
            // The new row holds the mark of an empty text in the freight and the payment form.
            showStoredText(m_final->Frete, kEmptyHeaderText);
            showStoredText(m_final->ForPag, kEmptyHeaderText);
            NaoGravou = 0;
            SharedQuery &rep = dm().QRep;
            rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
            rep.open();
            // Leaves the shared manufacturer query on this order's manufacturer for later readers.
            rep.locate(QStringLiteral("CODIGO"), values.codigoFornecedor);
        } else {
            if (h.PedidoRep->text().trimmed().isEmpty())
                h.PedidoRep->setText(QStringLiteral("0"));
            // Must be asked before the update: afterwards the row would equal these values and no
            // difference could be seen.
            changed = store.differs(values);
            if (!store.update(values)) {
                MostraMensagem(0, QStringLiteral("Pedido não existe"));
                return false;
            }
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return false;
    }
    // Stays false after an insert, so only a changed existing order is announced.
    if (changed)
        centralOrderChanged(values.pedido);
    return true;
}

void TRepForDet037::keepUnchangedFields(OrderHeaderValues &values) const
{
    // The fields of a stored header the user left as the order was opened store what was read,
    // a column that holds none included; a proposal or a list's choice was kept as it was shown.
    const Ui::OrderHeaderScreen037 &h = *m_header;
    // Same choice between the two delivery fields as in saveHeader, so the kept value belongs to
    // the field whose text was taken.
    const bool forecastIsDate = ManufacturerFlags(ParEmp).forecastIsDate();
    const std::pair<const char *, const QWidget *> fields[] = {
        {"PEDSEQREP", h.PedidoRep},
        {"CODIGOVENDEDOR", h.CodigoVendedor},
        {"CODIGOFORNECEDOR", h.CodigoFornecedor},
        {"DATAPEDIDO", h.DataPedido},
        {"DATAENTREGA", forecastIsDate ? h.DataEntregaD : h.DataEntrega},
        {"COMPRADOR", h.Comprador},
        {"CONDICAOPAGAMENTO", h.CondicaoPagamento},
        {"COLECAO", h.Colecao},
        {"REFERENCIA", h.Referencia},
        {"ORDCOM", h.OrdCom},
    };
    for (const auto &[column, field] : fields) {
        // The optional separates two cases: no entry means the field's new value counts, while an
        // entry holding a null variant keeps a column that was null.
        if (const std::optional<QVariant> kept = keptValue(field))
            values.kept.insert(QLatin1String(column), *kept);
    }
}

// Cond 0 and 999 lead to an insert, any other value, such as 9, to an update.
bool TRepForDet037::headerStored() const
{
    // A number just reserved by the quick header (999) has no header yet either.
    return Cond != 0 && Cond != 999;
}

void TRepForDet037::GraCapClick()
{
    if (!saveHeader(!headerStored()))
        return;
    // Stored: its manufacturer is the order's now.
    m_header->SpeedButton3->setEnabled(false);
    m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::GraCapItemClick()
{
    // Read before the save and kept, because the steps for a new header below depend on it and
    // Cond becomes 9 further down.
    const bool inserting = !headerStored();
    if (!saveHeader(inserting))
        return;
    if (inserting) {
        const QString total = m_header->ValTotPed->text();
        // Compared as text. A new header with a total such as 150,00 is stored but stays on this
        // screen; with 0 or 0,00 the way to the items is open.
        if (total != QStringLiteral("0,00") && total != QStringLiteral("0")) {
            m_header->Pedido->setFocus(Qt::OtherFocusReason);
            return;
        }
        SharedQuery &cli = dm().QCli;
        // Only proposes the client's usual carrier on the final screen; it is not written to the
        // order here.
        if (cli.hasCurrentRow() && cli.fieldIndex(QStringLiteral("CODIGOTRANSPORTADORA")) >= 0)
            m_final->CodTra->setText(cli.asString(QStringLiteral("CODIGOTRANSPORTADORA")));
    }
    // From now on headerStored is true, so the next save updates the row instead of inserting it
    // again.
    Cond = 9;
    FilCol = m_header->Colecao->text();
    int pedido = 0;
    readPedido(pedido);
    try {
        SharedQuery &cap = dm().QCapPed;
        cap.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        cap.setParam(QStringLiteral("Pedido"), pedido);
        cap.open();
    } catch (const DbError &error) {
        // The header is already stored, so a failed reopening is shown and the item screen still
        // opens.
        showErrorDialog(error.message());
    }
    // Set before the screen changes, because the item screen's code field reads Sai when the focus
    // moves.
    Sai = 111;
    MostraTela2();
}

} // namespace repquib
