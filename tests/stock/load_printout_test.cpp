// The two load reports laid out over the working sets of a stored load and read back
// through pdftotext: classes, products, lots with their expiry and the quantities to load,
// the shortage row, the period, the filters and the orders' remarks.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "stock/load_printout.h"
#include "stock/load_reading.h"
#include "stock/load_working_sets.h"
#include "tests/pdf_text.h"
#include "tests/stock/load_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Each test gets its own object, so the constructor stores the same by-class load of the fixture's
// three orders afresh. The tests then follow one path: summarise or allocate the stored load, fill
// the in-memory sets from the result, lay the report out over those sets and search its text
// through texto().
class ImpressaoDeCarga : public ::testing::Test, public LoadFixture {
public:
    // The LoadFixture base and the member carga are both built before this body runs, so the
    // orders can be read and the load's name used here.
    ImpressaoDeCarga()
    {
        runMaster(QStringLiteral("update USUARIO set NOME = 'DISTRIBUIDORA QUIB' where CODIGO = 1"));
        // The stocks are chosen to give one case each: 50 covers the 6 of P3 from a single lot, 15
        // is too little for manufacturer 5's 20 of P1 and forces a second lot, and 3 leaves P2 one
        // short of its 4. Number L1 stands for two products, so a lot must be matched by product
        // as well as by number.
        addLot(1, 5, QStringLiteral("L1"), QDate(2027, 1, 5), 50, QStringLiteral("P3"));
        addLot(2, 5, QStringLiteral("L1"), QDate(2027, 2, 10), 15, QStringLiteral("P1"));
        addLot(3, 5, QStringLiteral("L2"), QDate(2027, 3, 20), 30, QStringLiteral("P1"));
        addLot(4, 5, QStringLiteral("L9"), QDate(2027, 1, 5), 3, QStringLiteral("P2"));
        addLot(5, 6, QStringLiteral("L6"), QDate(2027, 4, 1), 10, QStringLiteral("P1"));
        addLoad(1, carga, QStringLiteral("N"), 1);
        int linha = 0;
        for (const int pedido : {101, 102, 103}) {
            addLoadOrder(pedido, carga, pedido);
            // The load's lines are copied from the stored order items, so they agree with the
            // orders. mainRows joins the fields with "/", hence the split into item, product and
            // quantity below.
            for (const QString &item : mainRows(
                     QStringLiteral("select ITEM, PRODUTO, QTDTOTAL from IMPPED where PEDIDO = %1 order by ITEM").arg(pedido))) {
                const QStringList f = item.split(QLatin1Char('/'));
                // linha runs on across the orders, giving the six lines the IDs 1 to 6.
                addLoadLine(++linha, carga, pedido, f[0].toInt(), f[1], f[2].toDouble());
            }
        }
    }

    // The report as a PDF, read back as text with its runs of blanks made one.
    QString texto(const report::PreparedReport &prepared)
    {
        const QString path = pasta.filePath(QStringLiteral("carga.pdf"));
        report::savePdf(prepared, path);
        // An EXPECT rather than an ASSERT, because a fatal assertion can't be used in a function
        // that returns a value.
        EXPECT_EQ(pdfPages(path), 1);
        // Only spaces and tabs are merged; line breaks stay, so an expected text matches only if
        // it lies within one line of the extracted text.
        return pdfText(path).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    const QString carga = QStringLiteral("Carga202601010800");
    // The directory is deleted with the test object. A second call of texto() in one test uses the
    // same path, which is fine as the first text is already in memory.
    QTemporaryDir pasta;
};

TEST_F(ImpressaoDeCarga, TheClassReportPrintsEachProductUnderItsClassWithTheLotsToLoad)
{
    const AlocacaoCarga alocacao = alocaCarga(dm(), carga);
    MemDataSet resumo = criaTRepresentatividade2();
    MemDataSet lotes = criaTLote();
    preencheTRepresentatividade2(resumo, alocacao.TRepresentatividade2);
    preencheTLote(lotes, alocacao.TLote);
    const QString t = texto(relatorioCargaClasse(dm(), resumo, lotes,
                                                 {QStringLiteral("01/01/2026 A 31/01/2026"), alocacao.ObsTodas, {}, {}, {}}));
    for (const char *esperado : {
             "DISTRIBUIDORA QUIB", "Ordem de carga por classe", "01/01/2026 A 31/01/2026", "DESCRIÇÃO QTD.",
             // P2 has 4 in lots of 3: its lot and the shortage; P3 has no class.
             "PINCEIS", "PRODUTO P2 4", "Lote: L9 Dt.Vcto.: 05/01/2027 Carregar: 3 Lote: 3",
             "Lote: FALTA Dt.Vcto.: SEM SALDO NOS LOTES Carregar: 1 Lote: 0",
             "Produto Sem Classe", "PRODUTO P3 6", "Lote: L1 Dt.Vcto.: 05/01/2027 Carregar: 6 Lote: 50",
             // P1 takes 30: manufacturer 5's 20 from its L1 first, then L2; manufacturer 6's 10
             // from its own L6.
             "TINTAS", "PRODUTO P1 30", "Lote: L1 Dt.Vcto.: 10/02/2027 Carregar: 15 Lote: 15",
             "Lote: L2 Dt.Vcto.: 20/03/2027 Carregar: 5 Lote: 30", "Lote: L6 Dt.Vcto.: 01/04/2027 Carregar: 10 Lote: 10",
             "Ped.: 101 ==> entregar cedo / portão 2", "Ped.: 103 ==> só à tarde", "Pagina 1 de 1", "Impresso em: "}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    }
    // indexOf gives -1 for an absent text, which would count as earlier; the loop above has
    // already checked that these texts are present.
    EXPECT_LT(t.indexOf(QStringLiteral("PINCEIS")), t.indexOf(QStringLiteral("Produto Sem Classe")));
    EXPECT_LT(t.indexOf(QStringLiteral("Produto Sem Classe")), t.indexOf(QStringLiteral("TINTAS")));
    EXPECT_LT(t.indexOf(QStringLiteral("Carregar: 15 Lote: 15")), t.indexOf(QStringLiteral("Carregar: 5 Lote: 30")))
        << "earliest expiry first";
    // SEMLOTE is a marker found in the lot working set; on paper a shortage reads FALTA instead.
    EXPECT_FALSE(t.contains(QStringLiteral("SEMLOTE")));
}

TEST_F(ImpressaoDeCarga, ALoadByClassWithNothingToLoadPrintsItsTitlesAndRemarksOnly)
{
    // The load, its orders and its lines all stay, only with zero quantities, so the remarks are
    // still gathered while no product or lot is printed.
    runMain(QStringLiteral("update CARGA set QTDPED = 0"));
    const AlocacaoCarga alocacao = alocaCarga(dm(), carga);
    MemDataSet resumo = criaTRepresentatividade2();
    MemDataSet lotes = criaTLote();
    preencheTRepresentatividade2(resumo, alocacao.TRepresentatividade2);
    preencheTLote(lotes, alocacao.TLote);
    const QString t = texto(relatorioCargaClasse(dm(), resumo, lotes, {QString(), alocacao.ObsTodas, {}, {}, {}}));
    EXPECT_TRUE(t.contains(QStringLiteral("Ordem de carga por classe")));
    EXPECT_TRUE(t.contains(QStringLiteral("Ped.: 103 ==> só à tarde")));
    EXPECT_FALSE(t.contains(QStringLiteral("PRODUTO P")));
    EXPECT_FALSE(t.contains(QStringLiteral("Lote:")));
}

TEST_F(ImpressaoDeCarga, TheProductReportSumsThisLoadsOwnLinesPerProduct)
{
    const QString outra = QStringLiteral("Carga202601020900");
    addLoad(2, outra, QStringLiteral("N"), 0);
    // Same order and product as a line of the load under test, with ID 30 clear of the 1 to 6 in
    // use. If loads were mixed, P1 would total 1264 instead of 30.
    addLoadLine(30, outra, 101, 1, QStringLiteral("P1"), 1234);
    const ResumoCargaProduto resumo = resumeCargaProduto(dm(), carga);
    MemDataSet produtos = criaTRepresentatividade();
    preencheTRepresentatividade(produtos, resumo.TRepresentatividade);
    const QString t = texto(relatorioCargaProduto(
        dm(), produtos,
        {QStringLiteral("01/01/2026 A 31/01/2026"), resumo.ObsTodas, QStringLiteral("FORNECEDOR CINCO"), QString(),
         QStringLiteral("VENDEDOR UM")}));
    for (const char *esperado : {"DISTRIBUIDORA QUIB", "PRODUTOS GERADOS PELAS VENDAS DOS PEDIDOS",
                                 "01/01/2026 A 31/01/2026", "FORNECEDOR CINCO", "VENDEDOR UM",
                                 "PRODUTO DESCRIÇÃO QTD.", "P1 PRODUTO P1 30", "P2 PRODUTO P2 4", "P3 PRODUTO P3 6",
                                 "TOTAL 40", "Ped.: 101 ==> entregar cedo / portão 2", "Pagina 1 de 1"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    }
    EXPECT_FALSE(t.contains(QStringLiteral("1.234"))) << "another load's line";
    EXPECT_FALSE(t.contains(QStringLiteral("SEM FILTRO")));
}

TEST_F(ImpressaoDeCarga, TheProductReportPrintsFractionsOfPiecesAsTheClassReportDoes)
{
    // 6,25 m on each of the two lines of P2, as typed in the lines grid: 12,5 m to load.
    runMain(QStringLiteral("update CARGA set QTDPED = 6.25 where PRODUTO = 'P2'"));
    // Guards the sum below: 101 and 103 each have a P2 line, the latter ordered with quantity 0,
    // and 6.25 twice gives 12.5.
    ASSERT_EQ(mainRows(QStringLiteral("select count(*) from CARGA where PRODUTO = 'P2'")), QStringList{QStringLiteral("2")});
    // A plain contains would also accept a longer number, such as 12,55 for 12,5, so the text must
    // be followed by a blank or the end.
    const auto printed = [](const QString &text, const QString &line) {
        return text.contains(QRegularExpression(QRegularExpression::escape(line) + QStringLiteral("(\\s|$)")));
    };

    const ResumoCargaProduto resumo = resumeCargaProduto(dm(), carga);
    MemDataSet produtos = criaTRepresentatividade();
    preencheTRepresentatividade(produtos, resumo.TRepresentatividade);
    const QString t = texto(relatorioCargaProduto(dm(), produtos, {QString(), resumo.ObsTodas, {}, {}, {}}));
    // The total is 30 + 12.5 + 6 = 48.5, printed with a decimal comma.
    for (const char *esperado : {"P1 PRODUTO P1 30", "P2 PRODUTO P2 12,5", "TOTAL 48,5"})
        EXPECT_TRUE(printed(t, QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();

    // The same changed lines now go through the allocation, so both reports must show one quantity
    // for P2.
    const AlocacaoCarga alocacao = alocaCarga(dm(), carga);
    MemDataSet resumoClasse = criaTRepresentatividade2();
    MemDataSet lotes = criaTLote();
    preencheTRepresentatividade2(resumoClasse, alocacao.TRepresentatividade2);
    preencheTLote(lotes, alocacao.TLote);
    const QString c = texto(relatorioCargaClasse(dm(), resumoClasse, lotes, {QString(), alocacao.ObsTodas, {}, {}, {}}));
    EXPECT_TRUE(printed(c, QStringLiteral("PRODUTO P2 12,5"))) << c.toStdString();
}

} // namespace
