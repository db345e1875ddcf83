/*
 * Works out what the footer shows for the current client and writes it into the widgets.
 * MostraSituacaoCliente gathers the group and the situation from the queries, statusForSituation
 * turns the number into text and colours, and applyClientStatus does the painting. Failed reads
 * become defaults on the way, so the footer can be refreshed even with no current client.
 */
#include "main_window/client_status.h"

#include "data/db_error.h"
#include "data/dmtab.h"

#include <QLabel>
#include <QWidget>

namespace repquib {

namespace {

const QColor kStatusNavy(0, 0, 128);
const QColor kStatusRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kPink(0xFF, 0xEA, 0xEA);

// CODGRU of the current client, 0 when there is none or it cannot be read.
int currentGroupCode(const TDMTab &dm)
{
    try {
        return dm.QCli.value(QStringLiteral("CodGru")).toInt();
    } catch (const DbError &) {
        return 0;
    }
}

// Reopens the shared query QGruCli, displacing whatever row it held. A missing client, a missing
// group and a database error all end in the same text.
QString groupText(TDMTab &dm)
{
    const QString none = QStringLiteral("SEM GRUPO");
    try {
        SharedQuery &q = dm.QGruCli;
        q.setSql({QStringLiteral("select * from GRUCLI"), QStringLiteral("where CODIGO = :CODIGO")});
        q.setParam(QStringLiteral("CODIGO"), currentGroupCode(dm));
        q.open();
        // A client without a group searches for code 0, so a GRUCLI row numbered 0 must not be
        // shown as its group.
        if (!q.hasCurrentRow() || q.asInteger(QStringLiteral("Codigo")) == 0)
            return none;
        return QStringLiteral("Grup: ") + q.asString(QStringLiteral("Descricao"));
    } catch (const DbError &) {
        return none;
    }
}

} // namespace

ClientStatus statusForSituation(int situation)
{
    ClientStatus status;
    status.situation = situation;
    // Red and pink are set first, so cases 1 to 3 add just their text; 0 and unknown numbers put
    // back navy and white.
    status.situationColour = kStatusRed;
    status.footerColour = kPink;
    switch (situation) {
    case 0:
        status.situationText = QStringLiteral("ATIVADO");
        status.situationColour = kStatusNavy;
        status.footerColour = kWhite;
        break;
    case 1: // never listed, but a reload may leave such a client current
        status.situationText = QStringLiteral("DESATIVADO");
        break;
    case 2:
        status.situationText = QStringLiteral("BLOQUEADO");
        break;
    case 3:
        status.situationText = QStringLiteral("EM POTENCIAL");
        break;
    // An unknown number such as 7 sets no text, so the label goes on showing the previous one.
    default:
        status.situationColour = kStatusNavy;
        status.footerColour = kWhite;
        break;
    }
    return status;
}

ClientStatus MostraSituacaoCliente(TDMTab &dm)
{
    const QString group = groupText(dm);
    int situation = 0;
    try {
        // A null situation also converts to 0, so it shows as ATIVADO, as does one that cannot be
        // read.
        situation = dm.QCli.value(QStringLiteral("Situacao")).toInt();
    } catch (const DbError &) {
        situation = 0;
    }
    ClientStatus status = statusForSituation(situation);
    status.groupText = group;
    return status;
}

void applyClientStatus(const ClientStatus &status, QLabel *situacaoCliente, QLabel *gruCli, QWidget *rodaPeTela1)
{
    gruCli->setText(status.groupText);
    if (status.situationText)
        situacaoCliente->setText(*status.situationText);
    situacaoCliente->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(status.situationColour.name()));
    // The selector names the footer itself, so its child widgets do not inherit the background. It
    // depends on the footer having an object name.
    rodaPeTela1->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }")
                                   .arg(rodaPeTela1->objectName(), status.footerColour.name()));
}

} // namespace repquib
