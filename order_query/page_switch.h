#pragma once

#include <QObject>

#include <functional>

class QFrame;
class QHBoxLayout;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace repquib {

// Moves the mouse pointer 10 pixels down from where it is.
void DesceCursor();

// Two pages side by side in the work area (TrocaPagina): Tela1 on the left, Tela2 on
// the right, each as large as the visible area, switched by the page buttons Pag1 and
// Pag2 of the title bar and by horizontal swipes. Resting the pointer on the button of
// the other page shows that page; on the button of the page shown it moves the pointer
// down. A left swipe shows page 2, a right swipe page 1. The horizontal scroll bar
// never shows.
class TrocaPagina : public QObject {
    Q_OBJECT
public:
    // Takes Tela1 out of the work area's contents and lays both pages side by side;
    // the page buttons go into the title bar's layout after `after`.
    TrocaPagina(QScrollArea *ScrollBox1, QFrame *Tela1, QHBoxLayout *titleBar, QWidget *after);

    QFrame *Tela2 = nullptr;
    QRadioButton *Pag1 = nullptr;
    QRadioButton *Pag2 = nullptr;

    void mostraPagina(int pagina);
    int pagina() const;
    // Shows or hides both page buttons (the touch keyboard takes their place).
    void mostraBotoes(bool visiveis);

Q_SIGNALS:
    // A swipe switched the page (the window focuses its grid).
    void paginaPorGesto(int pagina);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ajustaPaginas();

    QScrollArea *m_scrollBox;
    QWidget *m_viewport = nullptr; // the work area's visible part, watched for its size
    QFrame *m_tela1;
    QWidget *m_conteudo = nullptr;
};

} // namespace repquib
