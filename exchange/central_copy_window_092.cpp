/*
 * Copies the marked orders directly into the central database when the send button is clicked. The
 * handler narrows the list to the marked rows, opens the connection, and passes the order numbers
 * to CentralOrderCopy, whose questions come back through two callbacks. Failures are shown one by
 * one, then the notice about switches, then the closing message.
 */
#include "exchange/central_copy_window_092.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "exchange/central_database.h"
#include "exchange/central_order_copy.h"
#include "platform/question_dialog.h"
#include "printout/central_send_printout_policy.h"

#include <QPushButton>

namespace repquib {

namespace {

JanelaEnvioCentralParametros parametros092()
{
    const QString titulo = QStringLiteral("Envia ped. para a central por AMAZON-092");
    return {titulo, titulo, QStringLiteral("RepForDet092"), QStringLiteral("Mostra para enviar"),
            QStringLiteral("Enviar para AMAZON")};
}

} // namespace

TRepForDet092::TRepForDet092(TDMTab &dm, QWidget *parent) : JanelaEnvioCentral(dm, parametros092(), parent) {}

QString TRepForDet092::pastaRecEnvPed()
{
    try {
        return dm().QUsu.asString(QStringLiteral("PASTARECENVPED"));
    } catch (const DbError &) {
        return QString(); // no user row, or no path in it: ArqDir.txt's line 6 may give one
    }
}

const PrintoutPolicy &TRepForDet092::politicaImpressao() const
{
    return remoteCopyWindowPrintoutPolicy();
}

void TRepForDet092::CadGruCliClick()
{
    if (!filtraParaEnvio())
        return;
    // The settings are applied only while the connection is closed. After a failed open the next
    // click reads them again, so a corrected server or port works without reopening the window.
    if (!FDConnectionAmazon.isOpen())
        CentralDatabase::fromSettings(pastaRecEnvPed(), linhaSeisArqDir).configure(FDConnectionAmazon);
    try {
        FDConnectionAmazon.open();
    } catch (const DbError &error) {
        MostraMensagem(QStringLiteral("PEDIDO(S) NÃO ENVIADO(S) - ") + error.message());
        // The list stays filtered to its marked rows, and the next search lifts that filter.
        return;
    }

    CentralOrderCopy copy(dm().DalmorQuib, FDConnectionAmazon);
    // The copy blocks on this answer, and anything but Yes leaves the order out.
    copy.confirmaSegundaCopia = [](int, int, const QString &question) { return askQuestion(question) == Answer::Yes; };
    copy.confirmaSubstituicao = [](int pedido) {
        return askQuestion(CentralOrderCopy::replaceQuestion(pedido)) == Answer::Yes;
    };
    QList<int> pedidos;
    for (const PackageOrder &order : pedidosParaEnvio())
        pedidos << order.pedido;
    const CentralCopyResult result = copy.copy(pedidos);
    for (const CentralCopyResult::Failed &failed : result.failed)
        MostraMensagem(QStringLiteral("PEDIDO %1 NÃO FOI ENVIADO - %2").arg(failed.pedido).arg(failed.error));
    if (const QString notice = result.withoutCentralSwitchesNotice(); !notice.isEmpty())
        MostraMensagem(notice);
    // An empty list also covers the case where the user declined every copy.
    MostraMensagem(result.copied.isEmpty() ? avisoNenhumEnviado()
                                           : QStringLiteral("PEDIDO(S) ENVIADO(S) PARA O AMAZON "));
}

} // namespace repquib
