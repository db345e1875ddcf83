#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

#include <QSet>
#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// What a run of the client registry takes from its window.
struct ClientRegistryChoice {
    // The item of Sit: 0 "TODOS", 1 "ATIVADOS", 2 "DESATIVADOS", 3 "BLOQUEADOS", 4 "EM POTENCIAL".
    int Sit = 0;
    // The chosen segment (SEGMENTO.CODIGO) and the label Segmento that names it.
    std::optional<int> CodSeg;
    QString Segmento = QStringLiteral("SEM SEGMENTO");
    // The sales-person filter (0: off) and its label FVen; the workbook ignores it.
    int CodVenFil = 0;
    QString FVen = QStringLiteral("SEM FILTRO");
};

// The data of window 055, the client registry: the clients of one situation, of the
// chosen segment and of the chosen sales person, as cards (frxDBDatasetCli) or as a
// workbook of 39 client columns and one column per segment.
//
// A run first keeps the segment marks CLIENTE.SELECIONADO that the e-mail to a segment
// also reads: with a segment chosen, the clients the run lists are marked 1 when linked to
// it and 0 otherwise. The run itself takes its clients from the segment's links, not from
// the marks, so that another run at the same time cannot change what this one lists.
class ClientRegistryReport {
public:
    static ReportRows cardRows();
    static QString layout() { return QStringLiteral("report055.json"); }

    // The clients of the chosen segment (SEGCLI), read through QSegCli; empty with none chosen.
    static QSet<int> segmentClients(TDMTab &dm, const ClientRegistryChoice &choice);
    // Refreshes the marks of the clients of the run's situation (and, for the cards, of the
    // sales person), in one transaction; nothing with no segment chosen. Throws DbError.
    static void marcaClientesSegmento(TDMTab &dm, const ClientRegistryChoice &choice, const QSet<int> &linked, bool bySalesPerson);

    // The cards: the marks, then the clients into rows through QCli, emptied first, in the
    // order the database gives them. Throws DbError.
    static void build(TDMTab &dm, const ClientRegistryChoice &choice, ReportRows &rows, const RunProgress &progress = {});
    // The list alone, of the segment's clients given.
    static void listaClientes(TDMTab &dm, const ClientRegistryChoice &choice, const QSet<int> &linked, ReportRows &rows,
                              const RunProgress &progress = {});
    // The title memos Situacao and NomVen.
    static QString situacao(const ClientRegistryChoice &choice);
    static QString nomVen(const ClientRegistryChoice &choice);

    // The workbook: the marks, then rows of the 39 columns and one field per segment (in
    // the order the database gives the segments), the sheet returned. A client's cell in a
    // segment's column shows the segment's description where the client is linked to it by
    // code, so a segment renamed after the link was made still finds its clients. Throws DbError.
    static WorkbookSheet buildSheet(TDMTab &dm, const ClientRegistryChoice &choice, ReportRows &rows, const RunProgress &progress = {});
};

} // namespace repquib
