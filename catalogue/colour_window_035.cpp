/*
 * Maintains the numbered colours of the current product. Codigo takes a colour's number or INC,
 * and leaving it sets Cod, which later tells BitBtn2Click whether to add a colour (0) or alter
 * that number. Reads and writes go through CoresProduto, and the grid shows the shared QCorPro
 * query, which has to be reopened after a write. eventFilter turns focus changes of Codigo into
 * CodigoEnter and CodigoExit, except while voltaPara is moving the focus. The TelaCon panel offers
 * registered names for Descricao.
 */
#include "catalogue/colour_window_035.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/product_associations.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/include_hint.h"
#include "ui/template/focus_moves.h"
#include "ui/template/message_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace repquib {

TRepForDet035 *RepForDet035 = nullptr;

TRepForDet035::TRepForDet035(TDMTab &dm, QWidget *parent)
    : TelaComLista(dm,
                   telaCatalogo(QStringLiteral("Associa côres  ao produto - 035"), QStringLiteral("RepForDet035")),
                   parent),
      m_store(std::make_unique<CoresProduto>(dm))
{
    RepForDet035 = this;
    auto *grid = new QGridLayout(Tela1);
    grid->setColumnStretch(1, 1);
    Lp = cabecalhoProduto(Tela1);
    grid->addWidget(Lp, 0, 0, 1, 3);
    Codigo = new QLineEdit(Tela1);
    Codigo->setObjectName(QStringLiteral("Codigo"));
    Codigo->setMaxLength(20);
    Codigo->setMaximumWidth(160);
    maiusculas(Codigo);
    Descricao = new QLineEdit(Tela1);
    Descricao->setObjectName(QStringLiteral("Descricao"));
    limitToColumn(Descricao, QStringLiteral("CORPRO"), QStringLiteral("DESCRICAO"));
    maiusculas(Descricao);
    // The filter on both boxes feeds eventFilter: focus changes of Codigo, F2 in Descricao and a
    // double click in either.
    for (QLineEdit *edit : {Codigo, Descricao}) {
        edit->installEventFilter(this);
        installFocusColours(edit);
    }
    SpeedButton3 = botaoF2(QStringLiteral("SpeedButton3"), Tela1);
    linhaCampo(grid, 1, QStringLiteral("Sequência"), Codigo);
    linhaCampo(grid, 2, QStringLiteral("Descrição da côr"), Descricao, SpeedButton3);
    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    grid->addWidget(BitBtn2, 3, 1, Qt::AlignLeft);
    grid->setRowStretch(4, 1);
    // Esc here closes the window. Key2 receives the key, and CodigoExit reads it to tell an Esc
    // from an ordinary exit.
    installFieldKeys(Codigo, FieldKeySettings{TeclasCampo::EscVoltaEnterAvanca, [this] { close(); }, &Key2});
    installFieldKeys(Descricao, TeclasCampo::EscVoltaEnterAvanca, Codigo);
    setTabOrder(Codigo, Descricao);
    setTabOrder(Descricao, BitBtn2);

    std::tie(TelaCon, LBCON, SpeedButton17, SpeedButton16) = painelConsulta(Tela1, this);

    QFrame *list = painelLista(*this);
    auto *panel = new QVBoxLayout(list);
    DBGrid100 = gradeCatalogo(list);
    DBGrid100->setObjectName(QStringLiteral("DBGrid100"));
    // The grid and its model both stand on dm.QCorPro, so the row selected in the list is the row
    // the SELECIONA and ELIMINA handlers read.
    m_grade = new GradeDaConsulta(
        DBGrid100, new QueryModel(dm.QCorPro, colunasDe({QStringLiteral("SEQUENCIACOR"), QStringLiteral("DESCRICAO")}), this),
        dm.QCorPro);
    DBGrid100->setColumnWidth(1, 320);
    installFocusColours(DBGrid100, true);
    DBGrid100->installEventFilter(this);
    panel->addWidget(DBGrid100, 1);
    botoesDaLista(panel, list);
    arredondaSempre(Tela1);
    arredondaSempre(list);
    arredondaSempre(TelaCon);

    connect(SpeedButton3, &QPushButton::clicked, this, &TRepForDet035::MostraCores);
    connect(SpeedButton16, &QPushButton::clicked, this, &TRepForDet035::EscolheCor);
    connect(SpeedButton17, &QPushButton::clicked, this, &TRepForDet035::FechaCores);
    connect(LBCON, &QListWidget::itemDoubleClicked, this, &TRepForDet035::EscolheCor);
}

TRepForDet035::~TRepForDet035()
{
    // Hiding here, in the destructor's body, means that events it sets off still find m_store and
    // the other members alive.
    hide();
    if (RepForDet035 == this)
        RepForDet035 = nullptr;
}

void TRepForDet035::pointB()
{
    Codigo->setFocus(Qt::OtherFocusReason);
}

void TRepForDet035::mostraGrade()
{
    m_grade->mostra();
}

void TRepForDet035::abreCores(bool ordered, bool last)
{
    try {
        // Without a current product the query is closed, so the list does not go on showing the
        // colours of another one. The grid is refreshed afterwards in either case, even when the
        // read failed.
        if (const std::optional<ChaveProduto> key = produtoAtual(dm()))
            m_store->abre(*key, ordered, last);
        else
            dm().QCorPro.close();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraGrade();
}

void TRepForDet035::voltaPara(QWidget *field)
{
    keyboardSentBackTo(field);
    // Set just around setFocus, whose focus event arrives during the call. eventFilter then skips
    // CodigoEnter, which would otherwise erase the text of a Codigo that is being handed back to
    // the user.
    m_returning = field;
    field->setFocus(Qt::OtherFocusReason);
    m_returning = nullptr;
}

void TRepForDet035::CodigoEnter()
{
    Codigo->clear();
    Descricao->clear();
    // The stored value belongs to the row shown before; kept, it could be saved under the next
    // colour.
    forgetStoredValue(Descricao);
    abreCores(true, true);
}

// Settles Cod from the text. Empty or INC gives 0, a new colour. "12" gives 12 and loads its name
// if the product has that colour. Text that is no number ends as -1, since 0 would make a later
// save add a colour.
void TRepForDet035::CodigoExit()
{
    // 27 is Esc: the window closes without checking what was typed.
    if (Key2 == QChar(27)) {
        close();
        return;
    }
    if (Codigo->text().trimmed().isEmpty())
        Codigo->setText(QStringLiteral("INC"));
    if (Codigo->text() == QLatin1String("INC")) {
        Cod = 0;
        return;
    }
    const std::optional<int> code = codeOf(Codigo->text());
    Cod = code.value_or(0);
    abreCores(true, true); // the writes leave the query on their own statements
    if (code && m_store->localiza(*code)) {
        mostraGrade();
        mostraDescricao();
        return;
    }
    // A number the product lacks (or text that is no number) loads nothing.
    Cod = code.value_or(-1);
    // The focus goes back through voltaPara, so the refused text stays in the box to be corrected.
    voltaPara(Codigo);
    MostraMensagem(codeMissingNotice(QStringLiteral("Código Inexiste")));
}

void TRepForDet035::BitBtn2Click()
{
    // ErroGra becomes 1 when the code box is empty; the other refusals below leave it at 0.
    ErroGra = 0;
    if (Codigo->text().isEmpty()) {
        ErroGra = 1;
        Codigo->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    if (!key) {
        MostraMensagem(QStringLiteral("Selecione o produto!"));
        return;
    }
    try {
        if (Cod != 0) {
            // A false result means no row was changed. The form is left as typed, so nothing the
            // user entered is lost.
            if (!m_store->altera(*key, Cod, storedTextOf(Descricao))) {
                MostraMensagem(QStringLiteral("Nada foi gravado: o produto não tem a côr %1.").arg(Cod));
                return;
            }
        } else {
            m_store->inclui(*key, storedTextOf(Descricao));
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // Setting the focus on a box that already has it sends no focus event, so CodigoEnter is
    // called directly in that case. Otherwise the focus change reaches it through eventFilter.
    // Either way the form is emptied and the list reread.
    if (Codigo->hasFocus())
        CodigoEnter();
    else
        Codigo->setFocus(Qt::OtherFocusReason);
    Codigo->clear();
}

void TRepForDet035::mostraDescricao()
{
    try {
        // Left as it shows, the name stores what the row holds: a mark, or a null.
        const QVariant stored = dm().QCorPro.value(QStringLiteral("DESCRICAO"));
        Descricao->setText(shownText(SharedQuery::textOf(stored)));
        // Kept beside the visible text for storedTextOf, which BitBtn2Click calls when it saves.
        keepStoredValue(Descricao, stored);
    } catch (const DbError &) {
        // Text and stored value are dropped together, so that they never describe different rows.
        Descricao->clear();
        forgetStoredValue(Descricao);
    }
}

void TRepForDet035::SpeedButton1Click()
{
    Descricao->clear();
    forgetStoredValue(Descricao);
    try {
        // Sets Cod directly, without passing through CodigoExit, so that the next save alters this
        // row. If the read throws, Cod and Codigo keep their values.
        Cod = dm().QCorPro.asInteger(QStringLiteral("SEQUENCIACOR"));
        Codigo->setText(QString::number(Cod));
    } catch (const DbError &) {
        return;
    }
    mostraDescricao();
    // The focus goes to the name and not to Codigo, because entering Codigo would clear the row
    // just loaded.
    voltaPara(Descricao);
}

void TRepForDet035::SpeedButton12Click()
{
    // Product and sequence number are both read before the delete, which may move QCorPro to
    // another statement.
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    const std::optional<int> sequencia = numeroListado(dm().QCorPro, QStringLiteral("SEQUENCIACOR"));
    if (!sequencia || !key)
        return; // no colour listed, or no product
    try {
        m_store->elimina(*key, *sequencia);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // Reopens the product's colours, so the deleted row disappears from the grid.
    abreCores(false, true);
    MostraMensagem(QStringLiteral("Registro Excluído"));
    DBGrid100->setFocus(Qt::OtherFocusReason);
}

void TRepForDet035::MostraCores()
{
    LBCON->clear();
    // VCon is filled alongside LBCON and gives EscolheCor its row limit, so the two must be
    // emptied together.
    VCon.clear();
    const std::optional<ChaveProduto> key = produtoAtual(dm());
    try {
        // Without a current product the offer is asked for with 0.
        m_store->abreOferecidas(key ? key->linha : 0);
        listaConsulta(LBCON, VCon, dm().QCor);
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Não foi possível ler as côres cadastradas."));
        return;
    }
    // Translates the left edge of Descricao into Tela1's coordinates, so the panel opens in line
    // with the field.
    TelaCon->move(Descricao->mapTo(Tela1, QPoint(0, 0)).x(), 10);
    TelaCon->show();
    TelaCon->raise();
    // EscolheCor copies a name only while this is 3.
    TipCon = 3;
    LBCON->setFocus(Qt::OtherFocusReason);
}

void TRepForDet035::EscolheCor()
{
    const int row = LBCON->currentRow();
    if (row < 0 || row >= static_cast<int>(VCon.size()))
        return; // nothing picked: the panel stays open
    const QString name = LBCON->item(row)->text();
    // An empty name leaves Descricao as it was, though the panel still closes.
    if (!name.isEmpty() && TipCon == 3)
        Descricao->setText(name);
    FechaCores();
}

void TRepForDet035::FechaCores()
{
    TelaCon->hide();
    voltaPara(Descricao);
}

bool TRepForDet035::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The order of the tests counts: mudancaDeCampo comes before the comparison with Codigo, so it
    // is called for focus changes of the other filtered widgets too. Focus events are not consumed
    // here and go on to the template.
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && mudancaDeCampo(watched, event) && watched == Codigo
        && watched != m_returning) {
        if (type == QEvent::FocusIn)
            CodigoEnter();
        else
            CodigoExit();
    } else if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Descricao && key->key() == Qt::Key_F2) {
            MostraCores();
            return true;
        }
        if (watched == LBCON && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            EscolheCor();
            return true;
        }
        if (watched == LBCON && key->key() == Qt::Key_Escape) {
            FechaCores();
            return true;
        }
        if (watched == BitBtn2 && key->key() == Qt::Key_Escape) {
            Descricao->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (watched == DBGrid100 && key->key() == Qt::Key_Escape) {
            Codigo->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        // Opens the keyboard, but the double click still goes on to the template.
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
