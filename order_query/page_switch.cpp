/*
 * Puts two equally large pages side by side in a scroll area and shows one by moving the
 * horizontal scroll position to either end. Clicks, resting the pointer on a button and swipes all
 * lead to mostraPagina(), which sets the buttons and the scroll position together. The checked
 * button is the record of the current page: pagina() reads it, and a resize uses it to restore the
 * position.
 */
#include "order_query/page_switch.h"

#include "ui/template/swipe_tracker.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace repquib {

void DesceCursor()
{
    QCursor::setPos(QCursor::pos() + QPoint(0, 10));
}

TrocaPagina::TrocaPagina(QScrollArea *ScrollBox1, QFrame *Tela1, QHBoxLayout *titleBar, QWidget *after)
    : QObject(ScrollBox1), m_scrollBox(ScrollBox1), m_tela1(Tela1)
{
    m_conteudo = new QWidget;
    m_conteudo->setObjectName(QStringLiteral("ScrollBox1Contents"));
    auto *pages = new QHBoxLayout(m_conteudo);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    Tela1->setParent(m_conteudo);
    Tela2 = new QFrame(m_conteudo);
    Tela2->setObjectName(QStringLiteral("Tela2"));
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    pages->addWidget(Tela1);
    pages->addWidget(Tela2);
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->setWidget(m_conteudo); // frees the template's contents
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_viewport = m_scrollBox->viewport();
    m_viewport->installEventFilter(this);

    Pag1 = new QRadioButton(QStringLiteral("1"));
    Pag1->setObjectName(QStringLiteral("Pag1"));
    Pag2 = new QRadioButton(QStringLiteral("2"));
    Pag2->setObjectName(QStringLiteral("Pag2"));
    // indexOf() gives -1 for a widget that is not in the layout, so the buttons then go to the
    // front of the title bar.
    const int at = titleBar->indexOf(after) + 1;
    titleBar->insertWidget(at, Pag1);
    titleBar->insertWidget(at + 1, Pag2);
    for (QRadioButton *page : {Pag1, Pag2}) {
        page->setStyleSheet(QStringLiteral("color: white; font-size: 18px;"));
        page->setFocusPolicy(Qt::NoFocus);
        page->installEventFilter(this);
    }
    connect(Pag1, &QRadioButton::clicked, this, [this] { mostraPagina(1); });
    connect(Pag2, &QRadioButton::clicked, this, [this] { mostraPagina(2); });
    // Must precede ajustaPaginas(), which asks pagina() for the page to restore.
    Pag1->setChecked(true);

    new SwipeTracker(m_viewport, [this](SwipeTracker::Direction direction) {
        if (direction == SwipeTracker::Direction::Left) {
            mostraPagina(2);
            Q_EMIT paginaPorGesto(2);
        } else if (direction == SwipeTracker::Direction::Right) {
            mostraPagina(1);
            Q_EMIT paginaPorGesto(1);
        }
    });
    ajustaPaginas();
}

void TrocaPagina::mostraPagina(int pagina)
{
    // Radio buttons under one parent exclude each other, and the checked one cannot be unchecked
    // directly. Going to page 2, the first call therefore has no effect and the second unchecks
    // Pag1.
    Pag1->setChecked(pagina == 1);
    Pag2->setChecked(pagina == 2);
    m_scrollBox->horizontalScrollBar()->setValue(pagina == 2 ? m_scrollBox->horizontalScrollBar()->maximum() : 0);
}

int TrocaPagina::pagina() const
{
    return Pag2->isChecked() ? 2 : 1;
}

void TrocaPagina::mostraBotoes(bool visiveis)
{
    Pag1->setVisible(visiveis);
    Pag2->setVisible(visiveis);
}

void TrocaPagina::ajustaPaginas()
{
    const QSize view = m_viewport->size();
    m_tela1->setFixedSize(view);
    Tela2->setFixedSize(view);
    m_conteudo->setFixedSize(view.width() * 2, view.height());
    // The offset of page 2 depends on the width: when the view grows from 800 to 1000 pixels, it
    // must move from 800 to 1000, or part of Tela1 would show.
    mostraPagina(pagina());
}

bool TrocaPagina::eventFilter(QObject *watched, QEvent *event)
{
    // Events still arrive while the work area is being destroyed: only the pointers kept are
    // compared, nothing of the work area is asked.
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        ajustaPaginas();
    } else if (event->type() == QEvent::Enter && (watched == Pag1 || watched == Pag2)) {
        const int page = watched == Pag1 ? 1 : 2;
        if (pagina() == page)
            DesceCursor();
        else
            mostraPagina(page);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace repquib
