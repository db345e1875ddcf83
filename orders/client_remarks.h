#pragma once

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// A client's remark for one manufacturer (CLIOBS; manufacturer 0 is the general one).
struct ClientRemark {
    QString observacao;
    bool apresenta = false;  // shown every time an order is made for the client
    bool trans = false;      // copied into the order's remark
};

// What showing the remark does to the order window (MostraObservacaoCliente and
// MostraObservacaoGeralCliente).
struct RemarkShowing {
    bool showPanel = false;     // open the remark panel with the remark
    bool copyToOrder = false;   // the remark becomes the order's remark
};
RemarkShowing remarkShowing(const ClientRemark &remark, bool general);

// Reads and writes client remarks. Failures throw DbError.
class ClientRemarks {
public:
    explicit ClientRemarks(TDMTab &dm) : m_dm(dm) {}

    std::optional<ClientRemark> find(int codCli, int codRep);

    // GRAVAR: changes the client's remark for the manufacturer, creating it when the
    // client has none yet.
    void save(int codCli, int codRep, const ClientRemark &remark);

    // Deletar: true when a row was deleted.
    bool remove(int codCli, int codRep);

private:
    TDMTab &m_dm;
};

// The messages of the remark panel.
QString remarkSavedMessage();    // "Registro ALTERADO"
QString remarkDeletedMessage();  // "Registro Excluído"
QString remarkMissingMessage();  // nothing to delete

} // namespace repquib
