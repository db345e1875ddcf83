#pragma once

#include "data/query_model.h"
#include "registrations/registration_widgets.h"

#include <QString>
#include <QStringList>

#include <vector>

class QEvent;
class QGridLayout;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace repquib {

// The pieces the catalogue windows build their panels from, in the look of the
// registration windows (their shared pieces are in registration_widgets.h).

// A red label that names the row a code points at.
QLabel *rotuloNome(const QString &name, QWidget *parent);
QPushButton *botaoF2(const QString &name, QWidget *parent);
// The registrations' list grid DBGrid1.
QTableView *gradeCatalogo(QWidget *parent);
// The heading of an association window: the product's code and description.
QLabel *cabecalhoProduto(QWidget *parent);
// A grid's columns with their fields as titles.
std::vector<QueryModel::Column> colunasDe(const QStringList &fields);
// Gives a panel rounded corners that follow its size.
void arredondaSempre(QWidget *panel);
// The field shows capitals as the user types.
void maiusculas(QLineEdit *edit);
// A focus change made by the user inside the window (not a switch of windows or a
// popup, nor the focus dropped by a closing window).
bool mudancaDeCampo(const QObject *watched, const QEvent *event);
// A row of the entry panel: the label right-aligned beside its field.
void linhaCampo(QGridLayout *grid, int row, const QString &label, QWidget *field, QWidget *beside = nullptr);

} // namespace repquib
