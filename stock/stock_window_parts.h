#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QLineEdit;
class QTableView;
class QWidget;

namespace repquib {

class SharedQuery;
struct TemplateParameters;

// The screen of a stock window: the registrations' screen fading in by steps of 10,
// whose minimise-all button also minimises the window itself and the maintenance menu.
TemplateParameters telaEstoque(const QString &title, const QString &registeredName);

// A text entry field with the entry colours, in capitals when upper.
QLineEdit *campoDeTexto(const QString &name, int maxLength, bool upper, QWidget *parent);
// A date entry field ("99/99/9999") with the entry colours.
QLineEdit *campoDeData(const QString &name, QWidget *parent);

// A field with its "F2" button, and the label that names what it holds, in one cell.
QWidget *campoComBotao(QWidget *field, QWidget *button, QWidget *label, QWidget *parent);

// A swipe up on the grid moves its query 16 rows on, a swipe down 31 back; then show().
void rolagemDaGrade(QTableView *grid, SharedQuery &query, std::function<void()> show);

// One check of a save: when it fails, its notice is shown and its field gets the focus.
struct Checagem {
    bool falhou;
    const char *aviso;
    QWidget *foco;
};
// The first check that fails, in the order given.
std::optional<Checagem> primeiraFalha(std::initializer_list<Checagem> checagens);

// The width of a text column of the schema, for the field that edits it.
int larguraDaColuna(const char *table, const char *column);

} // namespace repquib
