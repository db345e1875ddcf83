/*
 * Describes the class record to the shared CadastroPadrao template through parametros024, then
 * adds what the template's fields do not cover. A BuscaRepresentada checks the manufacturer box
 * and calls back here to relist the classes and move the focus. The TelaCon panel lists collection
 * names read through the shared QLin query and copies the picked one into Colecao. The observation
 * travels outside the template's columns: registroCarregado fills its memo when a record loads,
 * and valoresExtras hands its text back under OBS.
 */
#include "catalogue/class_registration_024.h"

#include "catalogue/catalogue_layout.h"
#include "catalogue/manufacturer_code_field.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "registrations/registration_store.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace repquib {

TRepForDet024 *RepForDet024 = nullptr;

namespace {

CadastroParametros parametros024()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de classe - 024"), QStringLiteral("RepForDet024"));
    p.tela.fade.fadeInStep = 10;
    p.tela.minimiseList = {QStringLiteral("RepForDet032"), QStringLiteral("RepForDet020")};
    p.table = QStringLiteral("CLASSE");
    p.query = &TDMTab::QCla;
    p.codeRecordsKey = true;

    CampoCadastro representada = campoEdicao("Representada", QStringLiteral("Codigo da representada (1 = A diastrrib.)"), 6);
    representada.numeric = true;
    representada.letterCase = LetterCase::AsTyped;
    representada.keys = TeclasCampo::SoDigitos;
    representada.colours = false; // the manufacturer field colours itself
    representada.buttonName = QStringLiteral("SpeedButton3");
    representada.nameLabel = QStringLiteral("LR");
    CampoCadastro colecao = campoEdicao("Colecao", QStringLiteral("Coleção"));
    colecao.buttonName = QStringLiteral("SpeedButton4");
    CampoCadastro obs = campoEdicao("Obs", QStringLiteral("Observação"));
    obs.column.clear(); // not stored by the template
    obs.kind = CampoCadastro::Kind::Memo;
    obs.letterCase = LetterCase::AsTyped;
    obs.enterBreaksLines = false;
    CampoCadastro condicao = campoEdicao("Condicao", QStringLiteral("Situaçao Classe"));
    condicao.column = QStringLiteral("DESATIVADA");
    condicao.kind = CampoCadastro::Kind::Choice;
    // The order counts: CodigoExit selects index 0 for a new class, so ATIVADO must stay first.
    condicao.items = {QStringLiteral("ATIVADO"), QStringLiteral("DESATIVADO")};
    condicao.afterSave = true;
    p.campos = {representada, colecao, campoEdicao("Legenda", QStringLiteral("Legenda")),
                campoEdicao("Descricao", QStringLiteral("Descrição")), obs, condicao};

    // Each pair is the field to read and the heading to show. "DESATIVADA = 1" is heading text,
    // not a filter on the rows.
    const std::vector<std::pair<const char *, const char *>> columns = {
        {"CODIGO", "CODIGO"}, {"DESCRICAO", "DESCRICAO"}, {"LEGENDA", "LEGENDA"},
        {"DESATIVADA", "DESATIVADA = 1"}, {"REPRESENTADA", "REPRESENTADA"}};
    for (const auto &[field, title] : columns) {
        QueryModel::Column c;
        c.field = QString::fromLatin1(field);
        c.title = QString::fromLatin1(title);
        p.columns.push_back(c);
    }
    p.lookupWindow = 25;
    p.deletedMessage = QStringLiteral("REGISTRO EXCLUÍDO");
    p.codeEntrySql = {QStringLiteral("SELECT *  FROM CLASSE ORDER BY CODIGO")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM CLASSE")};
    return p;
}

} // namespace

TRepForDet024::TRepForDet024(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros024(), parent)
{
    RepForDet024 = this;
    keepLabelsWhole(170);
    // The search keeps the address of Key2 and reads the last key through it, which lets Esc leave
    // the box without a check.
    m_busca = new BuscaRepresentada(dm, edit(QStringLiteral("Representada")), button(QStringLiteral("SpeedButton3")),
                                    label(QStringLiteral("LR")), varianteRepresentada(24), &Key2);
    m_busca->fechaJanela = [this] { Codigo->setFocus(Qt::BacktabFocusReason); };
    // Receives the number typed in the box, 0 included, so the grid follows the manufacturer being
    // entered.
    m_busca->atualiza = [this](int rep) { listaClasses(rep); };
    m_busca->aposAchar = [this] { campo(QStringLiteral("Colecao"))->setFocus(Qt::OtherFocusReason); };
    // While a new class is being entered, coming into the manufacturer box lists the whole table;
    // -1 asks for no filter.
    m_busca->entrada = [this] {
        if (Codigo->text() == QLatin1String("INC"))
            listaClasses(-1);
    };

    TelaCon = new QFrame(Tela1);
    TelaCon->setObjectName(QStringLiteral("TelaCon"));
    TelaCon->setStyleSheet(QStringLiteral("#TelaCon { background-color: rgb(225, 255, 255); border: 2px solid navy; }"));
    auto *con = new QVBoxLayout(TelaCon);
    GridCon = new QListWidget(TelaCon);
    GridCon->setObjectName(QStringLiteral("GridCon"));
    // Routes the list's keys through eventFilter, where Enter picks a collection and Esc closes
    // the panel.
    GridCon->installEventFilter(this);
    con->addWidget(GridCon);
    auto *buttons = new QHBoxLayout;
    SpeedButton17 = botaoPlano(QStringLiteral("SpeedButton17"), QStringLiteral("CANCELA"), TelaCon);
    SpeedButton16 = botaoPlano(QStringLiteral("SpeedButton16"), QStringLiteral("SELECIONA"), TelaCon);
    buttons->addWidget(SpeedButton17);
    buttons->addWidget(SpeedButton16);
    con->addLayout(buttons);
    TelaCon->resize(420, 320);
    TelaCon->hide();
    arredondaSempre(TelaCon);

    CadColecao = botaoPlano(QStringLiteral("CadColecao"), QStringLiteral("Cadastrar coleção"), TelaRodaPe);
    // The cast is unchecked, so the footer must keep a box layout. Index 3 places the button after
    // the first three items.
    static_cast<QBoxLayout *>(TelaRodaPe->layout())->insertWidget(3, CadColecao);

    connect(button(QStringLiteral("SpeedButton4")), &QPushButton::clicked, this, &TRepForDet024::MostraColecoes);
    connect(SpeedButton16, &QPushButton::clicked, this, &TRepForDet024::EscolheColecao);
    connect(SpeedButton17, &QPushButton::clicked, this, &TRepForDet024::FechaColecoes);
    connect(GridCon, &QListWidget::itemDoubleClicked, this, &TRepForDet024::EscolheColecao);
    connect(CadColecao, &QPushButton::clicked, this, [] { openWindow(28); });
    edit(QStringLiteral("Colecao"))->installEventFilter(this);
}

TRepForDet024::~TRepForDet024()
{
    // Another window may have taken over the global pointer since; it is cleared only while it
    // still names this one.
    if (RepForDet024 == this)
        RepForDet024 = nullptr;
}

// A negative rep lists the whole table, while 0 or more filters on that manufacturer. So 0 gives
// the general classes alone, and 7 gives those of manufacturer 7 without the general ones.
void TRepForDet024::listaClasses(int rep)
{
    guarded([this, rep] {
        if (rep < 0)
            store().open({QStringLiteral("SELECT *  FROM CLASSE"), QStringLiteral("ORDER BY CODIGO")});
        else
            store().open({QStringLiteral("select * from CLASSE"), QStringLiteral("where Representada = :Rep"),
                          QStringLiteral("ORDER BY CODIGO")},
                         false, {{QStringLiteral("Rep"), rep}});
    });
    showQuery();
}

void TRepForDet024::codigoEntered()
{
    // Index -1 leaves the combo box with nothing selected, so the state of the record shown before
    // does not linger.
    choice(QStringLiteral("Condicao"))->setCurrentIndex(-1);
}

void TRepForDet024::CodigoExit()
{
    // The template's handler runs first, so the test for INC sees the text it leaves in the box.
    CadastroPadrao::CodigoExit();
    // A new class starts active.
    if (Codigo->text() == QLatin1String("INC"))
        choice(QStringLiteral("Condicao"))->setCurrentIndex(0);
}

void TRepForDet024::limpaExtras()
{
    TelaCon->hide();
}

void TRepForDet024::registroCarregado()
{
    // The observation is no template field: it keeps no placeholder when empty.
    QString obs;
    // If OBS cannot be read, obs stays empty and the memo is blanked rather than keeping the
    // previous record's text.
    try {
        obs = SharedQuery::textOf(query().value(QStringLiteral("OBS")));
    } catch (const DbError &) {
    }
    memo(QStringLiteral("Obs"))->setPlainText(obs);
    QLabel *lr = label(QStringLiteral("LR"));
    // Cleared before the lookup, so a manufacturer that is 0, unknown or unreadable leaves no name
    // from the record before.
    lr->clear();
    const int rep = codeOf(texto(QStringLiteral("Representada"))).value_or(0);
    SharedQuery &reps = dm().QRep;
    try {
        // The tests run left to right: code 0 needs no lookup, and a closed query is not searched.
        // A successful search also moves the shared QRep to that manufacturer's row.
        if (rep != 0 && reps.isActive() && reps.locate(QStringLiteral("Codigo"), rep))
            lr->setText(reps.asString(QStringLiteral("Nome")));
    } catch (const DbError &) {
    }
}

QVariantMap TRepForDet024::valoresExtras() const
{
    return {{QStringLiteral("OBS"), memo(QStringLiteral("Obs"))->toPlainText()}};
}

void TRepForDet024::MostraColecoes()
{
    GridCon->clear();
    try {
        // QLin is also the query of the collection window 028, so opening it here replaces
        // whatever statement that window had on it.
        SharedQuery &q = dm().QLin;
        q.close();
        q.setSql({QStringLiteral("SELECT Descricao  FROM LINHA"), QStringLiteral("Where REPRESENTADA  = :Rep"),
                  QStringLiteral(" or REPRESENTADA  = 0")});
        // With 7 in the box the list holds the collections of manufacturer 7 and those of 0. When
        // the box gives no number, 0 is bound and the general ones remain.
        q.setParam(QStringLiteral("Rep"), codeOf(texto(QStringLiteral("Representada"))).value_or(0));
        q.open();
        for (int row = 0; row < q.recordCount(); ++row)
            GridCon->addItem(q.text(row, 0));
    } catch (const DbError &) {
        // The panel is not shown after a failed read, and the focus stays where it was.
        aviso(QStringLiteral("Não há coleção"));
        return;
    }
    TelaCon->move(250, 26);
    TelaCon->show();
    TelaCon->raise();
    // On an empty list this selects nothing, which EscolheColecao allows for by testing the
    // current item.
    GridCon->setCurrentRow(0);
    GridCon->setFocus(Qt::OtherFocusReason);
}

void TRepForDet024::EscolheColecao()
{
    // Cuts the name to its first 25 characters. With no current item Colecao keeps its text, and
    // the panel closes all the same.
    if (const QListWidgetItem *item = GridCon->currentItem())
        setTexto(QStringLiteral("Colecao"), item->text().left(25));
    FechaColecoes();
}

void TRepForDet024::FechaColecoes()
{
    TelaCon->hide();
    voltaPara(campo(QStringLiteral("Colecao")));
}

bool TRepForDet024::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so neither the widget nor the template acts on it a second
    // time. Other events go on to the template.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == campo(QStringLiteral("Colecao")) && key->key() == Qt::Key_F2) {
            MostraColecoes();
            return true;
        }
        if (watched == GridCon && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            EscolheColecao();
            return true;
        }
        if (watched == GridCon && key->key() == Qt::Key_Escape) {
            FechaColecoes();
            return true;
        }
    }
    return CadastroPadrao::eventFilter(watched, event);
}

} // namespace repquib
