#include "orders/order_switches.h"

#include "data/computer_flags.h"
#include "data/dmtab.h"
#include "orders/manufacturer_flags.h"

namespace repquib {

QList<int> writtenPositions(ManufacturerSwitch which)
{
    switch (which) {
    case ManufacturerSwitch::IncItens:
        return {15};
    case ManufacturerSwitch::SI:
        return {11, 35};
    case ManufacturerSwitch::SB:
        return {11, 34};
    }
    return {};
}

int readPosition(ManufacturerSwitch which)
{
    return writtenPositions(which).constLast();
}

bool computerSwitchChecked(const QString &par, ComputerSwitch which)
{
    return which != ComputerSwitch::St && flagIs(par, static_cast<int>(which));
}

bool manufacturerSwitchChecked(const QString &parEmp, ManufacturerSwitch which)
{
    return flagIs(parEmp, readPosition(which));
}

QString withFlag(QString flags, int position, QChar value, QChar pad)
{
    if (position < 1)
        return flags;
    if (flags.size() < position)
        flags = flags.leftJustified(position, pad);
    flags[position - 1] = value;
    return flags;
}

QString storeComputerSwitch(TDMTab &dm, ComputerSwitch which, bool checked)
{
    const QString par = withFlag(LeParametro(dm), static_cast<int>(which),
                                 QLatin1Char(checked ? 'S' : 'N'), QLatin1Char('N'));
    GravaParametro(dm, par);
    return par;
}

QString storeManufacturerSwitch(TDMTab &dm, int codRep, ManufacturerSwitch which, bool checked)
{
    QString parEmp = loadManufacturerFlags(dm, codRep);
    for (int position : writtenPositions(which))
        parEmp = withFlag(parEmp, position, QLatin1Char(checked ? 'S' : '0'), QLatin1Char('0'));
    SharedQuery &q = dm.QParEmp;
    q.setSql(QStringLiteral("update  PAREMP set  PARAMETRO=:PARAMETRO Where CODIGO=:CODIGO"));
    q.setParam(QStringLiteral("PARAMETRO"), parEmp);
    q.setParam(QStringLiteral("CODIGO"), codRep);
    q.execSql();
    return parEmp;
}

} // namespace repquib
