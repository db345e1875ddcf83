/*
 * Builds the dialog from window definition 83, names its image Image5 and hides the title label;
 * both activation hooks do nothing.
 */
#include "reports/settlement_dialog_083.h"

#include "reports/report_window_definition.h"

#include <QLabel>

namespace repquib {

TRepForDet083::TRepForDet083(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, templateParameters(reportWindowDefinition(83)), parent)
{
    Image1->setObjectName(QStringLiteral("Image5"));
    TitleLabel->hide();
}

void TRepForDet083::pointA()
{
}

void TRepForDet083::pointB()
{
}

} // namespace repquib
