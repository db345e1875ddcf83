// The parties of the order: sales person, manufacturer, carriers and the client change.
#include "orders/order_window_037.h"
#include "orders/order_window_037_texts.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/f2_button.h"
#include "orders/field_hook.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_header_fields.h"
#include "orders/order_parties.h"
#include "orders/pick_list_panel.h"
#include "orders/pick_lists.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "ui/template/window_catalog.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QTimer>
#include <QToolButton>

namespace repquib {

using namespace order_window_texts;

// Hooks the sales person field and both carrier fields to focus and key events, and wires the
// buttons that open the same lists as F2. The hooks read TelaCon, which bindPickLists creates, so
// that method must have run before an event reaches these fields.
void TRepForDet037::bindParties()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    Ui::OrderFinalScreen037 &f = *m_final;

    // Runs a step on the next turn of the event loop, once the focus event that asked for it is
    // finished, so dialogs and focus changes do not happen inside that event. The window may begin
    // to leave or be disabled in between, so both are tested when the step runs, not when it is
    // queued. With this as context, Qt drops the step if the window is destroyed first.
    auto later = [this](auto step) {
        QTimer::singleShot(0, this, [this, step] {
            if (!m_leaving && isEnabled())
                step();
        });
    };

    // Sales person.
    new FieldHook(h.CodigoVendedor, [this, later](QEvent *event) {
        if (userEntered(event)) {
            // While DevolveConsulta hands the focus back, m_pickReturning holds the list's kind.
            // Without this test the name just picked would be cleared and, with Cond 0, the picked
            // code overwritten by the client's own.
            if (m_pickReturning == PickKind::Vendedor || TelaCon->isVisible())
                return false;
            m_header->LV->clear();
            // With Cond 0 each entry by the user proposes the client's CODVEN again, replacing
            // what the field held. A closed query, one without a row or one without that column
            // gives 0 instead.
            if (Cond == 0) {
                SharedQuery &cli = dm().QCli;
                const bool readable = cli.isActive() && cli.hasCurrentRow() && cli.fieldIndex(QStringLiteral("CODVEN")) >= 0;
                m_header->CodigoVendedor->setText(readable ? QString::number(cli.asInteger(QStringLiteral("CODVEN")))
                                                           : QStringLiteral("0"));
                later([this] { MostraObservacaoGeralCliente(); });
            }
        } else if (fieldLeft(event) && !TelaCon->isVisible() && Key2 != Qt::Key_Escape) {
            later([this] {
                QLineEdit *field = m_header->CodigoVendedor;
                // An empty code becomes 0, which stands for no sales person: it is not looked up
                // and not refused.
                if (field->text().trimmed().isEmpty())
                    field->setText(QStringLiteral("0"));
                int code = 0;
                if (field->text() != QStringLiteral("0")) {
                    std::optional<QString> name;
                    try {
                        // A text that is no integer leaves name empty, so it is refused just like
                        // a code that is not found.
                        if (readInteger(field->text(), code))
                            name = salesPersonName(dm(), code);
                    } catch (const DbError &error) {
                        showErrorDialog(error.message());
                        return;
                    }
                    if (name) {
                        m_header->LV->setText(*name);
                    } else {
                        refuseAndSendBack(field, kRegistroInexiste);
                    }
                }
                // Runs after a good, a zero and a refused code alike; a database error has already
                // returned above.
                CarregaRepresentada();
            });
        }
        return false;
    });
    connect(h.SpeedButton1, &QToolButton::clicked, this, [this] {
        // The preparation comes first because it clears the old name; once the list closes,
        // DevolveConsulta may fill that label again.
        pickListOpening(PickKind::Vendedor, true);
        abrePickList(PickKind::Vendedor);
    });

    // Carrier and re-dispatch carrier of the final screen, stored as soon as they are left.
    struct CarrierField {
        QLineEdit *field;
        QLabel *label;
        PickKind kind;
        // Chooses which of the order's two carriers is stored, and lets Escape and F2 leave the
        // field without a look-up.
        bool redispatch;
    };
    for (const CarrierField &c : {CarrierField{f.CodTra, f.LTra, PickKind::Transportadora, false},
                                  CarrierField{f.CodTraRed, f.LTraRed, PickKind::TransportadoraRedespacho, true}}) {
        // The hook outlives the loop's temporary list, so it takes its own copy of c; the widgets
        // it points to belong to the screen.
        new FieldHook(c.field, [this, c, later](QEvent *event) {
            if (userEntered(event)) {
                SitPed = 999;
                c.label->clear();
            } else if (isKey(event, Qt::Key_Return) && c.field->text().isEmpty()) {
                c.label->clear();
            } else if (fieldLeft(event) && !TelaCon->isVisible()) {
                // The last key decides whether leaving means a choice. Backspace skips the look-up
                // in both fields, Escape and F2 only in the re-dispatch field.
                if (Key2 == Qt::Key_Backspace || (c.redispatch && (Key2 == Qt::Key_Escape || Key2 == Qt::Key_F2)))
                    return false;
                later([this, c] {
                    if (c.field->text().trimmed().isEmpty())
                        c.field->setText(QStringLiteral("0"));
                    // Code 0 ends here: nothing is looked up and nothing is written to the order.
                    if (c.field->text() == QStringLiteral("0"))
                        return;
                    try {
                        const std::optional<Carrier> carrier = findCarrier(dm(), c.field->text());
                        if (!carrier) {
                            refuseAndSendBack(c.field, QStringLiteral("CÓDIGO INVÁLIDO!"));
                            return;
                        }
                        // The code found replaces the typed text, so the field shows exactly the
                        // code that is stored below.
                        c.field->setText(QString::number(carrier->codigo));
                        c.label->setText(carrier->descricao);
                        int pedido = 0;
                        // Without a readable order number the carrier's name stays on screen, but
                        // there is no order to store it in.
                        if (!readPedido(pedido))
                            return;
                        if (c.redispatch)
                            storeRedespacho(dm(), pedido, carrier->codigo);
                        else
                            storeCarrier(dm(), pedido, carrier->codigo);
                        // Comes after the store, so that the shared order query reads the row with
                        // its new carrier.
                        reopenOrderQuery();
                    } catch (const DbError &error) {
                        showErrorDialog(error.message());
                    }
                });
            }
            return false;
        });
    }
    QToolButton *carrierButton = f2ButtonBeside(f.CodTra, QStringLiteral("SpeedButton25"));
    QToolButton *redispatchButton = f2ButtonBeside(f.CodTraRed, QStringLiteral("SpeedButton27"));
    connect(carrierButton, &QToolButton::clicked, this, [this] {
        pickListOpening(PickKind::Transportadora, true);
        abrePickList(PickKind::Transportadora);
    });
    connect(redispatchButton, &QToolButton::clicked, this, [this] {
        pickListOpening(PickKind::TransportadoraRedespacho, true);
        abrePickList(PickKind::TransportadoraRedespacho);
    });

    connect(h.TrocaCliente, &QPushButton::clicked, this, &TRepForDet037::SpeedButton32Click);
}

// Resets what a list is about to fill. The flag tells a button press from F2: for the carriers, a
// button sets SitPed to 999 and leaves the old name standing, while F2 clears the name, since
// SitPed was already set when the user entered the field.
void TRepForDet037::pickListOpening(PickKind kind, bool button)
{
    Ui::OrderFinalScreen037 &f = *m_final;
    switch (kind) {
    case PickKind::Vendedor:
        m_header->LV->clear();
        break;
    case PickKind::Transportadora:
        f.CodTra->setText(QStringLiteral("0"));
        if (button)
            SitPed = 999;
        else
            f.LTra->clear();
        break;
    case PickKind::TransportadoraRedespacho:
        f.CodTraRed->setText(QStringLiteral("0"));
        if (button)
            SitPed = 999;
        else
            f.LTraRed->clear();
        break;
    case PickKind::Frete:
    case PickKind::FormaPagamento:
        if (button)
            SitPed = 999;
        break;
    case PickKind::CondicaoPagamento:
        // The header and the final screen share this kind, and ConPgt tells them apart: F2 sets it
        // to 1 for the final screen's field and to 0 for the header's. SitPed changes only for the
        // former.
        if (button && ConPgt != 0)
            SitPed = 999;
        break;
    default:
        break;
    }
}

// Loads the manufacturer typed in the header and spreads its data over the window. The screen and
// the codes are brought up to date for stored orders too; the notices at the end are for Cond 0.
// On an error or an unknown code the previous CodRep and ParEmp stay.
void TRepForDet037::CarregaRepresentada()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    // Before a manufacturer is chosen there is nothing to load.
    if (h.CodigoFornecedor->text().trimmed().isEmpty())
        return;
    std::optional<LoadedManufacturer> loaded;
    try {
        // The namespace is needed: the plain name would find this method itself, not the free
        // function that reads the database.
        loaded = repquib::CarregaRepresentada(dm(), h.CodigoFornecedor->text());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    if (!loaded) {
        MostraMensagem(0, kRegistroInexiste);
        return;
    }
    h.LR->setText(loaded->LR);
    CodRep = loaded->codRep;
    ParEmp = loaded->parEmp;
    presetLayoutType();
    // Reads the ParEmp assigned just above. The same flag later decides which of the two delivery
    // fields saveHeader stores, so the visible field and the stored one agree.
    showDeliveryField(ManufacturerFlags(ParEmp).forecastIsDate());
    if (Cond != 0)
        return;
    // Needs the CodRep set above, because the first-order check asks for the pair of CodRep and
    // CodCli.
    if (loaded->conCli)
        AvisaPrimeiroPedido();
    PelaCapaRepida = 0;
    MostraObservacaoCliente();
}

// A failed check is shown and goes no further, so the callers still reach the client's remarks.
void TRepForDet037::AvisaPrimeiroPedido()
{
    try {
        if (firstOrderOfClient(dm(), CodRep, CodCli))
            MostraMensagem(1, QStringLiteral("ESTE É O PRIMEIRO PEDIDO DESTE CLIENTE!!!!!"));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

// Shows the notices for a header filled by the quick way. The focus name sets their order:
// Referencia gives the general remark and then the client's, another name gives the client's and
// then the general one, and an empty name only the client's. A manufacturer that cannot be read
// does not hold the remarks back.
void TRepForDet037::quickHeaderRemarks(const QString &focus)
{
    try {
        if (const auto loaded = repquib::CarregaRepresentada(dm(), m_header->CodigoFornecedor->text());
            loaded && loaded->conCli)
            AvisaPrimeiroPedido();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    if (focus == QStringLiteral("Referencia")) {
        MostraObservacaoGeralCliente();
        MostraObservacaoCliente();
        return;
    }
    MostraObservacaoCliente();
    if (!focus.isEmpty())
        MostraObservacaoGeralCliente();
}

// Lets the user pick another client and then acts on what clientChange decides from the client's
// state and the order's. The old code and title are kept first, because the choice arrives through
// the shared client query and each refusal must be able to undo it.
void TRepForDet037::SpeedButton32Click()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    const int codCliBefore = CodCli;
    const QString titleBefore = h.Label12->text();
    openWindow(31, {{QStringLiteral("ConAti"), 1}});

    SharedQuery &cli = dm().QCli;
    ClientChangeState state;
    QString name;
    // If the query stands on no row, state keeps its initial values and the decision is made from
    // those.
    if (cli.isActive() && cli.hasCurrentRow()) {
        state.situacao = cli.asInteger(QStringLiteral("SITUACAO"));
        state.codigo = cli.asInteger(QStringLiteral("CODIGO"));
        name = cli.asString(QStringLiteral("NOME"));
    }
    state.sitPed = SitPed;
    state.cond = Cond;
    state.pedido = h.Pedido->text();
    state.codigoFornecedor = h.CodigoFornecedor->text();

    // The header save takes the client from the client query: whenever the window keeps
    // its client, the query goes back to it, so a refused client cannot be stored.
    auto keepClient = [this, codCliBefore, titleBefore] {
        CodCli = codCliBefore;
        m_header->Label12->setText(titleBefore);
        try {
            pointClientQuery(dm(), codCliBefore);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    };

    switch (clientChange(state)) {
    case ClientChange::Inactive:
        keepClient();
        MostraMensagem(0, QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!"));
        focusField(h.Pedido);
        return;
    case ClientChange::Nothing:
        keepClient();
        return;
    case ClientChange::NotCalculated:
        keepClient();
        MostraMensagem(0, kNaoCalculado);
        return;
    case ClientChange::WindowOnly:
        h.Label12->setText(QStringLiteral("Pedido: ") + name);
        CodCli = state.codigo;
        // The order left behind is no longer in use here.
        LiberaPedidoEmUso();
        h.Pedido->clear();
        return;
    case ClientChange::AskThenStore:
        break;
    }
    // Title and code change before the question, so the user sees the new client while answering.
    h.Label12->setText(QStringLiteral("Pedido: ") + name);
    CodCli = state.codigo;
    // The question asks whether to abort, so Yes keeps the old client and any other answer goes on
    // to store the new one.
    if (askQuestion(QStringLiteral("VOCE VAI TROCAR O CLIENTE DO PEDIDO - ABORTA?"), true) == Answer::Yes) {
        keepClient();
        focusField(h.Pedido);
        return;
    }
    int pedido = 0;
    try {
        // An unreadable number stops before the store is tried. It ends like a store that reports
        // failure: old client back, message, focus on the number.
        if (!readPedido(pedido) || !storeOrderClient(dm(), pedido, CodCli)) {
            keepClient();
            MostraMensagem(0, QStringLiteral("Pedido não existe"));
            focusField(h.Pedido);
            return;
        }
        reopenOrderQuery();
    } catch (const DbError &error) {
        keepClient();
        showErrorDialog(error.message());
        return;
    }
    MostraMensagem(0, QStringLiteral("TROCA DE CLIENTE EFETIVADA NO PEDIDO"));
    focusField(h.Pedido);
}

// Points the shared order query at the order on screen. An unreadable number leaves the query as
// it was. A DbError is not caught here; the callers above run it inside their own try blocks.
void TRepForDet037::reopenOrderQuery()
{
    int pedido = 0;
    if (!readPedido(pedido))
        return;
    SharedQuery &cap = dm().QCapPed;
    cap.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
    cap.setParam(QStringLiteral("Pedido"), pedido);
    cap.open();
}

} // namespace repquib
