/*
 * Checks the state in which the data modules come into being, before anything connects or loads.
 * Each test builds its own module on the stack, so no state passes from one test to the next. The
 * TDMTab tests walk its queries, connections and in-memory data sets and compare counts, names and
 * field positions with fixed numbers, so a query or field added, dropped or moved there must be
 * followed here. The last test covers the TDMServidor tables, which have no fields until something
 * is loaded, and the empty settings of the REST connection.
 */
#include "data/client_module.h"
#include "data/dmservidor.h"
#include "data/dmtab.h"
#include "tests/test_databases.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace repquib;

TEST(DataModule, FreshModuleConnectsNothingAndKeepsItsQueriesClosed)
{
    TDMTab dm;
    std::vector<SharedQuery *> queries = dm.queries();
    EXPECT_EQ(queries.size(), 103u) << "97 queries and 6 table objects";
    // A set drops duplicates, so its size reaches the 103 of the list only when no two queries
    // share a name.
    QSet<QString> names;
    for (SharedQuery *q : queries) {
        EXPECT_FALSE(q->isActive()) << q->name().toStdString();
        names.insert(q->name());
    }
    EXPECT_EQ(names.size(), 103) << "names are unique";
    for (FbConnection *c : dm.connections())
        EXPECT_FALSE(c->isOpen()) << c->name().toStdString();
    EXPECT_EQ(dm.ClienteInadiplente_Amazon.poolExpireTimeout, 10000);
    EXPECT_EQ(dm.DalmorQuibAvisoPedido_Amazon.poolCleanupTimeout, 10000);
    EXPECT_EQ(dm.QCli.sql(), (QStringList{QStringLiteral("SELECT *  FROM CLIENTE"),
                                          QStringLiteral("where SITUACAO <> 1 and SITUACAO <> 3"),
                                          QStringLiteral(" order by NOME")}));
    EXPECT_EQ(dm.QConRem.sqlText(), QStringLiteral("Select * from Cor"));
    EXPECT_TRUE(dm.QServ.sql().isEmpty());
    // The two queries belong to different connections; comparing addresses proves that each holds
    // the module's own object and not an equal one.
    EXPECT_EQ(&dm.QUsu.connection(), &dm.DalmorQuibTransFB);
    EXPECT_EQ(&dm.QProAbe.connection(), &dm.DalmorLocalFB);
}

TEST(DataModule, DataSetsAreOpenEmptyWithTheirPacketFields)
{
    TDMTab dm;
    const struct {
        MemDataSet *set;
        int fields;
        int packetFields;
        const char *first;
        const char *last;
    } cases[] = {
        {&dm.CDSPedido, 61, 61, "PEDIDO", "CNPJCli"},
        {&dm.CDSItem, 39, 39, "PEDIDO", "COMDES"},
        {&dm.CDSPerMul, 6, 6, "PEDIDO", "PERCENTUAL"},
        {&dm.CDSPerMulFin, 3, 3, "PEDIDO", "PERCENTUAL"},
        {&dm.CDSCLI, 59, 57, "CODIGO", "Complemento"},
    };
    for (const auto &c : cases) {
        const std::string name = c.set->name().toStdString();
        EXPECT_TRUE(c.set->isActive()) << name;
        EXPECT_EQ(c.set->recordCount(), 0) << name;
        EXPECT_EQ(static_cast<int>(c.set->fields().size()), c.fields) << name;
        const std::vector<FieldDef> packet = c.set->packetFields();
        // Fatal, because front() and back() below are undefined on an empty vector.
        ASSERT_EQ(static_cast<int>(packet.size()), c.packetFields) << name;
        EXPECT_EQ(packet.front().name, QLatin1String(c.first)) << name;
        EXPECT_EQ(packet.back().name, QLatin1String(c.last)) << name;
    }
    // The order items: the key and the size quantities in their places.
    const QStringList items = dm.CDSItem.fieldNames();
    EXPECT_EQ(items.mid(0, 6), (QStringList{QStringLiteral("PEDIDO"), QStringLiteral("FORNECEDOR"),
                                           QStringLiteral("CLASSE"), QStringLiteral("SEQUSUARIO"),
                                           QStringLiteral("COR"), QStringLiteral("SEQ")}));
    // T1 at 13 and T15 at 27 are fourteen places apart, which leaves room for exactly T2 to T14
    // between them.
    EXPECT_EQ(items.at(13), QStringLiteral("T1"));
    EXPECT_EQ(items.at(27), QStringLiteral("T15"));
    // CDSCLI has 59 fields but only 57 in its packet, which ends with Complemento; these two at
    // the end stay out of it.
    EXPECT_EQ(dm.CDSCLI.fieldNames().mid(57), (QStringList{QStringLiteral("ComplementoCob"),
                                                         QStringLiteral("ComplementoEnt")}));
    for (const FieldDef &f : dm.CDSPerMul.fields())
        EXPECT_TRUE(f.required) << f.name.toStdString();
}

TEST(DataModule, ServerModulesStartEmptyAndUnconnected)
{
    TDMServidor server;
    for (MemDataSet *table : {&server.FDMemCapPedRec, &server.FDMemCorPedRec, &server.FDMemCliCelular,
                              &server.QCliServer}) {
        EXPECT_FALSE(table->isActive());
        EXPECT_TRUE(table->fields().empty()) << "takes the columns of what is loaded";
    }
    server.FDMemCliCelular.load({{QStringLiteral("Nome"), FieldType::Text, 60, false, false, false}},
                                {{QStringLiteral("LOJA")}});
    // The column was declared as Nome and is read as NOME, so the lookup must ignore case.
    EXPECT_EQ(server.FDMemCliCelular.value(0, QStringLiteral("NOME")).toString(), QStringLiteral("LOJA"));

    TClientModule1 module;
    EXPECT_EQ(module.DSRestConnection1.settings.port, 0);
    EXPECT_TRUE(module.DSRestConnection1.settings.user.isEmpty()) << "no login unless one is set";
    EXPECT_TRUE(module.DSRestConnection1.sessionId().isEmpty());
}
