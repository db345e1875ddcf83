#pragma once

#include "ui/template/screen_template.h"

namespace repquib {

// The order settlement dialog: the screen template's dialog layout, closed by Esc or
// by its close image Image5, fading in to 220. Opened by the order query, invoice
// posting and order cycle windows with the order in Pedido; nothing is read back.
class TRepForDet083 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet083(TDMTab &dm, QWidget *parent = nullptr);

    int Pedido = 0;

protected:
    // The settlement's own first-activation steps: before the registration (the
    // order's state and the loading of its settlement) and at the end (the grid's
    // focus). They come with the settlement's work; the shell has none.
    void pointA() override;
    void pointB() override;
};

} // namespace repquib
