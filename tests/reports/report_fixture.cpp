/*
 * Gives the report tests a small, known set of orders and keeps the program away from the user's
 * own home and desktop. The constructor points REPQUIB_HOME to a temporary folder, diverts opened
 * files and error messages into lists that tests can read, and then enters master data, orders and
 * items. Orders have to come before their items, because an item takes its manufacturer from the
 * order's row, and each item entered has its order calculated again. The destructor gives back the
 * handlers and the environment. Two helpers write a prepared report to a temporary file and return
 * its text.
 */
#include "tests/reports/report_fixture.h"

#include "platform/error_dialog.h"
#include "platform/open_file.h"
#include "platform/report/report.h"
#include "platform/report/report_text_export.h"
#include "tests/exchange/calculated_order.h"
#include "tests/pdf_text.h"

#include <QDate>
#include <QFile>

namespace repquib::testing {

ReportFixture::ReportFixture()
{
    // Read before it is overwritten; a variable that was not set gives a null array, which the
    // destructor tells apart from an empty one.
    m_homeBefore = qgetenv("REPQUIB_HOME");
    qputenv("REPQUIB_HOME", m_home.path().toUtf8());
    // Returns true as if the desktop had opened the file, so a test sees the path in "opened" and
    // no other program starts.
    setOpenWithDesktopHandler([this](const QString &path) {
        opened << path;
        return true;
    });
    setErrorDialogHandler([this](const QString &text) { errors << text; });

    f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"),
                  {{1, QStringLiteral("QUIB DISTRIBUIDORA")}, {2, QStringLiteral("CALCADOS AURORA")}});
    f.insertCodes(QStringLiteral("VENDEDOR"), QStringLiteral("NOME"),
                  {{3, QStringLiteral("JOAO SILVA")}, {7, QStringLiteral("MARIA SOUZA")}});
    const struct {
        int code;
        const char *name;
        const char *tradeName;
    } clients[] = {{10, "ARMAZEM CENTRAL LTDA", "CENTRAL"}, {11, "BAZAR DAS FLORES ME", "FLORES"}, {12, "CASA DO SAPATO EIRELI", "SAPATO"}};
    for (const auto &c : clients)
        insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("NOME"), QString::fromLatin1(c.name)},
                                           {QStringLiteral("NOMEFAN"), QString::fromLatin1(c.tradeName)}});
    dm().QTransf.setSql(QStringLiteral("update USUARIO set NOME = 'QUIB REPRESENTACOES'"));
    dm().QTransf.execSql();

    // A range of March and April 2024 leaves out 107 and 108 by one day each and takes in 106 on
    // its last day. Order 107 is the oldest despite its number, so order by date and order by
    // number differ. Order 106 has no sales person; 104 and 108 carry a value and pieces of their
    // own and get no items below.
    insertOrder(107, QDate(2024, 2, 29), 10, 1, 3);
    insertOrder(101, QDate(2024, 3, 4), 10, 1, 3);
    insertOrder(102, QDate(2024, 3, 15), 11, 2, 7);
    insertOrder(103, QDate(2024, 3, 28), 12, 1, 7);
    insertOrder(104, QDate(2024, 4, 2), 10, 2, 3, 99.9, 3);
    insertOrder(105, QDate(2024, 4, 18), 11, 1, 3);
    insertOrder(106, QDate(2024, 4, 30), 12, 1, QVariant());
    insertOrder(108, QDate(2024, 5, 1), 11, 2, 7, 70.0, 2);
    dm().QServ.setSql(QStringLiteral("update CAPPED set CANCELADO = 1, MOTIVO = 'DESISTIU' where PEDIDO = 103"));
    dm().QServ.execSql();
    // Ordered on 18/04 but programmed for 10/05, so this order falls in different months by its
    // two dates.
    dm().QServ.setSql(QStringLiteral("update CAPPED set PROGRAMADO = 1, DATAPROGRAMACAO = '2024-05-10' where PEDIDO = 105"));
    dm().QServ.execSql();

    // The last two arguments are pieces and line total: order 101 comes to 16 pieces and 800.
    // CAM-01 occurs under manufacturer 1 in order 101 and under manufacturer 2 in 102, and has
    // another description in 103, so grouping by code alone differs from grouping by manufacturer
    // or description.
    insertItem(101, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 6, 300);
    insertItem(101, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 10, 500);
    insertItem(102, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 6, 300);
    insertItem(103, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO VERDE"), 4, 200);
    insertItem(105, 1, QStringLiteral("MEI-03"), QStringLiteral("MEIA SOQUETE"), 40, 800);
    insertItem(105, 2, QStringLiteral("CAL-02"), QStringLiteral("CALCA JEANS"), 20, 1000);
    insertItem(106, 1, QStringLiteral("MEI-03"), QStringLiteral("MEIA SOQUETE"), 20, 200);
    insertItem(107, 1, QStringLiteral("CAM-01"), QStringLiteral("CAMISA POLO"), 1, 50);
}

ReportFixture::~ReportFixture()
{
    // Both handlers hold a pointer to this fixture and outlive it unless they are cleared here.
    setOpenWithDesktopHandler({});
    setErrorDialogHandler({});
    if (m_homeBefore.isNull())
        qunsetenv("REPQUIB_HOME");
    else
        qputenv("REPQUIB_HOME", m_homeBefore);
}

void ReportFixture::insertOrder(int pedido, const QDate &date, int client, int manufacturer, const QVariant &seller,
                                double value, double pieces)
{
    insert(QStringLiteral("CAPPED"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("DATAPEDIDO"), date},
                                      {QStringLiteral("CODIGOCLIENTE"), client}, {QStringLiteral("CODIGOFORNECEDOR"), manufacturer},
                                      {QStringLiteral("CODIGOVENDEDOR"), seller}, {QStringLiteral("VALORPEDIDO"), value},
                                      {QStringLiteral("QTDTOTAL"), pieces}, {QStringLiteral("PROGRAMADO"), 0},
                                      {QStringLiteral("CONDICAOPAGAMENTO"), QStringLiteral("30/60")}});
    // Concerns orders given with a value, such as 104 with 99.9; those entered with 0 get their
    // amounts from their items.
    if (value != 0)
        allowOrderTypedByItsTotal(f.folder(), pedido);
}

void ReportFixture::insertItem(int pedido, int item, const QString &product, const QString &description, double pieces,
                               double total)
{
    // The order must already be in CAPPED, as the item's manufacturer is copied from there.
    const int manufacturer = scalar(dm().DalmorQuib, QStringLiteral("select CODIGOFORNECEDOR from CAPPED where PEDIDO = %1").arg(pedido)).toInt();
    // The unit price is worked out from the line total: 300 for 6 pieces is typed as 50. With
    // discounts, IPI and SUBTRI at zero, nothing else enters the price. Zero pieces give a price
    // of 0 instead of a division by zero, and the total passed is then not used.
    insert(QStringLiteral("IMPPED"), {{QStringLiteral("PEDIDO"), pedido}, {QStringLiteral("ITEM"), item},
                                      {QStringLiteral("FORNECEDOR"), manufacturer}, {QStringLiteral("CLASSE"), 1},
                                      {QStringLiteral("SEQUSUARIO"), item},
                                      {QStringLiteral("SEQ"), item}, {QStringLiteral("COR"), QStringLiteral("COR %1").arg(item)},
                                      {QStringLiteral("PRODUTO"), product}, {QStringLiteral("DESCRICAO"), description},
                                      {QStringLiteral("COMPLEMENTO"), QStringLiteral("LINHA VERAO")},
                                      {QStringLiteral("QTDTOTAL"), pieces},
                                      {QStringLiteral("VALORDIGITADO"), pieces == 0 ? 0.0 : total / pieces},
                                      {QStringLiteral("PERCDES"), 0.0}, {QStringLiteral("VALDES"), 0.0},
                                      {QStringLiteral("IPIPER"), 0.0}, {QStringLiteral("SUBTRI"), 0.0},
                                      {QStringLiteral("IPI"), 0.0}});
    // Runs after every item, so the calculation after the last one sees all the lines of the
    // order.
    calculateOrder(pedido);
}

void ReportFixture::calculateOrder(int pedido)
{
    calculateAsMade(dm(), pedido);
}

QString ReportFixture::pdfText(const report::PreparedReport &prepared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    report::savePdf(prepared, path);
    // The qualifier is needed: plain pdfText would find this member instead of the free function.
    // The text is read before the temporary folder goes with its file on return.
    return testing::pdfText(path);
}

QStringList ReportFixture::textExport(const report::PreparedReport &prepared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.csv"));
    report::saveText(prepared, path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Three bytes, the length of a UTF-8 byte order mark, are cut before decoding, while positions
    // still count bytes. Blank lines are dropped, so an index in the result need not be the line's
    // place in the file.
    return QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace repquib::testing
