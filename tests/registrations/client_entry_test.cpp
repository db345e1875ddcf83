// Saving the client on screen and copying its address forward.
#include "data/schema.h"
#include "registrations/client_entry.h"
#include "registrations/client_record.h"
#include "tests/registrations/registration_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <set>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

QVariantMap newClient(const QString &cgc)
{
    return {{QStringLiteral("NOME"), QStringLiteral("LOJA")}, {QStringLiteral("CGC"), cgc},
            {QStringLiteral("NOMEFAN"), QString()},          {QStringLiteral("CODVEN"), QString()},
            {QStringLiteral("NUMERO"), QString()},           {QStringLiteral("DATACADASTRO"), QDate(2025, 1, 2)}};
}

} // namespace

TEST(ClientEntry, EveryColumnHasOneFieldButTheMarksTheWindowAlwaysWrites)
{
    std::set<QString> columns;
    for (const ClientField &field : clientFields())
        EXPECT_TRUE(columns.insert(QLatin1String(field.column)).second) << field.column;
    for (const ColumnDef &column : schemaTable(QStringLiteral("CLIENTE")).columns) {
        const bool alwaysWritten = column.name == QLatin1String("SELECIONADO") || column.name == QLatin1String("TIPPED");
        EXPECT_EQ(columns.count(column.name) == 1, !alwaysWritten) << qPrintable(column.name);
    }
    EXPECT_EQ(clientColumnOf(QStringLiteral("CidadeEnt")), QStringLiteral("CIDADEENT"));
}

TEST(ClientEntry, ASaveChecksTheTaxNumberAndInsertsOrUpdates)
{
    RegistrationFixture f;
    ClientRecord record(f.dm());
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 41}, {QStringLiteral("NOME"), QStringLiteral("A")}});

    EXPECT_EQ(GravaCliente(record, newClient(QStringLiteral("11.222.333/0001-81")), true, 0, {}).status,
              ClientSave::Status::NoCode);
    const ClientSave refused = GravaCliente(record, newClient(QStringLiteral("  .   .   /    -  ")), false, 0, {});
    EXPECT_EQ(refused.status, ClientSave::Status::InvalidTaxNumber);
    EXPECT_EQ(refused.message, QStringLiteral("Cnpj/Cpf inválido!\nUm cliente só é gravado com um CNPJ ou um CPF "
                                               "válido: digite-o no campo do CNPJ (F2 nesse campo troca para CPF).")) << "what a save needs";
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1) << "nothing stored";

    const ClientSave saved = GravaCliente(record, newClient(QStringLiteral("123.456.789-09")), false, 0, {});
    ASSERT_EQ(saved.status, ClientSave::Status::Saved) << "a failed save does not block the next";
    EXPECT_EQ(saved.code, 42);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("NOMEFAN"), 42).toString(), QStringLiteral(".."));
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("CODVEN"), 42).toInt(), 0);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("NUMERO"), 42).toString(), QString());

    // A stored number with wrong check digits stays while the user leaves it alone.
    const QString wrong = QStringLiteral("11.222.333/0001-99");
    EXPECT_EQ(GravaCliente(record, newClient(wrong), false, 41, wrong).status, ClientSave::Status::Saved);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("CGC"), 41).toString(), wrong);
    EXPECT_EQ(GravaCliente(record, newClient(QStringLiteral("11.222.333/0001-98")), false, 41, wrong).status,
              ClientSave::Status::InvalidTaxNumber);

    const ClientSave gone = GravaCliente(record, newClient(QStringLiteral("123.456.789-09")), false, 50, {});
    EXPECT_EQ(gone.status, ClientSave::Status::NoRowChanged);
    EXPECT_FALSE(gone.message.isEmpty()) << "an update that finds no client says so";
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 2);
}

TEST(ClientEntry, ATextLongerThanItsColumnIsRefusedByNameBeforeAnythingIsWritten)
{
    RegistrationFixture f;
    ClientRecord record(f.dm());
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 7}, {QStringLiteral("NOME"), QStringLiteral("A")},
                                         {QStringLiteral("RUACOB"), QStringLiteral("RUA B")}});
    // One field of each kind, one character past its column (as a paste or an import brings it).
    struct Case {
        const char *control;
        const char *column;
        int width;
    };
    const Case cases[] = {
        {"RuaCob", "RUACOB", 50},          {"RuaEnt", "RUAENT", 50},       {"Email", "EMAIL", 50},
        {"Site", "SITE", 50},              {"TelefoneCob", "TELEFONECOB", 50}, {"IeCob", "IECOB", 18},
        {"IeEnt", "IEENT", 18},            {"Numero", "NUMERO", 20},       {"ComplementoEnt", "COMPLEMENTOENT", 30},
        {"EmailConCompra", "EMAILCONCOMPRA", 50}, {"Suframa", "SUFRAMA", 20}, {"Nome", "NOME", 80},
    };
    for (const Case &c : cases) {
        for (const int code : {0, 7}) {
            QVariantMap values = newClient(QStringLiteral("11.222.333/0001-81"));
            values.insert(QLatin1String(c.column), QString(c.width + 1, QLatin1Char('X')));
            const ClientSave save = GravaCliente(record, values, false, code, {});
            EXPECT_EQ(save.status, ClientSave::Status::TextTooLong) << c.control << " code " << code;
            EXPECT_EQ(save.field, QLatin1String(c.control));
            EXPECT_TRUE(save.message.contains(QLatin1String(c.control))) << qPrintable(save.message);
            EXPECT_TRUE(save.message.contains(QString::number(c.width))) << qPrintable(save.message);
        }
    }
    EXPECT_EQ(f.count(QStringLiteral("CLIENTE")), 1) << "no client inserted";
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("NOME"), 7).toString(), QStringLiteral("A"))
        << "the stored client untouched";
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("RUACOB"), 7).toString(), QStringLiteral("RUA B"));

    QVariantMap fits = newClient(QStringLiteral("11.222.333/0001-81"));
    fits.insert(QStringLiteral("RUACOB"), QString(50, QChar(0x00C7))); // accented letters count once each
    EXPECT_EQ(GravaCliente(record, fits, false, 7, {}).status, ClientSave::Status::Saved);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("RUACOB"), 7).toString().size(), 50);
}

TEST(ClientEntry, TheMainAddressIsCopiedForward)
{
    const QVariantMap texts{
        {QStringLiteral("Rua"), QStringLiteral("RUA A")}, {QStringLiteral("Numero"), QStringLiteral("120")},
        {QStringLiteral("Telefone"), QStringLiteral("3333")}, {QStringLiteral("Fax"), QStringLiteral("9999")},
        {QStringLiteral("Ie"), QStringLiteral("ISENTO")},
    };
    struct Case {
        const char *left;
        bool esc;
        QVariantMap expected;
    };
    const Case cases[] = {
        {"Numero", false, {{QStringLiteral("NumeroCob"), QStringLiteral("120")}, {QStringLiteral("NumeroEnt"), QStringLiteral("120")}}},
        {"Numero", true, {{QStringLiteral("NumeroCob"), QStringLiteral("120")}, {QStringLiteral("NumeroEnt"), QStringLiteral("120")}}},
        {"EditLogradouro", false, {{QStringLiteral("RuaCob"), QStringLiteral("RUA A")}, {QStringLiteral("RuaEnt"), QStringLiteral("RUA A")}}},
        {"Ie", false, {{QStringLiteral("IeCob"), QStringLiteral("ISENTO")}, {QStringLiteral("IeEnt"), QStringLiteral("ISENTO")}}},
        {"Telefone", false, {{QStringLiteral("TelefoneCob"), QStringLiteral("3333")}}},
        {"Fax", false, {{QStringLiteral("FaxCob"), QStringLiteral("9999")}}},
        {"Fax", true, {}},
        {"IeCob", false, {{QStringLiteral("FaxCob"), QStringLiteral("9999")}}},
        {"IeEnt", true, {}},
        {"Cep", false, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(addressCopies(QLatin1String(c.left), texts, c.esc), c.expected) << c.left << (c.esc ? " with Esc" : "");

    QVariantMap typed = texts;
    typed.insert(QStringLiteral("FaxCob"), QStringLiteral("8888"));
    EXPECT_TRUE(addressCopies(QStringLiteral("IeCob"), typed, false).isEmpty())
        << "a billing mobile number typed by the user stays";
}
