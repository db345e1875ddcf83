/*
 * Builds, once per test process, a temporary folder of Firebird databases holding a furnished
 * agency. Fresh databases are laid out for each site, the central office's are filled through the
 * program's own stores, and its master data is then copied over the laptops'. The fill goes from
 * the own company to the manufacturers and then to the data keyed by manufacturer code, and
 * connections are closed before their files are copied. A separate database for the phones gets
 * the server tables. A failed check throws, and callers share one finished result.
 */
#include "tests/walk/world_template.h"

#include "catalogue/payment_conditions.h"
#include "catalogue/product_associations.h"
#include "catalogue/product_record.h"
#include "catalogue/size_grids.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "exchange/ftp_account.h"
#include "platform/secret_box.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/percentage_tables.h"
#include "registrations/registration_store.h"
#include "registrations/sales_people.h"
#include "tests/exchange/local_ftp_server.h"
#include "data/firebird_settings.h"
#include "data/statement.h"
#include "tests/realistic/realistic_installation.h"
#include "tests/server_link/central_server.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace repquib::testing::walk {

namespace {

// Throws rather than recording a test failure, so the exception leaves makeTemplate before a
// half-built template can be returned.
void check(bool done, const char *what)
{
    if (!done)
        throw std::runtime_error(std::string("walk template: ") + what);
}

// Entry i belongs to manufacturer i + 2, because code 1 is the own company; the order here
// therefore fixes the codes. The first name has 81 characters and loses its final S when
// addManufacturers cuts it to 80.
const char *const kManufacturerNames[] = {
    "CALÇADOS PASSO FIRME INDÚSTRIA E COMÉRCIO DE ARTEFATOS DE COURO DO VALE DOS SINOS",
    "CONFECÇÕES BOA LINHA TÊXTIL MALHARIA E TECELAGEM DA SERRA GAÚCHA LIMITADA - FILIAL",
    "東京 TRADING IMPORTAÇÃO E EXPORTAÇÃO DE CALÇADOS E ACESSÓRIOS DE COURO LIMITADA EPP",
};

// The switches each manufacturer's orders were set up under: every setting the figures know.
QString setUpSwitches(int manufacturer)
{
    // Starts from default flags and sets at most one position per manufacturer, so manufacturer 1
    // keeps the defaults. The text goes both into the central database and into
    // WorldTemplate::switches, which keeps the two alike.
    ManufacturerFlags flags;
    if (manufacturer == 2)
        flags.set(15, QLatin1Char('S')); // the order's cascade on the items
    if (manufacturer == 3)
        flags.set(11, QLatin1Char('1')); // line totals of four decimals
    if (manufacturer == 4)
        flags.set(15, QLatin1Char('1')); // valued at the typed prices with their taxes
    return flags.text();
}

struct ProductSetUp {
    // %1 takes the manufacturer's code, giving BOTA-COURO-2-0001 for manufacturer 2. No digit may
    // follow the marker directly: QString::arg would read %10 as marker ten.
    const char *code;
    const char *description;
    // Price and IPI are texts with a decimal comma and are read as Latin-1, while the description
    // is read as UTF-8.
    const char *price;
    const char *ipi;
    bool sized;
};

// Every manufacturer's catalogue: four-place prices, IPI, one product with the size grid, and
// one factory code that manufacturers 2 and 3 share (its stock is one).
const ProductSetUp kProducts[] = {
    {"BOTA-COURO-%1-0001", "BOTA CANO MÉDIO COURO NOBUCK SOLADO TRATORADO", "189,9037", "10", false},
    {"TENIS-%1-CASUAL-02", "TENIS CASUAL BRANCO 東京 LONA COM VELCRO DUPLO", "79,9015", "5", false},
    {"CINTO-%1-COURO-003", "CINTO DE COURO LEGÍTIMO FIVELA NÍQUEL ESCOVADO", "45,3333", "0", false},
    {"SAND-%1-GRADE-0004", "SANDÁLIA FEMININA COURO SALTO BLOCO 7 CM TIRA DUPLA", "129,9012", "7,5", true},
};
const char *const kSharedCode = "CAL-2026-OUTONO-0100";

void addManufacturers(TDMTab &dm)
{
    RegistrationStore store(dm.QRep, QStringLiteral("REPRES"));
    // The own company holds code 1 by now, so numbering starts after it.
    store.firstCode = 2;
    for (int code = 2; code <= kLastManufacturer; ++code) {
        QVariantMap values = newManufacturerDefaults();
        const QString name = QString::fromUtf8(kManufacturerNames[code - 2]).left(80);
        values.insert(QStringLiteral("NOME"), name);
        values.insert(QStringLiteral("NOMEFANTASIA"), name.left(30));
        // The code is added to the base number, so the manufacturers' CNPJs differ: 45678902 for
        // code 2, 45678904 for code 4.
        values.insert(QStringLiteral("CNPJ"), RealisticInstallation::cnpj(45678900 + code));
        values.insert(QStringLiteral("CIDADE"), QStringLiteral("NOVO HAMBURGO"));
        values.insert(QStringLiteral("UF"), QStringLiteral("RS"));
        values.insert(QStringLiteral("CEP"), QStringLiteral("93300-000"));
        values.insert(QStringLiteral("ESTADO"), 0);
        values.insert(QStringLiteral("PERCENTUALCOMISSAO"), 5.0);
        values.insert(QStringLiteral("COMIPI"), 0);
        values.insert(QStringLiteral("PAGCOM"), 0);
        // Names, switches and products are all chosen by code, so a store that numbered
        // differently would mix up the manufacturers.
        check(store.insert(values) == code, "manufacturer code out of order");
    }
    // Begins at 1, unlike the loop above, because the own company needs its switches written too.
    for (int code = kFirstManufacturer; code <= kLastManufacturer; ++code)
        writeManufacturerFlags(dm, code, ManufacturerFlags(setUpSwitches(code)));
}

void addConditions(TDMTab &dm)
{
    CondicoesPagamento conditions(dm);
    // Each manufacturer, the own company included, gets the same cash and term conditions under
    // its own code.
    for (int code = kFirstManufacturer; code <= kLastManufacturer; ++code) {
        conditions.inclui(code, {RealisticInstallation::cashCondition(), QStringLiteral("0"), 0.0, QStringLiteral("(+)")});
        conditions.inclui(code, {RealisticInstallation::termCondition(), QStringLiteral("60"), 0.0, QStringLiteral("(+)")});
    }
}

void addSalesPeople(TDMTab &dm)
{
    // NOME is cut to 40 characters: the first name fits exactly, the second has 41 and loses its
    // last letter.
    const char *const names[] = {"RENATO VENDEDOR DA SILVA SANTOS OLIVEIRA", "ΑΝΝΑ ΠΑΠΑΔΟΠΟΥΛΟΥ VENDEDORA DO LITORAL NO"};
    for (int n = 0; n < 2; ++n) {
        const QVariantMap values{{QStringLiteral("NOME"), QString::fromUtf8(names[n]).left(40)},
                                 {QStringLiteral("TELEFONE"), QStringLiteral("(51) 3594-2200")},
                                 {QStringLiteral("COMISSAO"), 3.0},
                                 {QStringLiteral("CNPJ"), QStringLiteral("52998224725")},
                                 {QStringLiteral("CIDADE"), QStringLiteral("PORTO ALEGRE")},
                                 {QStringLiteral("UF"), QStringLiteral("RS")},
                                 {QStringLiteral("CONCOM"), 0},
                                 {QStringLiteral("COMPLEMENTO"), QStringLiteral(".")}};
        // The password is picked for n + 1 before the store has answered with a code, so the check
        // below also confirms that the password went to the right person.
        const SalesPeople::Result saved = SalesPeople(dm).save(0, values, salesPersonPassword(n + 1), QString());
        check(saved.code == n + 1, "sales person code out of order");
        // The application server's row of the sales person holds the password its pulls open to,
        // as the server's administration keeps it (no window of the program writes it).
        Statement(dm.DalmorQuibTransFB, QStringLiteral("update VENDEDOR set SENHA = ? where CODIGO = ?"))
            .exec({salesPersonPassword(n + 1), saved.code});
        // One commission row for each pair of manufacturer and sales person, eight in all, at the
        // same 3 as COMISSAO above.
        for (int manufacturer = kFirstManufacturer; manufacturer <= kLastManufacturer; ++manufacturer)
            TabelaPercentual(dm, TabelaPercentualDef::venRepCom()).save({{manufacturer, saved.code, 0}, 3, false});
    }
}

// Takes code and description apart from setUp, so that the shared product can borrow another
// product's price and IPI. Sale, purchase and minimum price are all the same, and the returned key
// is what the size transfer needs.
ChaveProduto addProduct(TDMTab &dm, int manufacturer, const QString &code, const QString &description,
                        const ProductSetUp &setUp)
{
    CamposProduto campos;
    campos.linha = manufacturer;
    campos.classe = RealisticInstallation::kClass;
    campos.codDaFabrica = code;
    campos.codBarra = QStringLiteral("7891234500001");
    campos.unidade = QStringLiteral("PAR");
    campos.precoVenda = QString::fromLatin1(setUp.price);
    campos.precoCompra = QString::fromLatin1(setUp.price);
    campos.precoMinimo = QString::fromLatin1(setUp.price);
    campos.percIpi = QString::fromLatin1(setUp.ipi);
    campos.descricao = description;
    campos.colecao = QStringLiteral("..");
    campos.estoque = QStringLiteral("1000");
    return ProdutoStore(dm).inclui(campos);
}

void addCatalogue(TDMTab &dm)
{
    // Stored ahead of the products, which carry a class code of their own in addProduct.
    RegistrationStore classes(dm.QCla, QStringLiteral("CLASSE"));
    classes.insert({{QStringLiteral("REPRESENTADA"), 0},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("CALÇADOS E ACESSÓRIOS DE COURO LEGÍTIMO")}});
    QStringList titles = RealisticInstallation::sizeTitles();
    // The grid is handed over with kTitulos titles, so unused places are filled with a dot.
    while (titles.size() < GradesTamanho::kTitulos)
        titles << QStringLiteral(".");
    for (int manufacturer = kFirstManufacturer; manufacturer <= kLastManufacturer; ++manufacturer) {
        // Grid 1 must exist for the manufacturer before transfere below can give its sizes to a
        // product.
        check(GradesTamanho(dm).inclui(manufacturer, 1, titles), "size grid not stored");
        for (const ProductSetUp &setUp : kProducts) {
            const ChaveProduto key = addProduct(dm, manufacturer, QString::fromLatin1(setUp.code).arg(manufacturer),
                                                QString::fromUtf8(setUp.description), setUp);
            if (setUp.sized)
                check(TamanhosProduto(dm).transfere(key, 1), "sizes not given to the product");
        }
        // The same code without a marker goes to both manufacturers, priced like the second
        // product at 79,9015 with 5 IPI and without sizes.
        if (manufacturer == 2 || manufacturer == 3)
            addProduct(dm, manufacturer, QString::fromLatin1(kSharedCode),
                       QStringLiteral("TÊNIS CASUAL INFANTIL LONA COM VELCRO DUPLO"), kProducts[1]);
    }
}

void setUpCentralOffice(TDMTab &dm, int ftpPort)
{
    // The order matters: the manufacturers' codes follow the own company's, and the later steps
    // write rows for codes 1 to 4.
    RealisticInstallation::saveOwnCompany(dm);
    addManufacturers(dm);
    addConditions(dm);
    addSalesPeople(dm);
    addCatalogue(dm);
    ContasFtp(dm, SecretBox()).grava({QStringLiteral("127.0.0.1"), ftpPort, LocalFtpServer::kUser, {}},
                                     LocalFtpServer::kPassword);
}

void copyFile(const QString &from, const QString &to)
{
    // QFile::copy neither creates folders nor overwrites, so both are dealt with first. The
    // removal is what lets master data replace a laptop's fresh copy.
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    check(QFile::copy(from, to), "a database cannot be copied");
}

WorldTemplate makeTemplate(int ftpPort)
{
    // Static because WorldTemplate keeps only the path: the folder has to outlive this call and is
    // deleted when the process ends.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/repquib-walk-template-XXXXXX"));
    check(folder.isValid(), "no folder");
    WorldTemplate made;
    made.folder = folder.path();
    const auto databaseIn = [&](Site site, Database database) {
        return QDir(made.folder).filePath(siteName(site) + QStringLiteral("/DistribuidoraQuib/DadosFB/") + databaseFileName(database));
    };
    {
        TestDatabases fresh;
        for (const Site site : kSites) {
            for (const Database database : {Database::Main, Database::MasterData, Database::Local})
                copyFile(fresh.path(database), databaseIn(site, database));
        }
    }
    {
        // The scope ends and the connections close before the laptops' loop copies this site's
        // master data file.
        TDMTab central;
        central.useDatabasesIn(QFileInfo(databaseIn(Site::C, Database::Main)).path());
        setUpCentralOffice(central, ftpPort);
        for (FbConnection *connection : central.connections())
            connection->close();
    }
    for (const Site laptop : kLaptops) {
        // Only the master data is replaced; the laptop's main and local databases stay as fresh
        // copies.
        copyFile(databaseIn(Site::C, Database::MasterData), databaseIn(laptop, Database::MasterData));
        TDMTab dm;
        dm.useDatabasesIn(QFileInfo(databaseIn(laptop, Database::Main)).path());
        storeComputerBox(dm, ComputerFlags::Preposto, true);
        for (FbConnection *connection : dm.connections())
            connection->close();
    }
    // The phones' orders and clients wait on the central office's server, in a database of its own.
    {
        TestDatabases fresh;
        const QString phones = QDir(made.folder).filePath(QStringLiteral("phones/") + databaseFileName(Database::Main));
        copyFile(fresh.path(Database::Main), phones);
        FbConnection server(QStringLiteral("WalkPhones"));
        const FirebirdCredentials credentials = firebirdCredentials();
        server.setCredentials(credentials.user, credentials.password);
        server.setDatabase(phones);
        FbTransaction tables(server);
        for (const QString &ddl : serverTableStatements())
            Statement(server, ddl).exec();
        // Firebird's DDL is transactional, so the new tables last only once this commit is done,
        // and it must come before the close.
        tables.commit();
        server.close();
    }
    for (int manufacturer = kFirstManufacturer; manufacturer <= kLastManufacturer; ++manufacturer)
        made.switches[manufacturer] = setUpSwitches(manufacturer);
    return made;
}

} // namespace

const WorldTemplate &worldTemplate(int ftpPort)
{
    // The first call's port is the one stored in the FTP account; a later call with another port
    // gets the same template. If building throws, the next call tries again.
    static const WorldTemplate made = makeTemplate(ftpPort);
    return made;
}

QString salesPersonPassword(int salesPerson)
{
    // Any number other than 1 gets the second password, so a third sales person would share it.
    return salesPerson == 1 ? QStringLiteral("Rota86") : QStringLiteral("Zeta42");
}

} // namespace repquib::testing::walk
