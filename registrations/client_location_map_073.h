#pragma once

#include "ui/template/screen_template.h"

#include <memory>

class QPushButton;

namespace Ui {
class ClientLocationMap073;
} // namespace Ui

namespace repquib {

class Geocoder;
class MapView;

// The client's name and address over a map; "CLIQUE PARA LOCALIZAR" searches the
// address and moves the map there (a failed search leaves the map where it was).
class TRepForDet073 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet073(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet073() override;

    // Set by the opener: the client to show.
    int CodCliTra = 0;
    // The address searched on the map: street - district - city - state - BRASIL,
    // empty when the client has none of them or there is no such client.
    QString Endereco;

    QPushButton *SpeedButton6 = nullptr;

    void SpeedButton6Click();
    QString nomeMostrado() const;
    QString enderecoMostrado() const;
    MapView *mapa() const;
    Geocoder *geocoder() const { return m_geocoder; }

protected:
    bool event(QEvent *event) override;

private:
    void leCliente();

    std::unique_ptr<::Ui::ClientLocationMap073> m_ui;
    Geocoder *m_geocoder = nullptr;
};

// The address of a client row (column -> value) as the map searches it.
QString mapAddress(const QVariant &rua, const QVariant &bairro, const QVariant &cidade, const QVariant &uf);

extern TRepForDet073 *RepForDet073;

} // namespace repquib
