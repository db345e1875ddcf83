// The commercial terms of the order: delivery forecast, buyer, Nr Bloco, payment
// condition, price-table reference, total, collection, freight, payment form and remark.
#include "orders/order_window_037.h"
#include "orders/order_window_037_texts.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/client_history.h"
#include "orders/f2_button.h"
#include "orders/field_hook.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_dates.h"
#include "orders/order_header_fields.h"
#include "orders/order_terms.h"
#include "orders/pick_list_panel.h"
#include "orders/pick_lists.h"
#include "platform/error_dialog.h"
#include "ui/template/empty_mark.h"
#include "ui/template/period_dates.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"

#include <QCompleter>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

namespace repquib {

using namespace order_window_texts;

namespace {

// The drop-down of proposals of a text field; a text that is not among them stays.
QStringListModel *proposals(QLineEdit *field)
{
    auto *model = new QStringListModel(field);
    auto *completer = new QCompleter(model, field);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    field->setCompleter(completer);
    return model;
}

QStringList texts(const std::optional<QList<PickRow>> &rows)
{
    QStringList list;
    if (rows) {
        for (const PickRow &row : *rows)
            list << row.text;
    }
    return list;
}

} // namespace

void TRepForDet037::bindTerms()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    Ui::OrderFinalScreen037 &f = *m_final;
    auto later = [this](auto step) {
        QTimer::singleShot(0, this, [this, step] {
            if (!m_leaving && isEnabled())
                step();
        });
    };
    // A final-screen field is left for good, not lent to its list nor left by Esc or F2.
    auto leftForGood = [this](QEvent *event) {
        return fieldLeft(event) && !TelaCon->isVisible() && Key2 != Qt::Key_Escape && Key2 != Qt::Key_F2;
    };
    auto stored = [this](const std::function<bool(int pedido)> &store) {
        int pedido = 0;
        if (!readPedido(pedido))
            return;
        try {
            store(pedido);
            reopenOrderQuery();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    };

    // Delivery forecast.
    new FieldHook(h.DataEntrega, [this, later](QEvent *event) {
        if (userEntered(event) && Cond == 0 && ManufacturerFlags(ParEmp).programsByForecast())
            m_header->DataEntrega->setText(formatDate(proposedDelivery(QDate::currentDate())));
        else if (fieldLeft(event) && Key2 != Qt::Key_Escape)
            later([this] { runQuickHeaderChain(false); });
        return false;
    });
    new FieldHook(h.DataEntregaD, [this, later](QEvent *event) {
        if (fieldLeft(event) && !m_escInDataEntregaD && parseDate(m_header->DataEntregaD->text()).isValid())
            later([this] { runQuickHeaderChain(false); });
        return false;
    });
    new FieldHook(h.Colecao, [this, later](QEvent *event) {
        if (fieldLeft(event) && Key2 != Qt::Key_Escape && !TelaCon->isVisible())
            later([this] { runQuickHeaderChain(true); });
        return false;
    });

    // Buyer: a new order proposes the client's contact.
    new FieldHook(h.Comprador, [this](QEvent *event) {
        if (!userEntered(event) || Cond != 0)
            return false;
        SharedQuery &cli = dm().QCli;
        if (cli.isActive() && cli.hasCurrentRow() && cli.fieldIndex(QStringLiteral("CONTATO")) >= 0) {
            showStoredText(m_header->Comprador, cli.asString(QStringLiteral("CONTATO")));
        } else {
            m_header->Comprador->clear();
            QTimer::singleShot(0, this, [this] {
                MostraMensagem(0, QStringLiteral("ERRO NAO CONSIGO PEGAR O CONTATO DO CLIENTE"));
            });
        }
        return false;
    });

    // Nr Bloco left empty on a new order: the manufacturer's next one.
    new FieldHook(h.PedidoRep, [this](QEvent *event) {
        if (!fieldLeft(event) || Cond != 0 || Key2 == Qt::Key_Escape || TelaCon->isVisible()
            || !m_header->PedidoRep->text().trimmed().isEmpty())
            return false;
        int codRep = 0;
        readInteger(m_header->CodigoFornecedor->text().trimmed(), codRep);
        int next = 1;
        try {
            next = nextNrBloco(dm(), codRep);
        } catch (const DbError &) {
            // An unreadable counter starts the manufacturer's numbers at 1.
        }
        m_header->PedidoRep->setText(QString::number(next));
        return false;
    });

    // Payment condition, on the header and on the final screen: the two mirror each other.
    QStringListModel *headerConditions = proposals(h.CondicaoPagamento);
    QStringListModel *finalConditions = proposals(f.CondicaoPagamentoFinal);
    auto conditions = [this] {
        return texts(PickLists(dm()).rows(PickKind::CondicaoPagamento, m_header->CodigoFornecedor->text()));
    };
    new FieldHook(h.CondicaoPagamento, [this, headerConditions, conditions](QEvent *event) {
        if (userEntered(event))
            headerConditions->setStringList(conditions());
        else if (fieldLeft(event) && !TelaCon->isVisible())
            m_final->CondicaoPagamentoFinal->setText(m_header->CondicaoPagamento->text());
        return false;
    });
    new FieldHook(f.CondicaoPagamentoFinal, [this, finalConditions, conditions, leftForGood, stored](QEvent *event) {
        if (userEntered(event)) {
            SitPed = 999;
            finalConditions->setStringList(conditions());
        } else if (leftForGood(event)) {
            const QString text = storedTextOf(m_final->CondicaoPagamentoFinal, kEmptyHeaderText);
            stored([this, text](int pedido) { return ClientHistory(dm()).takeOverPaymentCondition(pedido, text); });
            showStoredText(m_header->CondicaoPagamento, text);
        }
        return false;
    });
    connect(h.SpeedButton2, &QToolButton::clicked, this, [this] {
        ConPgt = 0;
        abrePickList(PickKind::CondicaoPagamento);
    });

    // Price-table reference: some manufacturers take the payment condition's average term.
    new FieldHook(h.Referencia, [this](QEvent *event) {
        if (!userEntered(event) || m_pickReturning == PickKind::Referencia || TelaCon->isVisible()
            || !ManufacturerFlags(ParEmp).averageTermChoosesPriceTable() || Cond != 0)
            return false;
        try {
            showStoredText(m_header->Referencia,
                           averageTerm(dm(), m_header->CodigoFornecedor->text(), m_header->CondicaoPagamento->text())
                               .value_or(QString()));
        } catch (const DbError &) {
            // Without the condition's term the reference is typed by hand.
        }
        return false;
    });
    connect(h.SpeedButton7, &QToolButton::clicked, this, [this] { abrePickList(PickKind::Referencia); });
    connect(h.SpeedButton6, &QToolButton::clicked, this, [this] { abrePickList(PickKind::Colecao); });

    // Order total, shown with its thousands groups once left.
    new FieldHook(h.ValTotPed, [this](QEvent *event) {
        if (!fieldLeft(event))
            return false;
        QLineEdit *total = m_header->ValTotPed;
        if (total->text().isEmpty())
            total->setText(QStringLiteral("0"));
        if (Key2 != Qt::Key_Escape)
            total->setText(orderTotalText(total->text()));
        return false;
    });

    // Freight: CIF needs no re-dispatch carrier.
    new FieldHook(f.Frete, [this, leftForGood, stored](QEvent *event) {
        if (userEntered(event)) {
            SitPed = 999;
        } else if (leftForGood(event)) {
            const QString frete = storedTextOf(m_final->Frete, kEmptyHeaderText);
            stored([this, frete](int pedido) { return storeFreight(dm(), pedido, frete); });
            if (freightIsCif(frete)) {
                m_final->CodTraRed->setText(QStringLiteral("0"));
                QTimer::singleShot(0, this, [this] { focusField(m_final->CondicaoPagamentoFinal); });
            }
        }
        return false;
    });
    f.Frete->setCompleter(new QCompleter(TFrete(), f.Frete));

    // Payment form.
    QStringListModel *forms = proposals(f.ForPag);
    forms->setStringList(TForPag());
    // The order wants its calculation again only when its payment form changes: a field merely
    // entered (a click that meant the close arrow of the calculation's notice) leaves it calculated
    // and stores what it holds.
    connect(f.ForPag, &QLineEdit::textEdited, this, [this] { SitPed = 999; });
    new FieldHook(f.ForPag, [this, stored](QEvent *event) {
        if (fieldLeft(event) && !TelaCon->isVisible() && Key2 != Qt::Key_Escape) {
            const QString form = storedTextOf(m_final->ForPag, kEmptyHeaderText);
            stored([this, form](int pedido) {
                if (!storeFormaPagamento(dm(), pedido, form))
                    return false;
                SitPed = 999;
                showStoredText(m_final->ForPag, form);
                return true;
            });
            QTimer::singleShot(0, this, [this] { focusField(m_final->ObsPed); });
        }
        return false;
    });

    // The final screen's F2 buttons.
    const struct {
        QLineEdit *field;
        const char *name;
        PickKind kind;
    } buttons[] = {{f.Frete, "SpeedButton26", PickKind::Frete},
                   {f.CondicaoPagamentoFinal, "SpeedButton38", PickKind::CondicaoPagamento},
                   {f.ForPag, "SpeedButton28", PickKind::FormaPagamento}};
    for (const auto &b : buttons) {
        QToolButton *button = f2ButtonBeside(b.field, QString::fromLatin1(b.name));
        connect(button, &QToolButton::clicked, this, [this, kind = b.kind] {
            ConPgt = kind == PickKind::CondicaoPagamento ? 1 : 0;
            pickListOpening(kind, true);
            abrePickList(kind);
        });
    }

    // The room left over goes right of the fields, not between them and their captions.
    if (auto *grid = m_screens->widget(2)->findChild<QGridLayout *>(QStringLiteral("GradeFinal")))
        grid->setColumnStretch(3, 1);

    // Order remark: stored as it is typed.
    new FieldHook(f.ObsPed, [this](QEvent *event) {
        if (!fieldEntered(event))
            return false;
        if (Cond != 0) {
            Sai = 999;
            Pag3->setChecked(true);
            return false;
        }
        QTimer::singleShot(0, this, [this] {
            MostraMensagem(0, kGravarCapa);
            Sai = 111;
            m_screens->setCurrentIndex(0);
            Pag1->setChecked(true);
            focusField(m_header->DataPedido);
        });
        return false;
    });
    connect(f.ObsPed, &QPlainTextEdit::textChanged, this, [this] {
        int pedido = 0;
        if (!m_final->ObsPed->hasFocus() || Cond == 0 || !readPedido(pedido))
            return;
        try {
            ClientHistory(dm()).takeOverRemark(pedido, m_final->ObsPed->toPlainText());
            reopenOrderQuery();
            m_obsPedFailed = false;
        } catch (const DbError &error) {
            // Reported once while the failures go on, not at every key.
            if (!m_obsPedFailed)
                showErrorDialog(error.message());
            m_obsPedFailed = true;
        }
    });
}

void TRepForDet037::runQuickHeaderChain(bool fromCollection)
{
    if (CapRap != 9)
        return;
    Ui::OrderHeaderScreen037 &h = *m_header;
    const QString focus = quickHeaderChainFocus(ParEmp, h.Colecao->text(), h.CondicaoPagamento->text(),
                                                h.Referencia->text(), fromCollection);
    if (!focus.isEmpty()) {
        if (auto *field = findChild<QWidget *>(focus))
            focusField(field);
    }
}

} // namespace repquib
