#include "printout/order_data.h"

#include "data/computer_flags.h"
#include "data/empty_mark.h"
#include "data/option_flags.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/posted_switches.h"
#include "printout/fill_values.h"
#include "printout/layout_dispatch.h"
#include "printout/printout_fields.h"
#include "printout/printout_policy.h"

namespace repquib {

namespace {

// Closes the query, gives it the statement and its one parameter, and opens it.
void load(SharedQuery &query, const QStringList &sql, const QString &param, const QVariant &value)
{
    query.close();
    query.setSql(sql);
    query.setParam(param, value);
    query.open();
}

template <typename Step>
void guardedRead(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// A carrier or sales-person code of the order; an order without one finds no row, and
// the layout prints those fields empty.
QVariant optionalCode(const SharedQuery &order, const QString &field)
{
    const std::optional<int> code = wholeNumberOf(order.value(field));
    return code ? QVariant(*code) : QVariant();
}

// A billing or delivery street, the main street where it is missing, empty or "..".
QString streetOr(TDMTab &dm, const QString &column, const QString &mainStreet)
{
    QString street;
    bool read = false;
    guardedRead([&] {
        const QVariant value = dm.QCli.value(column);
        if (!value.isNull()) {
            street = textOf(value);
            read = true;
        }
    });
    if (!read || street.isEmpty() || street == QLatin1String(".."))
        return mainStreet;
    return street;
}

// A client deleted with its orders kept: the printout reads its client from a row whose columns
// are all empty, so the paper prints without the client instead of stopping.
void clientRowOrBlank(TDMTab &dm, int cliente)
{
    if (dm.QCli.isActive() && dm.QCli.hasCurrentRow())
        return;
    dm.QCli.clearFilter();
    load(dm.QCli, {QStringLiteral("select c.* from RDB$DATABASE"),
                   QStringLiteral("left join CLIENTE c on c.CODIGO = :CODIGO")},
         QStringLiteral("CODIGO"), cliente);
    dm.QCli.first();
}

int addressFlag(TDMTab &dm)
{
    const QString mainStreet = textOf(dm.QCli.value(QStringLiteral("Rua")));
    const QString billing = streetOr(dm, QStringLiteral("RuaCob"), mainStreet);
    const QString delivery = streetOr(dm, QStringLiteral("RuaEnt"), mainStreet);
    int flag = wholeNumberOf(dm.QRep.value(QStringLiteral("TipEnd"))).value_or(0);
    if (mainStreet == billing && mainStreet == delivery)
        flag = 1;
    return flag;
}

// The layout type as the policy takes it; 0 when it cannot be read.
int layoutType(TDMTab &dm, const PrintoutFields &fields, const PrintoutPolicy &policy)
{
    if (policy.layoutType() == PrintoutPolicy::LayoutType::WindowChoice)
        return fields.TipRel.value_or(0);
    std::optional<int> type;
    guardedRead([&] { type = wholeNumberOf(dm.QRep.value(QStringLiteral("TipoRelatorio"))); });
    return type.value_or(0);
}

} // namespace

OrderPrintoutLayout CarregaDadosPedido(TDMTab &dm, PrintoutFields &fields)
{
    return CarregaDadosPedido(dm, fields, orderWindowPrintoutPolicy());
}

OrderPrintoutLayout CarregaDadosPedido(TDMTab &dm, PrintoutFields &fields, const PrintoutPolicy &policy)
{
    const bool loadsClientAndManufacturer =
        policy.clientAndManufacturer() == PrintoutPolicy::ClientAndManufacturer::Loaded;
    const SharedQuery &order = dm.QCapPed;
    const int cliente = wholeNumber(order, QStringLiteral("CodigoCliente"));
    const int pedido = wholeNumber(order, QStringLiteral("PEDIDO"));
    const int representada = wholeNumber(order, QStringLiteral("CODIGOFORNECEDOR"));

    if (loadsClientAndManufacturer)
        load(dm.QCli, {QStringLiteral("select * from CLIENTE"), QStringLiteral("where  CODIGO = :CODIGO")},
             QStringLiteral("CODIGO"), cliente);
    clientRowOrBlank(dm, cliente);
    load(dm.QImpPed, {QStringLiteral("select *  from ImpPed"), QStringLiteral(" where Pedido = :Pedido"),
                      QStringLiteral(" ORDER BY Item")},
         QStringLiteral("Pedido"), pedido);
    load(dm.QTra, {QStringLiteral("select *  from Transp"), QStringLiteral(" where Codigo = :Codigo")},
         QStringLiteral("Codigo"), optionalCode(order, QStringLiteral("CODIGOTRANSPORTADORA")));
    if (loadsClientAndManufacturer)
        load(dm.QRep, {QStringLiteral("select *  from Repres"), QStringLiteral(" where Codigo = :Codigo")},
             QStringLiteral("Codigo"), representada);
    guardedRead([&] {
        dm.QNumCli.close();
        dm.QNumCli.setSql({QStringLiteral("select *  from NumCli"),
                           QStringLiteral(" where CodigoRepres = :CodigoRepres"),
                           QStringLiteral(" and  CodigoCliente = :CodigoCliente")});
        dm.QNumCli.setParam(QStringLiteral("CodigoRepres"), representada);
        dm.QNumCli.setParam(QStringLiteral("CodigoCliente"), cliente);
        dm.QNumCli.open();
    });
    guardedRead([&] {
        dm.QRed.close();
        load(dm.QRed, {QStringLiteral("select *  from Transp"), QStringLiteral(" where Codigo = :Codigo")},
             QStringLiteral("Codigo"), wholeNumber(order, QStringLiteral("REDESPACHE")));
    });
    load(dm.QVen, {QStringLiteral("select *  from VENDEDOR"), QStringLiteral(" where Codigo = :Codigo")},
         QStringLiteral("Codigo"), optionalCode(order, QStringLiteral("CODIGOVENDEDOR")));
    load(dm.QCliNotFisEle, {QStringLiteral("select * from CLINOTFISELE where CodCli = :CodCli"),
                            QStringLiteral("ORDER BY CODCLI")},
         QStringLiteral("CodCli"), cliente);
    dm.QUsu.close();
    dm.QUsu.setSql(QStringLiteral("SELECT *  FROM usuario"));
    dm.QUsu.open();

    // An order with a posting prints by the switches it was posted under where it keeps them.
    fields.ParEmp = orderSwitches(dm.DalmorQuib, pedido, readManufacturerFlags(dm, representada)).text();
    fields.Par = LeParametro(dm);

    // Client codes: the account number at the manufacturer, else the own code. An
    // account number "." or ".." is the mark an empty text column is stored with: no number.
    fields.CodCli = wholeNumberOf(dm.QCli.value(QStringLiteral("Codigo"))).value_or(cliente);
    fields.CodCliS.clear();
    guardedRead([&] {
        if (wholeNumberOf(dm.QNumCli.value(QStringLiteral("CodigoCliente"))) == fields.CodCli)
            fields.CodCliS = textOf(dm.QNumCli.value(QStringLiteral("Cliente")));
    });
    if (fields.CodCliS.isEmpty() || isEmptyMark(fields.CodCliS))
        fields.CodCliS = QString::number(fields.CodCli);

    OrderPrintoutLayout loaded;
    loaded.pedido = pedido;
    loaded.addressFlag = addressFlag(dm);
    loaded.layout = layoutFor(layoutType(dm, fields, policy), loaded.addressFlag);
    return loaded;
}

} // namespace repquib
