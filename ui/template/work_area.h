#pragma once

#include <QVBoxLayout>

class QWidget;

namespace repquib {

// The white work panel of a full-screen window (its Tela1) takes the whole height of
// the scroll area instead of the height of its contents.
void fillWorkArea(QWidget *tela1);

// The layout of a full-screen window's work area. Its panels can be lifted by a
// number of pixels (while the on-screen keyboard is docked below, say); a lift is
// kept through every later layout pass, which a plain move of a panel is not.
class WorkAreaLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    void setLift(int pixels);
    int lift() const { return m_lift; }
    void setGeometry(const QRect &rect) override;

private:
    int m_lift = 0;
};

} // namespace repquib
