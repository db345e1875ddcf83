/*
 * Sets up the shared data module and gives access to its parts. The constructor builds the data
 * sets with their field lists, gives the connections their credentials and paths, opens the data
 * sets and finishes with the pool time-outs. The lists returned by connections(), queries() and
 * dataSets() are kept by hand and drive the loops here, so a new member has to be added to its
 * list as well as to the class.
 */
#include "data/dmtab.h"

#include "data/dmtab_datasets.h"
#include "data/schema.h"
#include "data/firebird_settings.h"
#include "platform/data_folder.h"

#include <QDir>

namespace repquib {

TDMTab *DMTab = nullptr;

TDMTab::TDMTab(QObject *owner)
    : QObject(owner),
      CDSPedido(QStringLiteral("CDSPedido"), cdsPedidoFields()),
      CDSItem(QStringLiteral("CDSItem"), cdsItemFields()),
      CDSPerMul(QStringLiteral("CDSPerMul"), cdsPerMulFields()),
      CDSPerMulFin(QStringLiteral("CDSPerMulFin"), cdsPerMulFinFields()),
      CDSCLI(QStringLiteral("CDSCLI"), cdsCliFields())
{
    setObjectName(QStringLiteral("DMTab"));
    // Read once and given to local and remote connections alike, so all six log in with the same
    // user and password.
    const FirebirdCredentials credentials = firebirdCredentials();
    for (FbConnection *c : connections())
        c->setCredentials(credentials.user, credentials.password);

    DalmorQuib.setDatabase(mapFixedPath(QStringLiteral("C:\\DistribuidoraQuib\\DadosFB\\DALMORQUIB_FB.FDB")));
    DalmorQuibTransFB.setDatabase(mapFixedPath(QStringLiteral("C:\\DistribuidoraQuib\\DadosFB\\DALMORQUIBTRANS_FB.FDB")));
    DalmorLocalFB.setDatabase(mapFixedPath(QStringLiteral("C:\\DistribuidoraQuib\\DadosFB\\DALMORQUIBLOCAL_FB.FDB")));
    for (FbConnection *remote : {&DalmorQuibAvisoPedido_Amazon, &ClienteInadiplente_Amazon, &FDConnectionReplicadoAmazon})
        remote->setProtocol(QStringLiteral("TCPIP"));
    // These paths skip mapFixedPath: over TCPIP a database path names a file on the server's disk,
    // not on this computer.
    ClienteInadiplente_Amazon.setDatabase(QStringLiteral("C:\\CliIna\\CLI_INA.FDB"));
    FDConnectionReplicadoAmazon.setDatabase(QStringLiteral("C:\\CLIENTES\\TESTE\\DALMORQUIBTRANS_FB.FDB"));
    DalmorQuibAvisoPedido_Amazon.poolExpireTimeout = 1000;
    DalmorQuibAvisoPedido_Amazon.poolCleanupTimeout = 3000;

    // The initialiser list has already given each set its fields, so the sets open with their
    // columns in place and need no connection.
    for (MemDataSet *d : dataSets())
        d->open();
    // Runs last, so its values stand: the expiry of 1000 and the clean-up of 3000 set above both
    // become 10000.
    DataModuleCreate();
}

TDMTab::~TDMTab()
{
    // The members are destroyed after this body, so the global pointer is already null while
    // queries and connections go away. A module that the pointer does not name leaves it alone.
    if (DMTab == this)
        DMTab = nullptr;
}

void TDMTab::DataModuleCreate()
{
    ClienteInadiplente_Amazon.poolExpireTimeout = 10000;
    DalmorQuibAvisoPedido_Amazon.poolExpireTimeout = 10000;
    ClienteInadiplente_Amazon.poolCleanupTimeout = 10000;
    DalmorQuibAvisoPedido_Amazon.poolCleanupTimeout = 10000;
}

void TDMTab::useDatabasesIn(const QString &folder)
{
    // QDir only joins folder and file name: it does not check that the file exists, and an empty
    // folder means the current directory. The remote connections keep their paths.
    const QDir dir(folder);
    DalmorQuib.setDatabase(dir.filePath(databaseFileName(Database::Main)));
    DalmorQuibTransFB.setDatabase(dir.filePath(databaseFileName(Database::MasterData)));
    DalmorLocalFB.setDatabase(dir.filePath(databaseFileName(Database::Local)));
}

std::vector<FbConnection *> TDMTab::connections()
{
    // Local connections first, then remote. One left out of this list would get no credentials
    // from the constructor.
    return {&DalmorQuib, &DalmorQuibTransFB, &DalmorLocalFB,
            &DalmorQuibAvisoPedido_Amazon, &ClienteInadiplente_Amazon, &FDConnectionReplicadoAmazon};
}

std::vector<SharedQuery *> TDMTab::queries()
{
    // Same order as the declarations. A query missing here cannot be found by query(), even though
    // it exists as a member.
    return {
        &QCli,
        &QGruCli,
        &QCliBan,
        &QCliRefCom,
        &QCliSoc,
        &QCliComFic,
        &QCliNotFisEle,
        &QCapPed,
        &QCapPedPes,
        &QPerMul,
        &QImpPed,
        &QImpPedPes,
        &QPerMulFin,
        &QNumCli,
        &QConfEma,
        &QAss,
        &QEmaCon,
        &QOrcCap,
        &QOrcCor,
        &QOrcPerMul,
        &QOrcPerMulFin,
        &QOrcCont,
        &QOrcCorPes,
        &QOrcCapPes,
        &QCliThread,
        &QRatCom,
        &QCliObs,
        &QImpCli,
        &QImpProExc,
        &QConCliIna,
        &QVenRepCom,
        &QGarCap,
        &QGarCor,
        &QGarPerMul,
        &QGarPerMulFin,
        &QGarCont,
        &QNfPed,
        &QServ,
        &QComVen,
        &QDebCli,
        &QVenRepCli,
        &QConsigCap,
        &QConsigCor,
        &QConsigPerMul,
        &QConsigPerMulFin,
        &QConsigCont,
        &QBonifCap,
        &QBonifCor,
        &QBonifPerMul,
        &QBonifPerMulFin,
        &QBonifCont,
        &QConCop,
        &QContatos,
        &QMovEstS,
        &QMovEstE,
        &QLote,
        &QMovEstECab,
        &QConLot,
        &QLotEfe,
        &QImpEst,
        &QCarga,
        &QNomeCarga,
        &QNomeCargaPedidos,
        &QLoteEfetivado,
        &QRep,
        &QTra,
        &QVen,
        &QReg,
        &QCid,
        &QCla,
        &QCor,
        &QLin,
        &QRepTam,
        &QPro,
        &QPrePro,
        &QCorPro,
        &QTamPro,
        &QConPgt,
        &QConPed,
        &QParEmp,
        &QRed,
        &QUsuSen,
        &QSeg,
        &QSegCli,
        &QTransf,
        &QSubTriEmpCli,
        &QConRem,
        &QUsu,
        &QConRef,
        &QPerMulTem,
        &QProAbe,
        &QLocal,
        &QCEP,
        &QPar,
        &QCliIna,
        &FDQAvisoPedido,
        &FDQReplicador,
        &TVenSen,
        &TUsuSen,
        &TConRem,
        &TUsu,
        &TConAtu,
        &TImpPedExc};
}

SharedQuery *TDMTab::query(const QString &name)
{
    // Walks the list until the first exact match, capitals included: "qcli" does not find QCli.
    for (SharedQuery *q : queries()) {
        if (q->name() == name)
            return q;
    }
    return nullptr;
}

std::vector<MemDataSet *> TDMTab::dataSets()
{
    return {&CDSPedido, &CDSItem, &CDSPerMul, &CDSPerMulFin, &CDSCLI};
}

} // namespace repquib
