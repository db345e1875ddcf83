#include "stock/load_printout.h"

#include "data/mem_dataset.h"
#include "orders/money_text.h"
#include "reports/report_form.h"
#include "reports/report_rows.h"

#include <QHash>
#include <QStringList>

namespace repquib {

namespace {

FieldDef campoCarga(const char *name, FieldType type, int size = 0)
{
    return FieldDef{QString::fromLatin1(name), type, size};
}

// A row of a working set, field by field as the report reads it.
QVariantList valores(const MemDataSet &origem, int row, const ReportRows &destino)
{
    QVariantList values;
    for (const FieldDef &field : destino.fields())
        values << origem.value(row, field.name);
    return values;
}

void copiaLinhas(const MemDataSet &origem, ReportRows &destino)
{
    destino.clear();
    for (int row = 0; row < origem.recordCount(); ++row)
        destino.append(valores(origem, row, destino));
}

// The lots a load takes from, one line each: the rows of the orders that take from the same
// lot add up. A product without lots ("SEMLOTE") loads nothing from one and is left out; a
// shortage ("FALTA") names no lot and keeps its own line.
void copiaLotes(const MemDataSet &TLote, ReportRows &lotes)
{
    lotes.clear();
    const int carga = lotes.fieldIndex(QStringLiteral("Carga"));
    QHash<int, int> linhaDoLote; // lot ID -> its line
    for (int row = 0; row < TLote.recordCount(); ++row) {
        const double quantidade = TLote.value(row, QStringLiteral("Carga")).toDouble();
        if (quantidade == 0)
            continue;
        const QVariant idLote = TLote.value(row, QStringLiteral("IdLote"));
        if (!idLote.isNull()) {
            if (const auto found = linhaDoLote.constFind(idLote.toInt()); found != linhaDoLote.constEnd()) {
                lotes.setValue(*found, carga, roundMoney(lotes.value(*found, carga).toDouble() + quantidade));
                continue;
            }
            linhaDoLote.insert(idLote.toInt(), lotes.rowCount());
        }
        lotes.append(valores(TLote, row, lotes));
    }
}

void defineTitulos(ReportForm &form, const TitulosCarga &titulos)
{
    form.setMemo(QStringLiteral("PeriodoRel"), titulos.PeriodoRel);
    form.setMemo(QStringLiteral("ObsRel"), titulos.ObsRel);
    form.setMemo(QStringLiteral("FilRepR"), titulos.FilRepR);
    form.setMemo(QStringLiteral("FilCliR"), titulos.FilCliR);
    form.setMemo(QStringLiteral("FilVenR"), titulos.FilVenR);
}

} // namespace

report::PreparedReport relatorioCargaProduto(TDMTab &dm, const MemDataSet &TRepresentatividade,
                                             const TitulosCarga &titulos)
{
    ReportRows produtos(QStringLiteral("TRepresentatividade"),
                        {campoCarga("Produto", FieldType::Text, 20), campoCarga("Descricao", FieldType::Text, 90),
                         campoCarga("Qtd", FieldType::Float)});
    copiaLinhas(TRepresentatividade, produtos);
    ReportForm form(dm, QStringLiteral("report095.json"), produtos);
    defineTitulos(form, titulos);
    return form.prepare();
}

report::PreparedReport relatorioCargaClasse(TDMTab &dm, const MemDataSet &TRepresentatividade2,
                                            const MemDataSet &TLote, const TitulosCarga &titulos)
{
    ReportRows produtos(QStringLiteral("TRepresentatividade2"),
                        {campoCarga("Produto", FieldType::Text, 20), campoCarga("Descricao", FieldType::Text, 120),
                         campoCarga("QTDTOTAL", FieldType::Float), campoCarga("DescricaoClasse", FieldType::Text, 90),
                         campoCarga("Chave", FieldType::Text, 90)});
    copiaLinhas(TRepresentatividade2, produtos);
    // By class, then by key: a product without lots keys after its class's name, and
    // must not split its class in two.
    produtos.sortBy({QStringLiteral("DescricaoClasse"), QStringLiteral("Chave")});

    ReportRows lotes(QStringLiteral("TLote"),
                     {campoCarga("Produto", FieldType::Text, 20), campoCarga("Lote", FieldType::Text, 30),
                      campoCarga("DataVencimento", FieldType::Text, 19), campoCarga("Carga", FieldType::Float),
                      campoCarga("QTDLOTE", FieldType::Float), campoCarga("Chave", FieldType::Text, 90)});
    copiaLotes(TLote, lotes);
    lotes.sortBy({QStringLiteral("Chave")});

    ReportForm form(dm, QStringLiteral("report095_classe.json"), {&produtos, &lotes});
    defineTitulos(form, titulos);
    return form.prepare();
}

} // namespace repquib
