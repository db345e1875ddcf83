#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace repquib {

class SharedQuery;
class TDMTab;

// The clients in workbooks. A client workbook's columns are a list of WorkbookColumn
// (title, field, format) over the rows of clientSheetRows: the columns of CLIENTE by
// their names, and beside them the names that the client's codes stand for, under the
// fields below. The client registry's 39 columns are one such list; a workbook of
// other columns names its own over the same rows.
namespace ClientSheet {
inline const QString CodTransportadora = QStringLiteral("CodTransportadora");
inline const QString Transportadora = QStringLiteral("Transportadora");
inline const QString CodRegiao = QStringLiteral("CodRegiao");
inline const QString Regiao = QStringLiteral("Regiao");
inline const QString CodGrupo = QStringLiteral("CodGrupo");
inline const QString Grupo = QStringLiteral("Grupo");
inline const QString CodVendedor = QStringLiteral("CodVendedor");
inline const QString NomeVendedor = QStringLiteral("NomeVendedor");
} // namespace ClientSheet

// What a looked-up code shows when it is 0, null or not in its table.
struct MissingName {
    QVariant code;
    QString name;
};

struct ClientNameRules {
    MissingName carrier;
    MissingName region;
    MissingName group;
    MissingName salesPerson;
};

// The names of carriers (TRANSP), regions (REGIAO), client groups (GRUCLI) and sales
// people (VENDEDOR), each table read whole once through its shared query.
class ClientNames {
public:
    explicit ClientNames(TDMTab &dm);

    // The found code and its name, or the rule's substitutes.
    std::pair<QVariant, QString> carrier(const QVariant &code, const MissingName &missing) const;
    std::pair<QVariant, QString> region(const QVariant &code, const MissingName &missing) const;
    std::pair<QVariant, QString> group(const QVariant &code, const MissingName &missing) const;
    std::pair<QVariant, QString> salesPerson(const QVariant &code, const MissingName &missing) const;

private:
    using Names = QHash<int, QString>;
    static Names read(SharedQuery &query, const QString &sql, const QString &nameColumn);
    static std::pair<QVariant, QString> find(const Names &names, const QVariant &code, const MissingName &missing);

    Names m_carriers;
    Names m_regions;
    Names m_groups;
    Names m_salesPeople;
};

// The fields of CLIENTE's columns, typed and as wide as the schema has them.
std::vector<FieldDef> clientFields(const QStringList &columns);

// The rows of a client workbook: one field per field that the columns name (the CLIENTE
// columns with the schema's types and widths, the looked-up names), then the extra ones.
ReportRows clientSheetRows(const std::vector<WorkbookColumn> &columns, const std::vector<FieldDef> &extra = {});

// The CLIENTE columns among the rows' fields, with the four codes whose names the rows
// carry: the select list of a client workbook's query.
QStringList clientSheetColumns(const ReportRows &rows);

// Appends the current row of a client query: its own columns and, where the rows carry
// them, the four looked-up codes and names by the rules. Fields it does not know stay null.
void appendClientRow(ReportRows &rows, const SharedQuery &clients, int row, const ClientNames &names,
                     const ClientNameRules &rules);

// The 39 columns of the client registry's workbook, from "CÓDIGO" to "NOME VENDEDOR".
const std::vector<WorkbookColumn> &clientRegistryColumns();
// Their substitutes: 0 beside "SEM TRANSPORTADORA", "SEM REGIÃO", "SEM GRUPO DE CLIENTE", "SEM VENDEDOR".
ClientNameRules clientRegistryNameRules();

} // namespace repquib
