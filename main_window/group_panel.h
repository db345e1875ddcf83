#pragma once

#include "main_window/client_group.h"

#include <QFrame>
#include <QPointer>

#include <memory>

namespace repquib {

namespace Ui {
class TelaGru;
}

class TDMTab;

// The client group panel (TelaGru): every client of the current client's group, in
// any situation; those that are not active stand out in bold red.
class GroupPanel : public QFrame {
    Q_OBJECT
public:
    explicit GroupPanel(TDMTab &dm, QWidget *parent = nullptr);
    ~GroupPanel() override;

    // The panel is shown over this widget (the client panel): 50 pixels right of its
    // left edge, 10 pixels lower.
    void setAnchor(QWidget *tela1) { m_anchor = tela1; }

    // F8 and "Grupo - F8": the group of the current client of dm.QCli. Shows
    // "NÃO HÁ GRUPO PARA ESTE CLIENTE" and returns false when there is no client or
    // it has no group code.
    bool showGroupOfCurrentClient();

    // Shows the panel on the clients of the group with that code (as text), the
    // focus on the grid. Shows "NÃO HÁ GRUPO PARA ESTE CLIENTE" and returns false
    // when the code is no number or the clients cannot be read.
    bool MostraGrupoCliente(const QString &groupCode);

    const ClientGroup &group() const { return m_group; }

Q_SIGNALS:
    // The panel was closed ("Retorna", Esc in the grid): the client list takes the focus.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void SGGruCliClick();
    void swipe(bool up);

    TDMTab &m_dm;
    std::unique_ptr<Ui::TelaGru> m_ui;
    ClientGroup m_group;
    ClientGroupModel *m_model = nullptr;
    QPointer<QWidget> m_anchor;
};

} // namespace repquib
