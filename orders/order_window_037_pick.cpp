// The quick lists of the order window's fields and the manufacturer's order number check.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "orders/field_hook.h"
#include "orders/pedido_rep_check.h"
#include "orders/pick_list_panel.h"
#include "orders/pick_lists.h"
#include "platform/error_dialog.h"
#include "ui/template/empty_mark.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace repquib {

namespace {

bool isF2(QEvent *event)
{
    return isKey(event, Qt::Key_F2);
}

} // namespace

// Creates the one list panel that all these fields share and gives each field its F2 key. Closing
// the panel leads to DevolveConsulta, which knows only the kind and ConPgt, so both must describe
// the field that opened it.
void TRepForDet037::bindPickLists()
{
    TelaCon = new PickListPanel(this);
    TelaCon->closed = [this](PickKind kind, const QString &text, const QVariant &code) {
        DevolveConsulta(kind, text, code);
    };

    // Two fields open the payment condition list under the same kind; conPgt is 1 for the final
    // screen's field and 0 for the others.
    const struct {
        QLineEdit *field;
        PickKind kind;
        int conPgt;
    } fields[] = {
        {m_header->CodigoVendedor, PickKind::Vendedor, 0},
        {m_header->CondicaoPagamento, PickKind::CondicaoPagamento, 0},
        {m_header->Referencia, PickKind::Referencia, 0},
        {m_header->Colecao, PickKind::Colecao, 0},
        {m_header->CodigoFornecedor, PickKind::Representada, 0},
        {m_final->CodTra, PickKind::Transportadora, 0},
        {m_final->CodTraRed, PickKind::TransportadoraRedespacho, 0},
        {m_final->Frete, PickKind::Frete, 0},
        {m_final->CondicaoPagamentoFinal, PickKind::CondicaoPagamento, 1},
        {m_final->ForPag, PickKind::FormaPagamento, 0},
    };
    for (const auto &f : fields) {
        // The table ends with this method, so kind and conPgt are copied into the hook.
        new FieldHook(f.field, [this, kind = f.kind, conPgt = f.conPgt](QEvent *event) {
            if (!isF2(event))
                return false;
            // Set before anything else, because pickListOpening and pickListPlace read it at once
            // and DevolveConsulta when the list closes. Each F2 writes it anew, so a 1 from the
            // final screen does not linger.
            ConPgt = conPgt;
            pickListOpening(kind, false);
            abrePickList(kind);
            return true;
        });
    }

    // A manufacturer's order number already carried by another of its orders is refused.
    new FieldHook(m_header->PedidoRep, [this](QEvent *event) {
        // Checks only headers with Cond 0. Escape lets the user out, and an open list takes the
        // focus without the field being finished.
        if (event->type() != QEvent::FocusOut || Cond != 0 || Key2 == Qt::Key_Escape || TelaCon->isVisible())
            return false;
        const QString text = m_header->PedidoRep->text();
        int pedido = 0;
        // The result is not tested: an order number that cannot be read does not stop the check.
        readPedido(pedido);
        bool exists = false;
        try {
            exists = !text.isEmpty() && pedidoRepExists(dm(), text, CodRep, pedido);
        } catch (const DbError &error) {
            // The check could not run: said, and the header save checks the fields again.
            showErrorDialog(error.message());
            return false;
        }
        if (!exists)
            return false;
        MostraMensagem(0, QStringLiteral("Nr.Pedido da Representada ja existente"));
        // The focus-out event is still being handled, so the return is queued until the move is
        // over. With the field as context, Qt drops the call if the field is destroyed first.
        QMetaObject::invokeMethod(m_header->PedidoRep, [field = m_header->PedidoRep] { field->setFocus(); },
                                  Qt::QueuedConnection);
        return false;
    });
}

// Works out where the panel opens, in window coordinates: the screens sit in a stack, so their
// origins are mapped to the window before the offsets are added.
QPoint TRepForDet037::pickListPlace(PickKind kind) const
{
    auto origin = [this](int screen) { return m_screens->widget(screen)->mapTo(this, QPoint(0, 0)); };
    const QPoint tela1 = origin(0);
    const QPoint tela3 = origin(2);
    const int halfTela3 = m_screens->widget(2)->width() / 2;
    QPoint place;
    switch (kind) {
    case PickKind::CondicaoPagamento:
        place = ConPgt != 0 ? QPoint(tela3.x() + 450, tela1.y() + 220)
                            : QPoint(m_header->LabelCondicaoPagamento->mapTo(this, QPoint(0, 0)).x(), tela1.y() + 100);
        break;
    case PickKind::Transportadora:
    case PickKind::FormaPagamento:
        place = QPoint(tela3.x() + halfTela3, 254);
        break;
    case PickKind::TransportadoraRedespacho:
        place = QPoint(tela3.x() + halfTela3 + 20, 254);
        break;
    case PickKind::Frete:
        place = QPoint(tela3.x() + 500, 254);
        break;
    case PickKind::ReferenciaItem:
        place = QPoint(origin(1).x() + 100, tela1.y() + 90);
        break;
    default:
        place = QPoint(tela1.x() + 150, tela1.y() + 90);
        break;
    }
    // The list stays whole inside the window.
    place.setX(qBound(0, place.x(), qMax(0, width() - TelaCon->width())));
    place.setY(qBound(0, place.y(), qMax(0, height() - TelaCon->height())));
    return place;
}

// References are asked by CodRep, the other kinds by the manufacturer's text in the header. No
// result at all means failure and gives a message; an empty list still opens the panel.
void TRepForDet037::abrePickList(PickKind kind)
{
    PickLists lists(dm());
    if (kind == PickKind::Referencia) {
        const std::optional<QStringList> references = lists.MontaListaReferencias(CodRep);
        if (!references) {
            MostraMensagem(0, pickFailureMessage(kind));
            return;
        }
        QList<PickRow> rows;
        // A reference has no code beside its text, so the row's second part stays empty.
        for (const QString &reference : *references)
            rows.append({reference, {}});
        TelaCon->open(kind, rows, pickListPlace(kind));
        return;
    }
    const std::optional<QList<PickRow>> rows = lists.rows(kind, m_header->CodigoFornecedor->text());
    if (!rows) {
        MostraMensagem(0, pickFailureMessage(kind));
        return;
    }
    TelaCon->open(kind, *rows, pickListPlace(kind));
}

// Same as the reference list above, but narrowed to one product and opened under its own kind,
// which gives it its own place and its own way back through DevolveConsulta.
void TRepForDet037::abreReferenciasItem(const PickProduct &product)
{
    const std::optional<QStringList> references = PickLists(dm()).MontaListaReferencias(CodRep, product);
    if (!references) {
        MostraMensagem(0, pickFailureMessage(PickKind::ReferenciaItem));
        return;
    }
    QList<PickRow> rows;
    for (const QString &reference : *references)
        rows.append({reference, {}});
    TelaCon->open(PickKind::ReferenciaItem, rows, pickListPlace(PickKind::ReferenciaItem));
}

// Puts a closed list's choice into the window. The free function of the same name says which
// field, label and focus belong to the kind; the widgets are found by object name. The focus moves
// last, when field and label already hold the choice.
void TRepForDet037::DevolveConsulta(PickKind kind, const QString &text, const QVariant &code)
{
    const PickReturn back = repquib::DevolveConsulta(kind, ConPgt, text, code);
    if (!back.field.isEmpty()) {
        if (auto *field = findChild<QLineEdit *>(back.field))
            showStoredText(field, back.value); // a row's mark is an empty choice
    }
    if (!back.label.isEmpty()) {
        if (auto *label = findChild<QLabel *>(back.label))
            label->setText(back.labelText);
    }
    // The field taking the focus back knows that a pick returns, not the user.
    m_pickReturning = kind;
    if (auto *focus = findChild<QWidget *>(back.focus); focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
    // Dropped as soon as the focus is placed. Left standing, the user's next entry into the sales
    // person field would pass for a returning list and skip the proposal.
    m_pickReturning = PickKind::None;
}

} // namespace repquib
