#pragma once

#include "ui/template/screen_template.h"

#include <memory>

class QPushButton;

namespace Ui {
class ClientLocationMap073;
} // namespace Ui

namespace repquib {

// The client's name and address, and "CLIQUE PARA LOCALIZAR", which shows the
// address on a web map in the browser.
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

protected:
    bool event(QEvent *event) override;

private:
    void leCliente();

    std::unique_ptr<::Ui::ClientLocationMap073> m_ui;
};

// The address of a client row (column -> value) as the map searches it.
QString mapAddress(const QVariant &rua, const QVariant &bairro, const QVariant &cidade, const QVariant &uf);

extern TRepForDet073 *RepForDet073;

} // namespace repquib
