/*
 * Starts a printout by order number, directly or through operations registered by name in the
 * window catalog. printOrder points the shared QCapPed at the order and then calls ImprimePedido,
 * which prints the order that query stands on. The operations build PrintoutFields from an input
 * map, run with default options and return the fields as a result map. They show printout failures
 * in the error dialog, while printOrder lets them through to its caller.
 */
#include "printout/order_printout_entry.h"

#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "printout/printout_fields.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <exception>

namespace repquib {

namespace {

QString messageOf(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

PrintoutFields fieldsFrom(const QVariantMap &inputs)
{
    PrintoutFields fields;
    // A missing EmPdf reads as 0, which means the preview.
    fields.EmPdf = inputs.value(QStringLiteral("EmPdf")).toInt();
    bool ok = false;
    // A missing or unreadable TipRel leaves the default of PrintoutFields instead of becoming 0.
    const int type = inputs.value(QStringLiteral("TipRel")).toInt(&ok);
    if (ok)
        fields.TipRel = type;
    return fields;
}

QVariantMap resultsOf(const PrintoutFields &fields, const QString &path)
{
    return {{QStringLiteral("Arquivo"), path},
            {QStringLiteral("SCaminho"), fields.SCaminho},
            {QStringLiteral("SArquivo"), fields.SArquivo},
            {QStringLiteral("CodCli"), fields.CodCli},
            {QStringLiteral("CodCliS"), fields.CodCliS},
            {QStringLiteral("ParEmp"), fields.ParEmp},
            {QStringLiteral("Par"), fields.Par}};
}

} // namespace

QString printOrder(TDMTab &dm, int pedido, PrintoutFields &fields, const PrintoutOptions &options)
{
    dm.QCapPed.close();
    dm.QCapPed.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
    dm.QCapPed.setParam(QStringLiteral("Pedido"), pedido);
    dm.QCapPed.open();
    return ImprimePedido(dm, fields, options);
}

void VerPedClick(TDMTab &dm, PrintoutFields &fields, const VerPedState &state, const PrintoutOptions &options)
{
    // Tested before SitPed, so a window without an order gets this notice even when SitPed is 999.
    if (state.Cond == 0 || state.Pedido.isEmpty() || state.CodigoFornecedor.isEmpty()) {
        MostraMensagem(QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"));
        return;
    }
    if (state.SitPed == 999) {
        MostraMensagem(QStringLiteral("PEDIDO NÃO FOI CALCULADO"));
        return;
    }
    try {
        // Forces the preview: with a 9 left in the fields, printOrder would write a PDF instead.
        fields.EmPdf = 0;
        printOrder(dm, state.Pedido.toInt(), fields, options);
    } catch (const std::exception &error) {
        showErrorDialog(messageOf(error));
    }
}

void registerOrderPrintoutOperations()
{
    registerOperation(QStringLiteral("ImprimePedido"), WindowOpener([](const QVariantMap &inputs) {
                          PrintoutFields fields = fieldsFrom(inputs);
                          // Declared outside the try so that a failed printout still returns
                          // results, with Arquivo empty and the other fields as far as they were
                          // set.
                          QString path;
                          // Without the data module the result is an empty map, with no Arquivo
                          // key at all.
                          if (!DMTab)
                              return QVariantMap();
                          try {
                              path = printOrder(*DMTab, inputs.value(QStringLiteral("Pedido")).toInt(), fields);
                          } catch (const std::exception &error) {
                              showErrorDialog(messageOf(error));
                          }
                          return resultsOf(fields, path);
                      }));
    registerOperation(QStringLiteral("VerPedClick"), WindowOpener([](const QVariantMap &inputs) {
                          PrintoutFields fields = fieldsFrom(inputs);
                          if (!DMTab)
                              return QVariantMap();
                          VerPedState state;
                          state.Cond = inputs.value(QStringLiteral("Cond")).toInt();
                          state.Pedido = inputs.value(QStringLiteral("Pedido")).toString();
                          state.CodigoFornecedor = inputs.value(QStringLiteral("CodigoFornecedor")).toString();
                          state.SitPed = inputs.value(QStringLiteral("SitPed")).toInt();
                          VerPedClick(*DMTab, fields, state);
                          // VerPedClick catches printout failures itself and only previews, so
                          // there is no PDF path to return.
                          return resultsOf(fields, QString());
                      }));
}

} // namespace repquib
