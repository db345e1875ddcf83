#pragma once

class QWidget;

namespace repquib {

// The white work panel of a full-screen window (its Tela1) takes the whole height of
// the scroll area instead of the height of its contents.
void fillWorkArea(QWidget *tela1);

} // namespace repquib
