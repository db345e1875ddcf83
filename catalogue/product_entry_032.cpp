// The product window's entry page: the class, collection and product fields, the
// collection list, the duplicate warning and the save.
#include "catalogue/product_window_032.h"

#include "catalogue/catalogue_layout.h"
#include "data/code_stock.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "platform/shown_number.h"
#include "registrations/brazilian_amount.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "ui/template/empty_mark.h"
#include "ui/template/entry_colours.h"
#include "ui/template/focus_moves.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace repquib {

namespace {

// Background of the factory code field while the code typed for a new product is already in the
// list.
const QColor kDuplicado(255, 183, 183);

// Gives the fallback when the column can't be read, so that one unreadable column does not stop
// the loading of the page.
QString textOf(const SharedQuery &q, const char *column, const QString &fallback)
{
    try {
        return q.asString(QString::fromLatin1(column));
    } catch (const DbError &) {
        return fallback;
    }
}

// A column of the product read; a null when it cannot be read.
QVariant storedOf(const SharedQuery &q, const char *column)
{
    // Here an unreadable column gives a null instead of a text, because the result is also kept as
    // the value to store.
    try {
        return q.value(QString::fromLatin1(column));
    } catch (const DbError &) {
        return {};
    }
}

void selectIndex(QButtonGroup *group, int index)
{
    // An index with no button leaves the selection as it was.
    if (QAbstractButton *button = group->button(index))
        button->setChecked(true);
}

void selectNone(QButtonGroup *group)
{
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // the buttons are cleared.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

int TRepForDet032::representada() const
{
    // An empty or unreadable code counts as manufacturer 0.
    return codeOf(CodigoRepN->text()).value_or(0);
}

void TRepForDet032::pointB()
{
    AbreTabelas();
    CodCla->setFocus(Qt::OtherFocusReason);
}

void TRepForDet032::AbreTabelas()
{
    const std::vector<std::pair<SharedQuery *, const char *>> tables = {
        {&dm().QRep, "select * from REPRES"},
        {&dm().QCla, "select * from CLASSE"},
        {&dm().QCor, "select * from COR"},
        {&dm().QLin, "select * from LINHA"},
    };
    // Each table has its own handler: if one fails to open, its error is shown and the following
    // ones are still opened.
    for (const auto &[query, sql] : tables) {
        try {
            query->setSql(QString::fromLatin1(sql));
            query->open();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    }
}

void TRepForDet032::mostraSit(const QString &text, int points)
{
    QFont font = Sit->font();
    font.setPointSize(points);
    Sit->setFont(font);
    Sit->setText(text);
    // Needed on each call, because the blinking of the duplicate warning may have left the label
    // hidden.
    Sit->setVisible(true);
}

// Sends the user back to a field without running its entry handler. Qt delivers the focus event
// inside setFocus, so m_returning needs to be set only around that call; eventFilter ignores moves
// of that field meanwhile. Without it, going back to the class would run CodClaEnter and clear its
// labels.
void TRepForDet032::voltaPara(QWidget *field)
{
    keyboardSentBackTo(field);
    m_returning = field;
    field->setFocus(Qt::OtherFocusReason);
    m_returning = nullptr;
}

QWidget *TRepForDet032::grupo(const QButtonGroup *group)
{
    // A button group is not a widget, so the widget around its buttons stands for it when a value
    // is kept. The group must have at least one button.
    return group->buttons().constFirst()->parentWidget();
}

// Links the fields to their PRODUTO columns for keeping, forgetting and collecting the values
// read. A field missing from this list would be stored from the text it shows, losing a null or
// the decimals not shown.
std::vector<std::pair<QWidget *, QString>> TRepForDet032::camposDoProduto() const
{
    const std::pair<QWidget *, const char *> fields[] = {
        {Colecao, "LINHA"},          {COD_DA_FABRICA, "COD_DA_FABRICA"}, {UNIDADE, "UNIDADE"},
        {COD_BARRA, "COD_BARRA"},    {PRECO_VENDA, "PRECO_VENDA"},       {PreMin, "PRECO_MINIMO"},
        {PreCom, "PRECO_COMPRA"},    {PERCIPI, "PERCIPI"},               {SUBTRI, "SUBTRI"},
        {PERCOM, "PERCOM"},          {Altura, "ALTURA"},                 {Largura, "LARGURA"},
        {Profundidade, "PROFUNDIDADE"}, {SaldoEstoque, "ESTOQUE"},       {EMBALAGEM1, "EMBALAGEM1"},
        {DESCRICAO, "DESCRICAO"},    {grupo(Ativado), "ATIVADO"},        {grupo(LanPorRef), "LANPORREF"},
    };
    std::vector<std::pair<QWidget *, QString>> list;
    for (const auto &[field, column] : fields)
        list.emplace_back(field, QString::fromLatin1(column));
    return list;
}

// The zero for the balance has to come after the loop, which forgets that field along with the
// others.
void TRepForDet032::esqueceLidos()
{
    // What the fields keep belongs to the product read; a new product stores what they show.
    for (const auto &[field, column] : camposDoProduto())
        forgetStoredValue(field);
    // A new product holds none of its code's stock until a balance is typed for it.
    keepStoredValue(SaldoEstoque, 0.0);
}

// Prepares the page for a new product: the first option in both groups and Cond back to 0, which
// ends any change in progress. The minimum and purchase prices are not cleared here but in
// ApagaCampos.
void TRepForDet032::LimpaCampos()
{
    for (QLineEdit *field : {COD_DA_FABRICA, UNIDADE, EMBALAGEM1, PRECO_VENDA, PERCIPI, SUBTRI, DESCRICAO, PERCOM,
                             COD_BARRA, Altura, Largura, Profundidade, SaldoEstoque})
        field->clear();
    selectIndex(Ativado, 0);
    selectIndex(LanPorRef, 0);
    esqueceLidos();
    Cond = 0;
}

// Unlike LimpaCampos, this leaves no option selected and does not touch Cond.
void TRepForDet032::ApagaCampos()
{
    for (QLineEdit *field : {COD_DA_FABRICA, UNIDADE, EMBALAGEM1, PRECO_VENDA, PERCIPI, SUBTRI, DESCRICAO, PERCOM,
                             COD_BARRA, Altura, Largura, Profundidade, SaldoEstoque, PreMin, PreCom})
        field->clear();
    selectNone(Ativado);
    selectNone(LanPorRef);
    esqueceLidos();
}

void TRepForDet032::limpaCores()
{
    MemoCor->clearContents();
    // One empty row stays, so that there is always a cell to type a colour in.
    MemoCor->setRowCount(1);
}

QStringList TRepForDet032::coresDaLista() const
{
    QStringList names;
    for (int row = 0; row < MemoCor->rowCount(); ++row) {
        const QTableWidgetItem *item = MemoCor->item(row, 0);
        // A cell that was never filled has no item and gives an empty text, so the result has one
        // entry for each row, blank ones included.
        names << (item ? item->text() : QString());
    }
    return names;
}

// Gathers the page as shown and, beside it, the values read for fields left unchanged. The record
// can then store the value it was read with instead of the shown text, which may be rounded or
// stand for a null.
CamposProduto TRepForDet032::campos() const
{
    CamposProduto c;
    c.linha = representada();
    c.classe = codeOf(CodCla->text()).value_or(0);
    c.codDaFabrica = COD_DA_FABRICA->text();
    c.codBarra = COD_BARRA->text();
    c.unidade = UNIDADE->text();
    c.precoVenda = PRECO_VENDA->text();
    c.descricao = DESCRICAO->text();
    c.colecao = Colecao->text();
    c.percIpi = PERCIPI->text();
    c.embalagem1 = EMBALAGEM1->text();
    // With no option selected checkedId is -1, which is stored as 0; this is the state ApagaCampos
    // leaves.
    c.ativado = std::max(0, Ativado->checkedId());
    c.perCom = PERCOM->text();
    c.lanPorRef = std::max(0, LanPorRef->checkedId());
    c.subTri = SUBTRI->text();
    c.altura = Altura->text();
    c.largura = Largura->text();
    c.profundidade = Profundidade->text();
    c.estoque = SaldoEstoque->text();
    c.precoCompra = PreCom->text();
    c.precoMinimo = PreMin->text();
    // Only a field that still has a kept value enters lidos, so a column missing there means the
    // text on the page counts.
    for (const auto &[field, column] : camposDoProduto()) {
        if (const std::optional<QVariant> kept = keptValue(field))
            c.lidos.insert(column, *kept);
    }
    // The supplier's code goes with the factory code it was read with.
    if (c.lidos.contains(QStringLiteral("COD_DA_FABRICA")))
        c.lidos.insert(QStringLiteral("COD_DO_FORNECEDOR"), m_fornecedorLido);
    return c;
}

// Entering the class empties the product list by closing QPro. While a product is being changed
// the field is read-only, since the class is part of the key the product is found by.
void TRepForDet032::CodClaEnter()
{
    dm().QPro.close();
    dm().QPro.clearFilter();
    mostraGrade();
    CodCla->setReadOnly(Cond == 1);
    Sit->clear();
    LC->clear();
}

void TRepForDet032::CodClaExit()
{
    if (Key2 == QChar(27))
        return;
    if (CodCla->text().trimmed().isEmpty())
        CodCla->setText(QStringLiteral("0"));
    const std::optional<int> code = codeOf(CodCla->text());
    // Class 0 means no class and needs no search. A text that is no number gives an empty code,
    // which is not equal to 0, so it goes on and is reported as not found.
    if (code == 0)
        return;
    bool found = false;
    if (code) {
        SharedQuery &q = dm().QCla;
        try {
            // Searches the rows AbreTabelas left open; when the query is closed, a code other than
            // 0 is refused.
            found = q.isActive() && q.locate(QStringLiteral("Codigo"), *code);
            if (found)
                LC->setText(q.asString(QStringLiteral("Descricao")));
        } catch (const DbError &) {
            found = false;
        }
    }
    if (!found) {
        // The focus goes back before the message, so the class field is the current one when the
        // message closes.
        voltaPara(CodCla);
        MostraMensagem(QStringLiteral("Registro Inexiste!"));
    }
}

// Opens the class window for the current manufacturer and then takes the class on whose row QCla
// was left. If there is no such row, the class becomes 0.
void TRepForDet032::ClassLookup()
{
    const std::optional<int> rep = codeOf(CodigoRepN->text());
    if (!rep) {
        MostraMensagem(QStringLiteral("Erro - sem a empresa"));
        return;
    }
    openWindow(25, {{QStringLiteral("CodRep"), *rep}});
    try {
        CodCla->setText(QString::number(dm().QCla.asInteger(QStringLiteral("Codigo"))));
    } catch (const DbError &) {
        CodCla->setText(QStringLiteral("0"));
    }
}

// Entering the collection starts afresh: the list is emptied and Cond becomes 0 through
// LimpaCampos. ApagaCampos must come second, because LimpaCampos would select the first options
// again.
void TRepForDet032::ColecaoEnter()
{
    dm().QPro.close();
    dm().QPro.clearFilter();
    mostraGrade();
    LimpaCampos();
    ApagaCampos();
    Sit->clear();
}

void TRepForDet032::ColecaoExit()
{
    if (Key2 == QChar(27))
        return;
    // The collection takes part in choosing the products listed, so the list is refreshed when the
    // field is left, though not after Esc.
    AtualizaGrade();
    mostraSit(Cond == 1 ? QStringLiteral("ALTERANDO") : QStringLiteral("INCLUINDO"), 12);
}

// Offers the manufacturer's collections and those stored under 0. The list and VCon are filled
// together, so a row in one leads to the collection's number in the other.
void TRepForDet032::MostraColecoes()
{
    LBCON->clear();
    VCon.clear();
    try {
        SharedQuery &q = dm().QLin;
        q.setSql({QStringLiteral("SELECT *  FROM LINHA"), QStringLiteral("Where REPRESENTADA  = :Rep"),
                  QStringLiteral(" or REPRESENTADA  = 0")});
        q.setParam(QStringLiteral("Rep"), representada());
        q.open();
        listaConsulta(LBCON, VCon, q);
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Não há COLEÇÃO"));
        return;
    }
    // Placed in the coordinates of the panel's own parent, so its left edge lines up with the
    // collection field wherever that field sits in the layout.
    const QPoint at = Colecao->mapTo(TelaCon->parentWidget(), QPoint(0, 0));
    TelaCon->move(at.x(), 10);
    TelaCon->show();
    TelaCon->raise();
    // Marks the collection field as the target of the open list; EscolheColecao and FechaColecoes
    // act on that field only for this value.
    TipCon = 3;
    LBCON->setCurrentRow(0);
    LBCON->setFocus(Qt::OtherFocusReason);
}

void TRepForDet032::EscolheColecao()
{
    const int row = LBCON->currentRow();
    // An empty list has current row -1, so Enter then just closes the panel.
    if (row >= 0 && row < static_cast<int>(VCon.size())) {
        try {
            SharedQuery &q = dm().QLin;
            // QLin is narrowed to the chosen collection and its name read from there, so the text
            // comes from the database and not from the list row.
            q.setSql({QStringLiteral("SELECT *  FROM LINHA"), QStringLiteral("Where CODIGO  = :Codigo")});
            q.setParam(QStringLiteral("Codigo"), VCon.at(static_cast<std::size_t>(row)));
            q.open();
            const QString description = q.asString(QStringLiteral("Descricao"));
            if (TipCon == 3)
                Colecao->setText(description);
        } catch (const DbError &) {
            // The list closes without a change.
        }
    }
    FechaColecoes();
}

void TRepForDet032::FechaColecoes()
{
    // The focus is moved before the panel is hidden; otherwise Qt would choose the next field by
    // itself when the focused list disappears.
    if (TipCon == 3)
        Colecao->setFocus(Qt::OtherFocusReason);
    TelaCon->hide();
}

void TRepForDet032::CodDaFabricaEnter()
{
    // Stops the blinking, so the label set below stays still while the code is corrected.
    Timer1->stop();
    if (Cond == 1) {
        mostraSit(QStringLiteral("ALTERANDO"), 12);
    } else {
        mostraSit(QStringLiteral("INCLUINDO"), 12);
        // Entering the collection left both groups without a choice; a new product starts with the
        // first option of each.
        selectIndex(Ativado, 0);
        selectIndex(LanPorRef, 0);
    }
}

// Warns when a new product has the same manufacturer, class, collection and factory code as one
// already listed. It reads the rows by index, so the list's cursor does not move. Only the colour
// and the blinking label warn: the duplicate can still be saved. While a product is being changed
// there is no check, as it would find itself.
void TRepForDet032::CodDaFabricaExit()
{
    if (Key2 == QChar(27))
        return;
    const SharedQuery &q = dm().QPro;
    if (Cond != 0 || !q.isActive())
        return;
    const int linha = representada();
    const int classe = codeOf(CodCla->text()).value_or(0);
    for (int row = 0; row < q.recordCount(); ++row) {
        const RowView view = q.rowView(row);
        if (view.value(QStringLiteral("COD_LINHA")).toInt() == linha
            && view.value(QStringLiteral("COD_CLASSE")).toInt() == classe
            && view.asString(QStringLiteral("LINHA")) == Colecao->text()
            && view.asString(QStringLiteral("COD_DA_FABRICA")) == COD_DA_FABRICA->text()) {
            colourEntry(COD_DA_FABRICA, kDuplicado);
            Timer1->start();
            return;
        }
    }
}

// Alternates on CorOri: at 1 the label is hidden and the value becomes 0, at 0 the warning is
// shown and the value becomes 1. Two ticks make one blink.
void TRepForDet032::Timer1Timer()
{
    if (CorOri == 1) {
        Sit->hide();
        CorOri = 0;
    } else {
        mostraSit(QStringLiteral("INCLUINDO - SERÁ DUPLICADO!"), 16);
        CorOri = 1;
    }
}

// Brings a typed number into the shown format when its field is left. Empty or unreadable text
// becomes 0, and the stock balance has a format of its own. In a new product an untouched balance
// stays blank, because esqueceLidos keeps 0.0 for it.
void TRepForDet032::valorExit(QLineEdit *field)
{
    if (keptValue(field))
        return; // left as it was filled: it shows and stores what it was filled with
    const std::optional<double> value = parseBrazilianAmount(field->text());
    if (!value)
        field->setText(QStringLiteral("0"));
    else
        field->setText(field == SaldoEstoque ? shownStockBalance(*value) : formatBrazilianAmount(*value));
}

// Checks the page before a save and fills the blanks. It only ever sets ErroGra to 1, so the
// caller has to reset it first. A manufacturer and a factory code are required; the rest gets a
// placeholder where needed.
void TRepForDet032::ConfereCampos()
{
    if (CodigoRepN->text().trimmed().isEmpty()) {
        ErroGra = 1;
        return;
    }
    if (COD_DA_FABRICA->text().isEmpty()) {
        COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        ErroGra = 1;
        return;
    }
    // A field left as the product showed it stores what it held, whatever it shows.
    auto placeholder = [](QLineEdit *field, const char *text) {
        if (field->text().isEmpty() && !keptValue(field))
            field->setText(QString::fromLatin1(text));
    };
    placeholder(CodCla, "0");
    // The collection also chooses the products listed: ".." lists those of none. The other
    // texts left empty are stored as ".." by the product's record.
    placeholder(Colecao, "..");
    for (QLineEdit *field : m_valores)
        placeholder(field, "0");
}

// Fills the page from QPro's row. The fields get their texts first and the values to keep come
// last, because a kept value belongs to the text shown at that moment.
void TRepForDet032::CarregaRegistro()
{
    const SharedQuery &q = dm().QPro;
    const QVariant ativado = storedOf(q, "ATIVADO");
    const QVariant lanPorRef = storedOf(q, "LANPORREF");
    // A null reads as 0 and selects the first option; the null itself is kept further down and
    // stored again if nobody changes the choice.
    selectIndex(Ativado, ativado.toInt());
    selectIndex(LanPorRef, lanPorRef.toInt());
    CodigoRepN->setText(textOf(q, "Cod_Linha", QStringLiteral("1")));
    CodCla->setText(textOf(q, "Cod_Classe", QStringLiteral("0")));
    LC->clear();
    if (CodCla->text() != QLatin1String("0")) {
        SharedQuery &classes = dm().QCla;
        try {
            // The class name is only shown beside the code, so a class that can't be found leaves
            // the label empty and the loading goes on.
            if (classes.isActive() && classes.locate(QStringLiteral("Codigo"), CodCla->text().toInt()))
                LC->setText(classes.asString(QStringLiteral("Descricao")));
        } catch (const DbError &) {
        }
    }
    Colecao->setText(textOf(q, "Linha", QStringLiteral("..")));
    COD_DA_FABRICA->setText(textOf(q, "COD_DA_FABRICA", QStringLiteral("..")));
    // This code has no field on the page. It is remembered here so that campos can send it along
    // with an unchanged factory code.
    m_fornecedorLido = storedOf(q, "COD_DO_FORNECEDOR");
    // The object names of these fields are also their column names, so renaming one of the widgets
    // would break the reading.
    for (QLineEdit *field : {UNIDADE, DESCRICAO, COD_BARRA, EMBALAGEM1})
        field->setText(shownText(SharedQuery::textOf(storedOf(q, field->objectName().toLatin1().constData()))));
    const std::pair<QLineEdit *, const char *> amounts[] = {
        {PRECO_VENDA, "PRECO_VENDA"}, {PreMin, "PRECO_MINIMO"}, {PreCom, "PRECO_COMPRA"}, {PERCIPI, "PERCIPI"},
        {SUBTRI, "SUBTRI"},           {PERCOM, "PERCOM"},       {Altura, "ALTURA"},       {Largura, "LARGURA"},
        {Profundidade, "PROFUNDIDADE"}};
    for (const auto &[field, column] : amounts)
        field->setText(formatBrazilianAmount(storedOf(q, column).toDouble()));
    // The balance shown is the product's code's, over every manufacturer's product of it; what the
    // field keeps is the product's own share, which a save that types no balance leaves it.
    double balance = storedOf(q, "ESTOQUE").toDouble();
    // If this product holds 3 and its code has 10 in stock over several manufacturers, the field
    // shows 10 but keeps 3. When the total is missing, null or can't be read, the product's own 3
    // is shown.
    if (const std::optional<ChaveProduto> key = m_store.chaveAtual()) {
        try {
            if (const std::optional<QVariant> stock = codeStockOf(dm().DalmorQuibTransFB, key->linha, key->classe, key->seq);
                stock && !stock->isNull())
                balance = stock->toDouble();
        } catch (const DbError &) {
            // The product's own balance stays.
        }
    }
    SaldoEstoque->setText(shownStockBalance(balance));

    // Every field left as it shows the product stores what the product holds: a mark, a null,
    // a price or a balance of more places than it shows.
    for (const auto &[field, column] : camposDoProduto())
        keepStoredValue(field, storedOf(q, column.toLatin1().constData()));

    carregaCores();
}

// Shows the colours stored for the product on which the store stands. Without a product, without
// colours or after a failed read, one blank row remains to type in.
void TRepForDet032::carregaCores()
{
    MemoCor->clearContents();
    MemoCor->setRowCount(0);
    if (const std::optional<ChaveProduto> key = m_store.chaveAtual()) {
        try {
            const QStringList names = m_store.leCores(*key);
            MemoCor->setRowCount(static_cast<int>(names.size()));
            for (int row = 0; row < names.size(); ++row)
                MemoCor->setItem(row, 0, new QTableWidgetItem(names.at(row)));
        } catch (const DbError &) {
        }
    }
    if (MemoCor->rowCount() == 0)
        MemoCor->setRowCount(1);
}

void TRepForDet032::BitBtn2Click()
{
    ErroGra = 0;
    ConfereCampos();
    if (ErroGra == 1) {
        MostraMensagem(QStringLiteral("Dados inconsistentes!"));
        COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Noted before the save, because Cond is back at 0 by the time the last messages are chosen.
    const bool altering = Cond == 1;
    ChaveProduto key;
    bool readBack = false;
    try {
        // Collected after ConfereCampos, so the placeholders it put into blank fields are
        // included.
        const CamposProduto c = campos();
        if (altering) {
            // The key comes from the product that was loaded, not from the fields, so the row
            // being changed is the one that was selected.
            key = {CodLinPro, CodClaPro, SeqPro};
            const bool changed = m_store.altera(key, c);
            // Reached only when altera returns. If it throws, Cond stays 1 and pressing save again
            // still changes the same product.
            Cond = 0;
            if (!changed) {
                // Another computer deleted the product: its colours are not written either.
                mostraGrade();
                MostraMensagem(productGoneMessage());
                return;
            }
            readBack = m_store.localiza(key);
        } else {
            // The store gives the new product its number, which is known only from the key
            // returned here.
            key = m_store.inclui(c);
            SeqUsu = key.seq;
            readBack = m_store.localiza(key);
        }
        CodLinPro = key.linha;
        CodClaPro = key.classe;
        SeqPro = key.seq;
        // The colours need the product's key, so they follow the product itself; blank rows are
        // passed on as well.
        m_store.gravaCores(key, coresDaLista());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    if (!readBack) {
        // Nothing more is done: the list could stand on another product.
        mostraGrade();
        MostraMensagem(altering ? QStringLiteral("Erro ao ler depois que gravou!") : QStringLiteral("Erro ao ler o produto!"));
        return;
    }
    // The ticked association windows open one after another for the product just saved: 35 for
    // colours, 34 for prices, 36 for sizes.
    if (AutCor->isChecked())
        abreAssociacao(35);
    if (AutPre->isChecked())
        abreAssociacao(34);
    if (AutTam->isChecked())
        abreAssociacao(36);
    // Opening those windows put QPro on the single product, so the list is built again.
    AtualizaGrade();
    // Setting the focus on a field that already has it sends no event, so the entry handler is
    // called directly in that case.
    if (COD_DA_FABRICA->hasFocus())
        CodDaFabricaEnter();
    else
        COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
    limpaCores();
    LimpaCampos();
}

// QPro is put on the product first, because the association windows take their key from its row.
// This is repeated for each window, since the one before may have moved or reopened QPro.
void TRepForDet032::abreAssociacao(int window)
{
    SharedQuery &q = dm().QPro;
    m_store.localiza({CodLinPro, CodClaPro, SeqPro});
    const QString heading = textOf(q, "COD_DA_FABRICA", QString()) + QStringLiteral(" - ") + textOf(q, "Descricao", QString());
    openWindow(window, {{QStringLiteral("Lp"), heading}});
}

void TRepForDet032::AssociaClick(int window)
{
    // With Cond at 0 the page shows a product not selected for change, so there is no key to
    // associate anything with.
    if (Cond == 0) {
        MostraMensagem(QStringLiteral(
            "Você deve Cadastrar o pruduto e clicar em SELECIONAR PARA ALTERAR, para depois associcar!"));
        return;
    }
    try {
        // Read only for its exception, which shows that QPro stands on no product; the text itself
        // is not used.
        dm().QPro.asString(QStringLiteral("Descricao"));
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Selecione o produto!"));
        return;
    }
    abreAssociacao(window);
    // Of the three associations only the colours are shown on this page, so only they are read
    // again. QPro is put back on the product first, as the window may have left it elsewhere.
    if (window == 35) {
        m_store.localiza({CodLinPro, CodClaPro, SeqPro});
        carregaCores();
    }
    mostraGrade();
}

bool TRepForDet032::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Focus events count only when they are a move between fields, and not when voltaPara is
    // sending the focus back to that very field.
    const bool move = (type == QEvent::FocusIn || type == QEvent::FocusOut) && mudancaDeCampo(watched, event)
        && watched != m_returning;
    if (move && type == QEvent::FocusIn) {
        if (watched == CodCla)
            CodClaEnter();
        else if (watched == Colecao)
            ColecaoEnter();
        else if (watched == COD_DA_FABRICA)
            CodDaFabricaEnter();
        else if (watched == DBGrid1 && Paginas->currentIndex() != 1)
            MostraPagina2();
    } else if (move && type == QEvent::FocusOut) {
        // The class, collection and factory code have handlers of their own; the number fields
        // listed in m_valores share valorExit, and other fields are left without a check.
        if (watched == CodCla)
            CodClaExit();
        else if (watched == Colecao)
            ColecaoExit();
        else if (watched == COD_DA_FABRICA)
            CodDaFabricaExit();
        else if (auto *field = qobject_cast<QLineEdit *>(watched);
                 field && std::find(m_valores.begin(), m_valores.end(), field) != m_valores.end())
            valorExit(field);
    } else if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F2 && watched == CodCla) {
            ClassLookup();
            return true;
        }
        if (key->key() == Qt::Key_F2 && watched == Colecao) {
            MostraColecoes();
            return true;
        }
        // Enter and Esc are consumed here, so they act on the open collection list and do not
        // reach the window's general key handling.
        if (watched == LBCON) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EscolheColecao();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                FechaColecoes();
                return true;
            }
        }
        if (watched == MemoCor) {
            // Down on the last row adds a blank one and moves to it, so the colours can be typed
            // one after another. Elsewhere the key moves through the table as usual.
            if (key->key() == Qt::Key_Down && MemoCor->currentRow() == MemoCor->rowCount() - 1) {
                MemoCor->insertRow(MemoCor->rowCount());
                MemoCor->setCurrentCell(MemoCor->rowCount() - 1, 0);
                return true;
            }
            // Ctrl+Delete removes the current colour, but the last remaining row stays so there is
            // still a cell to type in.
            if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier) && MemoCor->rowCount() > 1) {
                MemoCor->removeRow(MemoCor->currentRow());
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                // Esc steps back to the balance field instead of leaving the window; on the save
                // button it steps back to the description in the same way.
                SaldoEstoque->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        if (watched == BitBtn2 && key->key() == Qt::Key_Escape) {
            DESCRICAO->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (type == QEvent::Enter && watched == Pag1) {
        // Pointing at the tab is enough to change the page. The pointer is then moved 10 pixels
        // down from where it stood.
        MostraPagina1();
        QCursor::setPos(QCursor::pos() + QPoint(0, 10));
    } else if (type == QEvent::Enter && watched == Pag2) {
        MostraPagina2();
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        MostraTeclado();
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
