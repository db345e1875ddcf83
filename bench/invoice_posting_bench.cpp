// Posting invoices against orders: 10,000 orders of 5 items each, posted one after the
// other, each writing its invoice, one commission movement, three instalments and the
// order's balances; beside the engine's own client interface making the same reads and
// writes.
#include "bench/benchmark_registration.h"
#include "bench/data_size.h"
#include "bench/database_copies.h"
#include "bench/raw_firebird.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "finance/invoice_posting.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>

namespace {

using namespace repquib;
using Firebird::FbDate;
using Firebird::ThrowStatusWrapper;

// A full run seeds 10,000 × 5 = 50,000 items; a smoke run posts 20 orders with 100 items.
const int kPostings = bench::dataSize(10000, 20);
constexpr int kItemsPerOrder = 5;
constexpr int kProducts = 50;
constexpr int kManufacturer = 7;
// Orders are numbered upwards from here without gaps, up to 110000 in a full run. Both benchmarks
// rebuild the number as kFirstOrder + n and use it as the invoice number too.
constexpr int kFirstOrder = 100001;
const QDate kInvoiceDate(2024, 3, 10);

// Manufacturer 7 pays 10 % of the commission at invoicing and has the rest follow the
// client's payments; its orders carry no percentage of their own, so each posting sums
// the commission item by item.
void seed(TDMTab &dm)
{
    // The codes 7 and 4 written into these first two statements are repeated as literals in the
    // order and item inserts below, so they have to change together.
    Statement(dm.DalmorQuibTransFB,
              QStringLiteral("insert into REPRES (CODIGO, NOME, PERCENTUALCOMISSAO, COMIPI, PAGCOM, PERCOMFAT) "
                             "values (7, 'Calçados Aurora Ltda', 0, 1, 1, 10)"))
        .exec();
    Statement(dm.DalmorQuibTransFB, QStringLiteral("insert into VENDEDOR (CODIGO, NOME, COMISSAO, CONCOM) "
                                                   "values (4, 'Rui Campos', 3, 0)"))
        .exec();
    {
        // The products go to the master data, the orders to the main database: two connections,
        // hence two transactions, and this one is finished before the other begins.
        FbTransaction transaction(dm.DalmorQuibTransFB);
        Statement product(dm.DalmorQuibTransFB, QStringLiteral("insert into PRODUTO (COD_LINHA, COD_CLASSE, SEQ_USUARIO, "
                                                               "COD_DA_FABRICA, DESCRICAO, PERCOM) values (7, 1, ?, ?, ?, 4)"));
        // The three parameters are the product's number within its class, its factory code and its
        // description. The item insert builds the same "REF" code, by which the raw twin finds the
        // rate of 4.
        for (int p = 1; p <= kProducts; ++p)
            product.exec({p, QStringLiteral("REF%1").arg(p), QStringLiteral("SAPATO %1").arg(p)});
        transaction.commit();
    }
    FbTransaction transaction(dm.DalmorQuib);
    Statement(dm.DalmorQuib, QStringLiteral("insert into CLIENTE (CODIGO, NOME, SITUACAO) values (152, 'Loja Bela Vista Ltda', 0)"))
        .exec();
    // The 1,000 of an order is the sum of its five items at 200 each. The percentage of 0 in
    // PERCOMREP is what leads to the sum over the items.
    Statement order(dm.DalmorQuib, QStringLiteral(
        "insert into CAPPED (PEDIDO, CODIGOVENDEDOR, CODIGOCLIENTE, CODIGOFORNECEDOR, DATAPEDIDO, CONDICAOPAGAMENTO, "
        "VALORPEDIDO, TOTIPI, TOTSUBTRI, PERCOMREP, PERCOMVEN, LANCADO) values (?, 4, 152, 7, '2024-03-01', '30/60/90', "
        "1000, 50, 20, 0, 3, 0)"));
    // Each item is 10 pieces at 20, hence 200, with 5 % in IPIPER and 2 % in SUBTRI. The four
    // parameters are the order, the product number, the item number and the product code.
    Statement item(dm.DalmorQuib, QStringLiteral(
        "insert into IMPPED (PEDIDO, FORNECEDOR, CLASSE, SEQUSUARIO, COR, SEQ, ITEM, PRODUTO, QTDTOTAL, PRECOUNITARIO, "
        "PRECOTOTAL, VALORDIGITADO, IPIPER, SUBTRI) values (?, 7, 1, ?, 'PRETO', 1, ?, ?, 10, 20, 200, 20, 5, 2)"));
    for (int n = 0; n < kPostings; ++n) {
        const int pedido = kFirstOrder + n;
        order.exec({pedido});
        for (int i = 1; i <= kItemsPerOrder; ++i) {
            // The products are dealt out in turn and stay within 1 to kProducts: order 0 gets 2 to
            // 6, and the last item of order 9 gives (45 + 5) % 50 + 1 = 1. The items of one order
            // are five different products.
            const int product = (n * kItemsPerOrder + i) % kProducts + 1;
            item.exec({pedido, product, i, QStringLiteral("REF%1").arg(product)});
        }
    }
    transaction.commit();
}

// The orders as they stand before any posting, seeded once: each run of either benchmark
// posts into a copy of its own.
const bench::SeededDatabases &unpostedOrders()
{
    // Seeding runs on the first call, made by whichever benchmark comes first and before its timed
    // loop. The other one then copies the same finished set.
    static const bench::SeededDatabases instance(seed);
    return instance;
}

// Answers Yes to whatever the posting asks, so that a run never stops for a user.
class NoQuestions : public PostingQuestions {
public:
    Answer ask(PostingQuestion, const QString &) override { return Answer::Yes; }
};

void BM_InvoicePosting(benchmark::State &state)
{
    // The copy and its connections are set up ahead of the loop, so neither is timed. Posting
    // changes the databases, which is why a run needs a fresh copy.
    bench::AttachedCopy copy(unpostedOrders());
    InvoicePosting posting(copy.dm);
    NoQuestions questions;
    for (auto _ : state) {
        for (int n = 0; n < kPostings; ++n) {
            PostingRequest request;
            request.pedido = kFirstOrder + n;
            // The request carries its figures as text with a decimal comma, so "1.000,00" is one
            // thousand: the whole value of the order, delivered at once. The amounts have to stay
            // equal to the constants in the raw twin, or the two would post different invoices.
            request.ValEnt = QStringLiteral("1.000,00");
            request.ComPed = QStringLiteral("0,00");
            request.ComVen = QStringLiteral("3,00");
            request.ValCom = QStringLiteral("40,00");
            request.ConPag = QStringLiteral("30/60/90");
            request.NotFis = QString::number(request.pedido);
            request.DatFat = kInvoiceDate.toString(QStringLiteral("dd/MM/yyyy"));
            request.ValComOri = 40;
            const PostingOutcome outcome = posting.plan(request, questions);
            // Makes sure that the work being timed is the work the twin does: one movement and
            // three instalments. The plan is tested for presence first because the other two
            // conditions dereference it.
            if (!outcome.plan || outcome.plan->commissions.size() != 1 || outcome.plan->instalments.size() != 3) {
                state.SkipWithError("the posting did not plan one movement and three instalments");
                return;
            }
            posting.write(*outcome.plan);
        }
    }
    // The number of postings behind the reported time, which covers the whole batch and not a
    // single invoice.
    state.counters["postings"] = kPostings;
}
// One iteration only: a second pass over the same copy would meet orders that are already posted.
// Repetitions call the function again and so get a new copy.
REPQUIB_BENCHMARK(BM_InvoicePosting)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each of these messages describes a buffer whose fields the engine matches by position, not by
// name: they must stand in the order of the statement's parameters or selected columns. Besides
// each field the macro declares a null flag, named after it with the suffix Null.
FB_MESSAGE(PostingOrderKey, ThrowStatusWrapper, (FB_INTEGER, pedido));
// Nineteen fields for the nineteen columns of the select on CAPPED. A column added to one has to
// be added to the other at the same place.
FB_MESSAGE(OrderRow, ThrowStatusWrapper,
           (FB_INTEGER, fornecedor)(FB_INTEGER, cliente)(FB_INTEGER, vendedor)(FB_DATE, dataPedido)(FB_DOUBLE, valorPedido)
           (FB_DOUBLE, totIpi)(FB_DOUBLE, totSubTri)(FB_DOUBLE, perComRep)(FB_DOUBLE, perComVen)(FB_DOUBLE, valorEntregue)
           (FB_DOUBLE, valorComissao)(FB_DOUBLE, saldoComissao)(FB_DOUBLE, comissaoPaga)(FB_INTEGER, programado)
           (FB_DATE, dataProgramacao)(FB_VARCHAR(50), condicao)(FB_DOUBLE, valorPd)(FB_DOUBLE, perAju)
           (FB_DOUBLE, comissaoVendedor));
// One integer key for several statements: it carries the manufacturer's code, also when the last
// instalment is looked up, and the sales person's code.
FB_MESSAGE(CodeKey, ThrowStatusWrapper, (FB_INTEGER, codigo));
FB_MESSAGE(ManufacturerRow, ThrowStatusWrapper,
           (FB_VARCHAR(80), nome)(FB_INTEGER, comIpi)(FB_DOUBLE, percentual)(FB_INTEGER, pagCom)(FB_DOUBLE, perComFat));
FB_MESSAGE(InvoiceKey, ThrowStatusWrapper, (FB_INTEGER, rep)(FB_VARCHAR(16), nf));
FB_MESSAGE(PostingItemRow, ThrowStatusWrapper,
           (FB_INTEGER, fornecedor)(FB_VARCHAR(20), produto)(FB_DOUBLE, precoTotal)(FB_DOUBLE, valorDigitado)
           (FB_DOUBLE, qtd)(FB_DOUBLE, ipiPer)(FB_DOUBLE, subTri));
FB_MESSAGE(ProductKey, ThrowStatusWrapper, (FB_VARCHAR(20), produto)(FB_INTEGER, linha));
FB_MESSAGE(NumberRow, ThrowStatusWrapper, (FB_DOUBLE, value));
FB_MESSAGE(SalesPersonRow, ThrowStatusWrapper, (FB_VARCHAR(40), nome)(FB_DOUBLE, comissao)(FB_INTEGER, conCom));
FB_MESSAGE(SplitRow, ThrowStatusWrapper, (FB_INTEGER, vendedor)(FB_DOUBLE, comissao));
// The order here is sales person, manufacturer, client, while RateKey below starts with the
// manufacturer. Each follows the where clause of its own select; as all fields are integers, a
// swap would raise no error and simply look for the wrong row.
FB_MESSAGE(ClientRateKey, ThrowStatusWrapper, (FB_INTEGER, ven)(FB_INTEGER, rep)(FB_INTEGER, cli));
FB_MESSAGE(RateKey, ThrowStatusWrapper, (FB_INTEGER, rep)(FB_INTEGER, ven));
// Both rate selects return the same two columns, so they share this row type.
FB_MESSAGE(RateRow, ThrowStatusWrapper, (FB_DOUBLE, perCom)(FB_INTEGER, conCom));
FB_MESSAGE(IntegerRow, ThrowStatusWrapper, (FB_INTEGER, value));
// The first ten fields are the new values, then comes the order number, and the last four are the
// values as read before, which the where clause compares with the stored ones.
FB_MESSAGE(OrderUpdate, ThrowStatusWrapper,
           (FB_DOUBLE, perRep)(FB_DOUBLE, perVen)(FB_DATE, programada)(FB_DOUBLE, paga)(FB_DOUBLE, comissaoVendedor)
           (FB_INTEGER, lancado)(FB_DOUBLE, saldoComissao)(FB_DOUBLE, valorComissao)(FB_DOUBLE, valorEntregue)
           (FB_DOUBLE, saldoPedido)(FB_INTEGER, pedido)(FB_DOUBLE, oldEntregue)(FB_DOUBLE, oldComissao)
           (FB_DOUBLE, oldSaldoComissao)(FB_DOUBLE, oldPaga));
// The insert names no columns, so these fields must follow the column order of the table NFPED
// itself. The same holds for the rows of COMNFVEN, COMVEN and DEBCLI below.
FB_MESSAGE(InvoiceRow, ThrowStatusWrapper,
           (FB_INTEGER, rep)(FB_VARCHAR(16), nf)(FB_INTEGER, pedido)(FB_DOUBLE, valor)(FB_DATE, dataPedido)
           (FB_DOUBLE, comissao)(FB_DATE, dataFaturamento)(FB_INTEGER, cliente));
FB_MESSAGE(CommissionRow, ThrowStatusWrapper,
           (FB_INTEGER, pedido)(FB_INTEGER, seq)(FB_DATE, data)(FB_INTEGER, cliente)(FB_INTEGER, vendedor)
           (FB_DOUBLE, perRep)(FB_DOUBLE, perVen)(FB_INTEGER, rep)(FB_DOUBLE, saldoPedido)(FB_DOUBLE, entregue)
           (FB_DOUBLE, aReceber)(FB_DOUBLE, comissaoPedido)(FB_DOUBLE, comissaoVendedor)(FB_DOUBLE, comissaoDoPedido)
           (FB_DOUBLE, digitada)(FB_VARCHAR(16), nf)(FB_VARCHAR(16), pedRep));
FB_MESSAGE(CreditKey, ThrowStatusWrapper, (FB_INTEGER, pedido)(FB_VARCHAR(16), nf));
FB_MESSAGE(CreditRow, ThrowStatusWrapper,
           (FB_INTEGER, pedido)(FB_VARCHAR(16), nf)(FB_INTEGER, vendedor)(FB_DOUBLE, paga)(FB_DOUBLE, saldo));
// The 20 characters for the title leave room for order number, slash and instalment number: the
// last one of a full run, "110000/30000", takes 12.
FB_MESSAGE(InstalmentRow, ThrowStatusWrapper,
           (FB_INTEGER, rep)(FB_INTEGER, seq)(FB_DATE, vencimento)(FB_DOUBLE, valor)(FB_INTEGER, pedido)
           (FB_INTEGER, situacao)(FB_DOUBLE, saldo)(FB_VARCHAR(20), titulo)(FB_INTEGER, cliente)(FB_INTEGER, vendedor)
           (FB_VARCHAR(20), nf)(FB_DATE, pagamento)(FB_INTEGER, atraso)(FB_INTEGER, tipo)(FB_VARCHAR(20), documento));

// A statement of the raw twin, prepared once for the whole run.
struct Prepared {
    // Preparing needs a transaction, but the prepared statement outlives it, so the transaction is
    // committed at once and later calls run the statement in transactions of their own.
    Prepared(bench::RawDatabase &db, const char *sql) : db(db)
    {
        Firebird::ITransaction *transaction = db.begin(true);
        statement = db.prepare(transaction, sql);
        transaction->commit(&db.status());
    }
    // Frees the statement through the database it was prepared on, which must therefore still be
    // attached. The twin declares its databases before its statements, so they are destroyed after
    // them.
    ~Prepared() { db.freeStatement(statement); }

    // Runs a select and reads every row into the output message; returns the rows.
    template <typename In, typename Out>
    int fetch(Firebird::ITransaction *transaction, In &in, Out &out)
    {
        // Passing the metadata of both messages makes the engine convert between the column types
        // and the types of the fields, so a numeric column can arrive as a double.
        Firebird::IResultSet *cursor = statement->openCursor(&db.status(), transaction, in.getMetadata(), in.getData(),
                                                             out.getMetadata(), 0);
        int rows = 0;
        // Each row overwrites the one before, so the message ends up with the last row. When there
        // is none it keeps its earlier contents, and only the returned count tells the difference.
        // An engine error throws through the status wrapper instead of ending the loop quietly.
        while (cursor->fetchNext(&db.status(), out.getData()) == Firebird::IStatus::RESULT_OK)
            ++rows;
        cursor->close(&db.status());
        return rows;
    }
    template <typename In>
    void execute(Firebird::ITransaction *transaction, In &in)
    {
        // No output message is passed, so this suits statements that return no rows; selects go
        // through fetch.
        statement->execute(&db.status(), transaction, in.getMetadata(), in.getData(), nullptr, nullptr);
    }

    // Only a reference: the database has to outlive the statement.
    bench::RawDatabase &db;
    Firebird::IStatement *statement = nullptr;
};

// Turns a calendar date into the engine's own form through its utility interface. The date must be
// valid, since an invalid QDate reports year, month and day as 0. The field's null flag is left
// for the caller to set.
void setDate(Firebird::IMaster *master, FbDate &field, const QDate &date)
{
    field.encode(master->getUtilInterface(), static_cast<unsigned>(date.year()), static_cast<unsigned>(date.month()),
                 static_cast<unsigned>(date.day()));
}

void BM_InvoicePosting_Raw(benchmark::State &state)
{
    // The order of these declarations matters at the end: the statements go first, then the two
    // attachments, and last the copy whose files they hold open.
    const bench::DatabaseCopy databases(unpostedOrders());
    bench::RawDatabase main(databases.file(Database::Main));
    bench::RawDatabase master(databases.file(Database::MasterData));
    // One status and one master interface serve for the messages of both databases, because a
    // message holds only a data layout and is not tied to an attachment.
    ThrowStatusWrapper &status = main.status();
    Firebird::IMaster *fb = main.master();

    // All statements are prepared before the loop, so that the timing covers running them and not
    // parsing them.
    Prepared readOrder(main, "select CODIGOFORNECEDOR, CODIGOCLIENTE, CODIGOVENDEDOR, DATAPEDIDO, VALORPEDIDO, TOTIPI, "
                             "TOTSUBTRI, PERCOMREP, PERCOMVEN, VALORENTREGUE, VALORCOMISSAO, SALDOCOMISSAO, "
                             "COMISSAOPAGAVENDEDOR, PROGRAMADO, DATAPROGRAMACAO, CONDICAOPAGAMENTO, VALORPD, PERAJU, "
                             "COMISSAOVENDEDOR from CAPPED where PEDIDO = ?");
    Prepared readManufacturer(master, "select NOME, COMIPI, PERCENTUALCOMISSAO, PAGCOM, PERCOMFAT from REPRES where CODIGO = ?");
    Prepared readInvoice(main, "select PEDIDO from NFPED where REP = ? and NF = ?");
    Prepared readItems(main, "select FORNECEDOR, PRODUTO, PRECOTOTAL, VALORDIGITADO, QTDTOTAL, IPIPER, SUBTRI from IMPPED "
                             "where PEDIDO = ? order by ITEM");
    Prepared readProduct(master, "select first 1 PERCOM from PRODUTO where COD_DA_FABRICA = ? and COD_LINHA = ?");
    Prepared readSalesPerson(master, "select NOME, COMISSAO, CONCOM from VENDEDOR where CODIGO = ?");
    Prepared readSplit(main, "select VENDEDOR, COMISSAO from RATCOM where PEDIDO = ? order by VENDEDOR");
    Prepared readClientRate(main, "select PERCOM, CONCOM from VENREPCLI where CODVEN = ? and CODREP = ? and CODCLI = ?");
    Prepared readRate(main, "select PERCOM, CONCOM from VENREPCOM where CODREP = ? and CODVEN = ?");
    // The cast gives the parameter a type, and coalesce keeps the stored date when the parameter
    // is null. The conditions after the order number let the update match only while the four
    // amounts are still those read earlier; null counts as 0 on the stored side.
    Prepared updateOrder(main, "update CAPPED set PERCOMREP = ?, PERCOMVEN = ?, DATAPROGRAMACAO = coalesce(cast(? as date), "
                               "DATAPROGRAMACAO), COMISSAOPAGAVENDEDOR = ?, COMISSAOVENDEDOR = ?, LANCADO = ?, "
                               "SALDOCOMISSAO = ?, VALORCOMISSAO = ?, VALORENTREGUE = ?, SALDOPEDIDO = ? where PEDIDO = ? "
                               "and coalesce(VALORENTREGUE, 0) = ? and coalesce(VALORCOMISSAO, 0) = ? "
                               "and coalesce(SALDOCOMISSAO, 0) = ? and coalesce(COMISSAOPAGAVENDEDOR, 0) = ?");
    Prepared insertInvoice(main, "insert into NFPED values (?, ?, ?, ?, ?, ?, ?, ?)");
    Prepared deleteCredits(main, "delete from COMNFVEN where PEDIDO = ? and NF = ?");
    Prepared insertCredit(main, "insert into COMNFVEN values (?, ?, ?, ?, ?)");
    // An aggregate without grouping returns one row even for an order with no movement, with a
    // null in it. The fetch therefore replaces what the message held before.
    Prepared lastCommission(main, "select max(SEQ) from COMVEN where PEDIDO = ?");
    Prepared insertCommission(main, "insert into COMVEN values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Prepared lastInstalment(main, "select max(SEQ) from DEBCLI where REPRESENTADA = ?");
    Prepared insertInstalment(main, "insert into DEBCLI values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    for (auto _ : state) {
        for (int n = 0; n < kPostings; ++n) {
            const int pedido = kFirstOrder + n;
            const QByteArray nf = QByteArray::number(pedido);
            // The two databases are separate attachments, so each needs a transaction of its own
            // for the reads.
            Firebird::ITransaction *mainRead = main.begin(true);
            Firebird::ITransaction *masterRead = master.begin(true);

            PostingOrderKey key(&status, fb);
            key->pedido = pedido;
            key->pedidoNull = FB_FALSE;
            OrderRow order(&status, fb);
            readOrder.fetch(mainRead, key, order);
            CodeKey manufacturerKey(&status, fb);
            // The keys from here on are filled from the order just fetched, so that read has to
            // come first.
            manufacturerKey->codigo = order->fornecedor;
            manufacturerKey->codigoNull = FB_FALSE;
            ManufacturerRow manufacturer(&status, fb);
            readManufacturer.fetch(masterRead, manufacturerKey, manufacturer);
            InvoiceKey invoiceKey(&status, fb);
            invoiceKey->rep = order->fornecedor;
            invoiceKey->nf.set(nf.constData());
            invoiceKey->repNull = invoiceKey->nfNull = FB_FALSE;
            // No invoice with this number has been posted yet, so the select finds no row. The
            // twin makes the read for its cost and does not use the answer.
            IntegerRow owner(&status, fb);
            readInvoice.fetch(mainRead, invoiceKey, owner);

            // The commission item by item.
            PostingItemRow item(&status, fb);
            // The cursor is opened by hand and not through fetch, because each item is needed
            // while it is current: fetch would leave only the last one.
            Firebird::IResultSet *items = readItems.statement->openCursor(&status, mainRead, key.getMetadata(), key.getData(),
                                                                          item.getMetadata(), 0);
            double itemCommission = 0;
            while (items->fetchNext(&status, item.getData()) == Firebird::IStatus::RESULT_OK) {
                ProductKey productKey(&status, fb);
                // The text in the message comes with a length and is not relied on to end in a
                // zero byte. The temporary array takes exactly that many bytes and adds the
                // terminator that set expects.
                productKey->produto.set(QByteArray(item->produto.str, item->produto.length).constData());
                productKey->linha = item->fornecedor;
                productKey->produtoNull = productKey->linhaNull = FB_FALSE;
                NumberRow rate(&status, fb);
                readProduct.fetch(masterRead, productKey, rate);
                // The second tax is charged on the value with the first one included. For a seeded
                // item: 10 × (0.05 × 20) = 10, plus 10 × (0.02 × 20 × 1.05) = 4.2, together 14.2.
                const double taxes = item->qtd * (item->ipiPer / 100 * item->valorDigitado)
                    + item->qtd * (item->subTri / 100 * item->valorDigitado * (1 + item->ipiPer / 100));
                // The commission is taken on the price less the taxes: (200 − 14.2) × 4 / 100 =
                // 7.432 for an item, and 37.16 for the five of an order.
                itemCommission += (item->precoTotal - taxes) * rate->value / 100;
            }
            items->close(&status);

            CodeKey salesPersonKey(&status, fb);
            salesPersonKey->codigo = order->vendedor;
            salesPersonKey->codigoNull = FB_FALSE;
            SalesPersonRow person(&status, fb);
            readSalesPerson.fetch(masterRead, salesPersonKey, person);
            // The seed adds no rows for the split or for the two rates that follow. These reads
            // stand for the lookups a posting makes, and the amounts below take a fixed 3 %
            // instead of their results.
            SplitRow split(&status, fb);
            readSplit.fetch(mainRead, key, split);
            ClientRateKey clientRateKey(&status, fb);
            clientRateKey->ven = order->vendedor;
            clientRateKey->rep = order->fornecedor;
            clientRateKey->cli = order->cliente;
            clientRateKey->venNull = clientRateKey->repNull = clientRateKey->cliNull = FB_FALSE;
            RateRow rate(&status, fb);
            readClientRate.fetch(mainRead, clientRateKey, rate);
            RateKey rateKey(&status, fb);
            rateKey->rep = order->fornecedor;
            rateKey->ven = order->vendedor;
            rateKey->repNull = rateKey->venNull = FB_FALSE;
            readRate.fetch(mainRead, rateKey, rate);
            // Both reading transactions end before the writing one begins, so the order could in
            // principle change in between. That is the case the old amounts in the update's where
            // clause guard against.
            mainRead->commit(&status);
            masterRead->commit(&status);

            // The figures: the whole delivery, 40,00 typed, 10 % paid at invoicing, 3 % for the sales person.
            const double delivered = 1000;
            const double typed = 40;
            // The part that follows the client's payments is taken off: 40 − 40 × 10 / 100 = 36.
            // The sales person's 3 % of this is 1.08.
            const double net = typed - typed * manufacturer->perComFat / 100;
            const double salesPerson = net * 0.03;

            Firebird::ITransaction *write = main.begin();
            OrderUpdate update(&status, fb);
            update->perRep = 0;
            update->perVen = 3;
            // A null here makes the update keep the programmed date already stored.
            update->programadaNull = FB_TRUE;
            update->paga = order->comissaoPaga + salesPerson;
            update->comissaoVendedor = typed * 0.03;
            update->lancado = 2;
            // The balance is what the items give less what was typed: 37.16 − 40 = −2.84.
            update->saldoComissao = itemCommission - typed;
            update->valorComissao = typed;
            update->valorEntregue = delivered;
            update->saldoPedido = 0;
            update->pedido = pedido;
            // A null is sent as 0 to match the coalesce on the stored side; comparing with a null
            // would match no row and leave the order unchanged.
            update->oldEntregue = order->valorEntregueNull ? 0 : order->valorEntregue;
            update->oldComissao = order->valorComissaoNull ? 0 : order->valorComissao;
            update->oldSaldoComissao = order->saldoComissaoNull ? 0 : order->saldoComissao;
            update->oldPaga = order->comissaoPagaNull ? 0 : order->comissaoPaga;
            // Covers each field of the message except programadaNull, which must stay true. A
            // field added to OrderUpdate needs its flag added here as well.
            update->perRepNull = update->perVenNull = update->pagaNull = update->comissaoVendedorNull = update->lancadoNull =
                update->saldoComissaoNull = update->valorComissaoNull = update->valorEntregueNull = update->saldoPedidoNull =
                    update->pedidoNull = update->oldEntregueNull = update->oldComissaoNull = update->oldSaldoComissaoNull =
                        update->oldPagaNull = FB_FALSE;
            updateOrder.execute(write, update);

            InvoiceRow invoice(&status, fb);
            invoice->rep = order->fornecedor;
            invoice->nf.set(nf.constData());
            invoice->pedido = pedido;
            invoice->valor = delivered;
            // The date is copied in the engine's own form, with no decoding in between.
            invoice->dataPedido = order->dataPedido;
            invoice->comissao = typed;
            setDate(fb, invoice->dataFaturamento, kInvoiceDate);
            invoice->cliente = order->cliente;
            invoice->repNull = invoice->nfNull = invoice->pedidoNull = invoice->valorNull = invoice->dataPedidoNull =
                invoice->comissaoNull = invoice->dataFaturamentoNull = invoice->clienteNull = FB_FALSE;
            insertInvoice.execute(write, invoice);

            // What the invoice credited: its own row and the sales person's.
            CreditKey creditKey(&status, fb);
            creditKey->pedido = pedido;
            creditKey->nf.set(nf.constData());
            creditKey->pedidoNull = creditKey->nfNull = FB_FALSE;
            deleteCredits.execute(write, creditKey);
            // Number 0 marks the invoice's own row, with nothing paid; the second row, for sales
            // person 4, carries the 1.08.
            for (const int vendedor : {0, order->vendedor}) {
                CreditRow credit(&status, fb);
                credit->pedido = pedido;
                credit->nf.set(nf.constData());
                credit->vendedor = vendedor;
                credit->paga = vendedor == 0 ? 0 : salesPerson;
                credit->saldo = 0;
                credit->pedidoNull = credit->nfNull = credit->vendedorNull = credit->pagaNull = credit->saldoNull = FB_FALSE;
                insertCredit.execute(write, credit);
            }

            IntegerRow last(&status, fb);
            // The lookup runs inside the writing transaction, so the number found and the row
            // inserted with it belong to one unit of work. A seeded order has no movement, the
            // maximum is null, and the new one becomes number 1.
            lastCommission.fetch(write, key, last);
            CommissionRow commission(&status, fb);
            commission->pedido = pedido;
            commission->seq = (last->valueNull ? 0 : last->value) + 1;
            setDate(fb, commission->data, kInvoiceDate);
            commission->cliente = order->cliente;
            commission->vendedor = order->vendedor;
            commission->perRep = 0;
            commission->perVen = 3;
            commission->rep = order->fornecedor;
            commission->saldoPedido = 0;
            commission->entregue = delivered;
            // The sales person's share of the part still to come: (40 − 36) × 0.03 = 0.12. With
            // the 1.08 credited now it makes up the 1.20 written to the order.
            commission->aReceber = (typed - net) * 0.03;
            commission->comissaoPedido = typed;
            commission->comissaoVendedor = salesPerson;
            commission->comissaoDoPedido = typed;
            commission->digitada = typed;
            commission->nf.set(nf.constData());
            commission->pedRep.set("0");
            commission->pedidoNull = commission->seqNull = commission->dataNull = commission->clienteNull =
                commission->vendedorNull = commission->perRepNull = commission->perVenNull = commission->repNull =
                    commission->saldoPedidoNull = commission->entregueNull = commission->aReceberNull =
                        commission->comissaoPedidoNull = commission->comissaoVendedorNull =
                            commission->comissaoDoPedidoNull = commission->digitadaNull = commission->nfNull =
                                commission->pedRepNull = FB_FALSE;
            insertCommission.execute(write, commission);

            // Instalments are numbered across all invoices of a manufacturer, not within one
            // order. The first posting takes 1 to 3 and the next starts at 4, so each posting
            // depends on the commit of the one before. The message `last` is reused, which works
            // because max returns a row in any case.
            lastInstalment.fetch(write, manufacturerKey, last);
            const int first = (last->valueNull ? 0 : last->value) + 1;
            for (int i = 0; i < 3; ++i) {
                InstalmentRow instalment(&status, fb);
                instalment->rep = order->fornecedor;
                instalment->seq = first + i;
                // Due 30, 60 and 90 days after the invoice: from 10 March 2024 that gives 9 April,
                // 9 May and 8 June.
                setDate(fb, instalment->vencimento, kInvoiceDate.addDays(30 * (i + 1)));
                instalment->valor = 333.3333;
                instalment->pedido = pedido;
                instalment->situacao = 0;
                instalment->saldo = 0;
                // The title joins invoice and instalment number, as in "100001/1". It is built on
                // a copy because append changes the array it is called on.
                instalment->titulo.set(QByteArray(nf).append('/').append(QByteArray::number(first + i)).constData());
                instalment->cliente = order->cliente;
                instalment->vendedor = order->vendedor;
                instalment->nf.set(nf.constData());
                // This date stays null, so its flag is left out of the chain below: clearing it
                // would store a date that was never set.
                instalment->pagamentoNull = FB_TRUE;
                instalment->atraso = 0;
                instalment->tipo = 0;
                instalment->documento.set(" ");
                instalment->repNull = instalment->seqNull = instalment->vencimentoNull = instalment->valorNull =
                    instalment->pedidoNull = instalment->situacaoNull = instalment->saldoNull = instalment->tituloNull =
                        instalment->clienteNull = instalment->vendedorNull = instalment->nfNull = instalment->atrasoNull =
                            instalment->tipoNull = instalment->documentoNull = FB_FALSE;
                insertInstalment.execute(write, instalment);
            }
            // One commit for each invoice, so the batch pays for 10,000 of them in a full run. The
            // master data is only read and has nothing to commit here.
            write->commit(&status);
        }
    }
    state.counters["postings"] = kPostings;
}
// Limited to one iteration like the benchmark above: a second pass would insert the same invoice
// numbers into the same copy.
REPQUIB_BENCHMARK(BM_InvoicePosting_Raw)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
