// The received clients replace local ones by code and by CNPJ/CPF, the local clients being read
// once per file: the clients the file itself stored are replaced too, numbers compare as the
// engine compares them, and a second file sees the database anew.
#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/update_import.h"
#include "tests/remote_update/update_records_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// A CPF that passes its check digits.
const QString kReplacementCpf = QStringLiteral("529.982.247-25");

QByteArray clientReplacementLine(int codigo, const QString &cgc)
{
    const QVariantMap row =
        filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", codigo}, {"CGC", cgc}, {"UF", QStringLiteral("RS")}});
    const std::optional<QByteArray> line =
        writeUpdateRecord(clientRecordKind(), [&row](const QString &column) { return row.value(column.toUpper()); });
    EXPECT_TRUE(line.has_value());
    return line.value_or(QByteArray());
}

QString clientReplacementFile(const QTemporaryDir &folder, const QString &name, const QList<QByteArray> &lines)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QByteArray &line : lines)
        file.write(line + "\r\n");
    file.write("999\r\n");
    return path;
}

QList<int> clientReplacementCodes(TDMTab &dm)
{
    Statement codes(dm.DalmorQuib, QStringLiteral("select CODIGO from CLIENTE order by CODIGO"));
    codes.exec();
    QList<int> out;
    while (codes.next())
        out << codes.value(0).toInt();
    return out;
}

void addReplacementClient(TDMTab &dm, int codigo, const QString &cgc)
{
    insertUpdateRow(dm, QStringLiteral("CLIENTE"),
                    filledUpdateRow(QStringLiteral("CLIENTE"), {{"CODIGO", codigo}, {"CGC", cgc}}));
}

TEST(ClientReplacement, AReceivedNumberReplacesTheFirstLocalOrReceivedClientCarryingIt)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    // Stored with trailing blanks, the engine still finds it by the number.
    addReplacementClient(*dm, 40, kReplacementCpf + QStringLiteral("  "));
    addReplacementClient(*dm, 41, kReplacementCpf);
    addReplacementClient(*dm, 42, QStringLiteral("11.222.333/0001-81"));
    QTemporaryDir folder;
    const QString path = clientReplacementFile(folder, QStringLiteral("VEN007.Txt"),
                                               {clientReplacementLine(30, kReplacementCpf),
                                                clientReplacementLine(31, kReplacementCpf),
                                                clientReplacementLine(32, kReplacementCpf),
                                                clientReplacementLine(42, QStringLiteral("11.222.333/0001-81"))});
    const UpdateImportResult result = ImportaAtualizacaoRemota(*dm, path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // 30 takes 40's place, 31 takes 41's, 32 takes 30's; 42 replaces itself and no other.
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{31, 32, 42}));
}

TEST(ClientReplacement, EachFileReadsTheLocalClientsAgain)
{
    TestDatabases dbs;
    const std::unique_ptr<TDMTab> dm = dbs.dataModule();
    QTemporaryDir folder;
    ASSERT_TRUE(ImportaAtualizacaoRemota(*dm,
                                         clientReplacementFile(folder, QStringLiteral("A.Txt"),
                                                               {clientReplacementLine(50, kReplacementCpf)}))
                    .ok);
    Statement(dm->DalmorQuib, QStringLiteral("delete from CLIENTE")).exec();
    addReplacementClient(*dm, 60, kReplacementCpf);
    addReplacementClient(*dm, 50, QStringLiteral("000.000.000-00"));

    const UpdateImportResult second = ImportaAtualizacaoRemota(
        *dm, clientReplacementFile(folder, QStringLiteral("B.Txt"), {clientReplacementLine(70, kReplacementCpf)}));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(clientReplacementCodes(*dm), (QList<int>{50, 70}));
}

} // namespace
