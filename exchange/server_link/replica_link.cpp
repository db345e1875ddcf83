/*
 * Looks up the replica's folder in the local USUARIO table, builds the database path from it and
 * reopens the replica connection there, and words the messages for a failed connection or update
 * step.
 */
#include "exchange/server_link/replica_link.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "exchange/central_database.h"

namespace repquib {

QString replicaDatabasePath(const QString &pastaReplica)
{
    // One backslash anywhere settles it: "/dados/rep" is joined with "/", while "C:/dados\rep" and
    // an empty folder get "\".
    const bool slashes = pastaReplica.contains(QLatin1Char('/')) && !pastaReplica.contains(QLatin1Char('\\'));
    return pastaReplica + (slashes ? QStringLiteral("/") : QStringLiteral("\\")) + QStringLiteral("DALMORQUIBTRANS_FB.FDB");
}

void connectReplica(TDMTab &dm)
{
    // The order makes the lowest CODIGO come first, so the folder does not depend on how the
    // database happens to return the users.
    const QString folder = Statement(dm.DalmorQuibTransFB, QStringLiteral("select PASTAREPLICA from USUARIO order by CODIGO"))
                               .scalar()
                               .toString();
    FbConnection &replica = dm.FDConnectionReplicadoAmazon;
    replica.close();
    CentralDatabase::fromSettingsGroup(QStringLiteral("Replica"), replicaDatabasePath(folder)).configure(replica);
    replica.open();
}

QString replicaFailureMessage()
{
    return QStringLiteral("ESTOU EM OS DADOS DO REPLICADOR - Verifique a configuração da pasta no cadastro de Usuário");
}

QString updateStepFailure(const QString &what, const QString &cause)
{
    QString text = QStringLiteral("ERRO - ATUALIZAÇÃO DOS DADOS %1 - ENTRE EM CONTATO COMO O SUPORTE").arg(what);
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    return text;
}

} // namespace repquib
