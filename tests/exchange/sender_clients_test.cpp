// A client without a CPF or CNPJ that a sales person's computer registered and sends in a package
// is registered here as a person of its own, whatever client of this office looks like it, and is
// found again only by the record of where it came from.
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/package_import.h"
#include "exchange/package_writer.h"
#include "registrations/client_record.h"
#include "tests/exchange/calculated_order.h"
#include "tests/exchange/order_tables_fixture.h"

#include <memory>

namespace repquib::testing {
namespace {

const QString kNoNumber = QStringLiteral("00.000.000/0000-00");
constexpr int kSalesPerson = 7;

// A client as the client window registers it: the next free code, without a CPF or CNPJ.
int registerWithoutNumber(TDMTab &dm, const QString &name, const QString &city)
{
    QVariantMap client{{QStringLiteral("NOME"), name},
                       {QStringLiteral("NOMEFAN"), name},
                       {QStringLiteral("CGC"), kNoNumber},
                       {QStringLiteral("RUA"), QStringLiteral("RUA DAS FLORES")},
                       {QStringLiteral("CIDADE"), city},
                       {QStringLiteral("UF"), QStringLiteral("RS")}};
    ClientRecord::fillEmpty(client);
    return ClientRecord(dm).insert(client);
}

// A field of a packet's first record as the package carries it.
QString packetText(const DataPacket &packet, const char *field)
{
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
        if (packet.fields[i].name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return packet.rows.at(0).at(static_cast<qsizetype>(i)).toString();
    }
    ADD_FAILURE() << "no field " << field;
    return {};
}

// A client of this office that looks like the laptop's client: the laptop's name, and where the
// office holds its own.
struct LookAlike {
    const char *what;
    QString laptopName;
    QString officeName;
    int officeClientsBefore; // registered here before it, so that it takes a later code
    bool fromAnotherLaptop;  // registered here from another sales person's package
};

void PrintTo(const LookAlike &c, std::ostream *out) { *out << c.what; }

class SenderClientIdentity : public OrderTablesFixture, public ::testing::WithParamInterface<LookAlike> {
protected:
    // A sales person's computer, knowing the manufacturer of the orders.
    struct Laptop {
        int salesPerson = 0;
        TestDatabases databases;
        std::unique_ptr<TDMTab> dm = databases.dataModule();
    };
    std::unique_ptr<Laptop> laptop(int salesPerson)
    {
        auto made = std::make_unique<Laptop>();
        made->salesPerson = salesPerson;
        insert(*made->dm, QStringLiteral("REPRES"), {{"CODIGO", 7}, {"NOME", "Calçados Aurora"}, {"PEDSEQ", 40}});
        return made;
    }
    // An order of the laptop's client, calculated as the order window leaves it, in a package of
    // its own.
    static PackageContents sentOrder(Laptop &laptop, int pedido, int client)
    {
        addOrder(*laptop.dm, pedido, client, {{"CODIGOVENDEDOR", laptop.salesPerson}});
        addItem(*laptop.dm, pedido, 1, QStringLiteral("BOTA-1"), QStringLiteral("Marrom"), 1);
        calculateAsMade(*laptop.dm, pedido);
        const PackageBuild build = PackageWriter(*laptop.dm).build({PackageOrder{pedido, QString()}});
        EXPECT_EQ(build.included, QList<int>{pedido});
        return build.contents;
    }
    int clientOfOrder(int localNumber)
    {
        return firstValue(target().DalmorQuib, QStringLiteral("select CODIGOCLIENTE from CAPPED where PEDIDO = ?"),
                          {localNumber})
            .toInt();
    }
    PackageImportResult received(const PackageContents &contents)
    {
        PackageImportResult result = PackageImport(target(), dialog).importContents(contents);
        EXPECT_EQ(result.imported, 1) << result.closingMessage().toStdString();
        return result;
    }

    ScriptedImportDialog dialog;
};

TEST_P(SenderClientIdentity, TheSendersClientIsRegisteredOnceAsItsOwnPersonAndFoundAgainByWhereItCameFrom)
{
    const LookAlike &c = GetParam();
    for (int i = 0; i < c.officeClientsBefore; ++i)
        registerWithoutNumber(target(), QStringLiteral("OUTRO CLIENTE %1").arg(i), QStringLiteral("BAGÉ"));
    int officeClient = 0;
    if (c.fromAnotherLaptop) {
        const std::unique_ptr<Laptop> other = laptop(kSalesPerson + 1);
        const int code = registerWithoutNumber(*other->dm, c.officeName, QStringLiteral("PELOTAS"));
        const PackageImportResult first = received(sentOrder(*other, 701, code));
        officeClient = clientOfOrder(first.orders.at(0));
    } else {
        officeClient = registerWithoutNumber(target(), c.officeName, QStringLiteral("PELOTAS"));
    }
    const std::optional<QVariantMap> officeRow = ClientRecord(target()).read(officeClient);
    const int clientsBefore = count(target(), QStringLiteral("CLIENTE"));

    const std::unique_ptr<Laptop> sender = laptop(kSalesPerson);
    const int laptopClient = registerWithoutNumber(*sender->dm, c.laptopName, QStringLiteral("CANOAS"));
    const PackageContents sent = sentOrder(*sender, 601, laptopClient);
    const QString sentName = packetText(sent.clients, "NOME");

    const PackageImportResult first = received(sent);
    const int registered = clientOfOrder(first.orders.at(0));
    EXPECT_NE(registered, officeClient) << "filed on the office's client that looks like it";
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), clientsBefore + 1);
    const std::optional<QVariantMap> row = ClientRecord(target()).read(registered);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("NOME")).toString(), sentName);
    EXPECT_EQ(row->value(QStringLiteral("CIDADE")).toString(), QStringLiteral("CANOAS"));
    EXPECT_EQ(row->value(QStringLiteral("CGC")).toString(), kNoNumber);
    EXPECT_EQ(ClientRecord(target()).read(officeClient), officeRow) << "the office's client is left as it was";
    EXPECT_TRUE(first.closingMessage().contains(
        QStringLiteral("CLIENTE SEM CNPJ/CPF CADASTRADO: %1 - %2, O CLIENTE %3 DO COMPUTADOR DO VENDEDOR %4")
            .arg(QString::number(registered), sentName.trimmed(), QString::number(laptopClient),
                 QString::number(kSalesPerson))))
        << first.closingMessage().toStdString();

    // The laptop's next order of that client goes to the client the first registered.
    const PackageImportResult second = received(sentOrder(*sender, 602, laptopClient));
    EXPECT_EQ(clientOfOrder(second.orders.at(0)), registered);
    EXPECT_EQ(count(target(), QStringLiteral("CLIENTE")), clientsBefore + 1) << "no third client";
    EXPECT_FALSE(second.closingMessage().contains(QStringLiteral("CADASTRADO"))) << second.closingMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    LookAlikes, SenderClientIdentity,
    ::testing::Values(
        LookAlike{"the office's own client of the same code and name", QStringLiteral("MARIA SOUZA"),
                  QStringLiteral("MARIA SOUZA"), 0, false},
        LookAlike{"the office's own client of the same name at another code", QStringLiteral("MARIA SOUZA"),
                  QStringLiteral("MARIA SOUZA"), 2, false},
        // The laptop's client came from a sheet saved in Windows-1252, which has none of the
        // office's client's characters.
        LookAlike{"a name alike only through the code page, same code", QStringLiteral("????"),
                  QStringLiteral("李四商店"), 0, false},
        LookAlike{"another sales person's client of that name and code", QStringLiteral("MARIA SOUZA"),
                  QStringLiteral("MARIA SOUZA"), 0, true}),
    [](const ::testing::TestParamInfo<LookAlike> &info) { return std::to_string(info.index); });

} // namespace
} // namespace repquib::testing
