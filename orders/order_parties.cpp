/*
 * Looks up the sales person, carriers, manufacturer and client of an order and writes a changed
 * party back to its CAPPED row. VENDEDOR, TRANSP and REPRES are read over the DalmorQuibTransFB
 * connection, while CAPPED is reached over DalmorQuib. The store functions open no transaction
 * here, and they report through the affected row count whether the order exists. The choice of
 * what a client change may do is worked out from plain values, without touching a database.
 */
#include "orders/order_parties.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_header_fields.h"

namespace repquib {

std::optional<QString> salesPersonName(TDMTab &dm, int codigo)
{
    Statement q(dm.DalmorQuibTransFB, QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"));
    q.exec({codigo});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::optional<Carrier> findCarrier(TDMTab &dm, const QString &typed)
{
    int codigo = 0;
    if (!readInteger(typed.trimmed(), codigo))
        return std::nullopt;
    Statement q(dm.DalmorQuibTransFB, QStringLiteral("SELECT CODIGO, DESCRICAO FROM TRANSP WHERE CODIGO = ?"));
    q.exec({codigo});
    if (!q.next())
        return std::nullopt;
    return Carrier{q.value(0).toInt(), q.value(1).toString()};
}

bool storeCarrier(TDMTab &dm, int pedido, int codigo)
{
    // Both values are integers, so a swapped pair would still run: the new carrier binds first and
    // the order number second.
    Statement update(dm.DalmorQuib,
                     QStringLiteral("update  CapPed set  CODIGOTRANSPORTADORA = ? Where PEDIDO = ?"));
    update.exec({codigo, pedido});
    return update.rowsAffected() > 0;
}

bool storeRedespacho(TDMTab &dm, int pedido, int codigo)
{
    Statement update(dm.DalmorQuib, QStringLiteral("update  CapPed set  REDESPACHE = ? Where PEDIDO = ?"));
    update.exec({codigo, pedido});
    return update.rowsAffected() > 0;
}

std::optional<LoadedManufacturer> CarregaRepresentada(TDMTab &dm, const QString &codigoFornecedor)
{
    int codigo = 0;
    if (!readInteger(codigoFornecedor.trimmed(), codigo))
        return std::nullopt;
    Statement q(dm.DalmorQuibTransFB, QStringLiteral("select CODIGO, NOME, CONCLI from REPRES where CODIGO = ?"));
    q.exec({codigo});
    if (!q.next())
        return std::nullopt;
    LoadedManufacturer loaded;
    loaded.codRep = q.value(0).toInt();
    loaded.LR = q.value(1).toString();
    loaded.conCli = q.value(2).toInt() == 1;
    // The three columns are already copied into loaded, so the query can be closed before
    // loadManufacturerFlags works on the same dm.
    q.close();
    loaded.parEmp = loadManufacturerFlags(dm, loaded.codRep);
    return loaded;
}

bool firstOrderOfClient(TDMTab &dm, int codRep, int codCli)
{
    Statement q(dm.DalmorQuib, QStringLiteral("select first 1 PEDIDO from CAPPED Where CodigoFornecedor = ? "
                                             "and CodigoCliente = ?"));
    // Only the presence of a row counts: a null scalar means that the pair has no order yet.
    return q.scalar({codRep, codCli}).isNull();
}

ClientChange clientChange(const ClientChangeState &state)
{
    // The order of the tests matters: situacao 3 with codigo 0 gives Inactive, not Nothing.
    if (state.situacao == 1 || state.situacao == 3)
        return ClientChange::Inactive;
    if (state.codigo == 0)
        return ClientChange::Nothing;
    // Emptying the number would leave the order behind not calculated.
    if (state.sitPed == 999 && !state.pedido.isEmpty())
        return ClientChange::NotCalculated;
    // With sitPed 999 and an empty pedido the test above does not hold, and the change ends here
    // as WindowOnly.
    if (state.cond == 0 || state.pedido.isEmpty() || state.codigoFornecedor.isEmpty())
        return ClientChange::WindowOnly;
    return ClientChange::AskThenStore;
}

bool storeOrderClient(TDMTab &dm, int pedido, int codCli)
{
    Statement update(dm.DalmorQuib, QStringLiteral("update  CapPed set  CODIGOCLIENTE = ? Where PEDIDO = ?"));
    update.exec({codCli, pedido});
    return update.rowsAffected() > 0;
}

QString pointClientQuery(TDMTab &dm, int codCli)
{
    SharedQuery &cli = dm.QCli;
    // QCli is shared, so a filter left on it by earlier use could hide the client if it were not
    // cleared first.
    cli.clearFilter();
    cli.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where Codigo = :Codigo")});
    cli.setParam(QStringLiteral("Codigo"), codCli);
    cli.open();
    return cli.hasCurrentRow() ? cli.asString(QStringLiteral("NOME")) : QString();
}

} // namespace repquib
