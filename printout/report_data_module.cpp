/*
 * Joins the order's queries to the data-set names of the layouts and loads the layouts on demand.
 * The constructor wraps the queries as frxDBDataset1 to frxDBDataset9 and registers them in
 * m_sets, which is handed to each report as it loads. Figures given to setOrderFigures go to the
 * header set. A loaded report is kept, so asking again for its number gives the same object.
 */
#include "printout/report_data_module.h"

#include "data/dmtab.h"
#include "printout/order_header_data_set.h"
#include "printout/order_item_data_set.h"

#include <QFile>

namespace repquib {

namespace {

// The own company's fields that the layouts may print (its password is not one of them).
QStringList companyFields()
{
    // The set offers these names only: a layout that asks for another company column gets the
    // ReportError of QueryDataSet::value, so a new column must be added here first.
    return {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("IE"),
            QStringLiteral("CGC"), QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"), QStringLiteral("CIDADE"),
            QStringLiteral("UF"), QStringLiteral("CEP"), QStringLiteral("WEB"), QStringLiteral("EMAIL"),
            QStringLiteral("FIGURA"), QStringLiteral("PRIORIDADE"), QStringLiteral("PRIORIDADE2"),
            QStringLiteral("CONTATO"), QStringLiteral("FAX"), QStringLiteral("TELEFONE"), QStringLiteral("CELULAR"),
            QStringLiteral("OBS"), QStringLiteral("MENBOR"), QStringLiteral("AGENDA"), QStringLiteral("NUMDIADES"),
            QStringLiteral("TIPO"), QStringLiteral("EMAILVEN"), QStringLiteral("HINT")};
}

QStringList carrierFields()
{
    return {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("FONE"), QStringLiteral("FAX"),
            QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"), QStringLiteral("COMPLEMENTO"),
            QStringLiteral("CIDADE"), QStringLiteral("BAIRRO"), QStringLiteral("UF"), QStringLiteral("CEP"),
            QStringLiteral("CONTATO"), QStringLiteral("CNPJ"), QStringLiteral("OBS"), QStringLiteral("EMAIL")};
}

QString setName(int number)
{
    return QStringLiteral("frxDBDataset%1").arg(number);
}

} // namespace

TDmRel::TDmRel(TDMTab &dm, QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DmRel"));
    auto header = std::make_unique<OrderHeaderDataSet>(setName(1), dm.QCapPed);
    // The plain pointer is taken before the move. Moving hands over ownership but leaves the
    // object where it is, so m_header stays valid as long as m_dataSets[0] holds it.
    m_header = header.get();
    m_dataSets[0] = std::move(header);
    m_dataSets[1] = std::make_unique<OrderItemDataSet>(setName(2), dm);
    m_dataSets[2] = std::make_unique<QueryDataSet>(setName(3), dm.QUsu, companyFields());
    m_dataSets[3] = std::make_unique<QueryDataSet>(setName(4), dm.QRep, QStringLiteral("REPRES"));
    m_dataSets[4] = std::make_unique<QueryDataSet>(setName(5), dm.QCli, QStringLiteral("CLIENTE"));
    m_dataSets[5] = std::make_unique<QueryDataSet>(setName(6), dm.QRepTam, QStringLiteral("REPTAM"));
    m_dataSets[6] = std::make_unique<QueryDataSet>(setName(7), dm.QTra, carrierFields());
    m_dataSets[7] = std::make_unique<QueryDataSet>(setName(8), dm.QRed, QStringLiteral("TRANSP"));
    m_dataSets[8] = std::make_unique<QueryDataSet>(setName(9), dm.QVen, QStringLiteral("VENDEDOR"));
    // Each slot is dereferenced here, so all of them must be filled by now.
    for (const auto &set : m_dataSets)
        m_sets.add(*set);
}

TDmRel::~TDmRel() = default;

QueryDataSet &TDmRel::frxDBDataset(int number) const
{
    // Set numbers start at 1 and slots at 0, so frxDBDataset3 is slot 2. Number 0 wraps to a huge
    // index, which at() rejects with an exception.
    return *m_dataSets.at(static_cast<std::size_t>(number - 1));
}

void TDmRel::setOrderFigures(const OrderFigures &figures)
{
    m_header->setFigures(figures);
}

QString TDmRel::definitionPath(int number)
{
    // Pads to two digits: 7 gives layout07.json and 14 gives layout14.json, read from the
    // resources built into the program.
    return QStringLiteral(":/printout/layouts/layout%1.json").arg(number, 2, 10, QLatin1Char('0'));
}

bool TDmRel::hasDefinition(int number)
{
    // A number within the range may still have no definition, hence the look at the file as well.
    return number >= 1 && number <= LayoutCount && QFile::exists(definitionPath(number));
}

report::Report *TDmRel::frxReport(int number)
{
    // Callers must be ready for null, the answer for a number without a definition.
    if (!hasDefinition(number))
        return nullptr;
    auto found = m_reports.find(number);
    if (found == m_reports.end()) {
        // Stored only after loading succeeds: if fromFile throws, nothing is kept and the next
        // call tries again.
        auto loaded = std::make_unique<report::Report>(report::Report::fromFile(definitionPath(number), m_sets));
        found = m_reports.emplace(number, std::move(loaded)).first;
    }
    // The module keeps ownership, so the caller must not delete the report.
    return found->second.get();
}

} // namespace repquib
