/*
 * Produces the borderô, the sheet listing the selected orders of one manufacturer, as a prepared
 * report or as a PDF file. Two small data sets adapt the orders and the manufacturer's name to the
 * report engine, which walks them with first and next and asks for fields by name. Saving goes
 * through the same preparation as the preview, so both are built from the same layout and fields.
 */
#include "dispatch/summary_sheet.h"

#include "data/empty_mark.h"
#include "platform/report/report.h"
#include "platform/report/report_data.h"
#include "printout/printout_folder.h"

#include <QDir>

namespace repquib {

namespace {

// The selected orders (frxDBDataset1).
class PedidosDataSet : public report::ReportDataSet {
public:
    explicit PedidosDataSet(const QList<PedidoListado> &rows) : m_rows(rows) {}
    QString name() const override { return QStringLiteral("frxDBDataset1"); }
    QStringList fieldNames() const override
    {
        return {QStringLiteral("PEDIDO"), QStringLiteral("DataPedido"), QStringLiteral("CLIENTE"), QStringLiteral("Qtd"),
                QStringLiteral("ValorPedido")};
    }
    bool first() override
    {
        m_current = 0;
        return !m_rows.isEmpty();
    }
    // The index moves even when the end is reached: with two rows, first sets 0, next gives 1 and
    // true, then 2 and false. From there value returns an empty variant until first is called
    // again.
    bool next() override { return ++m_current < m_rows.size(); }
    QVariant value(const QString &field) const override
    {
        if (m_current < 0 || m_current >= m_rows.size())
            return {};
        const PedidoListado &row = m_rows.at(m_current);
        // Field names match regardless of case, and an unknown name gives an empty variant. The
        // date is handed over as the text the grid shows, while quantity and value stay numbers.
        if (field.compare(QLatin1String("PEDIDO"), Qt::CaseInsensitive) == 0)
            return row.PEDIDO;
        if (field.compare(QLatin1String("DataPedido"), Qt::CaseInsensitive) == 0)
            return ListaPedidos::texto(row, ListaPedidos::Campo::DataPedido);
        if (field.compare(QLatin1String("CLIENTE"), Qt::CaseInsensitive) == 0)
            return shownText(row.CLIENTE);
        if (field.compare(QLatin1String("Qtd"), Qt::CaseInsensitive) == 0)
            return row.Qtd;
        if (field.compare(QLatin1String("ValorPedido"), Qt::CaseInsensitive) == 0)
            return row.ValorPedido;
        return {};
    }

private:
    // A reference, not a copy: the caller's list must outlive this data set.
    const QList<PedidoListado> &m_rows;
    qsizetype m_current = 0;
};

// The manufacturer (frxDBDataset2): one row.
class RepresentadaDataSet : public report::ReportDataSet {
public:
    explicit RepresentadaDataSet(QString nome) : m_nome(std::move(nome)) {}
    QString name() const override { return QStringLiteral("frxDBDataset2"); }
    QStringList fieldNames() const override { return {QStringLiteral("NOME")}; }
    // The single row exists even when the name is empty.
    bool first() override { return true; }
    bool next() override { return false; }
    QVariant value(const QString &field) const override
    {
        return field.compare(QLatin1String("NOME"), Qt::CaseInsensitive) == 0 ? QVariant(shownText(m_nome)) : QVariant();
    }

private:
    QString m_nome;
};

} // namespace

report::PreparedReport preparaBordero(const Bordero &bordero)
{
    // Both data sets are locals that the report reads through sets, so prepare has to run before
    // this function returns.
    PedidosDataSet pedidos(bordero.pedidos);
    RepresentadaDataSet representada(bordero.NOME);
    report::ReportDataSets sets;
    sets.add(pedidos);
    sets.add(representada);
    report::Report sheet = report::Report::fromFile(QStringLiteral(":/dispatch/layouts/summary_sheet.json"), sets);
    // A layout without a "DataEnvio" object is accepted and simply shows no sending date. For 5
    // March 2024 the text is "Enviado em: 05/03/2024".
    if (report::ReportObject *sent = sheet.FindObject(QStringLiteral("DataEnvio")))
        sent->setText(QStringLiteral("Enviado em: ") + bordero.data.toString(QStringLiteral("dd/MM/yyyy")));
    return sheet.prepare(bordero.data);
}

QString nomeBordero(const QDateTime &moment)
{
    // The name carries no extension: gravaBorderoPdf adds ".pdf", while the window stores the bare
    // name in SArquivo. Both must pass the same moment to get the same name.
    return QStringLiteral("BOREDERO_") + pdfStamp(moment);
}

QString gravaBorderoPdf(const Bordero &bordero, const QString &pasta, const QDateTime &moment)
{
    const QString path = QDir(pasta).filePath(nomeBordero(moment) + QStringLiteral(".pdf"));
    report::savePdf(preparaBordero(bordero), path);
    return path;
}

} // namespace repquib
