#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The segments a client is attached to (SEGCLI), kept through the shared queries
// QSeg (all segments) and QSegCli (the client's segments). The segment's name is
// copied when it is attached and not changed afterwards.
class ClientSegments {
public:
    explicit ClientSegments(TDMTab &dm);

    // Reopens QSeg on every segment, on its first row.
    void openSegments();
    // Reopens QSegCli on the client's segments, on its last row; QSeg goes to its first.
    void AtualizaSegmentosCliente(int client);

    enum class Attach { Attached, AlreadyAttached };
    // Attaches a segment to a client (checked and written in one transaction).
    Attach attach(int client, int segment, const QString &description);
    // Detaches it; false when the pair was not attached.
    bool detach(int client, int segment);

private:
    TDMTab &m_dm;
};

// The notice of a segment the client has already.
QString alreadyAttachedMessage(); // "JÁ LANÇADO !!"

} // namespace repquib
