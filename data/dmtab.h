/*
 * Declares one object that owns the database connections, the queries bound to them and the
 * in-memory data sets, reached through the global DMTab. A query is tied to its connection when it
 * is constructed, and the path and credentials reach that connection afterwards, in the
 * constructor's body. Because the objects are shared, a statement set or a row reached by one
 * window is what the next user of the same query finds. That is why several tables have more than
 * one query: each purpose keeps its own statement and position.
 */
#pragma once

#include "data/fb_connection.h"
#include "data/mem_dataset.h"
#include "data/shared_query.h"

#include <QObject>

#include <vector>

namespace repquib {

// The shared data module: the connections to the three local databases and to the
// remote ones, one query per table and purpose, and the in-memory data sets whose
// fields define the data packets of the order and client exchange files.
// Windows set a query's statement, open or run it and read its current row.
class TDMTab : public QObject {
    Q_OBJECT
public:
    // Leaves the module ready for use: paths and credentials set, data sets open. It does not
    // assign DMTab, so whoever creates the module must do that.
    explicit TDMTab(QObject *owner = nullptr);
    // Resets DMTab when it points to this module, so later code can test the pointer for null.
    ~TDMTab() override;

    // Sets the pool time-outs of the two remote notice links; connects nothing.
    void DataModuleCreate();

    // Path of the database client library (recorded; the system's client library is used).
    QString VendorLib = QStringLiteral("C:\\DistribuidoraQuib\\DadosFB\\fbclient.dll");

    // The connections must stay declared above the queries. Members are constructed in declaration
    // order, and each query's initialiser takes one of these objects; destruction runs the other
    // way, so the queries go before the connections they use.
    FbConnection DalmorQuib{QStringLiteral("DalmorQuib")};
    // Holds the registration tables, such as products, carriers and sellers, in a file apart from
    // the orders and clients of DalmorQuib.
    FbConnection DalmorQuibTransFB{QStringLiteral("DalmorQuibTransFB")};
    // useDatabasesIn() moves this connection together with the two above, so the three files are
    // expected in one folder.
    FbConnection DalmorLocalFB{QStringLiteral("DalmorLocalFB")};
    // The constructor sets its protocol, credentials and pool time-outs, but no database path.
    FbConnection DalmorQuibAvisoPedido_Amazon{QStringLiteral("DalmorQuibAvisoPedido_Amazon")};
    // Has its path from the constructor and its pool time-outs, 10000 each, from
    // DataModuleCreate().
    FbConnection ClienteInadiplente_Amazon{QStringLiteral("ClienteInadiplente_Amazon")};
    // Its file has the same name as the one behind DalmorQuibTransFB but lies on the server.
    // DataModuleCreate() leaves its pool time-outs untouched.
    FbConnection FDConnectionReplicadoAmazon{QStringLiteral("FDConnectionReplicadoAmazon")};

    // DalmorQuib
    SharedQuery QCli{QStringLiteral("QCli"), DalmorQuib, {QStringLiteral("SELECT *  FROM CLIENTE"), QStringLiteral("where SITUACAO <> 1 and SITUACAO <> 3"), QStringLiteral(" order by NOME")}};
    // Like most statements here, this one has no filter: opened as it stands, it reads the whole
    // table. With "select *" the columns follow the table, so a column added there shows up
    // without a change here.
    SharedQuery QGruCli{QStringLiteral("QGruCli"), DalmorQuib, {QStringLiteral("Select * from GRUCLI")}};
    SharedQuery QCliBan{QStringLiteral("QCliBan"), DalmorQuib, {QStringLiteral("Select * from CLIBAN")}};
    SharedQuery QCliRefCom{QStringLiteral("QCliRefCom"), DalmorQuib, {QStringLiteral("Select * from CLIREFCOM")}};
    SharedQuery QCliSoc{QStringLiteral("QCliSoc"), DalmorQuib, {QStringLiteral("Select * from CLISOC")}};
    SharedQuery QCliComFic{QStringLiteral("QCliComFic"), DalmorQuib, {QStringLiteral("Select * from CLICOMFIC")}};
    SharedQuery QCliNotFisEle{QStringLiteral("QCliNotFisEle"), DalmorQuib, {QStringLiteral("Select * from CLINOTFISELE")}};
    SharedQuery QCapPed{QStringLiteral("QCapPed"), DalmorQuib, {QStringLiteral("Select * from CAPPED")}};
    // A second query on CAPPED, so that a statement set here leaves QCapPed on its own statement
    // and row.
    SharedQuery QCapPedPes{QStringLiteral("QCapPedPes"), DalmorQuib, {QStringLiteral("Select * from CAPPED")}};
    SharedQuery QPerMul{QStringLiteral("QPerMul"), DalmorQuib, {QStringLiteral("Select * from PERMUL")}};
    SharedQuery QImpPed{QStringLiteral("QImpPed"), DalmorQuib, {QStringLiteral("Select * from IMPPED")}};
    // Pairs with QImpPed on the same table, as QCapPedPes does with QCapPed.
    SharedQuery QImpPedPes{QStringLiteral("QImpPedPes"), DalmorQuib, {QStringLiteral("select * from IMPPED")}};
    SharedQuery QPerMulFin{QStringLiteral("QPerMulFin"), DalmorQuib, {QStringLiteral("Select * from PERMULFIN")}};
    SharedQuery QNumCli{QStringLiteral("QNumCli"), DalmorQuib, {QStringLiteral("Select * from NUMCLI")}};
    SharedQuery QConfEma{QStringLiteral("QConfEma"), DalmorQuib, {QStringLiteral("Select * from CONFEMAIL")}};
    SharedQuery QAss{QStringLiteral("QAss"), DalmorQuib, {QStringLiteral("Select * from ASSINATURA")}};
    SharedQuery QEmaCon{QStringLiteral("QEmaCon"), DalmorQuib, {QStringLiteral("Select * from EMACON")}};
    SharedQuery QOrcCap{QStringLiteral("QOrcCap"), DalmorQuib, {QStringLiteral("Select * from ORCCAP")}};
    // The engine folds unquoted names to capitals, so OrcCor and ORCCOR are the same table; the
    // mixed spellings in this list make no difference.
    SharedQuery QOrcCor{QStringLiteral("QOrcCor"), DalmorQuib, {QStringLiteral("Select * from OrcCor")}};
    SharedQuery QOrcPerMul{QStringLiteral("QOrcPerMul"), DalmorQuib, {QStringLiteral("Select * from ORCPERMUL")}};
    SharedQuery QOrcPerMulFin{QStringLiteral("QOrcPerMulFin"), DalmorQuib, {QStringLiteral("Select * from ORCPERMULFIN")}};
    SharedQuery QOrcCont{QStringLiteral("QOrcCont"), DalmorQuib, {QStringLiteral("Select * from ORCCONT")}};
    // Reads the same table as QOrcCor, with a statement and a current row of its own.
    SharedQuery QOrcCorPes{QStringLiteral("QOrcCorPes"), DalmorQuib, {QStringLiteral("Select * from OrcCor")}};
    SharedQuery QOrcCapPes{QStringLiteral("QOrcCapPes"), DalmorQuib, {QStringLiteral("Select * from CAPPED")}};
    // Starts with the same statement as QCli and QCliObs. The filter drops clients whose SITUACAO
    // is 1 or 3, and also those where it is null, because in SQL a comparison with null is never
    // true. A client with SITUACAO 2 is kept.
    SharedQuery QCliThread{QStringLiteral("QCliThread"), DalmorQuib, {QStringLiteral("SELECT *  FROM CLIENTE"), QStringLiteral("where SITUACAO <> 1 and SITUACAO <> 3"), QStringLiteral(" order by NOME")}};
    SharedQuery QRatCom{QStringLiteral("QRatCom"), DalmorQuib, {QStringLiteral("Select * from RATCOM")}};
    // Third query with the client statement; a change to the filter has to be made in QCli and
    // QCliThread too if the three are to list the same clients.
    SharedQuery QCliObs{QStringLiteral("QCliObs"), DalmorQuib, {QStringLiteral("SELECT *  FROM CLIENTE"), QStringLiteral("where SITUACAO <> 1 and SITUACAO <> 3"), QStringLiteral(" order by NOME")}};
    // The table is IMPCLIEXC: here and in QImpProExc and QImpEst the name of the query does not
    // give the name of the table directly.
    SharedQuery QImpCli{QStringLiteral("QImpCli"), DalmorQuib, {QStringLiteral("Select * from IMPCLIEXC")}};
    SharedQuery QImpProExc{QStringLiteral("QImpProExc"), DalmorQuib, {QStringLiteral("Select * from IMPPROEXC")}};
    SharedQuery QConCliIna{QStringLiteral("QConCliIna"), DalmorQuib, {QStringLiteral("Select * from CONCLIINA")}};
    SharedQuery QVenRepCom{QStringLiteral("QVenRepCom"), DalmorQuib, {QStringLiteral("Select * from VENREPCOM")}};
    SharedQuery QGarCap{QStringLiteral("QGarCap"), DalmorQuib, {QStringLiteral("Select * from GARCAP")}};
    SharedQuery QGarCor{QStringLiteral("QGarCor"), DalmorQuib, {QStringLiteral("Select * from GarCor")}};
    SharedQuery QGarPerMul{QStringLiteral("QGarPerMul"), DalmorQuib, {QStringLiteral("Select * from GARPERMUL")}};
    SharedQuery QGarPerMulFin{QStringLiteral("QGarPerMulFin"), DalmorQuib, {QStringLiteral("Select * from GARPERMULFIN")}};
    SharedQuery QGarCont{QStringLiteral("QGarCont"), DalmorQuib, {QStringLiteral("Select * from GARCONT")}};
    SharedQuery QNfPed{QStringLiteral("QNfPed"), DalmorQuib, {QStringLiteral("Select * from NfPed")}};
    // Has no statement to begin with; one must be set before it is opened or run. QTransf and
    // QLocal start the same way on the other two local databases.
    SharedQuery QServ{QStringLiteral("QServ"), DalmorQuib, {}};
    SharedQuery QComVen{QStringLiteral("QComVen"), DalmorQuib, {QStringLiteral("Select * from COMVEN")}};
    SharedQuery QDebCli{QStringLiteral("QDebCli"), DalmorQuib, {QStringLiteral("Select * from DEBCLI")}};
    SharedQuery QVenRepCli{QStringLiteral("QVenRepCli"), DalmorQuib, {QStringLiteral("Select * from VenRepCli")}};
    SharedQuery QConsigCap{QStringLiteral("QConsigCap"), DalmorQuib, {QStringLiteral("Select * from CONSIGCAP")}};
    SharedQuery QConsigCor{QStringLiteral("QConsigCor"), DalmorQuib, {QStringLiteral("Select * from CONSIGCor")}};
    SharedQuery QConsigPerMul{QStringLiteral("QConsigPerMul"), DalmorQuib, {QStringLiteral("Select * from CONSIGPERMUL")}};
    SharedQuery QConsigPerMulFin{QStringLiteral("QConsigPerMulFin"), DalmorQuib, {QStringLiteral("Select * from CONSIGPERMULFIN")}};
    SharedQuery QConsigCont{QStringLiteral("QConsigCont"), DalmorQuib, {QStringLiteral("select * from GARCONT")}};
    SharedQuery QBonifCap{QStringLiteral("QBonifCap"), DalmorQuib, {QStringLiteral("Select * from BONIFCAP")}};
    SharedQuery QBonifCor{QStringLiteral("QBonifCor"), DalmorQuib, {QStringLiteral("Select * from BONIFCor")}};
    SharedQuery QBonifPerMul{QStringLiteral("QBonifPerMul"), DalmorQuib, {QStringLiteral("Select * from BONIFPERMUL")}};
    SharedQuery QBonifPerMulFin{QStringLiteral("QBonifPerMulFin"), DalmorQuib, {QStringLiteral("Select * from BONIFPERMULFIN")}};
    SharedQuery QBonifCont{QStringLiteral("QBonifCont"), DalmorQuib, {QStringLiteral("Select * from BONIFCONT")}};
    SharedQuery QConCop{QStringLiteral("QConCop"), DalmorQuib, {QStringLiteral("Select * from CONCOP")}};
    SharedQuery QContatos{QStringLiteral("QContatos"), DalmorQuib, {QStringLiteral("Select * from CONTATOS")}};
    SharedQuery QMovEstS{QStringLiteral("QMovEstS"), DalmorQuib, {QStringLiteral("Select * from MOVESTS")}};
    SharedQuery QMovEstE{QStringLiteral("QMovEstE"), DalmorQuib, {QStringLiteral("Select * from MOVESTE")}};
    SharedQuery QLote{QStringLiteral("QLote"), DalmorQuib, {QStringLiteral("Select * from lote")}};
    SharedQuery QMovEstECab{QStringLiteral("QMovEstECab"), DalmorQuib, {QStringLiteral("Select * from MovEstECab")}};
    SharedQuery QConLot{QStringLiteral("QConLot"), DalmorQuib, {QStringLiteral("Select * from CONTROLELOTE")}};
    // LOTEEFETIVADO is also read by QLoteEfetivado below; the two differ only in the capitals of
    // the table name, which the engine ignores.
    SharedQuery QLotEfe{QStringLiteral("QLotEfe"), DalmorQuib, {QStringLiteral("Select * from LOTEEFETIVADO")}};
    SharedQuery QImpEst{QStringLiteral("QImpEst"), DalmorQuib, {QStringLiteral("Select * from IMPESTEXC")}};
    SharedQuery QCarga{QStringLiteral("QCarga"), DalmorQuib, {QStringLiteral("Select * from CARGA")}};
    SharedQuery QNomeCarga{QStringLiteral("QNomeCarga"), DalmorQuib, {QStringLiteral("Select * from NOMECARGA")}};
    SharedQuery QNomeCargaPedidos{QStringLiteral("QNomeCargaPedidos"), DalmorQuib, {QStringLiteral("Select * from NomeCargaPedidos")}};
    SharedQuery QLoteEfetivado{QStringLiteral("QLoteEfetivado"), DalmorQuib, {QStringLiteral("Select * from LoteEfetivado")}};
    // DalmorQuibTransFB
    SharedQuery QRep{QStringLiteral("QRep"), DalmorQuibTransFB, {QStringLiteral("Select * from Repres")}};
    SharedQuery QTra{QStringLiteral("QTra"), DalmorQuibTransFB, {QStringLiteral("SELECT *  FROM TRANSP")}};
    SharedQuery QVen{QStringLiteral("QVen"), DalmorQuibTransFB, {QStringLiteral("Select * from VENDEDOR")}};
    SharedQuery QReg{QStringLiteral("QReg"), DalmorQuibTransFB, {QStringLiteral("Select * from REGIAO")}};
    SharedQuery QCid{QStringLiteral("QCid"), DalmorQuibTransFB, {QStringLiteral("Select * from CIDADE")}};
    SharedQuery QCla{QStringLiteral("QCla"), DalmorQuibTransFB, {QStringLiteral("Select * from Classe")}};
    SharedQuery QCor{QStringLiteral("QCor"), DalmorQuibTransFB, {QStringLiteral("Select * from Cor")}};
    SharedQuery QLin{QStringLiteral("QLin"), DalmorQuibTransFB, {QStringLiteral("Select * from LINHA")}};
    SharedQuery QRepTam{QStringLiteral("QRepTam"), DalmorQuibTransFB, {QStringLiteral("Select * from REPTAM")}};
    SharedQuery QPro{QStringLiteral("QPro"), DalmorQuibTransFB, {QStringLiteral("Select * from PRODUTO")}};
    SharedQuery QPrePro{QStringLiteral("QPrePro"), DalmorQuibTransFB, {QStringLiteral("Select * from PREPRO")}};
    SharedQuery QCorPro{QStringLiteral("QCorPro"), DalmorQuibTransFB, {QStringLiteral("Select * from CORPRO")}};
    SharedQuery QTamPro{QStringLiteral("QTamPro"), DalmorQuibTransFB, {QStringLiteral("Select * from TAMPRO")}};
    SharedQuery QConPgt{QStringLiteral("QConPgt"), DalmorQuibTransFB, {QStringLiteral("Select * from CONPGT")}};
    SharedQuery QConPed{QStringLiteral("QConPed"), DalmorQuibTransFB, {QStringLiteral("Select * from CONTPED")}};
    SharedQuery QParEmp{QStringLiteral("QParEmp"), DalmorQuibTransFB, {QStringLiteral("Select * from ParEmp")}};
    // Reads TRANSP just as QTra does, so two carriers can be current at the same time, one in each
    // query.
    SharedQuery QRed{QStringLiteral("QRed"), DalmorQuibTransFB, {QStringLiteral("SELECT *  FROM TRANSP")}};
    // Reads USUSEN in no set order; TUsuSen below reads the same table sorted by CODUSU.
    SharedQuery QUsuSen{QStringLiteral("QUsuSen"), DalmorQuibTransFB, {QStringLiteral("Select * from USUSEN")}};
    SharedQuery QSeg{QStringLiteral("QSeg"), DalmorQuibTransFB, {QStringLiteral("Select * from SEGMENTO")}};
    SharedQuery QSegCli{QStringLiteral("QSegCli"), DalmorQuibTransFB, {QStringLiteral("Select * from SEGCLI")}};
    // Starts empty: the user of this query supplies the statement, which runs against
    // DalmorQuibTransFB.
    SharedQuery QTransf{QStringLiteral("QTransf"), DalmorQuibTransFB, {}};
    SharedQuery QSubTriEmpCli{QStringLiteral("QSubTriEmpCli"), DalmorQuibTransFB, {QStringLiteral("Select * from SubTriEmpCli")}};
    SharedQuery QConRem{QStringLiteral("QConRem"), DalmorQuibTransFB, {QStringLiteral("Select * from Cor")}};
    // The table is USUARIO, which TUsu reads in the order of CODIGO and FDQReplicador reads on the
    // server.
    SharedQuery QUsu{QStringLiteral("QUsu"), DalmorQuibTransFB, {QStringLiteral("Select * from usuario")}};
    // DalmorLocalFB
    SharedQuery QConRef{QStringLiteral("QConRef"), DalmorLocalFB, {QStringLiteral("Select * from CONREF")}};
    SharedQuery QPerMulTem{QStringLiteral("QPerMulTem"), DalmorLocalFB, {QStringLiteral("Select * from PERMULTEM")}};
    SharedQuery QProAbe{QStringLiteral("QProAbe"), DalmorLocalFB, {QStringLiteral("Select * from PROGRAMASABERTOS")}};
    // Starts empty, for statements against DalmorLocalFB.
    SharedQuery QLocal{QStringLiteral("QLocal"), DalmorLocalFB, {}};
    SharedQuery QCEP{QStringLiteral("QCEP"), DalmorLocalFB, {QStringLiteral("Select * from CEPQUIB")}};
    // Narrowed to the row whose codigo is 1, so its reader needs no search. The statement ends
    // with a semicolon, so a further condition must go before it, not after.
    SharedQuery QPar{QStringLiteral("QPar"), DalmorLocalFB, {QStringLiteral("Select * from PARRAMETRO"), QStringLiteral(" where codigo = 1;")}};
    // remote links
    SharedQuery QCliIna{QStringLiteral("QCliIna"), ClienteInadiplente_Amazon, {QStringLiteral("Select * From CliIna")}};
    SharedQuery FDQAvisoPedido{QStringLiteral("FDQAvisoPedido"), DalmorQuibAvisoPedido_Amazon, {QStringLiteral("select * from AVISO")}};
    // Asks for USUARIO over the remote link, so its rows come from the server's file and can
    // differ from those of QUsu and TUsu.
    SharedQuery FDQReplicador{QStringLiteral("FDQReplicador"), FDConnectionReplicadoAmazon, {QStringLiteral("Select * from USUARIO")}};

    // Whole-table objects, in the order of their index.
    SharedQuery TVenSen{QStringLiteral("TVenSen"), DalmorQuibTransFB, {QStringLiteral("select * from VENSEN order by CODVEN")}};
    // The order by clause fixes the row order, which a plain select leaves to the engine; code
    // that steps through the rows can count on rising CODUSU.
    SharedQuery TUsuSen{QStringLiteral("TUsuSen"), DalmorQuibTransFB, {QStringLiteral("select * from USUSEN order by CODUSU")}};
    SharedQuery TConRem{QStringLiteral("TConRem"), DalmorQuibTransFB, {QStringLiteral("select * from CONREM order by CODIGO")}};
    SharedQuery TUsu{QStringLiteral("TUsu"), DalmorQuibTransFB, {QStringLiteral("select * from USUARIO order by CODIGO")}};
    // The one query of this group that reads DalmorQuib.
    SharedQuery TConAtu{QStringLiteral("TConAtu"), DalmorQuib, {QStringLiteral("select * from CONATU order by CODIGO")}};
    // Reads from DalmorLocalFB, while the similarly named IMPPED of QImpPed is in DalmorQuib. Rows
    // come sorted by CAMPO.
    SharedQuery TImpPedExc{QStringLiteral("TImpPedExc"), DalmorLocalFB, {QStringLiteral("select * from IMPPEDEXC order by CAMPO")}};

    // The data sets have no initialiser here: the constructor's initialiser list gives each its
    // name and fields. A new set needs its declaration, an entry in that list and one in
    // dataSets(), or the constructor will not open it.
    MemDataSet CDSPedido;
    // Lines of an order, linked to CDSPedido by PEDIDO.
    MemDataSet CDSItem;
    // Percentages of a single order line, found by PEDIDO and ITEM together.
    MemDataSet CDSPerMul;
    // Percentages of an order as a whole: its fields hold PEDIDO but no ITEM.
    MemDataSet CDSPerMulFin;
    // Client records; CODIGO is the only field a record must fill.
    MemDataSet CDSCLI;

    // Points the three local connections at the database files of one folder.
    void useDatabasesIn(const QString &folder);

    // The pointers refer to members of this object and must not be deleted or kept beyond its
    // life. The vector itself is a fresh copy on each call, so changing it does not change the
    // module.
    std::vector<FbConnection *> connections();
    std::vector<SharedQuery *> queries();
    // Returns null for an unknown name, so the result must be tested before use. The name sought
    // is the text given to the query's constructor.
    SharedQuery *query(const QString &name);
    // In-memory sets only; the queries are not among them.
    std::vector<MemDataSet *> dataSets();
};

// The data module of the whole run (null before the main window creates it).
extern TDMTab *DMTab;

} // namespace repquib
