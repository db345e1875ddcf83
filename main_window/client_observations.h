#pragma once

#include <QString>

#include <optional>

namespace repquib {

class SharedQuery;
class TDMTab;

// A client's observation for one represented manufacturer (0: for orders of any
// manufacturer), as table CLIOBS keeps it.
struct ClientObservation {
    QString text;
    bool apresenta = false; // shown every time an order is made for the client
    bool trans = false;     // copied into the order's observation
};

enum class ObservationSaved { Updated, Inserted };

// Reads and writes the client observations (CLIOBS) through the shared queries
// QCliObs and QRep.
class ClientObservations {
public:
    explicit ClientObservations(TDMTab &dm);

    // The name of the manufacturer of that code; none when REPRES has no such row.
    // QRep is left open on every manufacturer, on the one found. Throws DbError.
    std::optional<QString> manufacturerName(int code);

    // Opens QCliObs on the observation of the client for the manufacturer and returns
    // it; none when there is no row. Throws DbError.
    std::optional<ClientObservation> read(int client, int manufacturer);

    // Updates the pair's row or inserts it, in one transaction. Throws DbError.
    ObservationSaved save(int client, int manufacturer, const ClientObservation &observation);

    // Deletes the pair's row, if any. Throws DbError.
    void remove(int client, int manufacturer);

private:
    void selectPair(int client, int manufacturer);

    TDMTab &m_dm;
};

// The observation text of the current row of a CLIOBS query, read whole.
QString LeObservacao(const SharedQuery &cliObs);

// The manufacturer code typed in the panel's field: none when it holds no number.
std::optional<int> manufacturerCodeOf(const QString &text);

// The code of the manufacturer a lookup left current in QRep; none when it cannot be read.
std::optional<int> pickedManufacturer(const TDMTab &dm);

} // namespace repquib
