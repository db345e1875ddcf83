/*
 * Keeps the table of registry lists and reads the chosen one from the database. of() finds the
 * entry by window number, rows() makes an empty row set with the fields the schema allows, and
 * build() fills that set through the query the entry points to.
 */
#include "reports/registry_lists.h"

#include "data/dmtab.h"
#include "reports/query_rows.h"

#include <stdexcept>
#include <vector>

namespace repquib {

namespace {

QStringList columnNames(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out << QString::fromLatin1(name);
    return out;
}

// The entries are filled in by position, in the order of RegistryList's members. The vector is
// built on the first call and never changes, so the references of() gives out stay valid.
const std::vector<RegistryList> &registryLists()
{
    static const std::vector<RegistryList> all{
        {56, QStringLiteral("VENDEDOR"), &TDMTab::QVen, QStringLiteral("frxDBDatasetVen"),
         columnNames({"CODIGO", "NOME", "TELEFONE", "CELULAR", "CNPJ", "BANCO", "CONTACORRENTE", "RUA", "CIDADE", "UF", "BAIRRO", "CEP",
                "AGENCIA", "EMAIL"}),
         QStringLiteral("Relatório de vendedores")},
        {57, QStringLiteral("REPRES"), &TDMTab::QRep, QStringLiteral("frxDBDatasetRep"),
         columnNames({"CODIGO", "NOME", "NOMEFANTASIA", "IE", "CNPJ", "EMAIL", "ENDERECO", "CIDADE", "UF", "BAIRRO", "CEP"}),
         QStringLiteral("Relatório das representadas")},
        {58, QStringLiteral("TRANSP"), &TDMTab::QTra, QStringLiteral("frxDBDatasetTra"),
         columnNames({"CODIGO", "DESCRICAO", "CNPJ", "IE", "CIDADE", "EMAIL", "ENDERECO", "BAIRRO", "UF", "CEP"}),
         QStringLiteral("Relatório das transportadoras")}};
    return all;
}

} // namespace

const RegistryList &RegistryList::of(int window)
{
    for (const RegistryList &list : registryLists()) {
        if (list.window == window)
            return list;
    }
    throw std::out_of_range("no registry list for this window");
}

ReportRows RegistryList::rows() const
{
    return ReportRows(dataSet, schemaFields(table, columns));
}

void RegistryList::build(TDMTab &dm, ReportRows &rows, const RunProgress &progress) const
{
    rows.clear();
    // The select is built from the fields of the rows and not from columns, so a column that
    // schemaFields() dropped is not even read.
    QStringList selected;
    for (const FieldDef &field : rows.fields())
        selected << field.name;
    // query is a pointer to a member, resolved here against the dm passed in.
    SharedQuery &q = dm.*query;
    // A filter left on the shared query by an earlier user would hide rows from the list.
    q.clearFilter();
    q.setSql({QStringLiteral("select ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table,
              QStringLiteral("order by CODIGO")});
    q.open();
    appendQueryRows(rows, q, progress);
}

} // namespace repquib
