#pragma once

#include "data/query_model.h"

#include <QString>
#include <QStringList>

#include <vector>

class QFrame;
class QEvent;
class QGridLayout;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace repquib {

class TelaPadrao;

// The pieces the catalogue windows build their panels from, in the look of the
// registration windows.
QLabel *rotuloCampo(const QString &text, QWidget *parent);
// A red label that names the row a code points at.
QLabel *rotuloNome(const QString &name, QWidget *parent);
QPushButton *botaoPlano(const QString &name, const QString &text, QWidget *parent);
QPushButton *botaoF2(const QString &name, QWidget *parent);
QPushButton *botaoGrava(QWidget *parent);
// A read-only grid whose current row stays highlighted.
QTableView *gradeCatalogo(QWidget *parent);
// The list panel Tela2, beside the window's entry panel Tela1.
QFrame *painelLista(TelaPadrao &window);
// The heading of an association window: the product's code and description.
QLabel *cabecalhoProduto(QWidget *parent);
// A grid's columns with their fields as titles.
std::vector<QueryModel::Column> colunasDe(const QStringList &fields);
// Gives a panel rounded corners that follow its size.
void arredondaSempre(QWidget *panel);
// A row of the entry panel: the label right-aligned beside its field.
// The field shows capitals as the user types.
void maiusculas(QLineEdit *edit);
// A focus change made by the user inside the window (not a switch of windows or a
// popup, nor the focus dropped by a closing window).
bool mudancaDeCampo(const QObject *watched, const QEvent *event);
void linhaCampo(QGridLayout *grid, int row, const QString &label, QWidget *field, QWidget *beside = nullptr);

} // namespace repquib
