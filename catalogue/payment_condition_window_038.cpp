/*
 * Keeps the payment conditions of a manufacturer, listed through the shared query QConPgt and
 * stored through m_store. Entering Rep resets the form and lists all conditions, and its check
 * lists those of the code. Leaving Descricao looks the name up and loads the condition if it
 * exists. That sets Cod, so the save changes that condition; with Cod 0 it inserts one. Key2
 * carries an Esc between handlers, and mostraLista brings the grid to the query's row after the
 * query was moved or reopened.
 */
#include "catalogue/payment_condition_window_038.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/manufacturer_code_field.h"
#include "catalogue/payment_conditions.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "data/shared_query.h"
#include "platform/error_dialog.h"
#include "registrations/brazilian_amount.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/grid_swipe.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

// Points to the window built last, and is null once that one is destroyed.
TRepForDet038 *RepForDet038 = nullptr;

namespace {

TemplateParameters tela038()
{
    TemplateParameters p = registrationScreen(QStringLiteral("Cadastro de condição de pagamento - 038"),
                                              QStringLiteral("RepForDet038"));
    p.fade.fadeInProcessesEvents = false;
    return p;
}

// Field names serve as titles too. The order matters to buildPanels, which sets widths by number:
// 1 is DESCRICAO, 2 is PRAZOMEDIO. CODIGO and PERAPL are not shown, but CarregaAtual reads them
// from the query.
std::vector<QueryModel::Column> colunas038()
{
    std::vector<QueryModel::Column> columns;
    for (const char *field : {"REP", "DESCRICAO", "PRAZOMEDIO", "TIPO"}) {
        QueryModel::Column c;
        c.field = c.title = QString::fromLatin1(field);
        columns.push_back(c);
    }
    columns.front().alignment = Qt::AlignCenter;
    return columns;
}

} // namespace

TRepForDet038::TRepForDet038(TDMTab &dm, QWidget *parent)
    : TelaComLista(dm, tela038(), parent), m_store(std::make_unique<CondicoesPagamento>(dm))
{
    RepForDet038 = this;
    buildPanels();
}

TRepForDet038::~TRepForDet038()
{
    hide();
    // A window built later has taken the pointer over, so it is cleared only if it still points
    // here.
    if (RepForDet038 == this)
        RepForDet038 = nullptr;
}

// Builds the fields first, then the key and tab chains that link them, then the grid, and the
// manufacturer field last, since its handlers use all of these.
void TRepForDet038::buildPanels()
{
    auto *grid = new QGridLayout(Tela1);
    grid->setColumnStretch(1, 1);
    Rep = new QLineEdit(Tela1);
    Rep->setObjectName(QStringLiteral("Rep"));
    Rep->setMaximumWidth(120);
    SpeedButton3 = botaoF2(QStringLiteral("SpeedButton3"), Tela1);
    LR = rotuloNome(QStringLiteral("LR"), Tela1);
    auto *repRow = new QWidget(Tela1);
    auto *repLayout = new QHBoxLayout(repRow);
    repLayout->setContentsMargins(0, 0, 0, 0);
    repLayout->addWidget(Rep);
    repLayout->addWidget(SpeedButton3);
    repLayout->addWidget(LR, 1);
    linhaCampo(grid, 0, QStringLiteral("Codigo da representada"), repRow);

    // With maxLength 0 the limit comes from the CONPGT column named like the box, so the name
    // passed in must be both. PerApl holds a formatted amount and gets its length directly.
    auto texto = [this](const char *name, int maxLength) {
        auto *edit = new QLineEdit(Tela1);
        edit->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        else
            limitToColumn(edit, QStringLiteral("CONPGT"), edit->objectName());
        maiusculas(edit);
        installFocusColours(edit);
        edit->installEventFilter(this);
        return edit;
    };
    Descricao = texto("Descricao", 0);
    PrazoMedio = texto("PrazoMedio", 0);
    PerApl = texto("PerApl", 90);
    PerApl->setMaximumWidth(160);
    Tipo = new QComboBox(Tela1);
    Tipo->setObjectName(QStringLiteral("Tipo"));
    // Must come before lineEdit() is used, which is null for a combo box that is not editable.
    Tipo->setEditable(true);
    Tipo->addItems({QStringLiteral("(+)"), QStringLiteral("(-)")});
    limitToColumn(Tipo->lineEdit(), QStringLiteral("CONPGT"), QStringLiteral("TIPO"));
    // Stands only until the first reset, when limpaEntrada puts "(+)".
    Tipo->setCurrentIndex(1);
    Tipo->setMaximumWidth(160);
    Tipo->setToolTip(QStringLiteral("Defina o tipo de reajuste para MAIS (+)  ou para MENOS (-).\n\n"
                                    "Exemplo: um pagamento à vista recebe desconto, portanto (-)."));
    installFocusColours(Tipo);
    linhaCampo(grid, 1, QStringLiteral("Descrição"), Descricao);
    linhaCampo(grid, 2, QStringLiteral("Prazo Médio"), PrazoMedio);
    linhaCampo(grid, 3, QStringLiteral("Percentual a aplicar"), PerApl);
    linhaCampo(grid, 4, QStringLiteral("Forma (+/-)"), Tipo);
    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    grid->addWidget(BitBtn2, 5, 1, Qt::AlignLeft);
    grid->setRowStretch(6, 1);

    // Of these four calls only this one passes Key2, because DescricaoExit has to know whether the
    // name was left with Esc.
    installFieldKeys(Descricao, TeclasCampo::EscVoltaEnterAvanca, Rep, &Key2);
    installFieldKeys(PrazoMedio, TeclasCampo::EscVoltaEnterAvanca, Descricao);
    installFieldKeys(PerApl, TeclasCampo::SoValores, PrazoMedio);
    installFieldKeys(Tipo, TeclasCampo::EscVoltaEnterAvanca, PerApl);
    setTabOrder(Rep, Descricao);
    setTabOrder(Descricao, PrazoMedio);
    setTabOrder(PrazoMedio, PerApl);
    setTabOrder(PerApl, Tipo);
    setTabOrder(Tipo, BitBtn2);

    Tela2 = painelLista(*this);
    auto *list = new QVBoxLayout(Tela2);
    DBGrid1 = gradeCatalogo(Tela2);
    m_grade = new GradeDaConsulta(DBGrid1, new QueryModel(dm().QConPgt, colunas038(), this), dm().QConPgt);
    DBGrid1->setColumnWidth(1, 300);
    DBGrid1->setColumnWidth(2, 200);
    installFocusColours(DBGrid1, true);
    DBGrid1->installEventFilter(this);
    list->addWidget(DBGrid1, 1);
    botoesDaLista(list, Tela2);
    setTabOrder(BitBtn2, DBGrid1);
    arredondaSempre(Tela1);
    arredondaSempre(Tela2);

    m_busca = new BuscaRepresentada(dm(), Rep, SpeedButton3, LR, varianteRepresentada(38), &Key2);
    m_busca->fechaJanela = [this] { close(); };
    m_busca->entrada = [this] { reset(); };
    m_busca->focoZero = [this] { DBGrid1->setFocus(Qt::OtherFocusReason); };
    // A failed opening shows its error, and the grid is redrawn all the same to match the query.
    m_busca->atualiza = [this](int code) {
        try {
            m_store->abreDaRepresentada(code, false);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
        mostraLista();
    };

    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { CarregaAtual(); });
    new GridSwipe(DBGrid1, [this](bool up) {
        SharedQuery &q = dm().QConPgt;
        // Moves the query 16 rows and draws once at the end: in a long enough list, swiping up
        // from row 3 lands on row 19.
        for (int i = 0; i < 16; ++i)
            up ? q.next() : q.prior();
        mostraLista();
    });
}

int TRepForDet038::rep() const
{
    return codeOf(Rep->text()).value_or(0);
}

void TRepForDet038::pointB()
{
    Rep->setFocus(Qt::OtherFocusReason);
}

// Keeps the column the user was in. With no current cell the column is -1, which becomes 0.
void TRepForDet038::mostraLista()
{
    m_grade->mostra(std::max(0, DBGrid1->currentIndex().column()));
}

// Kept values go with the texts; otherwise the next save could store the last condition's values
// for boxes left untouched. Tipo's value is kept on its line edit, not on the combo box. Rep and
// Cod are left to the callers.
void TRepForDet038::limpaEntrada()
{
    Descricao->clear();
    PrazoMedio->clear();
    PerApl->clear();
    Tipo->setCurrentText(QStringLiteral("(+)"));
    for (QWidget *field : std::initializer_list<QWidget *>{Descricao, PrazoMedio, PerApl, Tipo->lineEdit()})
        forgetStoredValue(field);
}

// Clears Rep as well, so coming back to the manufacturer box starts the whole entry afresh, even
// when the list could not be opened.
void TRepForDet038::reset()
{
    try {
        m_store->abreTodas();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraLista();
    Cod = 0;
    Rep->clear();
    LR->clear();
    limpaEntrada();
}

// With no current row it sets Cod to 0, leaves the boxes alone and returns false. Otherwise a
// column that cannot be read counts as null and the rest is still loaded.
bool TRepForDet038::CarregaAtual()
{
    const SharedQuery &q = dm().QConPgt;
    try {
        Cod = q.asInteger(QStringLiteral("CODIGO"));
    } catch (const DbError &) {
        Cod = 0;
        return false;
    }
    // A field left as it shows the condition stores what the row holds: a mark, a null, a
    // percentage of more places than it shows.
    auto stored = [&q](const char *column) {
        try {
            return q.value(QString::fromLatin1(column));
        } catch (const DbError &) {
            return QVariant();
        }
    };
    // Rep gets no kept value: a save takes its code from the text through rep().
    Rep->setText(SharedQuery::textOf(stored("REP")));
    for (const auto &[field, column] : {std::pair{Descricao, "DESCRICAO"}, std::pair{PrazoMedio, "PRAZOMEDIO"},
                                        std::pair{Tipo->lineEdit(), "TIPO"}}) {
        const QVariant value = stored(column);
        field->setText(shownText(SharedQuery::textOf(value)));
        keepStoredValue(field, value);
    }
    // A null percentage shows as zero, while the null itself is kept and stored again if the box
    // is not changed.
    const QVariant perApl = stored("PERAPL");
    PerApl->setText(formatBrazilianAmount(perApl.toDouble()));
    keepStoredValue(PerApl, perApl);
    return true;
}

void TRepForDet038::SpeedButton1Click()
{
    if (CarregaAtual())
        Descricao->setFocus(Qt::OtherFocusReason);
}

void TRepForDet038::DescricaoExit()
{
    if (Key2 == QChar(27))
        return;
    // Set before the search: a name not found leaves 0, so the save inserts a new condition. If
    // manufacturer 7 has the name under code 12, CarregaAtual sets Cod to 12 and the save changes
    // that row.
    Cod = 0;
    // The name as it is stored: a condition opened and passed unchanged is found again.
    if (m_store->localizaPorNome(rep(), storedTextOf(Descricao, QString()))) {
        mostraLista();
        CarregaAtual();
        // The condition is already loaded, so the entry goes on with the field after the name.
        PrazoMedio->setFocus(Qt::OtherFocusReason);
    }
}

void TRepForDet038::PerAplExit()
{
    PerApl->setText(reformatBrazilianAmount(PerApl->text()));
}

void TRepForDet038::BitBtn2Click()
{
    ErroGra = 0;
    // Only a blank box is refused, with ErroGra at 1; a typed "0" passes and is saved as code 0.
    if (Rep->text().trimmed().isEmpty()) {
        ErroGra = 1;
        Rep->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (PerApl->text().isEmpty())
        PerApl->setText(QStringLiteral("0"));
    // A field left as the condition showed it stores what it held (a form left empty, its null).
    if (Tipo->currentText().isEmpty() && !keptValue(Tipo->lineEdit()))
        Tipo->setCurrentText(QStringLiteral("(+)"));
    // A percentage that cannot be parsed is stored as 0.0, unless the box still stands for a kept
    // value.
    CondicaoPagamento condicao{storedTextOf(Descricao), storedTextOf(PrazoMedio),
                               storedValueOf(PerApl, parseBrazilianAmount(PerApl->text()).value_or(0.0)),
                               storedValueOf(Tipo->lineEdit(), Tipo->currentText()).toString()};
    const int code = rep();
    bool changed = true;
    try {
        // changed can turn false only through altera; an insert leaves it true. Cod takes the new
        // code at once, so if reopening the list then fails, a second save changes that row
        // instead of adding another.
        if (Cod != 0)
            changed = m_store->altera(code, Cod, condicao);
        else
            Cod = m_store->inclui(code, condicao);
        m_store->abreDaRepresentada(code, true);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    mostraLista();
    if (!changed) {
        // Another computer deleted the condition: the entry keeps what was typed.
        MostraMensagem(noRowChangedMessage(Cod));
        return;
    }
    // Rep stays, so the next condition of the same manufacturer can be typed at once. Cod still
    // holds the saved code until DescricaoExit or reset sets it to 0.
    limpaEntrada();
    Descricao->setFocus(Qt::OtherFocusReason);
}

void TRepForDet038::SpeedButton12Click()
{
    // Moving the focus first runs the exit step of the field being left, before the row is read.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    const SharedQuery &q = dm().QConPgt;
    int repRow = 0;
    int codigo = 0;
    try {
        // The manufacturer comes from the row, not from the box: the list may show all
        // manufacturers while Rep is blank. The relisting below goes by the box.
        repRow = q.asInteger(QStringLiteral("REP"));
        codigo = q.asInteger(QStringLiteral("CODIGO"));
    } catch (const DbError &) {
        return; // nothing listed: nothing to delete
    }
    bool removed = false;
    try {
        removed = m_store->elimina(repRow, codigo);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    MostraMensagem(removed ? QStringLiteral("Registro Excluído") : noRowRemovedMessage(codigo));
    // Has its own try, so a failure to reopen the list is shown apart from the deletion, whose
    // result was already reported.
    try {
        m_store->abreDaRepresentada(rep(), true);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    mostraLista();
    limpaEntrada();
    // The deleted condition may be the one loaded; with Cod at 0 a save cannot aim at its code.
    Cod = 0;
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TRepForDet038::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut && mudancaDeCampo(watched, event)) {
        if (watched == Descricao)
            DescricaoExit();
        else if (watched == PerApl)
            PerAplExit();
    } else if (type == QEvent::KeyPress && watched == DBGrid1) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tested before the new key is looked at, so even Enter goes back to Rep here and loads
        // nothing.
        if (Key2 == QChar(27)) {
            // After Esc in the list any key goes back to the manufacturer.
            Rep->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Key2 = QChar(27);
            Rep->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Keys without text, such as the arrows, leave Key2 as it was; Enter has a one-character
        // text and is recorded before it loads the row.
        if (key->text().size() == 1)
            Key2 = key->text().at(0);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CarregaAtual();
            return true;
        }
    } else if (type == QEvent::KeyPress && watched == BitBtn2
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Tipo->setFocus(Qt::BacktabFocusReason);
        return true;
    } else if (type == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
        MostraTeclado();
    }
    // The call names TelaPadrao, so a filter in TelaComLista, should it have one, is passed over.
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
