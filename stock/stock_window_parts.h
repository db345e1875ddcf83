#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace repquib {

struct TemplateParameters;

// The screen of a stock window: the registrations' screen fading in by steps of 10,
// whose minimise-all button also minimises the window itself and the maintenance menu.
TemplateParameters telaEstoque(const QString &title, const QString &registeredName);

// A date entry field ("99/99/9999") with the entry colours.
QLineEdit *campoDeData(const QString &name, QWidget *parent);

// The width of a text column of the schema, for the field that edits it.
int larguraDaColuna(const char *table, const char *column);

} // namespace repquib
