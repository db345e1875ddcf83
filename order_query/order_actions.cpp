/*
 * Carries out the actions on listed orders: printing one, reading its cancellation, mailing the
 * marked ones as PDFs and printing them as plain text. The functions hand data on through the
 * shared queries of TDMTab. carregaPedido() points QCapPed at an order,
 * carregaClienteERepresentada() takes the client and manufacturer codes from that row to point
 * QCli and QRep, and the printout then runs on them. These steps must keep their order, and each
 * carregaPedido() replaces what QCapPed held before.
 */
#include "order_query/order_actions.h"

#include "data/dmtab.h"
#include "order_query/mailing_run.h"
#include "order_query/order_search.h"
#include "platform/error_dialog.h"
#include "platform/text_printer.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "printout/printout_fields.h"
#include "printout/printout_policy.h"
#include "printout/query_printout_policy.h"
#include "ui/template/window_catalog.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace repquib {

bool carregaPedido(TDMTab &dm, int pedido)
{
    SharedQuery &cap = dm.QCapPed;
    cap.close();
    cap.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
    cap.setParam(QStringLiteral("Pedido"), pedido);
    cap.open();
    // False on an empty result; QCapPed then stays open without a row.
    return cap.first();
}

void carregaClienteERepresentada(TDMTab &dm)
{
    const SharedQuery &cap = dm.QCapPed;
    // QCapPed must already stand on the order, because both codes come from its current row.
    const QVariant cliente = campo(cap, QStringLiteral("CODIGOCLIENTE"));
    const QVariant representada = campo(cap, QStringLiteral("CODIGOFORNECEDOR"));
    dm.QCli.close();
    // A filter left on QCli could hide the client selected here.
    dm.QCli.clearFilter();
    dm.QCli.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where CODIGO = :Codigo")});
    dm.QCli.setParam(QStringLiteral("Codigo"), cliente);
    dm.QCli.open();
    dm.QCli.first();
    dm.QRep.close();
    dm.QRep.setSql({QStringLiteral("select * from REPRES"), QStringLiteral("where CODIGO = :Codigo")});
    dm.QRep.setParam(QStringLiteral("Codigo"), representada);
    dm.QRep.open();
    dm.QRep.first();
}

QString imprimePedidoListado(TDMTab &dm, int pedido, PrintoutFields &fields, const PrintoutOptions &options)
{
    return imprimePedidoListado(dm, pedido, fields, orderWindowPrintoutPolicy(), options);
}

QString imprimePedidoListado(TDMTab &dm, int pedido, PrintoutFields &fields, const PrintoutPolicy &policy,
                             const PrintoutOptions &options)
{
    // For an unknown order QCli, QRep and TipRel keep their earlier values, and ImprimePedido() is
    // called with an empty QCapPed.
    if (!carregaPedido(dm, pedido))
        return ImprimePedido(dm, fields, policy, options);
    return imprimePedidoDaLista(dm, fields, policy, options);
}

QString imprimePedidoDaLista(TDMTab &dm, PrintoutFields &fields, const PrintoutPolicy &policy, const PrintoutOptions &options)
{
    carregaClienteERepresentada(dm);
    // Under any other layout type fields.TipRel stays as the caller set it.
    if (policy.layoutType() == PrintoutPolicy::LayoutType::WindowChoice) {
        // A list window has no layout choice of its own: its choice is the manufacturer's.
        bool ok = false;
        const int tipo = campo(dm.QRep, QStringLiteral("TIPORELATORIO")).toInt(&ok);
        fields.TipRel = ok ? tipo : 0;
    }
    return ImprimePedido(dm, fields, policy, options);
}

// The position of each text is the value of Cancelamento::quem, so both must keep the same order.
QStringList quemCancelou()
{
    return {QStringLiteral("O Cliente"), QStringLiteral("O Representante"), QStringLiteral("A Representada")};
}

Cancelamento cancelamentoDoPedido(TDMTab &dm, int pedido)
{
    Cancelamento cancelamento;
    if (!carregaPedido(dm, pedido))
        return cancelamento;
    const SharedQuery &cap = dm.QCapPed;
    if (campo(cap, QStringLiteral("BORDERO")).toInt() != 3)
        return cancelamento;
    const int cancelado = campo(cap, QStringLiteral("CANCELADO")).toInt();
    // CANCELADO 4 to 6 become 0 to 2: 5 gives 1, "O Representante". Another value leaves quem at
    // -1, but the reason is still read.
    if (cancelado >= 4 && cancelado <= 6)
        cancelamento.quem = cancelado - 4;
    cancelamento.motivo = SharedQuery::textOf(campo(cap, QStringLiteral("MOTIVO")));
    return cancelamento;
}

QString numerosDePedidos(const QList<int> &pedidos)
{
    QStringList numeros;
    for (int pedido : pedidos)
        numeros << QString::number(pedido);
    return numeros.join(QStringLiteral(", "));
}

QString avisoPedidosNaoEnviados(const QList<int> &pedidos)
{
    return pedidos.isEmpty() ? QString() : QStringLiteral("PEDIDO(S) NÃO ENVIADO(S): ") + numerosDePedidos(pedidos);
}

QList<int> EnviaPedidosClientes(TDMTab &dm, const QList<PedidoListado> &marcados, PrintoutFields &fields,
                                const PrintoutOptions &options)
{
    // The clients in the order of their first marked order, each with its orders.
    std::vector<std::pair<QVariant, QList<int>>> porCliente;
    // Groups before anything is printed: orders 10 of client A, 11 of B and 12 of A give A with 10
    // and 12, then B with 11. An order no longer found is skipped and does not appear in the
    // returned list either.
    for (const PedidoListado &row : marcados) {
        if (!carregaPedido(dm, row.PEDIDO))
            continue;
        const QVariant cliente = campo(dm.QCapPed, QStringLiteral("CODIGOCLIENTE"));
        auto group = std::find_if(porCliente.begin(), porCliente.end(),
                                  [&cliente](const auto &entry) { return entry.first == cliente; });
        if (group == porCliente.end())
            porCliente.emplace_back(cliente, QList<int>{row.PEDIDO});
        else
            group->second << row.PEDIDO;
    }

    // Must exist before the printing below, which yields PDF paths only while EmPdf is 9. Its
    // destructor restores the state on a return as well as on an exception.
    EnvioEmPdf run(dm, fields);
    QList<int> naoEnviados;
    for (const auto &[cliente, pedidos] : porCliente) {
        run.novaLista();
        QStringList pdfs;
        QList<int> anexados;
        for (int pedido : pedidos) {
            const QString pdf = imprimePedidoListado(dm, pedido, fields, queryWindowPrintoutPolicy(), options);
            if (pdf.isEmpty())
                continue; // no layout: the printout said so
            pdfs << pdf;
            anexados << pedido;
        }
        // A client without a single PDF gets no message, and its orders are not reported as
        // unsent.
        if (pdfs.isEmpty())
            continue;
        run.gravaLista(pdfs);
        // The printing above pointed QCli at the client of this group, so EMAIL is read from there
        // without another query.
        const QVariantMap sent = openWindow(2, {{QStringLiteral("edtTo"), SharedQuery::textOf(campo(dm.QCli, QStringLiteral("EMAIL")))},
                                                {QStringLiteral("edtSubject"), QStringLiteral("Remessa de Pedidos")}});
        run.apagaLista();
        // A result without "Enviado" reads as false and counts as not sent. Only the orders that
        // were attached are reported.
        if (!sent.value(QStringLiteral("Enviado")).toBool())
            naoEnviados << anexados;
    }
    return naoEnviados;
}

QStringList linhasMatriciais(TDMTab &dm, const QList<PedidoListado> &marcados)
{
    QStringList lines;
    for (const PedidoListado &row : marcados) {
        if (!carregaPedido(dm, row.PEDIDO))
            continue;
        // The hidden memo shows the observation in capitals.
        const QString observacao = SharedQuery::textOf(campo(dm.QCapPed, QStringLiteral("OBSERVACAO"))).toUpper();
        lines << plainTextLines(readPlainTextOrder(dm, observacao));
    }
    return lines;
}

bool ImprimeMatricialSelecionados(TDMTab &dm, const QList<PedidoListado> &marcados, TextPrinter &printer)
{
    try {
        printer.open();
        // The lines of each order are built just before they are written, so a failure at the
        // third order comes after the first two were sent to the printer.
        for (const PedidoListado &row : marcados) {
            for (const QString &line : linhasMatriciais(dm, {row}))
                printer.writeLine(line);
        }
        // Closing lies inside the try, so an exception here also shows the dialog and returns
        // false.
        printer.close();
        return true;
    } catch (const std::exception &error) {
        mostraFalhaDeImpressao(printer, error);
    }
    return false;
}

} // namespace repquib
