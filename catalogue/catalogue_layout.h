#pragma once

#include "data/query_model.h"
#include "registrations/registration_widgets.h"

#include <QLabel>
#include <QObject>
#include <QString>
#include <QStringList>

#include <tuple>
#include <utility>
#include <vector>

class QEvent;
class QGridLayout;
class QObject;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace repquib {

class SharedQuery;
struct TemplateParameters;

// The screen of a catalogue window that works beside the product window: it fades
// in by steps of 10 and its minimise-all button minimises RepForDet032 and RepForDet020.
TemplateParameters telaCatalogo(const QString &title, const QString &registeredName);

// The pieces the catalogue windows build their panels from, in the look of the
// registration windows (their shared pieces are in registration_widgets.h).

// A red label that names the row a code points at.
QLabel *rotuloNome(const QString &name, QWidget *parent);
// A wrapped label as tall as two lines of its font, whatever it holds: a text that takes
// more shows its second line cut short with an ellipsis, and whole under the pointer.
class RotuloDuasLinhas : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines the label shows, at its width.
    QStringList linhasMostradas() const;
    // Whether the text takes more than two lines, so that the second ends in an ellipsis.
    bool cortado() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int duasLinhas() const;
};

// A navy label for a name long enough to wrap: it always takes the height of two lines, so
// the fields below keep their places whether the name takes one line, two or more.
RotuloDuasLinhas *rotuloNomeDuasLinhas(const QString &name, QWidget *parent);
QPushButton *botaoF2(const QString &name, QWidget *parent);
// The registrations' list grid DBGrid1.
QTableView *gradeCatalogo(QWidget *parent);
// The list panel's buttons under its grid, added to the panel in a row:
// SpeedButton1 "SELECIONA" and, in red, SpeedButton12 "ELIMINA REGISTRO".
std::pair<QPushButton *, QPushButton *> botoesLista(QVBoxLayout *panel, QWidget *parent);
// The hidden list that F2 opens over the entry panel (TelaCon), with the list LBCON
// (watched by filter), SpeedButton17 "CANCELA" and SpeedButton16 "SELECIONA", in
// that order.
std::tuple<QFrame *, QListWidget *, QPushButton *, QPushButton *> painelConsulta(QWidget *parent, QObject *filter);
// Adds to the F2 list the Descricao of each row of q, and to codes its Codigo.
void listaConsulta(QListWidget *list, std::vector<int> &codes, const SharedQuery &q);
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

// Shows a shared query in a grid through a model: the row the user makes current
// moves the query, and mostra() puts the grid back on the query's row.
class GradeDaConsulta : public QObject {
public:
    // Sets the model on the grid; the grid owns this object.
    GradeDaConsulta(QTableView *grid, QueryModel *model, SharedQuery &query);

    QueryModel *model() const { return m_model; }
    // Reloads the model and makes the query's row current, in the column given.
    void mostra(int column = 0);

private:
    QTableView *m_grid;
    QueryModel *m_model;
    SharedQuery &m_query;
    bool m_syncing = false;
};

} // namespace repquib
