/*
 * Fills a computer's settings, user accounts, manufacturers and sales people from a replica
 * database and a server. run() gathers everything in memory first: the replica row through
 * CopiaUsuarioReplica and usuarioRow, both server pulls through the one FDMemTable, then the
 * administrator's row with its hashed password. A failure in that half returns at once, before
 * TableReplacement has touched a table. In the second half the user accounts go first and their
 * failure ends the run, while a failure in a later table is only added to the messages returned.
 */
#include "exchange/server_link/initial_load.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"
#include "exchange/server_link/pulled_rows.h"
#include "exchange/server_link/replica_link.h"
#include "exchange/server_link/server_data.h"
#include "exchange/server_link/server_pulls.h"
#include "exchange/server_link/table_replacement.h"
#include "platform/rest_client.h"
#include "registrations/password_hash.h"
#include "registrations/system_users.h"

#include <stdexcept>

namespace repquib {

namespace {

// Reads a column that must hold a whole number: "12" gives 12, while "abc", a NULL or a column
// absent from the row throws DbError naming the column. The isNull test is needed beside ok,
// because a typed null converts to 0 with ok true.
QVariant replicaInteger(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    bool ok = false;
    const int number = value.toInt(&ok);
    if (value.isNull() || !ok)
        throw DbError(QStringLiteral("Valor inválido no campo %1 do replicador.").arg(QString::fromLatin1(column)));
    return number;
}

QVariant replicaText(const QVariantMap &row, const char *column)
{
    return SharedQuery::textOf(row.value(QString::fromLatin1(column)));
}

} // namespace

InitialLoad::InitialLoad(TDMTab &dm, TServerMethods1Client &proxy) : m_dm(dm), m_proxy(proxy) {}

QString InitialLoad::passwordRefusal(const QString &password, const QString &confirmation)
{
    switch (SystemUsers::checkPassword(0, password, confirmation)) {
    case SystemUsers::Refusal::EmptyPassword:
        return QStringLiteral("Digite a senha do administrador.");
    case SystemUsers::Refusal::Mismatch:
        return QStringLiteral("A confirmação não confere com a senha do administrador.");
    case SystemUsers::Refusal::None:
        break;
    }
    return {};
}

QString InitialLoad::confirmationQuestion()
{
    return QStringLiteral("Os dados da empresa, os fornecedores, os vendedores e os usuários deste computador "
                          "serão substituídos pelos do servidor. Fica só o usuário %1, com a senha digitada. "
                          "Confirma?")
        .arg(administratorName());
}

QString InitialLoad::administratorName()
{
    return QStringLiteral("ADMINISTRADOR");
}

// Builds the row by looking columns up under upper-case names; QVariantMap keys are case
// sensitive, so the caller must hand the replica's row over with its keys in upper case. CODIGO
// and HINT are fixed here, whatever the replica holds.
QVariantMap InitialLoad::usuarioRow(const QVariantMap &replica)
{
    QVariantMap row;
    row.insert(QStringLiteral("CODIGO"), 1);
    for (const char *column : {"NOME", "NOMEFANTASIA", "IE", "CGC", "ENDERECO", "BAIRRO", "CIDADE", "UF", "CEP", "WEB",
                               "CONTATO", "FAX", "TELEFONE", "CELULAR", "OBS", "MENBOR", "EMAILVEN", "PASTARECENVPED",
                               "PASTAREPLICA"})
        row.insert(QString::fromLatin1(column), replicaText(replica, column));
    // No default stands in for these: a single null or non-numeric value among them throws and the
    // whole row is given up.
    for (const char *column : {"PRIORIDADE", "PRIORIDADE2", "AGENDA", "NUMDIADES", "TIPO", "NUMPOR"})
        row.insert(QString::fromLatin1(column), replicaInteger(replica, column));
    // Only a null or missing EMAIL becomes ".."; an empty text that is not null goes through
    // textOf like the other texts.
    const QVariant email = replica.value(QStringLiteral("EMAIL"));
    row.insert(QStringLiteral("EMAIL"), email.isNull() ? QStringLiteral("..") : SharedQuery::textOf(email));
    // A picture without bytes is stored as a null value, not as a blob of length zero.
    const QByteArray picture = replica.value(QStringLiteral("FIGURA")).toByteArray();
    row.insert(QStringLiteral("FIGURA"), picture.isEmpty() ? QVariant() : QVariant(picture));
    row.insert(QStringLiteral("HINT"), 0);
    // A password that storedPassword rejects must leave here as DbError, since that is the one
    // type run() catches around this step.
    try {
        row.insert(QStringLiteral("SENHA"), storedPassword(SharedQuery::textOf(replica.value(QStringLiteral("SENHA")))));
    } catch (const ServerValueError &error) {
        throw DbError(error.message());
    }
    return row;
}

// Takes only the row with the lowest CODIGO: with codes 3 and 7 in the replica, row 3 is used, and
// usuarioRow gives it code 1. The replica must be connected already, which run() sees to, and an
// empty table throws DbError.
QVariantMap InitialLoad::CopiaUsuarioReplica()
{
    SharedQuery &replica = m_dm.FDQReplicador;
    replica.setSql(QStringLiteral("SELECT *  FROM usuario order by CODIGO"));
    replica.open();
    if (!replica.first())
        throw DbError(QStringLiteral("O replicador não tem os dados da empresa."));
    QVariantMap row;
    // Field names come as the database reports them, so they are brought to the upper case
    // usuarioRow looks them up by.
    for (const QString &field : replica.fieldNames())
        row.insert(field.toUpper(), replica.value(field));
    replica.close();
    return usuarioRow(row);
}

QStringList InitialLoad::run(const QString &administratorPassword)
{
    try {
        connectReplica(m_dm);
    } catch (const DbError &) {
        return {replicaFailureMessage()};
    }

    // The replica and the server first.
    QVariantMap usuario;
    try {
        usuario = CopiaUsuarioReplica();
    } catch (const DbError &error) {
        return {updateStepFailure(QStringLiteral("DO USUARIO"), error.message())};
    }
    MasterDataPull represes = represPull();
    MasterDataPull vendedores = vendedoresPull();
    std::vector<QVariantMap> represRows;
    std::vector<QVariantMap> vendedorRows;
    // Names the pull in progress, so that the catches shared by both pulls blame the right one: it
    // moves on to the sales people only once the manufacturers' rows are held.
    QString step = represes.what;
    try {
        // The rows are kept in vectors of their own, which leaves FDMemTable free for the second
        // pull.
        represRows = pulledRows(FDMemTable, represes.call(m_proxy), represes.method, represes.map);
        step = vendedores.what;
        vendedorRows = pulledRows(FDMemTable, vendedores.call(m_proxy), vendedores.method, vendedores.map);
    } catch (const RestError &error) {
        return {updateStepFailure(step, error.message())};
    } catch (const ServerValueError &error) {
        return {updateStepFailure(step, error.message())};
    } catch (const DbError &error) {
        return {updateStepFailure(step, error.message())};
    }

    QVariantMap administrator{{QStringLiteral("CODUSU"), 1},
                              {QStringLiteral("NOME"), administratorName()},
                              {QStringLiteral("NIVEL"), 0},
                              {QStringLiteral("PASTA"), QString()}, // the installation's own local database
                              {QStringLiteral("RECEBEAVISOPEDIDOS"), 0},
                              {QStringLiteral("CODVEN"), 0},
                              {QStringLiteral("NAOALTERAPEDIDO"), 0},
                              {QStringLiteral("NAOVISIVELPRECOCUSTO"), 0},
                              {QStringLiteral("RESACE"), 0},
                              {QStringLiteral("NAOALTERAPERCOM"), 0},
                              {QStringLiteral("NAOALTERAVALORPEDIDO"), 0}};
    // Hashing comes before the first replacement, so a failure here still leaves the local tables
    // as they were. The exception's text is in the local 8-bit encoding, hence the conversion.
    try {
        administrator.insert(QStringLiteral("SENHA"), hashLoginPassword(administratorPassword));
    } catch (const std::runtime_error &error) {
        return {QString::fromLocal8Bit(error.what())};
    }

    // Then each table whole.
    QStringList failures;
    FbConnection &db = m_dm.DalmorQuibTransFB;
    // The accounts are replaced before the other tables, and a failure returns at once: USUARIO
    // and the two pulled tables then keep their rows.
    try {
        TableReplacement(db, schemaTable(QStringLiteral("USUSEN"))).replace({administrator});
    } catch (const DbError &error) {
        return {updateStepFailure(QStringLiteral("DOS USUARIOS"), error.message())};
    }
    // From here on a failure is noted and the work goes on. If USUARIO fails, for instance, the
    // manufacturers and the sales people are still replaced and the caller gets one message.
    try {
        TableReplacement(db, schemaTable(QStringLiteral("USUARIO"))).replace({usuario});
    } catch (const DbError &error) {
        failures << updateStepFailure(QStringLiteral("DO USUARIO"), error.message());
    }
    // The pairs carry addresses because an initializer list copies its elements; holding the
    // vectors themselves would copy all their rows.
    for (const auto &[pull, rows] : {std::pair{&represes, &represRows}, std::pair{&vendedores, &vendedorRows}}) {
        try {
            TableReplacement(db, schemaTable(pull->table)).replace(*rows);
        } catch (const DbError &error) {
            failures << updateStepFailure(pull->what, error.message());
        }
    }
    return failures;
}

} // namespace repquib
