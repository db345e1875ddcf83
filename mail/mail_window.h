#pragma once

#include "mail/mail_fields.h"
#include "ui/template/screen_template.h"

#include <QFrame>

#include <initializer_list>

namespace repquib {

// The windows the e-mail composer opens (account settings, signature, address book):
// captioned "ENVIA EMAIL", with their Designer panel in the work area, and Esc walking
// back through their fields instead of closing them.
class TelaEmail : public TelaPadrao {
    Q_OBJECT
public:
    TelaEmail(TDMTab &dm, const QString &title, const QString &registeredName, QWidget *parent);

protected:
    // Builds a Designer form on a new panel and places the panel in Tela1.
    template <class Form>
    QWidget *placeForm(Form &form)
    {
        auto *panel = new QWidget(Tela1);
        form.setupUi(panel);
        placeWorkPanel(Tela1, panel);
        return panel;
    }

    // The window's entry fields in their order: Enter moves on, Esc goes back to the
    // field before (the first keeps the focus), the focus colours them and a double
    // click shows the on-screen keyboard. A button in the chain only goes back with Esc.
    // True when the event is consumed; false too for a widget outside the chain.
    bool chainFieldEvent(QObject *watched, QEvent *event, std::initializer_list<QWidget *> chain);
};

} // namespace repquib
