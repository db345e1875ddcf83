#pragma once

#include "data/mem_dataset.h"
#include "data/shared_query.h"

#include <QAbstractTableModel>
#include <QString>

namespace repquib {

class TDMTab;

// The clients of one client group, in every situation, for the group panel. Keeps
// its own client query, apart from the list's QCli, and the memory table TCliGru.
class ClientGroup {
public:
    explicit ClientGroup(TDMTab &dm);
    ClientGroup(const ClientGroup &) = delete;
    ClientGroup &operator=(const ClientGroup &) = delete;

    // CODGRU of a client as text, empty when the client has none. Throws DbError
    // when the client does not exist.
    QString groupCodeOfClient(int client);

    // Fills TCliGru, by code, with the clients of the group and returns the heading
    // "GRUPO: " + the group's description (nothing after the colon when the group is
    // not registered). Throws DbError when the code is not a number.
    QString MostraGrupoCliente(const QString &groupCode);

    const MemDataSet &TCliGru() const { return m_cliGru; }

private:
    TDMTab &m_dm;
    SharedQuery m_cli;
    MemDataSet m_cliGru;
};

// Shows TCliGru to the group grid: Codigo, Nome, CNPJ, TELEFONE, CIDADE, EMAIL.
// The rows of a client whose SITUACAO is not 0 are bold and red.
class ClientGroupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ClientGroupModel(const MemDataSet &clients, QObject *parent = nullptr);

    // Call after the memory table was filled again.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool highlighted(int row) const;

    const MemDataSet &m_clients;
};

} // namespace repquib
