/*
 * Gathers the clients, all or those of one situation, into rows for the client workbook and
 * describes the sheet they go into. clientExportColumns is the common list: the sheet takes its
 * headings from it, and clientExportRows derives from it both the data set and the columns to
 * select. Each client is first copied with its looked-up names, then its codes, category, date,
 * invoice e-mail and situation are set on the copied row. The query used is the shared dm.QCli,
 * whose statement, filter and position change on the way.
 */
#include "spreadsheets/client_export.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "reports/client_columns.h"

#include <QHash>
#include <QLocale>

namespace repquib {

namespace {

// The fields the export adds to the client's own.
const QString kDataCadastroTexto = QStringLiteral("DataCadastroTexto");
// Not a column of the client table: filled from the e-mails that invoiceEmails collects.
const QString kEmailNotaFiscal = QStringLiteral("EmailNotaFiscal");
const QString kSituacaoTexto = QStringLiteral("SituacaoTexto");
const QString kCategoria = QStringLiteral("CATEGORIA");
// A single space, not an empty text; it stands in for a missing category and in the name rules.
const QString kBlank = QStringLiteral(" ");

// The e-mail of each client's electronic-invoice settings. A database whose table lets a
// client have several rows gives one defined e-mail: the greatest text (a real address before
// the "." of an empty one), never a row that happened to be read last.
QHash<int, QString> invoiceEmails(TDMTab &dm)
{
    QHash<int, QString> emails;
    // Grouping yields one row per client, so no insert into the hash replaces another. Rows
    // without a client code are left out because toInt would file them under 0.
    Statement rows(dm.DalmorQuib, QStringLiteral("select CODCLI, max(EMAIL) from CLINOTFISELE where CODCLI is not null "
                                                 "group by CODCLI"));
    rows.exec();
    while (rows.next())
        emails.insert(rows.value(0).toInt(), rows.value(1).toString());
    return emails;
}

// A code as a whole number in text, "0" when it cannot be read.
QString codeText(const QVariant &value)
{
    // The text "007" becomes "7", while null and text such as "A1" become "0".
    bool ok = false;
    const int code = value.toInt(&ok);
    return QString::number(value.isNull() || !ok ? 0 : code);
}

} // namespace

const QStringList &clientExportSituations()
{
    static const QStringList items{QStringLiteral("TODOS"), QStringLiteral("ATIVADOS"), QStringLiteral("DESATIVADOS"),
                                   QStringLiteral("BLOQUEADOS"), QStringLiteral("EM POTENCIAL")};
    return items;
}

// The order here is the order of the columns in the sheet. No entry names a kind, so each is
// written as text, codes and telephone numbers included. A field is either one of the client's
// own, a name from ClientSheet, or one of the constants above that the export fills itself.
const std::vector<WorkbookColumn> &clientExportColumns()
{
    static const std::vector<WorkbookColumn> columns{
        {QStringLiteral("Codigo"), QStringLiteral("CODIGO")},
        {QStringLiteral("Nome"), QStringLiteral("NOME")},
        {QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFAN")},
        {QStringLiteral("Inscrição Estadual"), QStringLiteral("IE")},
        {QStringLiteral("Cnpj"), QStringLiteral("CGC")},
        {QStringLiteral("Contato"), QStringLiteral("CONTATO")},
        {QStringLiteral("Endereco"), QStringLiteral("RUA")},
        {QStringLiteral("Bairro"), QStringLiteral("BAIRRO")},
        {QStringLiteral("Cidade"), QStringLiteral("CIDADE")},
        {QStringLiteral("Uf"), QStringLiteral("UF")},
        {QStringLiteral("Cep"), QStringLiteral("CEP")},
        {QStringLiteral("Telefone"), QStringLiteral("TELEFONE")},
        {QStringLiteral("Celular"), QStringLiteral("FAX")},
        {QStringLiteral("E-mail"), QStringLiteral("EMAIL")},
        {QStringLiteral("Endereco Cobrança"), QStringLiteral("RUACOB")},
        {QStringLiteral("Bairro Cobr."), QStringLiteral("BAIRROCOB")},
        {QStringLiteral("Cidade Cobr."), QStringLiteral("CIDADECOB")},
        {QStringLiteral("Uf Cobr."), QStringLiteral("UFCOB")},
        {QStringLiteral("Cep Cobr."), QStringLiteral("CEPCOB")},
        {QStringLiteral("Telefone Cobr."), QStringLiteral("TELEFONECOB")},
        {QStringLiteral("Fax Cobr."), QStringLiteral("FAXCOB")},
        {QStringLiteral("Cnpj Cobr."), QStringLiteral("CGCCOB")},
        {QStringLiteral("Inscrição Estadual Cobr."), QStringLiteral("IECOB")},
        {QStringLiteral("Endereco Entrega"), QStringLiteral("RUAENT")},
        {QStringLiteral("Bairro Entrega"), QStringLiteral("BAIRROENT")},
        {QStringLiteral("Cidade Entrega"), QStringLiteral("CIDADEENT")},
        {QStringLiteral("Uf Entrega"), QStringLiteral("UFENT")},
        {QStringLiteral("Cep Entrega"), QStringLiteral("CEPENT")},
        {QStringLiteral("Telefone Entrega"), QStringLiteral("TELEFONEENT")},
        {QStringLiteral("Cnpj Entrega"), QStringLiteral("CGCENT")},
        {QStringLiteral("Inscrição Estadual Entrega"), QStringLiteral("IEENT")},
        {QStringLiteral("Contato de Compra"), QStringLiteral("CONTATOCOMPRA")},
        {QStringLiteral("Telefone do Contato de Compra"), QStringLiteral("TELEFONECONCOMPRA")},
        {QStringLiteral("Fax do Contato de Compra"), QStringLiteral("FAXCONCOMPRA")},
        {QStringLiteral("Contato Financeiro"), QStringLiteral("CONTATOFINANCEIRO")},
        {QStringLiteral("Telefone do Contato Financeiro"), QStringLiteral("TELEFONECONFINANCEIRO")},
        {QStringLiteral("Fax do Contato Financeiro"), QStringLiteral("FAXCONFINANCEIRO")},
        {QStringLiteral("Cod.Grupo"), ClientSheet::CodGrupo},
        {QStringLiteral("Des.Grupo"), ClientSheet::Grupo},
        {QStringLiteral("Data de Cadastro"), kDataCadastroTexto},
        {QStringLiteral("Cod.Reg"), QStringLiteral("CODIGOREGIAO")},
        {QStringLiteral("Descrição da Região"), ClientSheet::Regiao},
        {QStringLiteral("Cod.Ven"), QStringLiteral("CODVEN")},
        {QStringLiteral("Nome Vendedor"), ClientSheet::NomeVendedor},
        {QStringLiteral("Email Nota Fiscal"), kEmailNotaFiscal},
        {QStringLiteral("Suframa"), QStringLiteral("SUFRAMA")},
        {QStringLiteral("Categoria"), kCategoria},
        {QStringLiteral("Ativado/Desat."), kSituacaoTexto}};
    return columns;
}

WorkbookSheet clientExportSheet()
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("ExportaClientes");
    sheet.title = QStringLiteral("RELATORIO DE CLIENTES   ");
    // Headings directly under the title leave no row for a period or filter lines, so neither is
    // set; a period would be written into row 2, where the headings stand.
    sheet.titleRow = 1;
    sheet.headingRow = 2;
    sheet.firstDataRow = 3;
    sheet.columns = clientExportColumns();
    return sheet;
}

QString clientSituationText(const QVariant &situacao)
{
    bool ok = false;
    const int value = situacao.toInt(&ok);
    // A missing or unreadable situation reads as ATIVADO, the same as 0 and any code outside 1 to
    // 3.
    if (situacao.isNull() || !ok)
        return QStringLiteral("ATIVADO");
    switch (value) {
    case 1:
        return QStringLiteral("DESATIVADO");
    case 2:
        return QStringLiteral("BLOQUEADO");
    case 3:
        return QStringLiteral("EM POTENCIAL");
    default:
        return QStringLiteral("ATIVADO");
    }
}

ReportRows clientExportRows(TDMTab &dm, int situationItem, const RunProgress &progress)
{
    // CATEGORIA stays one of the client's own fields should the table have it.
    ReportRows rows = clientSheetRows(clientExportColumns(),
                                      {FieldDef{kDataCadastroTexto, FieldType::Text}, FieldDef{kEmailNotaFiscal, FieldType::Text},
                                       FieldDef{kSituacaoTexto, FieldType::Text}, FieldDef{kCategoria, FieldType::Text}});
    QStringList select = clientSheetColumns(rows);
    // The loop below reads these three from the query itself. The sheet shows registration date
    // and situation through text fields of other names, so its own columns need not bring them in.
    // Comparing without regard to case avoids selecting a column twice.
    for (const QString &column : {QStringLiteral("CODIGO"), QStringLiteral("DATACADASTRO"), QStringLiteral("SITUACAO")}) {
        if (!select.contains(column, Qt::CaseInsensitive))
            select << column;
    }

    SharedQuery &clients = dm.QCli;
    // A filter left on the shared query by earlier use would hide clients from the export.
    clients.clearFilter();
    clients.setSql(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from Cliente"));
    // The stored code is one below the item: BLOQUEADOS is item 3 and asks for SITUACAO = 2. Item
    // 0, or one outside the list, adds no condition and reads every client.
    if (situationItem >= 1 && situationItem <= 4) {
        clients.addSql(QStringLiteral("where SITUACAO = :Situacao"));
        clients.setParam(QStringLiteral("Situacao"), situationItem - 1);
    }
    clients.open();

    // Read once before the loop, so that no query for the e-mail runs per client.
    const QHash<int, QString> emails = invoiceEmails(dm);
    const ClientNames names(dm);
    const ClientNameRules rules{{0, kBlank}, {0, kBlank}, {kBlank, kBlank}, {0, kBlank}};
    // These three are positions in the query; the ones that follow are positions in the result
    // rows. The two orders differ, so an index of one must not be used on the other.
    const int code = clients.fieldIndex(QStringLiteral("CODIGO"));
    const int registered = clients.fieldIndex(QStringLiteral("DATACADASTRO"));
    const int situation = clients.fieldIndex(QStringLiteral("SITUACAO"));
    const int codeField = rows.fieldIndex(QStringLiteral("CODIGO"));
    const int regionField = rows.fieldIndex(QStringLiteral("CODIGOREGIAO"));
    const int salesPersonField = rows.fieldIndex(QStringLiteral("CODVEN"));
    const int categoryField = rows.fieldIndex(kCategoria);
    const int registeredField = rows.fieldIndex(kDataCadastroTexto);
    const int emailField = rows.fieldIndex(kEmailNotaFiscal);
    const int situationField = rows.fieldIndex(kSituacaoTexto);
    const QLocale locale;
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat); // asked of the system once
    for (int row = 0; row < clients.recordCount(); ++row) {
        const QVariant client = clients.value(row, code);
        if (progress)
            progress(client.toInt());
        appendClientRow(rows, clients, row, names, rules);
        // The appended client is the last row, and the values below are set on it there.
        const int at = rows.rowCount() - 1;
        // Must follow appendClientRow, since it rewrites the values just copied: a client without
        // a region shows the code "0", not an empty cell.
        for (const int field : {codeField, regionField, salesPersonField})
            rows.setValue(at, field, codeText(rows.value(at, field)));
        // Just a null category is replaced; an empty text from the table stays as it is.
        if (rows.value(at, categoryField).isNull())
            rows.setValue(at, categoryField, kBlank);
        // The date comes from the query and is stored as text in the locale's short format; a
        // missing or invalid date gives an empty cell.
        const QDate date = clients.value(row, registered).toDate();
        rows.setValue(at, registeredField, date.isValid() ? locale.toString(date, dateFormat) : QString());
        // A code without an entry in the hash gives an empty text. The null test keeps a client
        // without a code from being looked up as 0.
        rows.setValue(at, emailField, client.isNull() ? QString() : emails.value(client.toInt()));
        rows.setValue(at, situationField, clientSituationText(clients.value(row, situation)));
    }
    // Leaves the shared query on its first client; the loop itself read by row number.
    clients.first();
    return rows;
}

} // namespace repquib
