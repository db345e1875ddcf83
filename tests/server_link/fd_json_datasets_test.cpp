// The data-set list codec: what it writes it reads back whole, it reads the storage's JSON form
// as public examples show it, it refuses every other form with a message, and a value it cannot
// read spoils its own row only.
#include "data/mem_dataset.h"
#include "exchange/server_link/fd_json_datasets.h"
#include "exchange/server_link/server_data.h"
#include "platform/rest_client.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace repquib {
namespace {

// Checks the data-set list codec against one sample set that holds each column type the tests use.
// The tests share no state; three of them build the sample afresh, and the storage example is a
// literal instead. One test sends it through list, JSON text and back. Two others write it to
// storage bytes, swap a fragment of those bytes and read the result, so their search patterns
// depend on the sample's values and on the exact spacing the writer produces. The last goes on
// through receiveInto and ServerRow, where an unreadable value finally surfaces.
StoredDataSet everyKind()
{
    StoredDataSet set;
    set.name = QStringLiteral("QCapPed");
    set.columns = {{QStringLiteral("PEDIDO"), StoredType::Integer, 0},   {QStringLiteral("GRANDE"), StoredType::Integer, 0},
                   {QStringLiteral("NOME"), StoredType::Text, 80},       {QStringLiteral("QTD"), StoredType::Float, 0},
                   {QStringLiteral("VALOR"), StoredType::Money, 0},      {QStringLiteral("DATPED"), StoredType::Date, 0},
                   {QStringLiteral("MOMENTO"), StoredType::DateTime, 0}, {QStringLiteral("HORA"), StoredType::Time, 0},
                   {QStringLiteral("OBS"), StoredType::Memo, 0},         {QStringLiteral("FIGURA"), StoredType::Blob, 0},
                   {QStringLiteral("ATIVO"), StoredType::Boolean, 0}};
    // 9000000000 lies beyond the 32-bit limit of 2147483647, so a codec that narrows integers
    // fails here. The blob starts with a zero byte and needs its explicit length of 7: taken as a
    // plain C string it would end up empty.
    set.rows.push_back({7, QVariant(qlonglong(9000000000)), QStringLiteral("AÇÚCAR & CIA \"LTDA\""), 2.5, 1234.5678,
                        QDate(2018, 2, 1), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)), QTime(8, 5, 0),
                        QStringLiteral("linha 1\r\nlinha 2 çãõ"), QByteArray("\x00\xff\x10jpeg", 7), true});
    // One null for each of the eleven columns, so null is tried with every type.
    set.rows.push_back({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant(), QVariant(), QVariant()});
    // Values easily mistaken for null: zero, 0.0, midnight, false, empty text and empty bytes.
    // PEDIDO -3 and QTD -0.125 also serve as the untouched row in the last test.
    set.rows.push_back({-3, 0, QString(), -0.125, 0.0, QDate(1999, 12, 31), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                        QTime(23, 59, 59), QString(), QByteArray(), false});
    return set;
}

TEST(DataSetList, WhatIsWrittenIsReadBackWholeWithNullsAndAccents)
{
    TFDJSONDataSets list;
    list.add(everyKind());
    // Going through real text, not just the QJsonObject, brings the escaping of quotes and line
    // breaks and the UTF-8 of the accents into the test.
    const QByteArray travelled = QJsonDocument(list.toJson()).toJson();
    const TFDJSONDataSets read = TFDJSONDataSets::fromJson(QJsonDocument::fromJson(travelled).object());
    ASSERT_EQ(read.count(), 1);
    const StoredDataSet &back = read.at(0);
    const StoredDataSet original = everyKind();
    EXPECT_EQ(back.name, original.name);
    ASSERT_EQ(back.columns.size(), original.columns.size());
    for (std::size_t c = 0; c < original.columns.size(); ++c) {
        EXPECT_EQ(back.columns[c].name, original.columns[c].name);
        EXPECT_EQ(back.columns[c].type, original.columns[c].type) << original.columns[c].name.toStdString();
    }
    EXPECT_EQ(back.columns[2].size, 80);
    // Asserted, not just expected, because the loops below index back.rows by the original's row
    // numbers.
    ASSERT_EQ(back.rows.size(), original.rows.size());
    for (std::size_t r = 0; r < original.rows.size(); ++r) {
        for (qsizetype c = 0; c < original.rows[r].size(); ++c) {
            const QVariant &want = original.rows[r][c];
            const QVariant &got = back.rows[r][c];
            // Nullness is compared apart from the text because a null and an empty string both
            // give an empty toString().
            EXPECT_EQ(got.isNull(), want.isNull()) << "row " << r << " column " << c;
            if (!want.isNull()) {
                EXPECT_EQ(got.toString(), want.toString()) << "row " << r << " column " << c;
            }
        }
    }
    // The text comparison above is too weak for the blob: 0xff is not valid UTF-8 and turns into a
    // replacement character, so the bytes are compared themselves.
    EXPECT_EQ(back.rows[0][9].toByteArray(), QByteArray("\x00\xff\x10jpeg", 7));
    EXPECT_EQ(back.rows[0][1].toLongLong(), 9000000000LL);
    // The lower-case name must find DATPED, sixth in the list: lookup ignores case and counts from
    // 0.
    EXPECT_EQ(back.columnIndex(QStringLiteral("datped")), 5);
}

// A data set as public examples of the storage's JSON form show it: numbers as JSON numbers or
// text, a null as a missing key, the column list with more attributes than read here.
TEST(DataSetList, ReadsTheStoragesJsonFormAsPublicExamplesShowIt)
{
    const QByteArray storage = R"({"FDBS":{"Version":15,"Manager":{"UpdatesRegistry":true,"TableList":[
        {"class":"Table","Name":"FDQuery1","SourceName":"tunit","SourceID":1,"TabID":0,"EnforceConstraints":false,
         "MinimumCapacity":50,"ColumnList":[
           {"class":"Column","Name":"unitid","SourceName":"unitid","SourceID":1,"DataType":"AnsiString","Size":4,
            "Searchable":true,"Base":true,"OInUpdate":true,"OInWhere":true,"OInKey":true,"OriginColName":"unitid",
            "SourcePrecision":4,"SourceSize":4},
           {"class":"Column","Name":"VALTOT","DataType":"BCD","Precision":18,"Scale":4},
           {"class":"Column","Name":"CODVEN","DataType":"Int16"},
           {"class":"Column","Name":"DATPED","DataType":"DateTime"}],
         "ConstraintList":[],"ViewList":[],"RowList":[
           {"RowID":0,"Original":{"unitid":"11","VALTOT":"1500.25","CODVEN":"3","DATPED":"20180201T000000"}},
           {"RowID":1,"Original":{"unitid":"个","VALTOT":7,"CODVEN":4}}]}],
        "RelationList":[],"UpdatesJournal":{"Changes":[]}}}})";
    // Row 0 carries its numbers as text ("1500.25", "3"), row 1 as JSON numbers (7, 4) and without
    // a DATPED key; both have to come out typed by the column's DataType.
    const StoredDataSet set = TFDJSONDataSets::readStorage(storage, QStringLiteral("FDQuery1"));
    ASSERT_EQ(set.rows.size(), 2u);
    EXPECT_EQ(set.rows[0][0].toString(), QStringLiteral("11"));
    EXPECT_DOUBLE_EQ(set.rows[0][1].toDouble(), 1500.25);
    EXPECT_EQ(set.rows[0][2].toInt(), 3);
    EXPECT_EQ(set.rows[0][3].toDateTime().date(), QDate(2018, 2, 1));
    EXPECT_EQ(set.rows[1][0].toString(), QStringLiteral("个"));
    EXPECT_DOUBLE_EQ(set.rows[1][1].toDouble(), 7);
    EXPECT_TRUE(set.rows[1][3].isNull());
}

TEST(DataSetList, EveryOtherFormIsRefusedWithAMessage)
{
    const QByteArray valid = TFDJSONDataSets::writeStorage(everyKind());
    // Works on a copy, so each case starts from the valid bytes. A pattern that is not found
    // changes nothing, and the case then fails as accepted.
    const auto replaced = [&valid](const char *from, const char *to) { return QByteArray(valid).replace(from, to); };
    // The binary literal is split because the b of "binary" is a hex digit and would be absorbed
    // into \x03. The pattern for Date includes its closing quote, so DateTime columns stay as they
    // are. Renaming GRANDE to pedido clashes with PEDIDO, which shows that repeated names are
    // found whatever their case.
    const struct {
        QByteArray storage;
        const char *message;
    } cases[] = {
        {QByteArray("\x00\x01\x02\x03" "binary", 10), "formato de dados do servidor não reconhecido"},
        {"not json", "formato de dados do servidor não reconhecido"},
        {"{\"FDBS\": 1}", "formato de dados do servidor não reconhecido"},
        {"{\"outra\": {}}", "formato de dados do servidor não reconhecido"},
        {"{\"FDBS\":{\"Manager\":{\"TableList\":[]}}}", "formato de dados do servidor não reconhecido"},
        {replaced("\"DataType\":\"Date\"", "\"DataType\":\"Geometry\""), "tipo Geometry da coluna DATPED"},
        {replaced("\"Name\":\"GRANDE\"", "\"Name\":\"pedido\""), "coluna pedido repetida"},
    };
    for (const auto &c : cases) {
        try {
            TFDJSONDataSets::readStorage(c.storage, QStringLiteral("X"));
            ADD_FAILURE() << c.storage.left(120).toStdString() << ": accepted";
        } catch (const RestError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message)))
                << error.message().toStdString() << " for " << c.message;
        }
    }
    // The list itself: a member that is no Base64 text of a data set.
    for (const char *list : {R"({"A": 12})", R"({"A": "%%%"})", R"({"A": null})"}) {
        // A number, text outside the Base64 alphabet and a null: each must throw, not be skipped
        // as an empty set.
        EXPECT_THROW(TFDJSONDataSets::fromJson(QJsonDocument::fromJson(list).object()), RestError) << list;
    }
}

// A value that cannot be read as its column's type is kept with the text it came as: the rows
// around it read as ever, reading it is refused naming the field and the value, and a caller that
// takes the reply whole refuses it naming the column and the row.
TEST(DataSetList, AValueThatCannotBeReadSpoilsOnlyItsRow)
{
    const QByteArray valid = TFDJSONDataSets::writeStorage(everyKind());
    const auto replaced = [&valid](const char *from, const char *to) { return QByteArray(valid).replace(from, to); };
    // Each pattern but FIGURA's includes a value only the first row has. 7.5 must not be cut to 7,
    // 20181345 has month 13 and day 45, and 1e400 exceeds the largest double. In the NOME case the
    // old text moves to an extra key X, which keeps the JSON well formed.
    const struct {
        QByteArray storage;
        const char *column;
        const char *sent;
    } cases[] = {
        {replaced("\"PEDIDO\":7", "\"PEDIDO\":\"7a\""), "PEDIDO", "7a"},
        {replaced("\"PEDIDO\":7", "\"PEDIDO\":7.5"), "PEDIDO", "7.5"},
        {replaced("\"DATPED\":\"20180201\"", "\"DATPED\":\"20181345\""), "DATPED", "20181345"},
        {replaced("\"QTD\":2.5", "\"QTD\":\"NaN\""), "QTD", "NaN"},
        {replaced("\"QTD\":2.5", "\"QTD\":\"Infinity\""), "QTD", "Infinity"},
        {replaced("\"QTD\":2.5", "\"QTD\":\"1e400\""), "QTD", "1e400"},
        {replaced("\"NOME\":\"AÇÚCAR", "\"NOME\":12,\"X\":\""), "NOME", "12"},
        {replaced("\"FIGURA\":\"", "\"FIGURA\":\"***"), "FIGURA", "***AP8QanBlZw=="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        TFDJSONDataSets list;
        // The spoiled value must not make readStorage throw; refusal is left to whoever consumes
        // the reply.
        list.add(TFDJSONDataSets::readStorage(c.storage, QStringLiteral("QCapPed")));
        const TServerMethods1Client::DataSets reply = list;

        MemDataSet table(QStringLiteral("FDMemCapPedRec"));
        receiveInto(table, reply, QStringLiteral("VerSeTemPedido"), {QString::fromLatin1(c.column)},
                    UnreadableValues::RefuseRow);
        const ServerRow spoiled(table, 0);
        // shown() gives back the text as it was sent without throwing, while text() below refuses
        // the same field, even though it asks for no conversion.
        EXPECT_EQ(spoiled.shown(QString::fromLatin1(c.column)), QString::fromUtf8(c.sent));
        try {
            spoiled.text(QString::fromLatin1(c.column));
            ADD_FAILURE() << "read";
        } catch (const ServerValueError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Valor inválido no campo %1 recebido do servidor: \"%2\".")
                                           .arg(QString::fromLatin1(c.column), QString::fromUtf8(c.sent)));
        }
        // Index 2 is the sample's third row, whose values lie outside the damaged row 0.
        EXPECT_EQ(ServerRow(table, 2).integer(QStringLiteral("PEDIDO")), -3) << "the other rows read as ever";
        EXPECT_DOUBLE_EQ(ServerRow(table, 2).number(QStringLiteral("QTD")), -0.125);

        MemDataSet whole(QStringLiteral("FDMemTable"));
        try {
            // The same reply without RefuseRow is refused outright. The message counts rows from
            // 1, so index 0 appears as "linha 1".
            receiveInto(whole, reply, QStringLiteral("LerPedidoPer"), {});
            ADD_FAILURE() << "taken whole";
        } catch (const ServerDataError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Dados do servidor inválidos: valor da coluna %1, linha 1 do "
                                                      "conjunto LerPedidoPer.")
                                           .arg(QString::fromLatin1(c.column)));
        }
        // The table was never opened before the call, so a refused reply must not leave it active
        // with part of the rows.
        EXPECT_FALSE(whole.isActive()) << "left as it was";
    }
}

} // namespace
} // namespace repquib
