#pragma once

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTableView;
class QWidget;

namespace repquib {

class TelaPadrao;

enum class LetterCase { AsTyped, Upper, Lower };

// The pieces the registration windows, and the catalogue's windows in their look, build
// their panels from.

// A field's label.
QLabel *rotuloCampo(const QString &text, QWidget *parent);
// A flat button of the list panel or the footer, out of the tab order.
QPushButton *botaoPlano(const QString &name, const QString &text, QWidget *parent);
// The entry panel's "GRAVA" (BitBtn2).
QPushButton *botaoGrava(QWidget *parent);
// The read-only list grid DBGrid1, whose current row stays highlighted when it is not focused.
QTableView *gradeCadastro(QWidget *parent);
// Widens each column of the grid that is narrower than its heading: no heading is cut.
void mostraTitulosInteiros(QTableView *grid);
// The list panel Tela2, beside the window's entry panel Tela1 in the work area.
QFrame *painelLista(TelaPadrao &window);
// Capitals or small letters as the user types.
void mantemCaixa(QLineEdit *edit, LetterCase letterCase);

} // namespace repquib
