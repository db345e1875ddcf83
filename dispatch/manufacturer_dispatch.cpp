/*
 * Mails marked orders to their manufacturers and records how each order ended. For one
 * manufacturer at a time, the run loads and checks its orders, prints them to PDFs, sends them in
 * a single message, and only then marks them in the database and sends the client copies. Results
 * go into a structure owned by the caller, so they survive an exception. A last pass over the
 * marked rows catches orders that no earlier step accounted for, and the notice for the user is
 * built from the same lists.
 */
#include "dispatch/manufacturer_dispatch.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "dispatch/dispatch_search.h"
#include "mail/signature.h"
#include "orders/uncalculated_order.h"
#include "order_query/mailing_run.h"
#include "order_query/order_actions.h"
#include "order_query/order_search.h"
#include "printout/dispatch_printout_policy.h"
#include "printout/printout_fields.h"
#include "ui/template/window_catalog.h"

#include <QStringList>

#include <vector>

namespace repquib {

namespace {

struct Representada {
    int codigo = 0;
    QString email;
};

// The manufacturers to mail, in ascending code (only the filtered one when set).
std::vector<Representada> representadas(TDMTab &dm, int codRep)
{
    SharedQuery query(QStringLiteral("QRepEnvio"), dm.DalmorQuibTransFB);
    QStringList sql{QStringLiteral("select * from REPRES")};
    // The condition and its parameter must appear together: with code 0 the statement has no
    // :CodRep to set and returns every manufacturer, with code 5 just that one.
    if (codRep != 0)
        sql << QStringLiteral(" Where CODIGO = :CodRep");
    sql << QStringLiteral("ORDER BY CODIGO");
    query.setSql(sql);
    if (codRep != 0)
        query.setParam(QStringLiteral("CodRep"), codRep);
    query.open();
    std::vector<Representada> rows;
    // The rows are copied out and the query closed before any printing or mailing starts, so the
    // long run does not depend on an open cursor.
    for (bool row = query.first(); row; row = query.next())
        rows.push_back({campo(query, QStringLiteral("CODIGO")).toInt(), SharedQuery::textOf(campo(query, QStringLiteral("EMAIL")))});
    query.close();
    return rows;
}

QString nomeDaEmpresa(TDMTab &dm)
{
    dm.QUsu.close();
    dm.QUsu.setSql(QStringLiteral("SELECT *  FROM usuario"));
    dm.QUsu.open();
    dm.QUsu.first();
    return SharedQuery::textOf(campo(dm.QUsu, QStringLiteral("NOME")));
}

// LeAssinatura: the stored signature goes on the lines right after the text; none
// leaves it as it is.
QString comAssinatura(TDMTab &dm, const QString &texto, const QString &usuEma)
{
    try {
        if (const std::optional<QString> signature = Signatures(dm).read(usuEma); signature && !signature->isEmpty())
            return withLineEnd(texto) + withLineEnd(*signature);
    } catch (const DbError &) {
        // No signature to read: the text goes as it is.
    }
    return texto;
}

} // namespace

QString avisoNaoEnviados(const ResultadoEnvio &resultado)
{
    // Each group adds lines only when it has orders, and join puts no line break after the last
    // one. With nothing to report the text is therefore empty, which is how the window knows to
    // show no message.
    QStringList lines;
    if (!resultado.naoEnviados.isEmpty())
        lines << avisoPedidosNaoEnviados(resultado.naoEnviados);
    if (!resultado.cancelados.isEmpty())
        lines << QStringLiteral("PEDIDO(S) CANCELADO(S) NÃO ENVIADO(S): ") + numerosDePedidos(resultado.cancelados);
    for (const int pedido : resultado.naoCalculados)
        lines << uncalculatedRefusal(pedido) + QStringLiteral(" E ENVIE DE NOVO");
    return lines.join(QLatin1Char('\n'));
}

void MarcaEnviado(TDMTab &dm, const QList<int> &pedidos)
{
    // Leaves before a transaction is started when there is nothing to mark.
    if (pedidos.isEmpty())
        return;
    FbTransaction transaction(dm.DalmorQuib);
    SharedQuery update(QStringLiteral("QCapPedEnvio"), dm.DalmorQuib);
    // The null tests are needed because in SQL a comparison with null is not true: an order whose
    // BORDERO was never filled would fail "BORDERO <> 3" and stay unmarked. The condition also
    // keeps an order that was cancelled between its printing and this update from being turned
    // into a sent one.
    update.setSql(QStringLiteral("update  CapPed set  BORDERO=:BORDERO Where PEDIDO=:PEDIDO"
                                 " and (BORDERO is null or BORDERO <> 3) and (CANCELADO is null or CANCELADO <= 3)"));
    for (int pedido : pedidos) {
        update.setParam(QStringLiteral("BORDERO"), 2);
        update.setParam(QStringLiteral("PEDIDO"), pedido);
        update.execSql();
    }
    transaction.commit();
}

void EnviaPedidosRepresentadas(TDMTab &dm, const QList<PedidoListado> &marcados, const EnvioRepresentadas &envio,
                               PrintoutFields &fields, const PrintoutOptions &options, ResultadoEnvio &resultado)
{
    // An order printed for its manufacturer's message, and where its client's copy goes.
    struct Impresso {
        int pedido = 0;
        QString pdf;
        QString emailCliente;
    };

    const QString empresa = nomeDaEmpresa(dm);
    const std::vector<Representada> rows = representadas(dm, envio.CodRep);
    EnvioEmPdf run(dm, fields);
    for (const Representada &representada : rows) {
        // Grouping follows the marked rows, so the orders of a message keep the sequence of the
        // list. A manufacturer without marked orders is passed over without a message.
        QList<int> pedidos;
        for (const PedidoListado &row : marcados) {
            if (row.CODIGOREP == representada.codigo)
                pedidos << row.PEDIDO;
        }
        if (pedidos.isEmpty())
            continue;

        run.novaLista();
        std::vector<Impresso> impressos;
        QStringList pdfs;
        QList<int> anexados;
        QString texto;
        for (int pedido : pedidos) {
            // An order that cannot be loaded enters no list here; the closing loop finds it
            // missing and reports it as not sent.
            if (!carregaPedido(dm, pedido))
                continue;
            // The state is checked on the order just loaded, not on the listed row, since it may
            // have been cancelled after the search.
            if (pedidoCancelado(dm.QCapPed)) {
                resultado.cancelados << pedido;
                continue;
            }
            if (isUncalculated(dm.DalmorQuib, pedido)) {
                resultado.naoCalculados << pedido; // it would go at a value of 0
                continue;
            }
            const QString pdf = imprimePedidoListado(dm, pedido, fields, dispatchWindowPrintoutPolicy(), options);
            if (pdf.isEmpty()) {
                resultado.naoEnviados << pedido; // no layout: the run's closing notice names it
                continue;
            }
            pdfs << pdf;
            anexados << pedido;
            // The client's address is taken now because QCli moves on with the next order, while
            // the copies go out only after the whole loop. Without a client row, ".." stands in as
            // the address.
            const QVariant email = campo(dm.QCli, QStringLiteral("EMAIL"));
            impressos.push_back({pedido, pdf, dm.QCli.hasCurrentRow() ? SharedQuery::textOf(email) : QStringLiteral("..")});
            // Order 101 of client ANA adds a line break and "Ped.: 101 de ANA". The name is
            // appended after arg has run, so a percent sign in it is not read as a placeholder.
            texto += QStringLiteral("\nPed.: %1 de ").arg(pedido) + SharedQuery::textOf(campo(dm.QCli, QStringLiteral("NOME")));
        }
        // If every order was refused, no empty message is sent; the reasons are already in the
        // result lists.
        if (pdfs.isEmpty())
            continue;

        run.gravaLista(pdfs);
        const QVariantMap sent = openWindow(
            2, {{QStringLiteral("edtTo"), representada.email},
                {QStringLiteral("edtSubject"),
                 QStringLiteral("Pedidos de %1 (Total de:  %2)").arg(empresa).arg(anexados.size())},
                {QStringLiteral("Memo1"), comAssinatura(dm, texto, envio.UsuEma)},
                {QStringLiteral("NaoFazAss"), 1},
                {QStringLiteral("RetornaImediato"), 9}});
        // The list is removed as soon as the window returns, sent or not. The client copies below
        // do not need it, as each names its own PDF in "Anexo".
        run.apagaLista();
        // A result without "Enviado" reads as false, so a message counts as sent only when the
        // mail window says so.
        if (!sent.value(QStringLiteral("Enviado")).toBool()) {
            // Nothing went to this manufacturer: its clients get no copy either, so a
            // later run sends each of them once.
            resultado.naoEnviados << anexados;
            continue;
        }
        // Marking comes before the client copies, so an error in one of them cannot leave orders
        // that the manufacturer already received open for another run.
        MarcaEnviado(dm, anexados);
        resultado.enviados << anexados;
        if (envio.NaoCopCli)
            continue;
        for (const Impresso &impresso : impressos) {
            openWindow(2, {{QStringLiteral("Memo1"), QStringLiteral("PEDIDO DO CLIENTE")},
                           {QStringLiteral("NaoVerAnexo"), 9},
                           {QStringLiteral("RetornaImediato"), 9},
                           {QStringLiteral("Anexo"), impresso.pdf},
                           {QStringLiteral("edtTo"), impresso.emailCliente},
                           {QStringLiteral("edtSubject"), QStringLiteral("Pedidos de ") + empresa}});
        }
    }
    // Marked orders of a manufacturer that is not registered: nobody to mail them to.
    for (const PedidoListado &row : marcados) {
        // With the filter on 5, a marked order of manufacturer 7 was never part of this run and is
        // not reported. The contains tests keep an order from showing up in two lists. The loop
        // also picks up orders that could not be loaded.
        const bool wanted = envio.CodRep == 0 || row.CODIGOREP == envio.CodRep;
        if (wanted && !resultado.enviados.contains(row.PEDIDO) && !resultado.naoEnviados.contains(row.PEDIDO)
            && !resultado.cancelados.contains(row.PEDIDO) && !resultado.naoCalculados.contains(row.PEDIDO))
            resultado.naoEnviados << row.PEDIDO;
    }
}

} // namespace repquib
