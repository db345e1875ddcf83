/*
 * Builds the carrier window out of a parameter block: parametros013 describes the fields, grid
 * columns and SQL, and CadastroPadrao runs the screen from it. Added here are the CNPJ check on
 * leaving its field, the postal-code panel opened with F10 and the ordering by column title. An
 * address picked in the panel comes back through the transferir signal into transfere. Fields are
 * found by the names given in parametros013, so renaming one means changing its lookups too.
 */
#include "registrations/carrier_registration_013.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "registrations/postal_code_panel.h"
#include "registrations/registration_store.h"
#include "registrations/tax_ids.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace repquib {

TRepForDet013 *RepForDet013 = nullptr;

namespace {

CadastroParametros parametros013()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastra transportadoras - 013"), QStringLiteral("RepForDet013"));
    p.tela.keyboardExtraHeight = 161;
    p.table = QStringLiteral("TRANSP");
    p.query = &TDMTab::QTra;
    p.codeKeptOnEntry = true;
    p.codeEntryGoesLast = false;

    CampoCadastro cnpj = campoEdicao("Cnpj", QStringLiteral("C.n.p.j."));
    cnpj.inputMask = QStringLiteral("99.999.999/9999-99;_");
    // CnpjExit looks at Key2 to see whether Esc was pressed, so this field has to record its keys.
    cnpj.recordsKey = true;
    CampoCadastro email = campoEdicao("Email", QStringLiteral("E-mail"));
    email.letterCase = LetterCase::Lower;
    CampoCadastro cep = campoEdicao("Cep", QStringLiteral("C.e.p."));
    cep.inputMask = QStringLiteral("99999-999;_");
    CampoCadastro obs = campoEdicao("Obs", QStringLiteral("Observações"));
    obs.kind = CampoCadastro::Kind::Memo;
    obs.letterCase = LetterCase::AsTyped;
    p.campos = {campoEdicao("Descricao", QStringLiteral("Nome da transportadora")),
                cnpj,
                campoEdicao("IE", QStringLiteral("Inscrição estadual")),
                campoEdicao("Contato", QStringLiteral("Contato")),
                campoEdicao("Fone", QStringLiteral("Telefone")),
                campoEdicao("Fax", QStringLiteral("Fax")),
                email,
                campoEdicao("Endereco", QStringLiteral("Endereço (F10 - pesquisa cep)")),
                campoEdicao("Numero", QStringLiteral("Número")),
                campoEdicao("Complemento", QStringLiteral("Complemento")),
                campoEdicao("Bairro", QStringLiteral("Bairro")),
                campoEdicao("Cidade", QStringLiteral("Cidade")),
                campoEdicao("Uf", QStringLiteral("U.F.")),
                cep,
                obs};

    // The order matters: DBGrid1TitleClick takes column 0 as CODIGO and column 1 as DESCRICAO, and
    // the four activation widths follow the same order.
    p.columns = {{QStringLiteral("CODIGO"), QStringLiteral("Cod."), {}, {}, Qt::AlignLeft | Qt::AlignVCenter},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descr."), {}, {}, Qt::AlignLeft | Qt::AlignVCenter},
                 {QStringLiteral("FONE"), QStringLiteral("Tel."), {}, {}, Qt::AlignLeft | Qt::AlignVCenter},
                 {QStringLiteral("CONTATO"), QStringLiteral("Contato"), {}, {}, Qt::AlignLeft | Qt::AlignVCenter}};
    p.widthsAtActivation = {60, 280, 200, 200};
    p.deleteCaption = QStringLiteral("ELIMINA REGISTRO POSICIONADO");
    p.lookupWindow = 10;
    p.lookupHidesGrid = true;
    p.gridEnterPicks = true;
    p.gridRecordsKey = true;
    p.codeEntrySql = {QStringLiteral("select * from TRANSP"), QStringLiteral("ORDER BY DESCRICAO")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM TRANSP")};
    return p;
}

} // namespace

TRepForDet013::TRepForDet013(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros013(), parent)
{
    RepForDet013 = this;
    setWindowTitle(QStringLiteral("Cadastro Transportadora"));
    m_telaCep = new TelaCep(dm, Tela1->parentWidget());
    connect(m_telaCep, &TelaCep::transferir, this, &TRepForDet013::transfere);
    // When the panel reports that it has closed, the focus returns to the street field, where F10
    // opens it.
    connect(m_telaCep, &TelaCep::fechado, this, [this] { campo(QStringLiteral("Endereco"))->setFocus(); });
    campo(QStringLiteral("Endereco"))->installEventFilter(this);
    // QHeaderView emits sectionClicked only while its sections are clickable.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRepForDet013::DBGrid1TitleClick);
}

TRepForDet013::~TRepForDet013()
{
    // A second window may have replaced the pointer since; closing the older one must then leave
    // it alone.
    if (RepForDet013 == this)
        RepForDet013 = nullptr;
}

bool TRepForDet013::CnpjExit()
{
    // Key 27 is Esc: an unfinished number must not hold back a user who is leaving.
    if (Key2 == QChar(27))
        return true;
    if (ValidaCnpj(texto(QStringLiteral("Cnpj"))))
        return true;
    voltaPara(campo(QStringLiteral("Cnpj")));
    aviso(QStringLiteral("Cnpj inválido"));
    return false;
}

void TRepForDet013::campoLeft(QWidget *field)
{
    // The result can be dropped, because CnpjExit has already called voltaPara and aviso for a bad
    // number.
    if (field->objectName() == QLatin1String("Cnpj"))
        CnpjExit();
}

void TRepForDet013::consultaSemEscolha()
{
    guarded([this] { store().open({QStringLiteral("SELECT *  FROM TRANSP")}, true); });
    showQuery();
}

void TRepForDet013::abreTelaCep()
{
    m_telaCep->abre(Tela1);
}

void TRepForDet013::transfere(const PostalAddress &address, bool byEnter)
{
    // Numero and Complemento are not touched and keep their text. With byEnter the focus goes to
    // Numero, the next thing to type; otherwise it goes to Endereco.
    setTexto(QStringLiteral("Endereco"), address.rua);
    setTexto(QStringLiteral("Bairro"), address.bairro);
    setTexto(QStringLiteral("Cidade"), address.cidade);
    setTexto(QStringLiteral("Uf"), address.uf);
    setTexto(QStringLiteral("Cep"), address.cep);
    campo(byEnter ? QStringLiteral("Numero") : QStringLiteral("Endereco"))->setFocus(Qt::OtherFocusReason);
}

void TRepForDet013::DBGrid1TitleClick(int column)
{
    QueryModel &model = gridModel();
    // Both titles are reset first so that only one can stand in capitals. Clicking column 0 gives
    // "CÓDIGO" beside "Descrição *" and orders by CODIGO; clicking column 2 or 3 leaves both
    // starred and the query as it was.
    model.column(0).title = QStringLiteral("Código *");
    model.column(1).title = QStringLiteral("Descrição *");
    if (column == 0 || column == 1) {
        model.column(column).title = column == 0 ? QStringLiteral("CÓDIGO") : QStringLiteral("DESCRIÇÃO");
        const QString order = column == 0 ? QStringLiteral("ORDER BY CODIGO") : QStringLiteral("ORDER BY DESCRICAO");
        guarded([this, &order] { store().open({QStringLiteral("select * from TRANSP"), order}); });
        showQuery();
    }
    model.columnsChanged();
}

bool TRepForDet013::eventFilter(QObject *watched, QEvent *event)
{
    // The base class may watch other widgets through the same filter, so the field is checked as
    // well as the key. Returning true consumes F10; other events go on to CadastroPadrao.
    if (event->type() == QEvent::KeyPress && watched == campo(QStringLiteral("Endereco"))
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10) {
        abreTelaCep();
        return true;
    }
    return CadastroPadrao::eventFilter(watched, event);
}

} // namespace repquib
