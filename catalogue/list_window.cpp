/*
 * Makes the list panel's two buttons and connects them, with BitBtn2, to virtual handlers, so a
 * click runs the version written in the derived window.
 */
#include "catalogue/list_window.h"

#include "catalogue/catalogue_layout.h"

#include <QPushButton>

namespace repquib {

void TelaComLista::botoesDaLista(QVBoxLayout *panel, QWidget *list)
{
    std::tie(SpeedButton1, SpeedButton12) = botoesLista(panel, list);
    ligaBotoes();
}

void TelaComLista::ligaBotoes()
{
    connect(BitBtn2, &QPushButton::clicked, this, &TelaComLista::BitBtn2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TelaComLista::SpeedButton1Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &TelaComLista::SpeedButton12Click);
}

} // namespace repquib
