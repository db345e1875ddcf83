/*
 * Turns the outcome of one package import into the Portuguese text the user reads. The whole of it
 * is computed from the fields of the result, which nothing here changes, so the import has to fill
 * them before asking for any text. Each skipped order words its own cause, and both the list of
 * mendable orders and the closing notice build on that wording. The closing notice starts with the
 * counts and adds a line only for what really occurred.
 */
#include "exchange/package_import_result.h"

#include "exchange/received_order_figures.h"

#include <QStringList>

#include <algorithm>

namespace repquib {

QString PackageImportSkip::reason() const
{
    // There is no default branch, so a compiler that checks enum switches can point out a cause
    // added without a text here.
    switch (cause) {
    case Cause::InvalidTaxNumber: return QStringLiteral("CNPJ DO CLIENTE INVÁLIDO");
    case Cause::UnknownManufacturer:
        return QStringLiteral("REPRESENTADA %1 NÃO CADASTRADA AQUI - CADASTRE-A E RECEBA DE NOVO").arg(detail);
    case Cause::Declined: return QStringLiteral("JÁ IMPORTADO COMO PEDIDO %1, NÃO SUBSTITUÍDO").arg(detail);
    case Cause::InUse:
        return QStringLiteral("O PEDIDO %1 QUE ELE SUBSTITUI ESTÁ ABERTO EM UMA TELA DE PEDIDOS - FECHE-A E RECEBA DE NOVO")
            .arg(detail);
    case Cause::AlreadyIn: return QStringLiteral("JÁ ESTÁ NA BASE COMO PEDIDO %1").arg(detail);
    case Cause::Settled:
        return QStringLiteral("JÁ IMPORTADO COMO PEDIDO %1, QUE JÁ FOI FATURADO OU BAIXADO EM CARGA - NÃO SUBSTITUÍDO")
            .arg(detail);
    case Cause::Damaged: return QStringLiteral("ITEM %1 COM QUANTIDADE NEGATIVA OU INVÁLIDA - PEDIDO DANIFICADO").arg(detail);
    }
    // Reached only by a value outside the listed causes; the notice then names the order with no
    // reason after it.
    return QString();
}

bool PackageImportResult::awaitsMend() const
{
    // False for an empty list, and mendReason() is empty in just the same cases, since both ask
    // mendableHere().
    return std::any_of(skips.cbegin(), skips.cend(), [](const PackageImportSkip &skip) { return skip.mendableHere(); });
}

QString PackageImportResult::mendReason() const
{
    QStringList lines;
    for (const PackageImportSkip &skip : skips) {
        if (skip.mendableHere())
            lines << QStringLiteral("pedido %1: %2").arg(skip.pedido).arg(skip.reason());
    }
    return lines.join(QStringLiteral("; "));
}

int PackageImportResult::alreadyIn() const
{
    return static_cast<int>(std::count_if(skips.cbegin(), skips.cend(), [](const PackageImportSkip &skip) {
        return skip.cause == PackageImportSkip::Cause::AlreadyIn;
    }));
}

QString PackageImportResult::countsLine() const
{
    // Each order once: those already here are not counted again among the others not imported.
    const int inBase = alreadyIn();
    // The empty text still has to be passed on below: chained arg() calls fill the lowest marker
    // left, so without it the count of skipped orders would land in %2.
    const QString base = inBase > 0 ? QStringLiteral("JÁ ESTAVAM NA BASE: %1 - ").arg(inBase) : QString();
    // With 4 stored and 5 skipped, 2 of them already here, this gives IMPORTADOS 4, NA BASE 2, NÃO
    // IMPORTADOS 3. The subtraction relies on skipped matching the number of entries in skips.
    return QStringLiteral("PEDIDOS IMPORTADOS: %1 - %2NÃO IMPORTADOS: %3 - COM ERRO: %4")
        .arg(imported)
        .arg(base)
        .arg(skipped - inBase)
        .arg(failed);
}

QString PackageImportResult::closingMessage() const
{
    QStringList lines{countsLine()};
    QStringList alreadyIn;
    // Orders already here are only gathered in this loop, so that they share one line after it
    // instead of taking one each.
    for (const PackageImportSkip &skip : skips) {
        if (skip.cause == PackageImportSkip::Cause::AlreadyIn)
            alreadyIn << QString::number(skip.pedido);
        else
            lines << QStringLiteral("PEDIDO %1 NÃO IMPORTADO: %2").arg(skip.pedido).arg(skip.reason());
    }
    if (!alreadyIn.isEmpty())
        lines << QStringLiteral("JÁ ESTAVAM NA BASE OS PEDIDOS: ") + alreadyIn.join(QStringLiteral(", "));
    if (const QString kept = receivedAsSentNotice(retyped); !kept.isEmpty())
        lines << kept;
    if (const QString kept = keptAsSentNotice(keptAsSent); !kept.isEmpty())
        lines << kept;
    lines << registeredWithoutTaxNumber;
    for (const int pedido : rowsWithoutOrder)
        lines << QStringLiteral("ITENS OU DESCONTOS DO PEDIDO %1, QUE NÃO VEIO NO ARQUIVO - NÃO IMPORTADOS").arg(pedido);
    if (!unfinishedCommit.isEmpty())
        lines << unfinishedCommit;
    if (failure) {
        // The reason is filled in last, so a percent sign with a digit in its text is not taken
        // for a marker still to be replaced.
        lines << (failure->pedido != 0 ? QStringLiteral("PEDIDO %1 NÃO GRAVADO: %2").arg(failure->pedido).arg(failure->reason)
                                       : failure->reason);
        lines << QStringLiteral("NADA DESTE ARQUIVO FOI GRAVADO; ELE FOI MANTIDO PARA SER IMPORTADO DE NOVO.");
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace repquib
