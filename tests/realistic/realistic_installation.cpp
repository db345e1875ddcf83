/*
 * Fills a database with a realistic installation through the program's own stores, so that the
 * rows are shaped as the program would save them. The constructor adds the company, manufacturers,
 * payment conditions, sales people, clients and catalogue in that order, because later steps use
 * codes that earlier ones produced. Tests then describe an order and hand it to addOrder, which
 * stores header, items and discounts, recalculates and applies the adjustments. A manufacturer's
 * code stands for its commission terms, and manufacturer and termsOf convert between the two. A
 * step that is checked and fails throws, which ends the set-up.
 */
#include "tests/realistic/realistic_installation.h"

#include "catalogue/payment_conditions.h"
#include "catalogue/product_associations.h"
#include "catalogue/size_grids.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/commission_split.h"
#include "orders/item_save.h"
#include "orders/manufacturer_flags.h"
#include "orders/money_text.h"
#include "orders/order_header_store.h"
#include "orders/order_numbering.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "registrations/client_entry.h"
#include "registrations/client_record.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/own_company.h"
#include "registrations/percentage_tables.h"
#include "registrations/registration_store.h"
#include "registrations/sales_people.h"

#include <stdexcept>

namespace repquib::testing {

namespace {

// PAGCOM 0 for 2 to 5, 1 for 6 to 9; PERCOMFAT empty, 0, 30, 100 in turn.
constexpr int kTermsCount = 8;
// The position in this array is part of the manufacturer's code, so changing the order changes
// which code has which terms. An empty value and 0.0 are two different terms.
const std::optional<double> kPerComFat[] = {std::nullopt, 0.0, 30.0, 100.0};

// Indexed by the code less kFirstManufacturer. The size is fixed, so a shorter list would still
// compile and leave null pointers at its end.
const char *const kManufacturerNames[kTermsCount] = {
    "CALÇADOS AURORA INDÚSTRIA E COMÉRCIO DE ARTEFATOS DE COURO DO RIO GRANDE DO SUL.",
    "MALHARIA SERRA GAÚCHA CONFECÇÕES DE ROUPAS FEMININAS, MASCULINAS E INFANTIS LTDA",
    "INDÚSTRIA DE CALÇADOS VALE DOS SINOS - BOTAS, SAPATOS E SANDÁLIAS DE COURO LTDA.",
    "TÊXTIL FLORESTA NEGRA TECELAGEM, MALHAS E ARTIGOS DE CAMA, MESA E BANHO S/A - RS",
    "CURTUME PALMEIRAS DAS MISSÕES COURO ACABADO, NAPA E NOBUCK PARA CALÇADOS EIRELI.",
    "BOLSAS E ACESSÓRIOS PRIMAVERA DO SUL INDÚSTRIA E COMÉRCIO DE ARTIGOS DE MODA LTD",
    "FÁBRICA DE CHINELOS E RASTEIRAS DO LITORAL NORTE GAÚCHO INDÚSTRIA E COMÉRCIO LTD",
    "CONFECÇÕES CAMPOS DE CIMA DA SERRA MODA INFANTIL, JUVENIL E ADULTA LTDA FILIAL 3",
};

// The product's column, read as the item screen reads it when the product is picked.
QString productText(TDMTab &dm, const ChaveProduto &key, const char *column)
{
    // A column name cannot be bound as a parameter, so it is put into the statement's text; the
    // callers here pass fixed names. The three parts of the key are bound.
    return firstValue(dm.DalmorQuibTransFB,
                      QStringLiteral("select %1 from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?")
                          .arg(QLatin1String(column)),
                      {key.linha, key.classe, key.seq})
        .toString();
}

// Throws rather than using a GoogleTest assertion, because an ASSERT_ would leave just the helper
// and the set-up would go on with a part missing.
void check(bool done, const char *what)
{
    if (!done)
        throw std::runtime_error(std::string("realistic installation: ") + what);
}

// Loads, changes and saves the whole record, so fields the change does not touch keep their stored
// values.
void changeOwnCompanyOf(TDMTab &dm, const std::function<void(OwnCompany &)> &change)
{
    OwnCompanyStore store(dm);
    OwnCompany company = store.load();
    change(company);
    check(store.save(company, QString(), QString()) == OwnCompanyStore::Result::Saved, "own company not saved");
}

} // namespace

// Computes check digits that are right for the root, so the number passes a modulo 11 check. For
// 11222333 the first sum is 102, rest 3, digit 8; the second sum is 120, rest 10, digit 1; the
// result is 11.222.333/0001-81. The root must have at most eight digits, as a longer one would
// shift the groups.
QString RealisticInstallation::cnpj(int root)
{
    // The root's eight digits, branch 0001, and the two check digits over them.
    QString digits = QStringLiteral("%1").arg(root, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    // The second pass runs over thirteen digits, as it includes the check digit the first pass
    // appended.
    for (int pass = 0; pass < 2; ++pass) {
        int sum = 0;
        int weight = 2;
        for (qsizetype i = digits.size() - 1; i >= 0; --i) {
            sum += digits.at(i).digitValue() * weight;
            // Weights run from the right as 2 to 9 and then start again at 2.
            weight = weight == 9 ? 2 : weight + 1;
        }
        const int rest = sum % 11;
        // A rest of 0 or 1 would give 11 or 10, which is not a single digit, so it becomes 0.
        digits += QString::number(rest < 2 ? 0 : 11 - rest);
    }
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

QString RealisticInstallation::ownCompanyName()
{
    return QStringLiteral("QUIB REPRESENTAÇÕES COMERCIAIS E DISTRIBUIDORA DE CALÇADOS DA SERRA GAÚCHA LTDA.");
}

// A code outside the range gives a null string instead of reading past the array.
QString RealisticInstallation::manufacturerName(int code)
{
    if (code < kFirstManufacturer || code > kLastManufacturer)
        return QString();
    return QString::fromUtf8(kManufacturerNames[code - kFirstManufacturer]);
}

// Codes come in two blocks of four, one for each PAGCOM. With 2 as the first code, PAGCOM 1 and
// PERCOMFAT 30 give 2 + 4 * 1 + 2 = 8. PAGCOM must be 0 or 1. The percentage is compared exactly,
// so it has to be one of the four listed values.
int RealisticInstallation::manufacturer(const CommissionTerms &terms)
{
    for (int k = 0; k < 4; ++k) {
        if (kPerComFat[k] == terms.perComFat)
            return kFirstManufacturer + 4 * terms.pagCom + k;
    }
    throw std::invalid_argument("realistic installation: no manufacturer with that PERCOMFAT");
}

// The inverse of manufacturer: code 8 gives k = 6, so PAGCOM is 6 / 4 = 1 and PERCOMFAT is entry 6
// % 4 = 2, which is 30. The code must lie in the range of the manufacturers, since it is used as
// an index unchecked.
CommissionTerms RealisticInstallation::termsOf(int manufacturer)
{
    const int k = manufacturer - kFirstManufacturer;
    return {k / 4, kPerComFat[k % 4]};
}

QStringList RealisticInstallation::sizeTitles()
{
    return {QStringLiteral("33"), QStringLiteral("34"), QStringLiteral("35"), QStringLiteral("36"),
            QStringLiteral("37"), QStringLiteral("38"), QStringLiteral("39"), QStringLiteral("40")};
}

// The code is padded to two digits: manufacturer 2 gives REF-02-LINHA-BASICA1.
QString RealisticInstallation::productCode(int manufacturer)
{
    return QStringLiteral("REF-%1-LINHA-BASICA1").arg(manufacturer, 2, 10, QLatin1Char('0'));
}

// Keep this order: the commissions are saved for manufacturers and sales people together, the
// clients carry m_salesPerson, and the products belong to manufacturers.
RealisticInstallation::RealisticInstallation(TDMTab &dm) : m_dm(dm)
{
    saveOwnCompany(dm);
    addManufacturers();
    addConditions();
    addSalesPeople();
    addClients();
    addCatalogue();
}

// Lets a test change single fields of the company after the set-up and leave the rest as it was.
void RealisticInstallation::changeOwnCompany(const std::function<void(OwnCompany &)> &change)
{
    changeOwnCompanyOf(m_dm, change);
}

void RealisticInstallation::saveOwnCompany(TDMTab &dm)
{
    changeOwnCompanyOf(dm, [](OwnCompany &company) {
        company.Nome = ownCompanyName();
        company.NomeFantasia = QStringLiteral("QUIB REPRESENTAÇÕES");
        company.Ie = QStringLiteral("096/1234567");
        company.CGC = cnpj(12345678);
        company.Endereco = QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA, 1500, SALA 1204, BLOCO B");
        company.Bairro = QStringLiteral("DISTRITO INDUSTRIAL NORTE");
        company.Cidade = QStringLiteral("NOVO HAMBURGO");
        company.Uf = QStringLiteral("RS");
        company.Cep = QStringLiteral("93300-000");
        company.Telefone = QStringLiteral("(51) 3594-2200");
        company.Email = QStringLiteral("pedidos@quibrepresentacoes.com.br");
        company.Contato = QStringLiteral("ANA PAULA FERREIRA");
    });
}

void RealisticInstallation::addManufacturers()
{
    RegistrationStore store(m_dm.QRep, QStringLiteral("REPRES"));
    // Makes the numbering start at the first manufacturer's code instead of the store's own start.
    store.firstCode = kFirstManufacturer;
    for (int code = kFirstManufacturer; code <= kLastManufacturer; ++code) {
        const CommissionTerms terms = termsOf(code);
        // Starts from the values the program gives a new manufacturer; the inserts below replace
        // the entries of the same name.
        QVariantMap values = newManufacturerDefaults();
        values.insert(QStringLiteral("NOME"), manufacturerName(code));
        values.insert(QStringLiteral("NOMEFANTASIA"), manufacturerName(code).left(30));
        // Adding the code gives each manufacturer its own root and so its own number: code 2 has
        // the root 45678902.
        values.insert(QStringLiteral("CNPJ"), cnpj(45678900 + code));
        values.insert(QStringLiteral("CIDADE"), QStringLiteral("SANTO ANTÔNIO DA PATRULHA"));
        values.insert(QStringLiteral("UF"), QStringLiteral("RS"));
        values.insert(QStringLiteral("CEP"), QStringLiteral("95500-000"));
        values.insert(QStringLiteral("ESTADO"), 0);
        values.insert(QStringLiteral("PERCENTUALCOMISSAO"), 5.0);
        values.insert(QStringLiteral("COMIPI"), 0);
        values.insert(QStringLiteral("PAGCOM"), terms.pagCom);
        // An empty QVariant keeps "no percentage" apart from 0.0, which is the next manufacturer's
        // value.
        values.insert(QStringLiteral("PERCOMFAT"), terms.perComFat ? QVariant(*terms.perComFat) : QVariant());
        // Names, products and commission terms are all worked out from the code, so a manufacturer
        // stored under another code would make them disagree. Manufacturers must therefore be
        // inserted in ascending order.
        check(store.insert(values) == code, "manufacturer code out of order");
    }
}

void RealisticInstallation::addConditions()
{
    // Each manufacturer gets the same three conditions, so a test can combine any of them with any
    // manufacturer.
    CondicoesPagamento conditions(m_dm);
    for (int code = kFirstManufacturer; code <= kLastManufacturer; ++code) {
        conditions.inclui(code, {cashCondition(), QStringLiteral("0"), 0.0, QStringLiteral("(+)")});
        conditions.inclui(code, {termCondition(), QStringLiteral("60"), 0.0, QStringLiteral("(+)")});
        conditions.inclui(code, {groupedCondition(), QStringLiteral("5"), 0.0, QStringLiteral("(+)")});
    }
}

// Saves with code 0 and returns the code that the store reports. Name, rate and CONCOM are the
// caller's; the other details are the same for each sales person.
int RealisticInstallation::addSalesPerson(const QString &name, double rate, int conCom)
{
    const QVariantMap values{{QStringLiteral("NOME"), name},
                             {QStringLiteral("TELEFONE"), QStringLiteral("(51) 3594-2200 RAMAL 2231")},
                             {QStringLiteral("CELULAR"), QStringLiteral("(51) 99876-5432")},
                             {QStringLiteral("COMISSAO"), rate},
                             {QStringLiteral("BANCO"), QStringLiteral("BANRISUL")},
                             {QStringLiteral("AGENCIA"), QStringLiteral("0123-4")},
                             {QStringLiteral("CONTACORRENTE"), QStringLiteral("0012345678-9")},
                             {QStringLiteral("CNPJ"), QStringLiteral("52998224725")},
                             {QStringLiteral("RG"), QStringLiteral("1234567890")},
                             {QStringLiteral("RUA"), QStringLiteral("RUA MARECHAL FLORIANO PEIXOTO, 1500")},
                             {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO HISTÓRICO")},
                             {QStringLiteral("CIDADE"), QStringLiteral("PORTO ALEGRE")},
                             {QStringLiteral("UF"), QStringLiteral("RS")},
                             {QStringLiteral("CEP"), QStringLiteral("90020-060")},
                             {QStringLiteral("EMAIL"), QStringLiteral("vendas@quibrepresentacoes.com.br")},
                             {QStringLiteral("CONCOM"), conCom},
                             {QStringLiteral("COMPLEMENTO"), QStringLiteral("..")}};
    return SalesPeople(m_dm).save(0, values, QString(), QString()).code;
}

// Stores the rate for one pair of manufacturer and sales person. The table takes CONCOM as a yes
// or no: 1 is yes, any other number is no.
void RealisticInstallation::setCommission(int manufacturer, int salesPerson, double rate, int conCom)
{
    TabelaPercentual(m_dm, TabelaPercentualDef::venRepCom()).save({{manufacturer, salesPerson, 0}, rate, conCom == 1});
}

// The two sales people have the same rate of 3 and differ in CONCOM, 0 against 1, both in their
// own record and in the row for each manufacturer. A difference between their orders can then be
// put down to CONCOM.
void RealisticInstallation::addSalesPeople()
{
    m_salesPerson = addSalesPerson(QStringLiteral("ROBERTO WOLFFENBUTTEL VASCONCELLOS FILHO"), 3, 0);
    m_releasingSalesPerson = addSalesPerson(QStringLiteral("MARIA EDUARDA COSTA SILVA DE ALBUQUERQUE"), 3, 1);
    for (int code = kFirstManufacturer; code <= kLastManufacturer; ++code) {
        setCommission(code, m_salesPerson, 3, 0);
        setCommission(code, m_releasingSalesPerson, 3, 1);
    }
}

// Needs m_salesPerson, which addSalesPeople sets. The common details describe a complete client;
// name, trade name and CNPJ come from the caller.
int RealisticInstallation::addClient(const QString &name, const QString &tradeName, const QString &cnpj,
                                     const QVariantMap &more)
{
    QVariantMap values{
        {QStringLiteral("NOME"), name},
        {QStringLiteral("NOMEFAN"), tradeName},
        {QStringLiteral("DATACADASTRO"), QDate(2023, 5, 2)},
        {QStringLiteral("IE"), QStringLiteral("096/1234567-89")},
        {QStringLiteral("CGC"), cnpj},
        {QStringLiteral("CONTATO"), QStringLiteral("JOANA PEREIRA DA SILVA")},
        {QStringLiteral("RUA"), QStringLiteral("RUA CORONEL BORDINI FAGUNDES DE ALBUQUERQUE E SILVA, GALERIA CENTRAL")},
        {QStringLiteral("NUMERO"), QStringLiteral("1500")},
        {QStringLiteral("BAIRRO"), QStringLiteral("VILA NOVA ESPERANÇA")},
        {QStringLiteral("CIDADE"), QStringLiteral("SÃO LEOPOLDO")},
        {QStringLiteral("UF"), QStringLiteral("RS")},
        {QStringLiteral("CEP"), QStringLiteral("93010-000")},
        {QStringLiteral("TELEFONE"), QStringLiteral("(51) 3594-2200")},
        {QStringLiteral("EMAIL"), QStringLiteral("compras@belavistacalcados.com.br")},
        {QStringLiteral("SITUACAO"), 0},
        {QStringLiteral("CODVEN"), m_salesPerson},
    };
    // Comes after the defaults so that the caller's entries win: a map with UF set to SC replaces
    // RS and leaves the other fields alone.
    values.insert(more);
    ClientRecord record(m_dm);
    const ClientSave saved = GravaCliente(record, values, false, 0, QString());
    check(saved.status == ClientSave::Status::Saved, "client not saved");
    return saved.code;
}

// The two clients have different CNPJ roots. The first is the one orderOfAThousand uses.
void RealisticInstallation::addClients()
{
    m_client = addClient(QStringLiteral("COMÉRCIO DE CALÇADOS E ACESSÓRIOS BELA VISTA DO VALE DOS SINOS LTDA ME FILIAL 02"),
                         QStringLiteral("BELA VISTA CALÇADOS E ACESSÓRIOS - LOJA CENTRO SUL"), cnpj(11222333));
    m_otherClient = addClient(QStringLiteral("ARMAZÉM CENTRAL DE CONFECÇÕES, CALÇADOS E ARTIGOS DE COURO DA SERRA GAÚCHA LTDA."),
                              QStringLiteral("ARMAZÉM CENTRAL CONFECÇÕES E CALÇADOS - SERRA ALTA"), cnpj(11444777));
}

// Uses the one price for sale, purchase and minimum, so the product has no margin. Prices are
// texts with a decimal comma, as in 100,00. The key that comes back holds the sequence number that
// later calls need to find the product.
ChaveProduto RealisticInstallation::addProduct(int manufacturer, const QString &code, const QString &description,
                                               const QString &price, const QString &estoque)
{
    CamposProduto campos;
    campos.linha = manufacturer;
    campos.classe = kClass;
    campos.codDaFabrica = code;
    campos.codBarra = QStringLiteral("7891234500001");
    campos.unidade = QStringLiteral("PAR");
    campos.precoVenda = price;
    campos.precoCompra = price;
    campos.precoMinimo = price;
    campos.descricao = description;
    campos.colecao = QStringLiteral("..");
    campos.estoque = estoque;
    return ProdutoStore(m_dm).inclui(campos);
}

void RealisticInstallation::addCatalogue()
{
    // The classes come before the products, which are all filed under kClass.
    RegistrationStore classes(m_dm.QCla, QStringLiteral("CLASSE"));
    classes.insert({{QStringLiteral("REPRESENTADA"), 0},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("CALÇADOS FEMININOS DE COURO LEGÍTIMO - LINHA CASUAL E SOCIAL")}});
    classes.insert({{QStringLiteral("REPRESENTADA"), 0},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("BOLSAS, CINTOS E ACESSÓRIOS DE COURO PARA TODAS AS OCASIÕES")}});

    // Products are appended in ascending order of code because product finds them by position.
    for (int code = kFirstManufacturer; code <= kLastManufacturer; ++code) {
        m_products.push_back(addProduct(code, productCode(code),
                                        QStringLiteral("BOTA CANO MÉDIO MASCULINA COURO NOBUCK, SOLADO TRATORADO %1").arg(code),
                                        QStringLiteral("100,00")));
    }

    GradesTamanho grids(m_dm);
    QStringList titles = sizeTitles();
    // Fills the grid up to its full number of titles; the places after the eight sizes hold a full
    // stop.
    while (titles.size() < GradesTamanho::kTitulos)
        titles << QStringLiteral(".");
    check(grids.inclui(kWithSizeGrids, 1, titles), "size grid not stored");
    // Kept outside m_products, so that list still has one entry for each manufacturer, in order.
    m_sizedProduct = addProduct(kWithSizeGrids, sizedProductCode(),
                                QStringLiteral("SANDÁLIA FEMININA COURO LEGÍTIMO SALTO BLOCO 7 CM TIRA DUPLA"),
                                QStringLiteral("129,90"));
    // Needs both the stored grid 1 and the product's key, so it comes after the two steps above.
    check(TamanhosProduto(m_dm).transfere(m_sizedProduct, 1), "sizes not given to the product");

    // The same factory code, description and price under two manufacturers: a lookup by code alone
    // finds two products, and the manufacturer has to tell them apart.
    m_sharedAt2 = addProduct(kWithSizeGrids, sharedCode(), QStringLiteral("TÊNIS CASUAL INFANTIL LONA COM VELCRO DUPLO"),
                             QStringLiteral("79,90"));
    m_sharedAt3 = addProduct(kSharingCode, sharedCode(), QStringLiteral("TÊNIS CASUAL INFANTIL LONA COM VELCRO DUPLO"),
                             QStringLiteral("79,90"));
}

// The position is the code less the first code: with 2 as the first, manufacturer 5 is at position
// 3.
ChaveProduto RealisticInstallation::product(int manufacturer) const
{
    return m_products.at(static_cast<std::size_t>(manufacturer - kFirstManufacturer));
}

// Any code other than kSharingCode gives the product of kWithSizeGrids, so pass one of these two.
ChaveProduto RealisticInstallation::sharedCodeProduct(int manufacturer) const
{
    return manufacturer == kSharingCode ? m_sharedAt3 : m_sharedAt2;
}

// Stores the order as typed, then recalculates it and lastly applies the two commission
// adjustments, so that they are laid on calculated values. To get an order before any
// recalculation, call addTypedOrder instead.
int RealisticInstallation::addOrder(const RealisticOrder &order)
{
    const int pedido = addTypedOrder(order);
    // Reads the discount back from the stored header instead of using the typed text, so the
    // calculation starts from what the database holds. A null value counts as 0.
    const QVariant valueDiscount =
        Statement(m_dm.DalmorQuib, QStringLiteral("select VALDESDIG from CAPPED where PEDIDO = ?")).scalar({pedido});
    OrderRecalculation(m_dm).recalculate(
        {.pedido = pedido,
         .switches = calculationSwitches(loadManufacturerFlags(m_dm, order.manufacturer)),
         .orderValueDiscount = valueDiscount.toDouble(),
         .sizesAsStored = false});
    GravaAjustes(m_dm, pedido, {order.perComRep, order.perComVen});
    return pedido;
}

// Reserves the number first, because header, items and cascade are all stored under it. The header
// goes in before the items that belong to it.
int RealisticInstallation::addTypedOrder(const RealisticOrder &order)
{
    const int pedido = OrderNumbering(m_dm).reserve();
    OrderHeaderValues header;
    header.pedido = pedido;
    header.codigoVendedor = order.salesPerson;
    header.codigoCliente = order.client;
    header.codigoFornecedor = order.manufacturer;
    header.dataPedido = order.date;
    // Delivery is 30 days after the order and is kept as text: an order of 10/03/2024 gets
    // 09/04/2024.
    header.dataEntrega = order.date.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    header.comprador = QStringLiteral("JOANA PEREIRA");
    header.condicaoPagamento = order.condition;
    header.colecao = QStringLiteral(".");
    header.referencia = QStringLiteral(".");
    header.ordCom = QStringLiteral(".");
    header.observacao = QStringLiteral(".");
    OrderHeaderStore(m_dm).insert(header);

    for (const RealisticItem &item : order.items)
        addItem(pedido, order.manufacturer, item);
    // Percentages are added in the order of the list, one call for each.
    CascadeDiscounts cascade(m_dm, pedido);
    for (const double percent : order.orderCascade)
        cascade.addOrderPercent(percent);
    // The discount in value on the whole order as the final screen stores it when its field is left.
    double valueDiscount = 0;
    // An empty text means that no discount was typed, and the stored header is left as it is.
    if (!order.valueDiscount.isEmpty()) {
        const std::optional<double> typed = readTypedNumber(order.valueDiscount);
        // Refuses a text that is not a number as well as a negative amount. As check throws, the
        // value can be read on the next line; 0 is accepted and stored.
        check(typed && *typed >= 0, "order value discount refused");
        valueDiscount = *typed;
        OrderHeaderStore(m_dm).storeOrderValueDiscount(pedido, valueDiscount);
    }
    return pedido;
}

// Fills the entry as the item screen would: code and description come from the catalogue row,
// while price, colour, unit and quantities come from the test. The header must already be stored
// under this number.
void RealisticInstallation::addItem(int pedido, int manufacturer, const RealisticItem &item)
{
    ItemEntry entry;
    entry.pedido = pedido;
    entry.manufacturer = manufacturer;
    entry.codLinha = item.product.linha;
    entry.codClasse = item.product.classe;
    entry.seqUsuario = item.product.seq;
    entry.lanPorRef = 0;
    entry.codDaFabrica = productText(m_dm, item.product, "COD_DA_FABRICA");
    entry.descricao = productText(m_dm, item.product, "DESCRICAO");
    entry.corP = item.colour;
    entry.unidade = item.unit;
    entry.valDig = item.price;
    // An untouched discount or IPI field counts as "0", so a test may leave it empty. The discount
    // in value below is passed on as it is.
    entry.desconto = item.discountPercent.isEmpty() ? QStringLiteral("0") : item.discountPercent;
    entry.percIpi = item.percIpi.isEmpty() ? QStringLiteral("0") : item.percIpi;
    entry.subTri = QStringLiteral("0");
    entry.valDes = item.valueDiscount;
    entry.tipo = item.tipo;
    entry.sizes = item.sizes;
    entry.quantity = item.quantity;
    // The item screen prices each item by the manufacturer's switches of the moment.
    const QString switches = loadManufacturerFlags(m_dm, manufacturer);
    // These four switches decide how taxes and discounts enter the price. They are loaded again
    // for each item, so a change to the manufacturer affects items added afterwards; addOrder
    // loads them once more for its recalculation.
    entry.withoutIpi = manufacturerSwitchChecked(switches, ManufacturerSwitch::SI);
    entry.withoutSt = manufacturerSwitchChecked(switches, ManufacturerSwitch::SB);
    entry.discountOnItems = manufacturerSwitchChecked(switches, ManufacturerSwitch::IncItens);
    entry.typedPriceWithTaxes = countsTypedPriceWithTaxes(switches);
    const ItemSaveResult saved = ItemSave(m_dm).save(entry);
    // Stops at a refused item, as an order with a missing line would give wrong totals without a
    // hint of the cause.
    check(saved.saved, "order item refused");
}

// Builds the order without storing it: 10 pieces at 100,00 make 1000,00 before discounts and
// taxes, which makes percentages easy to check by head. The caller can change fields before
// passing it to addOrder.
RealisticOrder RealisticInstallation::orderOfAThousand(int manufacturer, const QString &condition) const
{
    RealisticOrder order;
    order.manufacturer = manufacturer;
    order.client = m_client;
    order.salesPerson = m_salesPerson;
    order.condition = condition;
    RealisticItem item;
    item.product = product(manufacturer);
    item.price = QStringLiteral("100,00");
    item.quantity = 10;
    order.items.push_back(item);
    return order;
}

void RealisticInstallationTest::SetUp()
{
    // The installation keeps a reference to this data module, so m_dm has to be set first and
    // outlive it. An exception from the set-up is reported by GoogleTest as a failure of the test.
    m_dm = m_dbs.dataModule();
    m_installation = std::make_unique<RealisticInstallation>(*m_dm);
}

} // namespace repquib::testing
