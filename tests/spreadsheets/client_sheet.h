#pragma once

#include "data/dmtab.h"
#include "data/statement.h"
#include "spreadsheets/client_import.h"
#include "spreadsheets/client_line.h"
#include "tests/spreadsheets/sheet_run_fixture.h"

#include <stdexcept>

namespace repquib::testing {

// Registers clients as the client workbook import (050) does from a sheet kept by hand: the
// first row names its columns (NOME, CNPJ and, when given, NOMEFAN and VENDEDOR), one client a
// row after it.
// Returns how many were stored; throws when the run stops short.
inline int importClientSheet(TDMTab &dm, const std::vector<QStringList> &rows)
{
    SpreadsheetColumnMap map = clientColumnMap(dm);
    map.ensureRows();
    const QStringList &header = rows.front();
    const std::pair<ClientLineField, const char *> columns[] = {
        {ClientLineField::Nome, "NOME"},
        {ClientLineField::NomFan, "NOMEFAN"},
        {ClientLineField::Cnpj, "CNPJ"},
        {ClientLineField::CodVen, "VENDEDOR"},
    };
    for (const auto &[field, title] : columns) {
        if (const qsizetype at = header.indexOf(QLatin1String(title)); at >= 0)
            map.setColumn(static_cast<int>(field), static_cast<int>(at) + 1);
    }
    const SpreadsheetGrid grid = sheetGrid(rows); // the import reads it while it runs
    ClientSheetImport import(dm, grid, false);
    SheetRunControls controls;
    if (!controls.runFrom(2, import))
        throw std::runtime_error(controls.notices.join(QLatin1Char(' ')).toStdString());
    return import.stored();
}

// A client without a CPF or CNPJ (the zero CNPJ) of the sales person, registered from a sheet kept
// by hand; its code, found by its name and trade name.
inline int importClientWithoutNumber(TDMTab &dm, int salesPerson, const QString &name, const QString &tradeName)
{
    if (importClientSheet(dm, {{QStringLiteral("NOME"), QStringLiteral("NOMEFAN"), QStringLiteral("CNPJ"), QStringLiteral("VENDEDOR")},
                               {name, tradeName, kZeroCnpj, QString::number(salesPerson)}})
        != 1)
        throw std::runtime_error("client not imported");
    return Statement(dm.DalmorQuib, QStringLiteral("select CODIGO from CLIENTE where NOME = ? and NOMEFAN = ?"))
        .scalar({name, tradeName})
        .toInt();
}

} // namespace repquib::testing
