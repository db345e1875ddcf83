/*
 * Builds the rows of client workbooks from a query on CLIENTE, with the names of carrier, region,
 * group and sales person beside their codes. clientSheetRows turns the wanted columns into typed
 * fields, clientSheetColumns derives from those fields what the query must select, and
 * appendClientRow then fills one row per client from the result. The pairs in lookedUp tie these
 * steps together by saying which CLIENTE column feeds which code and name field. ClientNames loads
 * its four tables up front, so each row costs hash lookups instead of further queries.
 */
#include "reports/client_columns.h"

#include "data/dmtab.h"
#include "data/schema.h"
#include "reports/query_rows.h"

#include <QSet>

namespace repquib {

namespace {

const QString kCliente = QStringLiteral("CLIENTE");

// The looked-up pairs: the CLIENTE column of the code, the fields of the found code and name.
struct LookedUp {
    QString codeColumn;
    QString codeField;
    QString nameField;
};

// The order is fixed: carrier, region, group, sales person. appendClientRow picks the entries by
// index and matches them with the lookup methods, so a pair moved here must move there too.
const std::vector<LookedUp> &lookedUp()
{
    static const std::vector<LookedUp> pairs{
        {QStringLiteral("CODIGOTRANSPORTADORA"), ClientSheet::CodTransportadora, ClientSheet::Transportadora},
        {QStringLiteral("CODIGOREGIAO"), ClientSheet::CodRegiao, ClientSheet::Regiao},
        {QStringLiteral("CODGRU"), ClientSheet::CodGrupo, ClientSheet::Grupo},
        {QStringLiteral("CODVEN"), ClientSheet::CodVendedor, ClientSheet::NomeVendedor}};
    return pairs;
}

// A real CLIENTE column wins over a looked-up field of the same name. The looked-up names match in
// any case, but the result carries the spelling of ClientSheet. A name found in neither place
// gives nullopt, and the callers leave that field out.
std::optional<FieldDef> clientFieldDef(const QString &field)
{
    if (const std::vector<FieldDef> own = schemaFields(kCliente, {field}); !own.empty())
        return own.front();
    for (const LookedUp &pair : lookedUp()) {
        if (field.compare(pair.codeField, Qt::CaseInsensitive) == 0)
            return FieldDef{pair.codeField, FieldType::Integer};
        if (field.compare(pair.nameField, Qt::CaseInsensitive) == 0)
            return FieldDef{pair.nameField, FieldType::Text};
    }
    return std::nullopt;
}

} // namespace

// Each shared query is left open on the SQL given here, so what it held before is replaced.
ClientNames::ClientNames(TDMTab &dm)
    : m_carriers(read(dm.QTra, QStringLiteral("SELECT CODIGO, DESCRICAO FROM TRANSP"), QStringLiteral("DESCRICAO"))),
      m_regions(read(dm.QReg, QStringLiteral("SELECT CODIGO, DESCRICAO FROM REGIAO"), QStringLiteral("DESCRICAO"))),
      m_groups(read(dm.QGruCli, QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUCLI"), QStringLiteral("DESCRICAO"))),
      m_salesPeople(read(dm.QVen, QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR"), QStringLiteral("NOME")))
{
}

ClientNames::Names ClientNames::read(SharedQuery &query, const QString &sql, const QString &nameColumn)
{
    query.clearFilter();
    query.setSql(sql);
    query.open();
    Names names;
    const int code = query.fieldIndex(QStringLiteral("CODIGO"));
    const int name = query.fieldIndex(nameColumn);
    for (int row = 0; row < query.recordCount(); ++row) {
        const QVariant key = query.value(row, code);
        // toInt would turn a null code into 0 and create a false entry for it, so null codes are
        // skipped. Of rows with the same code the first one counts.
        if (!key.isNull() && !names.contains(key.toInt()))
            names.insert(key.toInt(), query.text(row, name));
    }
    return names;
}

// Returns either the found pair or both substitutes, never a mix. With the rule 0 and "SEM
// REGIÃO", a code 99 that is not in the table yields exactly those two. A found code comes back as
// an integer, even if it was given as text, and a code of 0 is looked up like any other.
std::pair<QVariant, QString> ClientNames::find(const Names &names, const QVariant &code, const MissingName &missing)
{
    bool ok = false;
    const int key = code.toInt(&ok);
    // ok is false for text that is no number, such as "12A", which is treated like a null code.
    if (code.isNull() || !ok)
        return {missing.code, missing.name};
    const auto found = names.constFind(key);
    if (found == names.constEnd())
        return {missing.code, missing.name};
    return {key, *found};
}

// This method and the next three must keep the same signature, because appendClientRow calls them
// through one type of member pointer.
std::pair<QVariant, QString> ClientNames::carrier(const QVariant &code, const MissingName &missing) const
{
    return find(m_carriers, code, missing);
}

std::pair<QVariant, QString> ClientNames::region(const QVariant &code, const MissingName &missing) const
{
    return find(m_regions, code, missing);
}

std::pair<QVariant, QString> ClientNames::group(const QVariant &code, const MissingName &missing) const
{
    return find(m_groups, code, missing);
}

std::pair<QVariant, QString> ClientNames::salesPerson(const QVariant &code, const MissingName &missing) const
{
    return find(m_salesPeople, code, missing);
}

// Unknown columns are dropped, so the result can be shorter than the list and its positions need
// not match. Repeated columns stay repeated, unlike in clientSheetRows.
std::vector<FieldDef> clientFields(const QStringList &columns)
{
    std::vector<FieldDef> fields;
    for (const QString &column : columns) {
        if (std::optional<FieldDef> field = clientFieldDef(column))
            fields.push_back(*field);
    }
    return fields;
}

ReportRows clientSheetRows(const std::vector<WorkbookColumn> &columns, const std::vector<FieldDef> &extra)
{
    std::vector<FieldDef> fields;
    QSet<QString> seen;
    for (const WorkbookColumn &column : columns) {
        // The upper-case key makes "Nome" and "NOME" one field, so several workbook columns can
        // show the same field while the rows hold it once.
        const QString key = column.field.toUpper();
        if (seen.contains(key))
            continue;
        if (std::optional<FieldDef> field = clientFieldDef(column.field)) {
            seen.insert(key);
            fields.push_back(*field);
        }
    }
    // The extra fields go in last and without the duplicate test above. appendClientRow fills one
    // only if the query has a column of that name or it is a looked-up field; otherwise it stays
    // null.
    fields.insert(fields.end(), extra.begin(), extra.end());
    return ReportRows(QStringLiteral("Clientes"), std::move(fields));
}

QStringList clientSheetColumns(const ReportRows &rows)
{
    QStringList columns;
    const TableDef &table = schemaTable(kCliente);
    for (const FieldDef &field : rows.fields()) {
        if (table.column(field.name))
            columns << field.name;
    }
    for (const LookedUp &pair : lookedUp()) {
        // One field of the pair is enough: rows with only Transportadora still need
        // CODIGOTRANSPORTADORA, since the name is found by that code.
        const bool carried = rows.fieldIndex(pair.codeField) >= 0 || rows.fieldIndex(pair.nameField) >= 0;
        // The code column may already be listed as a field of its own; the test keeps it from
        // being selected twice.
        if (carried && !columns.contains(pair.codeColumn, Qt::CaseInsensitive))
            columns << pair.codeColumn;
    }
    return columns;
}

// Works in two passes: first each field takes the query column of its own name, then the looked-up
// codes and names are written over their places.
void appendClientRow(ReportRows &rows, const SharedQuery &clients, int row, const ClientNames &names, const ClientNameRules &rules)
{
    const std::vector<FieldDef> &fields = rows.fields();
    QVariantList values;
    values.reserve(static_cast<qsizetype>(fields.size()));
    for (const FieldDef &field : fields) {
        const int column = clients.fieldIndex(field.name);
        // A field without a query column still gets a null value, so that values keeps one entry
        // per field in field order; the indexes used below depend on that.
        QVariant value = column >= 0 ? clients.value(row, column) : QVariant();
        // Text may arrive from the query as raw bytes, which textOf turns into a string; bytes in
        // fields of other types are left as they are.
        if (field.type == FieldType::Text && value.typeId() == QMetaType::QByteArray)
            value = SharedQuery::textOf(value);
        values << value;
    }
    // Holds references to the caller's rules and to the static pairs, so it is valid only during
    // this call.
    const struct {
        const LookedUp &pair;
        std::pair<QVariant, QString> (ClientNames::*lookup)(const QVariant &, const MissingName &) const;
        const MissingName &missing;
    } lookups[] = {{lookedUp()[0], &ClientNames::carrier, rules.carrier},
                   {lookedUp()[1], &ClientNames::region, rules.region},
                   {lookedUp()[2], &ClientNames::group, rules.group},
                   {lookedUp()[3], &ClientNames::salesPerson, rules.salesPerson}};
    for (const auto &lookup : lookups) {
        const int codeField = rows.fieldIndex(lookup.pair.codeField);
        const int nameField = rows.fieldIndex(lookup.pair.nameField);
        // Rows that carry neither field skip the lookup; with just one of them, only that half of
        // the result is stored.
        if (codeField < 0 && nameField < 0)
            continue;
        const int column = clients.fieldIndex(lookup.pair.codeColumn);
        // If the query did not select the code column, a null goes to the lookup and the
        // substitutes come back.
        const auto [code, name] = (names.*lookup.lookup)(column >= 0 ? clients.value(row, column) : QVariant(), lookup.missing);
        if (codeField >= 0)
            values[codeField] = code;
        if (nameField >= 0)
            values[nameField] = name;
    }
    rows.append(std::move(values));
}

// The field decides what a column shows, not its title: "CELULAR" reads FAX and "CNPJ" reads CGC.
// Fields that are not CLIENTE columns must be ClientSheet names, or clientSheetRows drops them.
// Entries without a third value take the default format of WorkbookColumn.
const std::vector<WorkbookColumn> &clientRegistryColumns()
{
    static const std::vector<WorkbookColumn> columns{
        {QStringLiteral("CÓDIGO"), QStringLiteral("CODIGO"), SheetCell::Quantity},
        {QStringLiteral("NOME"), QStringLiteral("NOME")},
        {QStringLiteral("NOME FANTASIA"), QStringLiteral("NOMEFAN")},
        {QStringLiteral("DATA DE CADASTRO"), QStringLiteral("DATACADASTRO"), SheetCell::Date},
        {QStringLiteral("INSC.ESTATUAL"), QStringLiteral("IE")},
        {QStringLiteral("CNPJ"), QStringLiteral("CGC")},
        {QStringLiteral("CONTATO"), QStringLiteral("CONTATO")},
        {QStringLiteral("END.PRINCIPAL"), QStringLiteral("RUA")},
        {QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO")},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE")},
        {QStringLiteral("UF"), QStringLiteral("UF")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},
        {QStringLiteral("TELEFONE"), QStringLiteral("TELEFONE")},
        {QStringLiteral("CELULAR"), QStringLiteral("FAX")},
        {QStringLiteral("EMAIL"), QStringLiteral("EMAIL")},
        {QStringLiteral("END. COBRANÇA"), QStringLiteral("RUACOB")},
        {QStringLiteral("BAIRRO COBRANÇA"), QStringLiteral("BAIRROCOB")},
        {QStringLiteral("CIDADE COBRANÇA"), QStringLiteral("CIDADECOB")},
        {QStringLiteral("U.F. COBRANÇA"), QStringLiteral("UFCOB")},
        {QStringLiteral("CEP COBRANÇA"), QStringLiteral("CEPCOB")},
        {QStringLiteral("TELEFONE COBRANÇA"), QStringLiteral("TELEFONECOB")},
        {QStringLiteral("CELULAR COBRANÇA"), QStringLiteral("FAXCOB")},
        {QStringLiteral("CNPJ COBRANÇA"), QStringLiteral("CGCCOB")},
        {QStringLiteral("INSC.EST. COBRANÇA"), QStringLiteral("IECOB")},
        {QStringLiteral("END. ENTREGA"), QStringLiteral("RUAENT")},
        {QStringLiteral("CIDADE ENTREGA"), QStringLiteral("CIDADEENT")},
        {QStringLiteral("BAIRRO ENTREGA"), QStringLiteral("BAIRROENT")},
        {QStringLiteral("U.F. ENTREGA"), QStringLiteral("UFENT")},
        {QStringLiteral("CEP. ENTREGA"), QStringLiteral("CEPENT")},
        {QStringLiteral("CNPJ. ENTREGA"), QStringLiteral("CGCENT")},
        {QStringLiteral("INSCR.EST. ENTREGA"), QStringLiteral("IEENT")},
        {QStringLiteral("CÓDIGO TRANSPORTADORA"), ClientSheet::CodTransportadora, SheetCell::Number},
        {QStringLiteral("TRANSPORTADORA"), ClientSheet::Transportadora},
        {QStringLiteral("CÓDIGO REGIÃO"), ClientSheet::CodRegiao, SheetCell::Number},
        {QStringLiteral("REGIÃO"), ClientSheet::Regiao},
        {QStringLiteral("CÓDIGO GRUPO DE CLIENTE"), ClientSheet::CodGrupo, SheetCell::Number},
        {QStringLiteral("GRUPO DE CLIENTE"), ClientSheet::Grupo},
        {QStringLiteral("CÓDIGO VENDEDOR"), ClientSheet::CodVendedor, SheetCell::Number},
        {QStringLiteral("NOME VENDEDOR"), ClientSheet::NomeVendedor}};
    return columns;
}

// The entries fill ClientNameRules by position: carrier, region, group, sales person. All four
// have the same type, so the compiler would accept a swapped order and the wrong text would be
// shown.
ClientNameRules clientRegistryNameRules()
{
    return {{0, QStringLiteral("SEM TRANSPORTADORA")},
            {0, QStringLiteral("SEM REGIÃO")},
            {0, QStringLiteral("SEM GRUPO DE CLIENTE")},
            {0, QStringLiteral("SEM VENDEDOR")}};
}

} // namespace repquib
