/*
 * Reads, saves and deletes the observation kept for a pair of client and manufacturer, and
 * resolves the manufacturer's code and name. The observation methods all reuse the shared query
 * QCliObs, so each call replaces the statement and row left by the one before. Manufacturers go
 * through QRep, which manufacturerName opens and pickedManufacturer later reads without opening
 * it. Callers must copy what they need before the next call.
 */
#include "main_window/client_observations.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"

namespace repquib {

namespace {

// read() compares with "S", so a stored value other than "S" comes back as false.
QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

ClientObservations::ClientObservations(TDMTab &dm) : m_dm(dm) {}

std::optional<QString> ClientObservations::manufacturerName(int code)
{
    SharedQuery &q = m_dm.QRep;
    // Selects the whole table and then locates the code, rather than using a condition, so that
    // QRep still holds all manufacturers afterwards.
    q.setSql(QStringLiteral("SELECT *  FROM REPRES"));
    q.open();
    if (!q.locate(QStringLiteral("CODIGO"), code))
        return std::nullopt;
    return q.asString(QStringLiteral("Nome"));
}

// Shared by read() and save(). Finding no row is a normal result, which both of them test with
// hasCurrentRow().
void ClientObservations::selectPair(int client, int manufacturer)
{
    SharedQuery &q = m_dm.QCliObs;
    q.setSql({QStringLiteral("SELECT *  FROM CliObs"), QStringLiteral(" where CodRep    = :CodRep"),
              QStringLiteral(" and   Codigo    = :Codigo")});
    q.setParam(QStringLiteral("CodRep"), manufacturer);
    q.setParam(QStringLiteral("Codigo"), client);
    q.open();
}

std::optional<ClientObservation> ClientObservations::read(int client, int manufacturer)
{
    selectPair(client, manufacturer);
    const SharedQuery &q = m_dm.QCliObs;
    // Lets the caller tell a pair with no row from a pair whose observation is an empty text.
    if (!q.hasCurrentRow())
        return std::nullopt;
    ClientObservation observation;
    observation.text = LeObservacao(q);
    observation.apresenta = q.asString(QStringLiteral("Apresenta")) == QLatin1String("S");
    observation.trans = q.asString(QStringLiteral("Trans")) == QLatin1String("S");
    return observation;
}

ObservationSaved ClientObservations::save(int client, int manufacturer, const ClientObservation &observation)
{
    // Begins before the lookup, so the test for an existing row and the write that depends on it
    // belong to one transaction. An exception leaves the method before commit().
    FbTransaction transaction(m_dm.DalmorQuib);
    selectPair(client, manufacturer);
    SharedQuery &q = m_dm.QCliObs;
    // Must be taken now: q is the very query that selectPair opened, and the statements below
    // replace its row. The value is needed again for the result.
    const bool found = q.hasCurrentRow();
    if (found) {
        q.setSql(QStringLiteral("update  CLIOBS set OBSERVACAO=:OBSERVACAO, APRESENTA=:APRESENTA, TRANS=:TRANS "
                                "Where CodRep =:CodRep and CODIGO=:CODIGO"));
        q.setParam(QStringLiteral("OBSERVACAO"), observation.text);
        q.setParam(QStringLiteral("APRESENTA"), flag(observation.apresenta));
        q.setParam(QStringLiteral("TRANS"), flag(observation.trans));
        q.setParam(QStringLiteral("CodRep"), manufacturer);
        q.setParam(QStringLiteral("CODIGO"), client);
        q.execSql();
    } else {
        insertRow(q, schemaTable(QStringLiteral("CLIOBS")),
                  {{QStringLiteral("CODIGO"), client},
                   {QStringLiteral("CODREP"), manufacturer},
                   {QStringLiteral("OBSERVACAO"), observation.text},
                   {QStringLiteral("APRESENTA"), flag(observation.apresenta)},
                   {QStringLiteral("TRANS"), flag(observation.trans)}});
    }
    transaction.commit();
    return found ? ObservationSaved::Updated : ObservationSaved::Inserted;
}

void ClientObservations::remove(int client, int manufacturer)
{
    // Deleting a pair that has no row affects nothing and is no error. The statement also
    // displaces an observation opened by read().
    SharedQuery &q = m_dm.QCliObs;
    q.setSql(QStringLiteral("delete from CLIOBS where CODREP =:CODREP AND CODIGO =:CODIGO"));
    q.setParam(QStringLiteral("CODREP"), manufacturer);
    q.setParam(QStringLiteral("CODIGO"), client);
    q.execSql();
}

QString LeObservacao(const SharedQuery &cliObs)
{
    return cliObs.asString(QStringLiteral("Observacao"));
}

// " 12 " gives 12, while "" and "12a" give none. "0" is a valid code, the one for orders of any
// manufacturer.
std::optional<int> manufacturerCodeOf(const QString &text)
{
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

std::optional<int> pickedManufacturer(const TDMTab &dm)
{
    try {
        const QVariant code = dm.QRep.value(QStringLiteral("Codigo"));
        // Null must not pass through toInt(), which would give 0 and so pick the observation meant
        // for any manufacturer.
        if (code.isNull())
            return std::nullopt;
        return code.toInt();
    } catch (const DbError &) {
        return std::nullopt;
    }
}

} // namespace repquib
