/*
 * Defines the in-memory tables for a load's product summary, class summary and lot lines, and
 * fills them from rows already worked out. Each cria function fixes the columns of a set, and the
 * matching preenche function empties it, opens it and appends the rows in the order given. Fields
 * are matched by name as text, here and in the printout that copies these sets, so a renamed
 * column must change in all of these places.
 */
#include "stock/load_working_sets.h"

#include "platform/shown_number.h"

#include <optional>

namespace repquib {

namespace {

FieldDef campo(const char *name, FieldType type, int size = 0)
{
    return FieldDef{QString::fromLatin1(name), type, size};
}

// An empty optional becomes a null field, not a zero. The printout depends on this for IdLote:
// rows with the same lot ID are added up, while a row with a null one keeps its own line.
template <class T>
QVariant opcional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

MemDataSet criaTRepresentatividade()
{
    return MemDataSet(QStringLiteral("TRepresentatividade"),
                      {campo("Seq", FieldType::Integer), campo("Produto", FieldType::Text, 20),
                       campo("Descricao", FieldType::Text, 90), campo("Qtd", FieldType::Float),
                       campo("OBS", FieldType::Memo)});
}

// Descricao is 120 wide here but 90 in TRepresentatividade; the printout's copies of the two sets
// use the same widths and should change along with them.
MemDataSet criaTRepresentatividade2()
{
    return MemDataSet(QStringLiteral("TRepresentatividade2"),
                      {campo("Id", FieldType::Integer), campo("Chave", FieldType::Text, 90),
                       campo("Lote", FieldType::Text, 30), campo("Produto", FieldType::Text, 20),
                       campo("Descricao", FieldType::Text, 120), campo("QTDTOTAL", FieldType::Currency),
                       campo("CodCla", FieldType::Text, 4), campo("DescricaoClasse", FieldType::Text, 90),
                       campo("DataVencimento", FieldType::Text, 10), campo("QTDLOTE", FieldType::Float)});
}

// That text has 19 characters, hence the width of DataVencimento; a date written dd/mm/yyyy would
// need only 10. IdLote, not Id, is the field by which the printout recognises a lot.
MemDataSet criaTLote()
{
    // DataVencimento holds "SEM SALDO NOS LOTES" on a shortage row.
    return MemDataSet(QStringLiteral("TLote"),
                      {campo("Lote", FieldType::Text, 30), campo("DataVencimento", FieldType::Text, 19),
                       campo("QTDLOTE", FieldType::Float), campo("Chave", FieldType::Text, 90),
                       campo("Id", FieldType::Integer), campo("Produto", FieldType::Text, 20),
                       campo("Carga", FieldType::Float), campo("CodFor", FieldType::Integer),
                       campo("Pedido", FieldType::Integer), campo("ItemPed", FieldType::Integer),
                       campo("IdLote", FieldType::Integer)});
}

void preencheTRepresentatividade(MemDataSet &dataSet, const std::vector<ResumoProduto> &rows)
{
    // Emptied first, so that filling the set again replaces the former load's rows and does not
    // add to them.
    dataSet.clear();
    dataSet.open();
    for (const ResumoProduto &row : rows) {
        dataSet.append({{QStringLiteral("Produto"), row.Produto},
                        {QStringLiteral("Descricao"), row.Descricao},
                        // Pieces with their fraction, as the report prints them.
                        {QStringLiteral("Qtd"), roundShown(row.Qtd, 2)},
                        {QStringLiteral("OBS"), row.OBS}});
    }
}

// QTDTOTAL is passed on as it comes, without the rounding to two decimals that Qtd gets in the
// product summary.
void preencheTRepresentatividade2(MemDataSet &dataSet, const std::vector<ResumoClasse> &rows)
{
    dataSet.clear();
    dataSet.open();
    for (const ResumoClasse &row : rows) {
        dataSet.append({{QStringLiteral("Id"), row.Id},
                        {QStringLiteral("Chave"), row.Chave},
                        {QStringLiteral("Lote"), row.Lote},
                        {QStringLiteral("Produto"), row.Produto},
                        {QStringLiteral("Descricao"), row.Descricao},
                        {QStringLiteral("QTDTOTAL"), row.QTDTOTAL},
                        {QStringLiteral("CodCla"), row.CodCla},
                        {QStringLiteral("DescricaoClasse"), row.DescricaoClasse}});
    }
}

// Rows are neither merged nor left out here. If two orders take 3 and 2 from the same lot, the set
// holds two rows, and only the printout joins them into one line of 5; it is also the printout
// that skips rows with a Carga of zero.
void preencheTLote(MemDataSet &dataSet, const std::vector<LinhaLote> &rows)
{
    dataSet.clear();
    dataSet.open();
    for (const LinhaLote &row : rows) {
        dataSet.append({{QStringLiteral("Lote"), row.Lote},
                        {QStringLiteral("DataVencimento"), row.DataVencimento},
                        {QStringLiteral("QTDLOTE"), opcional(row.QTDLOTE)},
                        {QStringLiteral("Chave"), row.Chave},
                        {QStringLiteral("Id"), row.Id},
                        {QStringLiteral("Produto"), row.Produto},
                        {QStringLiteral("Carga"), row.Carga},
                        {QStringLiteral("CodFor"), row.CodFor},
                        {QStringLiteral("Pedido"), opcional(row.Pedido)},
                        {QStringLiteral("ItemPed"), opcional(row.ItemPed)},
                        {QStringLiteral("IdLote"), opcional(row.IdLote)}});
    }
}

} // namespace repquib
