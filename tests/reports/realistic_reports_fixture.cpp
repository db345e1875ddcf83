/*
 * Fills the database reached through dm() with one fixed set of master data, catalogue, orders,
 * stock and settlements, with texts long enough to stretch a report's columns. Nothing is random:
 * each row is computed from loop counters, so every run gives the same values. The small functions
 * at the top turn an order or product index into its client, seller, date, code or price, and
 * several steps call them again instead of reading rows back, which keeps the tables consistent
 * with each other. The constructor clears the old rows and then runs the steps in order. The
 * settlements come after the orders because they start from the order totals stored in the
 * database.
 */
#include "tests/reports/realistic_reports_fixture.h"

#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "orders/cascade_discount.h"

#include <cmath>
#include <vector>

namespace repquib::testing {

namespace {

// Client codes run from kFirstClient to kFirstClient + kClients - 1, here 21 to 28. orderClient
// and clientName both rely on the range having no gaps.
constexpr int kFirstClient = 21;
constexpr int kClients = 8;
// Spreads the order dates and numbers the orders 1001 to 1090. The two orders typed by their
// totals take the next numbers, so they move along if this count changes.
constexpr int kOrders = 90;
// The first three also have clients; the other three only orders, with names in capitals.
constexpr int kSellers[] = {3, 7, 9, 11, 12, 13};

// Rounds to two decimals, halves away from zero as std::round does.
double realisticCents(double value)
{
    return std::round(value * 100) / 100;
}

// The same rounding at four decimals, for purchase prices and commissions: 138.65 / 2.37 becomes
// 58.5021.
double realisticTenThousandths(double value)
{
    return std::round(value * 10000) / 10000;
}

// Each name is exactly 80 characters long, counting an accented letter as one. The position is the
// client code minus kFirstClient, and a list shorter than kClients would leave null pointers at
// its end.
const char *const kClientNames[kClients] = {
    "Comércio de Calçados e Acessórios Bela Vista do Vale dos Sinos Ltda ME Filial 02",
    "Armazém Central de Confecções, Calçados e Artigos de Couro da Serra Gaúcha Ltda.",
    "Bazar das Flores Utilidades Domésticas, Presentes e Calçados Populares Eireli ME",
    "Casa do Sapato Infantil e Juvenil, Comércio Varejista de Calçados e Bolsas Ltda.",
    "Distribuidora Litoral Norte de Calçados, Bolsas, Cintos e Acessórios de Couro SA",
    "Empório Gaúcho de Botas, Chinelos e Sandálias Femininas e Masculinas Ltda. - EPP",
    "Floresta Modas e Calçados Comércio Atacadista e Varejista de Artigos da Moda S/A",
    "Galeria dos Pés Comércio de Calçados Ortopédicos, Tênis e Artigos Esportivos S/A",
};

// City and district of a client, two districts per city.
const char *const kCities[] = {"Santa Cruz do Sul", "Novo Hamburgo", "São Leopoldo"};
// Clients pick a district by n % 2 and a city by n % 3. As 2 and 3 share no factor, the first six
// clients cover all six pairs, and the seventh repeats the pair of the first.
const char *const kDistricts[] = {"Distrito Industrial Norte", "Vila Nova Esperança do Sul"};

// Chosen by (n + manufacturer) % 4 both for the product and for the order item, so the two texts
// agree. Change the formula in both places.
const char *const kDescriptions[] = {
    "Sandália feminina couro legítimo salto bloco 7 cm tira dupla",
    "Bota cano médio masculina couro nobuck, solado tratorado",
    "Tênis casual infantil lona com velcro duplo e palmilha macia",
    "Bolsa tiracolo feminina couro legítimo com alça ajustável",
};

// The position plus one is the class code stored in CLASSE. Products get their class from 1 + n %
// 3, which stays within these three.
const char *const kClasses[] = {
    "Calçados femininos de couro legítimo - linha casual e social",
    "Calçados masculinos de couro, nobuck e camurça: linha urbana",
    "Bolsas, cintos e acessórios de couro para todas as ocasiões",
};

// Products per manufacturer: 16 of the own company (four per collection), 6 of the others.
int productCount(int manufacturer)
{
    // Must stay at 3 or more, or the three lines of one order would repeat a product.
    return manufacturer == 1 ? 16 : 6;
}

QString productCode(int manufacturer, int n)
{
    // Indexed by the manufacturer code itself, so the empty entry at 0 only fills the place and
    // the valid codes are 1 to 3. Each family has 14 characters and the number is padded to 6,
    // which makes every code 20 long: product 1 of manufacturer 1 is CAL-FEM-COURO-000101.
    const char *const families[] = {"", "CAL-FEM-COURO-", "BOT-MAS-NOBUC-", "MAL-INF-LONA-0"};
    return QString::fromLatin1(families[manufacturer]) + QStringLiteral("%1").arg(100 * manufacturer + n, 6, 10, QLatin1Char('0'));
}

double salePrice(int manufacturer, int n)
{
    // Strictly rising in n, so no two products of a manufacturer cost the same. Manufacturer 1,
    // product 1 gives 89.9 + 37.45 + 11.3 = 138.65.
    return 89.9 + 37.45 * manufacturer + 11.3 * n;
}

// Purchase prices of four decimals, as the stock entries leave them.
double purchasePrice(int manufacturer, int n)
{
    return realisticTenThousandths(salePrice(manufacturer, n) / 2.37);
}

// Which of the references a product of the own company's collection has: none, the first,
// the second to fourth, the fourth to eighth.
std::vector<int> referencesOf(int collection)
{
    // The numbers are zero-based positions in references(), so 7 is the highest allowed. Position
    // 3 belongs to both of the last two collections, which gives one reference products from more
    // than one collection.
    switch (collection) {
    case 0:
        return {};
    case 1:
        return {0};
    case 2:
        return {1, 2, 3};
    default:
        return {3, 4, 5, 6, 7};
    }
}

QDate orderDate(int i)
{
    // Multiplies before the integer division, as i / kOrders alone would always be 0. Order 0
    // falls on 2 March and order 89 on day 58 (5251 / 90), which is 29 April, so the dates never
    // go backwards and stay within two months.
    return QDate(2026, 3, 2).addDays(i * 59 / kOrders);
}

// Client 21 takes every other order; the others share the rest.
int orderClient(int i)
{
    // Odd orders walk through the seven other clients: i = 1 gives 22, i = 13 gives 28 and i = 15
    // starts again at 22.
    return i % 2 == 0 ? kFirstClient : kFirstClient + 1 + (i / 2) % (kClients - 1);
}

int orderManufacturer(int i)
{
    // Cycles 1, 2, 3. addSettlements depends on this cycle when it tests i % 3.
    return 1 + i % 3;
}

int orderSeller(int i)
{
    // Dividing by 3 keeps one seller for three consecutive orders, one of each manufacturer, so
    // every seller sells for all three. The cycle repeats after 18 orders, which gives each of the
    // six sellers 15 of the 90.
    return kSellers[(i / 3) % std::size(kSellers)];
}

} // namespace

QString RealisticReports::companyName()
{
    return QStringLiteral("Quib Representações Comerciais e Distribuidora de Calçados da Serra Gaúcha Ltda.");
}

QString RealisticReports::clientName(int code)
{
    // The code must lie between 21 and 28, as nothing checks the index. The names hold accented
    // letters, so they are decoded as UTF-8.
    return QString::fromUtf8(kClientNames[code - kFirstClient]);
}

QString RealisticReports::street(int code)
{
    // The shop number is the last digit of the code, 1 to 8 for the clients here, so the streets
    // differ only at their very end.
    return QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira, Bloco B, Loja %1").arg(code % 10);
}

QString RealisticReports::manufacturerName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Quib Distribuidora de Calçados, Bolsas e Acessórios do Vale dos Sinos Ltda");
    case 2:
        return QStringLiteral("Calçados Aurora Indústria e Comércio de Artefatos de Couro do Rio Grande do Sul");
    default:
        return QStringLiteral("Malharia Serra Gaúcha Confecções de Roupas Femininas, Masculinas e Infantis Ltda");
    }
}

QString RealisticReports::salesPersonName(int code)
{
    // Codes 3 and 11 carry the same name and differ only in upper and lower case, so the code is
    // what tells the two sellers apart. Code 13 is served by the default branch, as is any unknown
    // code.
    switch (code) {
    case 3:
        return QStringLiteral("Marina Costa Silva de Albuquerque Neves");
    case 7:
        return QStringLiteral("João Pedro Fagundes Monteiro de Andrade");
    case 9:
        return QStringLiteral("Ana Beatriz Schneider Vasconcellos Lima");
    case 11:
        return QStringLiteral("MARINA COSTA SILVA DE ALBUQUERQUE NEVES");
    case 12:
        return QStringLiteral("ROBERTO WOLFFENBUTTEL VASCONCELLOS FILHO");
    default:
        return QStringLiteral("FRANCISCO BITTENCOURT ALBUQUERQUE NETO");
    }
}

QString RealisticReports::regionName()
{
    return QStringLiteral("Região Metropolitana e Vale do Rio Pardo");
}

QStringList RealisticReports::references()
{
    // Each title is exactly 20 characters long. The position counts: referencesOf picks titles by
    // it, and the price factor in addCatalogue grows with it.
    return {QStringLiteral("Tabela Atacado Sul 1"), QStringLiteral("Tabela Varejo Norte2"), QStringLiteral("Tabela Promoção Maio"),
            QStringLiteral("DISTRIBUIDOR OFICIAL"), QStringLiteral("Tabela Catálogo 2026"), QStringLiteral("Tabela Outlet Outono"),
            QStringLiteral("Tabela Exportação RS"), QStringLiteral("Tabela Franquia Sul2")};
}

QStringList RealisticReports::collections()
{
    // The position plus one is the code in LINHA, and products store the text itself. There must
    // be four entries, because addCatalogue indexes them with (n - 1) / 4 for 16 products.
    return {QStringLiteral("Coleção Básica Permanente"), QStringLiteral("Coleção Outono 2026 - Calçados e Acessórios"),
            QStringLiteral("Coleção Inverno 2026 - Botas e Calçados Fechados"),
            QStringLiteral("Coleção Verão 2027 - Sandálias, Rasteiras e Chinelos")};
}

RealisticReports::RealisticReports()
{
    // Table names cannot be bound as SQL parameters, so they are put into the text. They come only
    // from these literal lists.
    for (const char *table : {"CAPPED", "IMPPED", "CLIENTE"})
        execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    for (const char *table : {"REPRES", "VENDEDOR"}) {
        dm().QTransf.setSql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        dm().QTransf.execSql();
    }
    // addSettlements must run after addOrders, as it reads VALORPEDIDO back from CAPPED, where the
    // numbered orders start at zero and are calculated one by one.
    addMasterData();
    addCatalogue();
    addOrders();
    addStock();
    addSettlements();
}

void RealisticReports::execute(const QString &sql)
{
    // Replaces whatever statement QServ held before, so a caller must not be in the middle of
    // reading from that query.
    dm().QServ.setSql(sql);
    dm().QServ.execSql();
}

void RealisticReports::addMasterData()
{
    // Has no where clause, so every row of USUARIO gets the name, and nothing is stored if the
    // table is empty.
    dm().QTransf.setSql(QStringLiteral("update USUARIO set NOME = :Nome"));
    dm().QTransf.setParam(QStringLiteral("Nome"), companyName());
    dm().QTransf.execSql();

    for (int code = 1; code <= 3; ++code) {
        // Only manufacturer 3 has COMIPI set, the same one whose order items carry 5 percent in
        // IPIPER. The short name is the first 40 characters of the full one.
        insert(QStringLiteral("REPRES"),
               {{"CODIGO", code}, {"NOME", manufacturerName(code)}, {"NOMEFANTASIA", manufacturerName(code).left(40)},
                {"IE", "086/7654321-00"}, {"CNPJ", QStringLiteral("12.345.678/0001-%1").arg(40 + code)},
                {"ENDERECO", QStringLiteral("Rodovia Governador Leonel de Moura Brizola, Km 42, Pavilhão Industrial %1").arg(code)},
                {"BAIRRO", "Distrito Industrial de Campo Bom Norte, Setor 12"}, {"CIDADE", "Santo Antônio da Patrulha"}, {"UF", "RS"},
                {"CEP", "95500-000"}, {"EMAIL", QStringLiteral("pedidos.comercial.representantes%1@aurora-calcados.com.br").arg(code)},
                {"PERCENTUALCOMISSAO", 5}, {"COMIPI", code == 3 ? 1 : 0}, {"PAGCOM", 0}});
    }
    // The COMISSAO rates here, 3.75 for seller 3, 4.25 for seller 7 and 2.5 for the others, are
    // repeated as sellerRate in addSettlements and must be changed together.
    for (int code : kSellers) {
        insert(QStringLiteral("VENDEDOR"),
               {{"CODIGO", code}, {"NOME", salesPersonName(code)}, {"TELEFONE", "(51) 3594-2200 ramal 2231"},
                {"CELULAR", "(51) 99876-5432"}, {"COMISSAO", code == 3 ? 3.75 : code == 7 ? 4.25 : 2.5}, {"BANCO", "Banco do Estado do RS"},
                {"AGENCIA", "0123-4 Centro"}, {"CONTACORRENTE", "0012345678-9"}, {"CNPJ", "123.456.789-00"},
                {"RUA", "Rua Marechal Floriano Peixoto, 1500 ap 3"}, {"BAIRRO", "Centro Histórico de Porto Alegre"},
                {"CIDADE", "Porto Alegre"}, {"UF", "RS"}, {"CEP", "90020-060"},
                {"EMAIL", QStringLiteral("vendedor%1.representacoes@quibrep.com.br").arg(code)}, {"CONCOM", 0}});
    }
    insert(QStringLiteral("REGIAO"), {{"CODIGO", 1}, {"DESCRICAO", regionName()}});
    insert(QStringLiteral("GRUCLI"), {{"CODIGO", 1}, {"DESCRICAO", "Lojas de calçados de rua e de shopping"}});
    insert(QStringLiteral("TRANSP"),
           {{"CODIGO", 5}, {"DESCRICAO", "Transportadora Rodoviária Serra Azul S/A"}, {"FONE", "(51) 3714-2200"},
            {"ENDERECO", "Rua Coronel Bordini Fagundes de Albuquerque e Silva, Galeria Central"}, {"NUMERO", "1500"},
            {"CIDADE", "Lajeado"}, {"BAIRRO", "Distrito Industrial Norte"}, {"UF", "RS"}, {"CEP", "95900-000"},
            {"CNPJ", "45.678.901/0001-23"}, {"IE", "123/4567890"}, {"EMAIL", "coleta.agendamento@serraazultransportes.com.br"}});
    insert(QStringLiteral("TRANSP"),
           {{"CODIGO", 6}, {"DESCRICAO", "Expresso Vale do Taquari Cargas e Encom."}, {"FONE", "(51) 3748-1100"},
            {"ENDERECO", "Avenida Presidente Juscelino Kubitschek de Oliveira, Bloco B, Loja 1"}, {"NUMERO", "88"},
            {"CIDADE", "Estrela"}, {"BAIRRO", "Vila Nova Esperança do Sul"}, {"UF", "RS"}, {"CEP", "95880-000"},
            {"CNPJ", "45.678.901/0002-04"}, {"IE", "123/4567891"}, {"EMAIL", "sac@expressovaledotaquari.com.br"}});

    for (int code = kFirstClient; code < kFirstClient + kClients; ++code) {
        const int n = code - kFirstClient;
        // CODVEN uses n % 3, so clients belong only to sellers 3, 7 and 9. An order takes its
        // seller from orderSeller instead, so it can differ from the seller of its client.
        insert(QStringLiteral("CLIENTE"),
               {{"CODIGO", code}, {"NOME", clientName(code)}, {"NOMEFAN", "Bela Vista Calçados e Acessórios - Loja Centro"},
                {"DATACADASTRO", QDate(2023, 5, 1 + n)}, {"IE", "096/1234567-89"}, {"CGC", QStringLiteral("12.345.678/0001-%1").arg(code)},
                {"CONTATO", "Ana Paula Ferreira Gomes Lima"}, {"RUA", street(code)}, {"NUMERO", QStringLiteral("1500-%1, Fundos Bl. C").arg(n)},
                {"COMPLEMENTO", "Sala 1204 - Edifício Comercial"}, {"BAIRRO", QString::fromUtf8(kDistricts[n % 2])},
                {"CIDADE", QString::fromUtf8(kCities[n % 3])}, {"UF", "RS"}, {"CEP", "93300-000"},
                {"TELEFONE", "(51) 3594-2200 / (51) 3594-2201 / (051) 99876-5432"}, {"FAX", "(51) 99876-5432"},
                {"EMAIL", QStringLiteral("compras.financeiro%1@belavistacalcados.com.br").arg(code)},
                {"RUACOB", "Rua Coronel Bordini Fagundes de Albuquerque, 12"}, {"SITUACAO", 0}, {"SELECIONADO", 0},
                {"CODVEN", kSellers[n % 3]}, {"CODIGOREGIAO", 1}, {"CODIGOTRANSPORTADORA", 5}, {"CODGRU", 1},
                {"CONTATOCOMPRA", "Joana Pereira da Silva Albuquerque"}});
    }
}

void RealisticReports::addCatalogue()
{
    for (int c = 0; c < 3; ++c)
        insert(QStringLiteral("CLASSE"), {{"CODIGO", c + 1}, {"REPRESENTADA", 0}, {"DESCRICAO", QString::fromUtf8(kClasses[c])}});
    const QStringList names = collections();
    for (int c = 0; c < names.size(); ++c)
        insert(QStringLiteral("LINHA"), {{"CODIGO", c + 1}, {"REPRESENTADA", 1}, {"DESCRICAO", names[c]}});

    const QStringList titles = references();
    for (int manufacturer = 1; manufacturer <= 3; ++manufacturer) {
        for (int n = 1; n <= productCount(manufacturer); ++n) {
            // Integer division puts products 1 to 4 in collection 0 and 13 to 16 in collection 3.
            // Products of the other manufacturers all take the name of the first collection.
            const int collection = manufacturer == 1 ? (n - 1) / 4 : 0;
            // Manufacturer, class and n together identify a product. The class formula 1 + n % 3
            // is repeated in PREPRO, IMPPED and MOVESTE, so a change here must reach those rows
            // too, or they would point to no product.
            insert(QStringLiteral("PRODUTO"),
                   {{"COD_LINHA", manufacturer}, {"COD_CLASSE", 1 + n % 3}, {"SEQ_USUARIO", n},
                    {"COD_DA_FABRICA", productCode(manufacturer, n)},
                    {"DESCRICAO", QString::fromUtf8(kDescriptions[(n + manufacturer) % 4])},
                    {"COD_BARRA", QStringLiteral("78912345%1").arg(manufacturer * 10000 + n, 12, 10, QLatin1Char('0'))},
                    {"UNIDADE", "PAR"}, {"ESTOQUE", 1234.5 + 17 * n}, {"PRECO_VENDA", salePrice(manufacturer, n)},
                    {"PRECO_MINIMO", salePrice(manufacturer, n) - 5}, {"PRECO_COMPRA", purchasePrice(manufacturer, n)},
                    {"LINHA", names[collection]}, {"ATIVADO", 0}});
            if (manufacturer != 1)
                continue;
            for (int reference : referencesOf(collection)) {
                // The factor runs from 0.80 for the first reference to 1.15 for the eighth, in
                // steps of 0.05. Product 5 sells at 183.85 and belongs to collection 1, so its
                // only reference price is 147.08.
                insert(QStringLiteral("PREPRO"), {{"LINHA", 1}, {"CLASSE", 1 + n % 3}, {"SEQ", n}, {"REFERENCIA", titles[reference]},
                                                  {"PRECO", realisticCents(salePrice(1, n) * (0.8 + 0.05 * reference))}});
            }
        }
    }
}

void RealisticReports::addOrders()
{
    // Every manufacturer's line totals have four decimals, as its settings store the switch.
    for (int manufacturer = 1; manufacturer <= 3; ++manufacturer) {
        ManufacturerFlags flags(ManufacturerFlags::blank());
        flags.set(11, QLatin1Char('1'));
        writeManufacturerFlags(dm(), manufacturer, flags);
    }
    for (int i = 0; i < kOrders; ++i) {
        const int pedido = 1001 + i;
        const int manufacturer = orderManufacturer(i);
        const QDate date = orderDate(i);
        // The totals start at zero and calculateOrder is called once the items and discounts are
        // in. Every seventh order has a seller's commission of its own, 4.5. Every fourth is
        // scheduled ten days after its date, and the others store a null date there.
        insert(QStringLiteral("CAPPED"),
               {{"PEDIDO", pedido}, {"DATAPEDIDO", date}, {"CODIGOCLIENTE", orderClient(i)}, {"CODIGOFORNECEDOR", manufacturer},
                {"CODIGOVENDEDOR", orderSeller(i)}, {"VALORPEDIDO", 0.0}, {"QTDTOTAL", 0.0}, {"TOTIPI", 0.0}, {"TOTSUBTRI", 0.0},
                {"TOTDES", 0.0}, {"VALDESDIG", 0.0}, {"PERCOMVEN", i % 7 == 0 ? 4.5 : 0.0}, {"PERCOMREP", 5},
                {"CONDICAOPAGAMENTO", "30/60/90/120/150 dias fora o mês"}, {"DATAENTREGA", "15/05/2026"}, {"LANCADO", 0},
                {"CANCELADO", 0}, {"PROGRAMADO", i % 4 == 0 ? 1 : 0},
                {"DATAPROGRAMACAO", i % 4 == 0 ? QVariant(date.addDays(10)) : QVariant()}, {"CODIGOTRANSPORTADORA", 5}});
        for (int k = 0; k < 3; ++k) {
            // Three consecutive products, wrapping at the end of the range: order 15 is of
            // manufacturer 1 and takes products 16, 1 and 2.
            const int n = 1 + (i + k) % productCount(manufacturer);
            // The first line gets a fractional quantity in two orders out of five, 12.5 when i % 5
            // is 0 and 7.5 when it is 2. All other lines get whole numbers from 6 to 36: order 1
            // has 13, 18 and 23.
            const double quantity = k == 0 && i % 5 == 0 ? 12.5 : k == 0 && i % 5 == 2 ? 7.5 : 6 + (i * 7 + k * 5) % 31;
            insert(QStringLiteral("IMPPED"),
                   {{"PEDIDO", pedido}, {"FORNECEDOR", manufacturer}, {"CLASSE", 1 + n % 3}, {"SEQUSUARIO", n},
                    {"COR", "Preto fosco e caramelo"}, {"SEQ", k + 1}, {"ITEM", k + 1},
                    {"PRODUTO", productCode(manufacturer, n)}, {"QTDTOTAL", quantity},
                    {"DESCRICAO", QString::fromUtf8(kDescriptions[(n + manufacturer) % 4])},
                    {"COMPLEMENTO", "Linha Outono Inverno 2026 Luxo"}, {"PERCDES", 10}, {"VALDES", 0.0},
                    {"IPIPER", manufacturer == 3 ? 5 : 0}, {"IPI", 0.0}, {"VALORDIGITADO", realisticCents(salePrice(manufacturer, n))},
                    {"SUBTRI", 0.0}, {"UNIDADE", "PAR"}});
        }
        // The order's cascade, as typed in its discounts panel.
        CascadeDiscounts cascade(dm(), pedido);
        for (const double percent : {10.0, 5.0, 2.78, 3.5, 1.25})
            cascade.addOrderPercent(percent);
        // Has to stay last in the loop, after the header, its three items and its discounts are
        // stored.
        calculateOrder(pedido);
    }
    // Two orders of the own company given by their totals alone, typed to the ten-thousandth as
    // the header's total field takes them, so that not every value of the period ends at the
    // cent: 1.234,5649 and 2.345,6749 print as 1.234,56 and 2.345,67 but come to 3.580,2398.
    const double typedTotals[] = {1234.5649, 2345.6749};
    // Orders 1091 and 1092, on 10 March and 10 April. They have no items and calculateOrder is not
    // called for them, so the typed totals stay as they are. addSettlements stops at kOrders and
    // gives them neither commissions nor debits.
    for (int k = 0; k < 2; ++k) {
        insert(QStringLiteral("CAPPED"),
               {{"PEDIDO", 1001 + kOrders + k}, {"DATAPEDIDO", QDate(2026, 3 + k, 10)}, {"CODIGOCLIENTE", kFirstClient},
                {"CODIGOFORNECEDOR", 1}, {"CODIGOVENDEDOR", 3}, {"VALORPEDIDO", typedTotals[k]}, {"QTDTOTAL", 0.0},
                {"PROGRAMADO", 0}, {"CONDICAOPAGAMENTO", "30/60/90"}});
        allowOrderTypedByItsTotal(f.folder(), 1001 + kOrders + k);
    }
    // The own company's sales of the two years before, one order a month.
    for (int year = 2024; year <= 2025; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // The numbers are 801 to 812 for 2024 and 901 to 912 for 2025, below the 1001 where
            // the other orders begin. Adding year - 2000 makes the same month differ by 1 between
            // the years: January is 1258.5649 in 2024 and 1259.5649 in 2025.
            insert(QStringLiteral("CAPPED"),
                   {{"PEDIDO", 100 * (year - 2016) + month}, {"DATAPEDIDO", QDate(year, month, 10)}, {"CODIGOCLIENTE", kFirstClient},
                    {"CODIGOFORNECEDOR", 1}, {"CODIGOVENDEDOR", 3}, {"VALORPEDIDO", 1234.5649 * month + year - 2000},
                    {"QTDTOTAL", 10 * month}, {"PROGRAMADO", 0}, {"CONDICAOPAGAMENTO", "30/60/90"}});
            allowOrderTypedByItsTotal(f.folder(), 100 * (year - 2016) + month);
        }
    }
}

void RealisticReports::addStock()
{
    int lotId = 0;
    for (int n = 1; n <= productCount(1); ++n) {
        for (int k = 0; k < 2; ++k) {
            // The values in braces are evaluated from left to right, so ++lotId in ID comes first
            // and the later fields see the new number. ID must stay ahead of them. Each product
            // gets two lots, under manufacturers 1 and 2, and the 32 lots expire two days apart,
            // from 2 to 64 days after periodStart().
            insert(QStringLiteral("LOTE"),
                   {{"ID", ++lotId}, {"CODIGOFORNECEDOR", 1 + k}, {"LOTE", QStringLiteral("LT-2026-03-%1-CAL-FEM-COURO%2").arg(lotId, 4, 10, QLatin1Char('0')).arg(k)},
                    {"DATAVENCIMENTO", periodStart().addDays(2 * lotId)}, {"ESTOQUE", 125.5 * (k + 1) + n},
                    {"CODPRO", productCode(1, n)}, {"NOTAFISCAL", QStringLiteral("NF-e 000.123.456-%1").arg(lotId, 3, 10, QLatin1Char('0'))}});
        }
    }
    int itemId = 0;
    for (int invoice = 1; invoice <= 6; ++invoice) {
        // The last invoice given by its NF-e access key of 44 digits.
        const QString number = invoice == 6 ? QStringLiteral("43260412345678000190550010009876541000000016")
                                            : QStringLiteral("NF-e 000.987.654-%1").arg(invoice, 3, 10, QLatin1Char('0'));
        insert(QStringLiteral("MOVESTECAB"), {{"ID", invoice}, {"NOTAFISCAL", number}, {"DATAMOVIMENTO", periodStart().addDays(9 * invoice)},
                                              {"CODIGOFORNECEDOR", 1}, {"EFETIVADO", 1}});
        for (int k = 0; k < 4; ++k) {
            // Neighbouring invoices share one product, since each starts three further on but has
            // four items: invoice 1 has products 4 to 7 and invoice 2 has 7 to 10. Invoice 5 wraps
            // round with 16, 1, 2 and 3.
            const int n = 1 + (invoice * 3 + k) % productCount(1);
            insert(QStringLiteral("MOVESTE"),
                   {{"ID", ++itemId}, {"CODLINHA", 1}, {"CODCLASSE", 1 + n % 3}, {"SEQUSUARIO", n}, {"PRODUTO", productCode(1, n)},
                    {"QUANTIDADE", 48.5 + invoice}, {"NOTAFISCAL", number},
                    {"LOTE", QStringLiteral("LT-2026-04-%1-CAL-FEM-COURO1").arg(itemId, 4, 10, QLatin1Char('0'))},
                    {"PRECOVENDA", salePrice(1, n)}, {"PRECOMINIMO", salePrice(1, n) - 5}, {"PRECOCOMPRA", purchasePrice(1, n)}});
        }
    }
}

void RealisticReports::addSettlements()
{
    // The last SEQ used for each manufacturer, indexed by its code, so entry 0 stays unused.
    // Debits are numbered separately per manufacturer.
    int debitSeq[4] = {0, 0, 0, 0};
    for (int i = 0; i < kOrders; ++i) {
        const int pedido = 1001 + i;
        const int manufacturer = orderManufacturer(i);
        const double value = firstValue(dm().DalmorQuib, QStringLiteral("select VALORPEDIDO from CAPPED where PEDIDO = ?"), {pedido}).toDouble();
        const QDate date = orderDate(i);
        // Leaves out every order of manufacturer 3, since orderManufacturer gives 3 exactly when i
        // % 3 is 2. The other 60 orders get one commission row each.
        if (i % 3 != 2) {
            // Four fifths of the order count as delivered and the rest stays as its balance. An
            // order of 1000.00 gives 800.00 delivered and 200.00 open, with commissions of 40.00
            // at 5 percent and 30.00 for seller 3 at 3.75.
            const double delivered = realisticCents(value * 0.8);
            const double sellerRate = orderSeller(i) == 3 ? 3.75 : orderSeller(i) == 7 ? 4.25 : 2.5;
            // The movement falls five days after the order but never later than periodEnd(), which
            // keeps the last orders' commissions from slipping past the period.
            insert(QStringLiteral("COMVEN"),
                   {{"PEDIDO", pedido}, {"SEQ", 1}, {"DATAMOVIMENTO", std::min(date.addDays(5), periodEnd())},
                    {"CODIGOCLIENTE", orderClient(i)}, {"CODIGOVENDEDOR", orderSeller(i)}, {"PERREP", 5}, {"PERVEN", sellerRate},
                    {"CODIGOREPRESENTADA", manufacturer}, {"SALDOPEDIDO", realisticCents(value - delivered)},
                    {"VALORENTREGUE", delivered}, {"COMISSAODIGITADA", realisticTenThousandths(delivered * 0.05)},
                    {"COMISSAOVENDEDOR", realisticTenThousandths(delivered * sellerRate / 100)},
                    {"NF", QStringLiteral("NF 000.123.%1-1").arg(pedido - 1000, 3, 10, QLatin1Char('0'))}, {"PEDREP", "0"}});
        }
        // Odd orders never belong to client 21, so that client has no debits at all, while the
        // other seven share the 45 orders billed here.
        if (i % 2 == 1) {
            const double part = realisticCents(value / 3);
            for (int k = 1; k <= 3; ++k) {
                // The last instalment takes what the two rounded ones leave, so the three add up
                // to the order's value at the cent: 1000.00 splits into 333.33, 333.33 and 333.34.
                const double amount = k < 3 ? part : realisticCents(value - 2 * part);
                // Instalments fall due 8, 16 and 24 days after the order, and only the first has
                // SITUACAO 1. SALDOPEDIDO repeats the whole order value on all three rows, so
                // summing it over them would count the order three times.
                insert(QStringLiteral("DEBCLI"),
                       {{"REPRESENTADA", manufacturer}, {"SEQ", ++debitSeq[manufacturer]}, {"DATAVENCIMENTO", date.addDays(8 * k)},
                        {"VALOR", amount}, {"NRPEDIDO", pedido}, {"SITUACAO", k == 1 ? 1 : 0}, {"SALDOPEDIDO", value},
                        {"TITULO", QStringLiteral("DUP %1/2026-%2A").arg(pedido, 6, 10, QLatin1Char('0')).arg(k, 2, 10, QLatin1Char('0'))},
                        {"CODCLI", orderClient(i)}, {"CODVEN", orderSeller(i)},
                        {"NF", QStringLiteral("NF-e 000.123.456-%1").arg(pedido - 1000, 3, 10, QLatin1Char('0'))}, {"TIPO", 0}});
            }
        }
    }
}

} // namespace repquib::testing
