#include "stock/stock_window_parts.h"

#include "data/schema.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"

#include <QLineEdit>

namespace repquib {

TemplateParameters telaEstoque(const QString &title, const QString &registeredName)
{
    TemplateParameters p = registrationScreen(title, registeredName);
    p.fade.fadeInStep = 10;
    p.minimiseAllIncludesSelf = true;
    p.minimiseList = {QStringLiteral("RepForDet020")};
    return p;
}

QLineEdit *campoDeData(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask(QStringLiteral("00/00/0000;_"));
    edit->setMaximumWidth(140);
    installFocusColours(edit);
    return edit;
}

int larguraDaColuna(const char *table, const char *column)
{
    return schemaTable(QString::fromLatin1(table)).column(QString::fromLatin1(column))->size;
}

} // namespace repquib
