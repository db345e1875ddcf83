#pragma once

#include <QObject>

class QLineEdit;

namespace repquib {

// What the code fields that name a row of another table share: focus the user moves
// into or out of the field runs its enter or exit step, F2 runs its lookup, and the
// focus the field's own check gives back to it runs neither. Owned by the field; the
// field's class installs it as the field's event filter where its order among the
// field's other filters wants it.
class CampoDeCodigo : public QObject {
    Q_OBJECT
public:
    explicit CampoDeCodigo(QLineEdit *field);

protected:
    virtual void focoEntrou() = 0;
    virtual void focoSaiu() = 0;
    virtual void teclaF2() = 0;

    // Puts the focus back on the field without its enter step.
    void voltaParaCampo();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    bool m_returning = false;
};

} // namespace repquib
