#pragma once

#include "registrations/code_field.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace repquib {

class SharedQuery;
class TDMTab;

// A code field that must name a row of another table: F2 or its "F2" button opens
// that table's lookup, a label shows the named row's description, and leaving the
// field checks the code ("0" names no row; an empty field opens the lookup).
struct CodigoEstrangeiroParametros {
    int lookupWindow = 0;              // the other table's lookup
    SharedQuery *query = nullptr;      // the query the lookup leaves on its pick
    QString table;                     // "REGIAO"
    QString descriptionColumn = QStringLiteral("Descricao");
    const QChar *key2 = nullptr;       // the window's last key: after Esc the check is skipped
    QString missingMessage = QStringLiteral("Registro Inexiste"); // a code that names no row
    bool emptyIsZero = false;          // an empty field becomes "0" instead of opening the lookup
    int *errorFlag = nullptr;          // set to 1 by a refused code, 0 by a passed check
};

class CodigoEstrangeiro : public CampoDeCodigo {
    Q_OBJECT
public:
    CodigoEstrangeiro(QLineEdit *field, QPushButton *f2, QLabel *nameLabel, CodigoEstrangeiroParametros parameters);

    QLineEdit *field() const { return m_field; }

    // Entering: the label is emptied.
    void Enter();
    // The lookup: the field takes the code of the pick, "0" when there is none.
    void F2();
    // Leaving: true when the field may be left.
    bool Exit();
    // Shows the name of the row the field names (empty when none).
    void mostraNome();

protected:
    void focoEntrou() override { Enter(); }
    void focoSaiu() override { Exit(); }
    void teclaF2() override { F2(); }

private:
    // The description of a code's row; false when there is no such row.
    bool leNome(int code, QString &name);

    QLineEdit *m_field;
    QLabel *m_label;
    CodigoEstrangeiroParametros m_parameters;
};

} // namespace repquib
