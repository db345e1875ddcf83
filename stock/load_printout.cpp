#include "stock/load_printout.h"

#include "data/mem_dataset.h"
#include "reports/report_form.h"
#include "reports/report_rows.h"

#include <QStringList>

#include <functional>

namespace repquib {

namespace {

FieldDef campoCarga(const char *name, FieldType type, int size = 0)
{
    return FieldDef{QString::fromLatin1(name), type, size};
}

// The rows of a working set, field by field as the report reads them; rows the filter
// refuses stay out.
void copiaLinhas(const MemDataSet &origem, ReportRows &destino, const std::function<bool(int row)> &aceita = {})
{
    destino.clear();
    for (int row = 0; row < origem.recordCount(); ++row) {
        if (aceita && !aceita(row))
            continue;
        QVariantList values;
        for (const FieldDef &field : destino.fields())
            values << origem.value(row, field.name);
        destino.append(std::move(values));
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
    // A product without lots ("SEMLOTE") loads nothing from one.
    copiaLinhas(TLote, lotes, [&TLote](int row) { return TLote.value(row, QStringLiteral("Carga")).toDouble() != 0; });
    lotes.sortBy({QStringLiteral("Chave")});

    ReportForm form(dm, QStringLiteral("report095_classe.json"), {&produtos, &lotes});
    defineTitulos(form, titulos);
    return form.prepare();
}

} // namespace repquib
