// The adjustment panel: the order's commission percentages, the printout layout and
// the manufacturer's calculation switches.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/commission_split.h"
#include "orders/commission_split_panel.h"
#include "orders/field_hook.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_field_keys.h"
#include "platform/error_dialog.h"
#include "ui/template/entry_colours.h"

#include "ui_order_adjustments_panel_037.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

namespace repquib {

// Wires the panel with the two commission percentages and the layout choice, and carries the
// percentages between the stored order and the screen. A button on the header or the final screen
// sets TipAju and calls CarregaAjustes, which fills and shows the panel; GravaAjustes hides it and
// stores the percentages. A percentage field that loses the focus while the panel is visible
// stores them as well. TipAju remembers the opening screen, so it decides both where the panel
// appears and where the focus goes on closing.
void TRepForDet037::bindAdjustments()
{
    Ui::OrderAdjustmentsPanel037 &a = *m_adjustments;
    // Typed percentages are whole numbers; decimals come only from the stored order.
    for (QLineEdit *field : {a.PerComRep, a.PerComVen})
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*(,\\d*)?")), field));

    // One handler serves both fields. It returns true for a key it has dealt with and false for
    // whatever is left to the field.
    auto storeOnLeaving = [this](QLineEdit *field) {
        new FieldHook(field, [this, field](QEvent *event) {
            if (fieldEntered(event)) {
                colourEntry(field, kFocusedEntry);
            } else if (fieldLeft(event)) {
                // The colour goes back even when the panel is already hidden; the write below
                // needs it visible.
                colourEntry(field, kIdleEntry);
                if (!Pajuste->isVisible())
                    return false;
                // Both percentages are read although one field was left, because the order takes
                // them as a pair.
                const OrderCommissions commissions =
                    commissionsFromTexts(m_adjustments->PerComRep->text(), m_adjustments->PerComVen->text());
                // The field shows the figure as it was read, so the screen matches what is
                // written; the other field keeps its text.
                field->setText(CommissionSplitPanel::percentText(field == m_adjustments->PerComRep
                                                                     ? commissions.perComRep
                                                                     : commissions.perComVen));
                int pedido = 0;
                if (!readPedido(pedido))
                    return false;
                try {
                    // The repquib:: prefix is needed: inside the class the plain name finds the
                    // member GravaAjustes, which takes no arguments.
                    repquib::GravaAjustes(dm(), pedido, commissions);
                    reopenOrderQuery();
                } catch (const DbError &error) {
                    showErrorDialog(error.message());
                }
            } else if (event->type() == QEvent::KeyPress) {
                auto *key = static_cast<QKeyEvent *>(event);
                Key2 = key->key();
                // Escape goes one step back: from PerComVen to PerComRep, and from there out of
                // the panel. Going out stores the percentages, it does not drop them.
                if (key->key() == Qt::Key_Escape) {
                    if (field == m_adjustments->PerComRep) {
                        GravaAjustes();
                    } else {
                        m_adjustments->PerComRep->setFocus(Qt::BacktabFocusReason);
                    }
                    return true;
                }
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    focusNextField(field);
                    return true;
                }
                // Digits only: a typed comma is swallowed; Ctrl and Alt combinations
                // (Ctrl+A selects all) are the field's own.
                const QString text = key->text();
                const bool combination = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
                // Keys without text, such as the arrows, pass. Backspace has a text of its own and
                // is let through by name. The limit of 128 keeps out digits of other scripts,
                // which isDigit accepts.
                if (!combination && !text.isEmpty() && key->key() != Qt::Key_Backspace
                    && !(text.at(0).isDigit() && text.at(0).unicode() < 128))
                    return true;
            }
            return false;
        });
    };
    storeOnLeaving(a.PerComRep);
    storeOnLeaving(a.PerComVen);
    new FieldHook(a.TipRel, [this](QEvent *event) {
        if (isKey(event, Qt::Key_Escape)) {
            GravaAjustes();
            return true;
        }
        return false;
    });

    connect(m_header->AjustaCapa, &QPushButton::clicked, this, [this] {
        // The header button needs an order number, a manufacturer code and a Cond other than 0;
        // the final screen's button opens the panel without these tests.
        if (Cond == 0 || m_header->Pedido->text().isEmpty() || m_header->CodigoFornecedor->text().isEmpty()) {
            MostraMensagem(0, QStringLiteral("NÃO HÁ PEDIDO PARA VISUALIZAR!!!!"));
            return;
        }
        TipAju = 0;
        CarregaAjustes();
    });
    connect(m_final->AjustaFinal, &QPushButton::clicked, this, [this] {
        TipAju = 1;
        CarregaAjustes();
    });
    connect(a.SpeedButton19, &QPushButton::clicked, this, &TRepForDet037::GravaAjustes);
}

// With SaiCheck at 555 on entry the values are loaded and the panel is not shown. SaiCheck is 999
// during the loading and 0 on return, so a 555 holds for one call.
void TRepForDet037::CarregaAjustes()
{
    Ui::OrderAdjustmentsPanel037 &a = *m_adjustments;
    if (SaiCheck != 555) {
        Pajuste->adjustSize();
        Pajuste->move(m_screens->widget(TipAju == 1 ? 2 : 0)->mapTo(m_screens, QPoint(0, 0)));
        Pajuste->show();
        Pajuste->raise();
        a.PerComRep->setFocus(Qt::OtherFocusReason);
    }
    SaiCheck = 999;
    int pedido = 0;
    readPedido(pedido);
    presetLayoutType();
    // If the switches cannot be read after the percentages were, the new percentages stay on the
    // screen and ParEmp keeps its former value.
    try {
        const OrderCommissions stored = storedCommissions(dm(), pedido);
        a.PerComRep->setText(CommissionSplitPanel::percentText(stored.perComRep));
        a.PerComVen->setText(CommissionSplitPanel::percentText(stored.perComVen));
        ParEmp = loadManufacturerFlags(dm(), CodRep);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    restoreManufacturerSwitches();
    SaiCheck = 0;
}

// The stored layout number is used directly as the list index, so 0 selects the first entry.
// Unlike the percentages, a failed read shows no dialog.
void TRepForDet037::presetLayoutType()
{
    int layout = 0;
    try {
        layout = manufacturerLayout(dm(), CodRep);
    } catch (const DbError &) {
        layout = 0; // an unreadable layout type counts as the first
    }
    m_adjustments->TipRel->setCurrentIndex(layout);
}

void TRepForDet037::GravaAjustes()
{
    // An empty or unreadable percentage counts as 0 before anything is written. The
    // focus moves on before the panel hides, so it does not wander through the window.
    focusField(TipAju == 1 ? static_cast<QWidget *>(m_final->ObsPed) : static_cast<QWidget *>(m_header->DataPedido));
    Pajuste->hide();
    const OrderCommissions commissions =
        commissionsFromTexts(m_adjustments->PerComRep->text(), m_adjustments->PerComVen->text());
    int pedido = 0;
    // The panel closes in any case; only the write depends on a readable order number.
    if (readPedido(pedido)) {
        try {
            repquib::GravaAjustes(dm(), pedido, commissions);
            reopenOrderQuery();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    }
}

} // namespace repquib
