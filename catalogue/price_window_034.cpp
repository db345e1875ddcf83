/*
 * Edits the prices of the product on which QPro stands, with a reference and a price field above a
 * list fed by QPrePro. Leaving the reference field reopens the list and, if the reference is
 * found, fills in its price; saving or deleting goes through m_store and then reopens the list,
 * since those writes use the same query. Key2, filled by the field keys, tells the focus handlers
 * whether Esc caused the move. The product is read from QPro again at each operation, so none may
 * be current.
 */
#include "catalogue/price_window_034.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/product_associations.h"
#include "catalogue/product_grid_model.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/brazilian_amount.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/message_window.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThread>

namespace repquib {

TRepForDet034 *RepForDet034 = nullptr;

TRepForDet034::TRepForDet034(TDMTab &dm, QWidget *parent)
    : TelaComLista(dm,
                   telaCatalogo(QStringLiteral("Associa preços ao produto - 034"), QStringLiteral("RepForDet034")),
                   parent),
      m_store(std::make_unique<PrecosProduto>(dm))
{
    RepForDet034 = this;
    auto *grid = new QGridLayout(Tela1);
    grid->setColumnStretch(1, 1);
    Lp = cabecalhoProduto(Tela1);
    grid->addWidget(Lp, 0, 0, 1, 3);
    Referencia = new QLineEdit(Tela1);
    Referencia->setObjectName(QStringLiteral("Referencia"));
    limitToColumn(Referencia, QStringLiteral("PREPRO"), QStringLiteral("REFERENCIA"));
    maiusculas(Referencia);
    Preco = new QLineEdit(Tela1);
    Preco->setObjectName(QStringLiteral("Preco"));
    Preco->setAlignment(Qt::AlignRight);
    Preco->setMaximumWidth(200);
    // The focus handling in eventFilter depends on this: without the filter, leaving a field
    // neither loads the price nor formats it.
    for (QLineEdit *edit : {Referencia, Preco}) {
        edit->installEventFilter(this);
        installFocusColours(edit);
    }
    linhaCampo(grid, 1, QStringLiteral("Referência"), Referencia);
    linhaCampo(grid, 2, QStringLiteral("Preço"), Preco);
    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    grid->addWidget(BitBtn2, 3, 1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    // Both fields write the pressed key to the same Key2, which eventFilter reads when the focus
    // leaves.
    installFieldKeys(Referencia, FieldKeySettings{TeclasCampo::EscVoltaEnterAvanca, [this] { close(); }, &Key2});
    installFieldKeys(Preco, TeclasCampo::SoValores, Referencia, &Key2);
    setTabOrder(Referencia, Preco);
    setTabOrder(Preco, BitBtn2);

    QFrame *list = painelLista(*this);
    auto *panel = new QVBoxLayout(list);
    DBGrid1 = gradeCatalogo(list);
    // The order here fixes the indexes used below: 1 is the price, both for the centring and for
    // the list of value columns given to the model.
    std::vector<QueryModel::Column> columns = colunasDe({QStringLiteral("REFERENCIA"), QStringLiteral("PRECO")});
    columns[1].alignment = Qt::AlignCenter;
    m_grade = new GradeDaConsulta(DBGrid1, new ModeloComValores(dm.QPrePro, columns, {1}, this), dm.QPrePro);
    DBGrid1->setColumnWidth(0, 260);
    DBGrid1->setColumnWidth(1, 160);
    installFocusColours(DBGrid1, true);
    panel->addWidget(DBGrid1, 1);
    botoesDaLista(panel, list);
    arredondaSempre(Tela1);
    arredondaSempre(list);

    connect(DBGrid1, &QTableView::doubleClicked, this, &TRepForDet034::SpeedButton1Click);
    new GridSwipe(DBGrid1, [this](bool up) {
        // The callback pauses, redraws and lets pending events run, so the rows are seen moving
        // during the swipe instead of only at its end.
        RolaGrade(this->dm().QPrePro, up, SwipeSteps{16, 31, 10}, FimLerDbGrid, [this](int ms) {
            QThread::msleep(static_cast<unsigned long>(ms));
            mostraGrade();
            QCoreApplication::processEvents();
        });
        mostraGrade();
    });
}

TRepForDet034::~TRepForDet034()
{
    // Hiding can take the focus from a field and so call eventFilter; here the members it uses
    // still exist.
    hide();
    // A window created later may have taken the global pointer, which must then stay.
    if (RepForDet034 == this)
        RepForDet034 = nullptr;
}

void TRepForDet034::pointB()
{
    abrePrecos(false);
    Referencia->setFocus(Qt::OtherFocusReason);
}

void TRepForDet034::mostraGrade()
{
    m_grade->mostra();
}

// Without a current product the query is closed, so the prices of an earlier one don't stay
// listed. The grid is redrawn after a failure as well.
void TRepForDet034::abrePrecos(bool last)
{
    try {
        if (const std::optional<ChaveProduto> key = produtoAtual(dm()))
            m_store->abre(*key, last);
        else
            dm().QPrePro.close();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraGrade();
}

// Reopens the prices before searching, so the search covers the product that is current now. An
// unknown reference leaves the price field as it is, ready for a new price.
void TRepForDet034::carregaReferencia()
{
    abrePrecos(false);
    if (m_store->localiza(Referencia->text())) {
        mostraGrade();
        try {
            Preco->setText(formatBrazilianAmount(dm().QPrePro.asDouble(QStringLiteral("PRECO"))));
        } catch (const DbError &) {
        }
    }
}

// Requires a reference and a current product; an empty price is saved as 0. After a failed write
// the fields keep what was typed, and they are cleared only once the price is stored.
void TRepForDet034::BitBtn2Click()
{
    ErroGra = 0;
    if (Referencia->text().isEmpty()) {
        ErroGra = 1;
        Referencia->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Preco->text().isEmpty())
        Preco->setText(QStringLiteral("0"));
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    if (!key) {
        MostraMensagem(QStringLiteral("Selecione o produto!"));
        return;
    }
    try {
        m_store->grava(*key, Referencia->text(), parseBrazilianAmount(Preco->text()).value_or(0.0));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // The write has replaced the query's statement, so the list is opened anew. It has no set
    // order, so the last row need not be the one just saved.
    abrePrecos(true);
    Preco->clear();
    Referencia->clear();
    Referencia->setFocus(Qt::OtherFocusReason);
}

void TRepForDet034::SpeedButton1Click()
{
    try {
        // Copied before carregaReferencia reopens the query, which loses the row that was chosen.
        Referencia->setText(dm().QPrePro.asString(QStringLiteral("REFERENCIA")));
    } catch (const DbError &) {
        return;
    }
    // An Esc left in Key2 would make the move to the price field close the window, if the
    // reference field had the focus.
    Key2 = QChar();
    carregaReferencia();
    Preco->setFocus(Qt::OtherFocusReason);
}

void TRepForDet034::SpeedButton12Click()
{
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    QString referencia;
    try {
        // The reference must be taken from the row before elimina puts its delete into the same
        // query.
        referencia = dm().QPrePro.asString(QStringLiteral("REFERENCIA"));
    } catch (const DbError &) {
        return; // no price listed: nothing to delete
    }
    if (!key)
        return;
    try {
        m_store->elimina(*key, referencia);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    abrePrecos(true);
    MostraMensagem(QStringLiteral("Registro Excluído"));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TRepForDet034::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Not every focus event counts: mudancaDeCampo decides which ones are a move between fields.
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && mudancaDeCampo(watched, event)) {
        if (watched == Referencia && type == QEvent::FocusIn) {
            Preco->clear();
        } else if (watched == Referencia) {
            // Esc in the reference field leaves the window, so no price is loaded on the way out.
            if (Key2 == QChar(27)) {
                close();
                return false;
            }
            carregaReferencia();
        } else if (watched == Preco && type == QEvent::FocusOut && Key2 != QChar(27)) {
            // Leaving the price rewrites it in the Brazilian format, an empty one as 0; after Esc
            // the text stays as typed.
            Preco->setText(reformatBrazilianAmount(Preco->text().isEmpty() ? QStringLiteral("0") : Preco->text()));
        }
    } else if (type == QEvent::KeyPress && watched == BitBtn2
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Preco->setFocus(Qt::BacktabFocusReason);
        return true;
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
