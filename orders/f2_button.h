#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace repquib {

// Puts an "F2" button right of a field laid out in a grid of its screen (the field and
// the button share the field's cell) and returns it. The button takes no focus.
QToolButton *f2ButtonBeside(QWidget *field, const QString &name);

} // namespace repquib
