/*
 * Runs the sales-person registration window on top of CadastroPadrao, which is configured by the
 * parameters built here. Ordinary fields are tied to VENDEDOR columns; commission, its release
 * flag and the two password fields are handled by this class. Loading a record fills those extras
 * and notes whether a password is stored. Saving and deleting go through SalesPeople, after which
 * the list is read again and shown. Cod is the state that links these steps: zero means no stored
 * record, so a save inserts and a delete is refused.
 */
#include "registrations/sales_person_registration_012.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/question_dialog.h"
#include "registrations/brazilian_amount.h"
#include "registrations/registration_store.h"
#include "registrations/sales_people.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

// Points to the window created last; the destructor clears it only if it still points to the
// window being destroyed.
TRepForDet012 *RepForDet012 = nullptr;

namespace {

// A field the window reads and writes itself.
CampoCadastro own(CampoCadastro c)
{
    c.column.clear();
    return c;
}

CadastroParametros parametros012()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de vendedores - 012"), QStringLiteral("RepForDet012"));
    p.tela.keyboardExtraHeight = 161;
    p.tela.minimiseList << QStringLiteral("RepForDet022");
    p.table = QStringLiteral("VENDEDOR");
    p.query = &TDMTab::QVen;
    p.codeRecordsKey = true;
    p.codeKeptOnEntry = true;
    p.codeEntryGoesLast = false;

    // Fields that need more than the defaults are built first and then placed in the list below.
    CampoCadastro cnpj = campoEdicao("Cnpj", QStringLiteral("CNPF"));
    cnpj.inputMask = QStringLiteral("999.999.999-99;_");
    cnpj.recordsKey = true;
    CampoCadastro comissao = own(campoEdicao("Comissao", QStringLiteral("Comissão de Vendas"), 21));
    comissao.keys = TeclasCampo::SoValores;
    CampoCadastro email = campoEdicao("Email", QStringLiteral("E-mail"), 0, LetterCase::Lower);
    CampoCadastro cep = campoEdicao("Cep", QStringLiteral("C.e.p."));
    cep.inputMask = QStringLiteral("99999-999;_");
    // Both password fields keep the letter case as typed, since the comparison depends on it.
    CampoCadastro senha = own(campoEdicao("Senha", QStringLiteral("Senha para acesso de dados remotos"), 20, LetterCase::AsTyped));
    CampoCadastro confirma = own(campoEdicao("SenhaConfirma", QStringLiteral("Digite a senha antiga (enter permance a mesma)"), 20,
                                      LetterCase::AsTyped));
    CampoCadastro complemento = campoEdicao("Complemento", QStringLiteral("Complento"));
    complemento.kind = CampoCadastro::Kind::Memo;
    complemento.letterCase = LetterCase::AsTyped;
    p.campos = {campoEdicao("Nome", QStringLiteral("Nome do Vendedor")),
                campoEdicao("Telefone", QStringLiteral("Telefone")),
                campoEdicao("Celular", QStringLiteral("Celular")),
                campoEdicao("Banco", QStringLiteral("Banco")),
                campoEdicao("Agencia", QStringLiteral("Agência")),
                campoEdicao("ContaCorrente", QStringLiteral("Conta Corrente")),
                cnpj,
                campoEdicao("Rg", QStringLiteral("RG")),
                comissao,
                email,
                campoEdicao("Rua", QStringLiteral("Rua,nr,apto,bloco")),
                campoEdicao("Bairro", QStringLiteral("Bairro")),
                campoEdicao("Cidade", QStringLiteral("Cidade")),
                campoEdicao("Uf", QStringLiteral("U.f.")),
                cep,
                senha,
                confirma,
                complemento};

    p.columns = {colunaGrade("CODIGO", QStringLiteral("Cod.")), colunaGrade("NOME", QStringLiteral("NOME")),
                 colunaGrade("TELEFONE", QStringLiteral("TELEFONE")), colunaGrade("CELULAR", QStringLiteral("CELULAR"))};
    p.widthsAtActivation = {60, 280, 200};
    p.deleteCaption = QStringLiteral("ELIMINA REGISTRO POSICIONADO");
    p.lookupWindow = 9;
    p.lookupHidesGrid = true;
    // Two statements serve the list: this one sorts by name, while rereadSql, used after a save, a
    // delete or a lookup without a choice, asks for no order.
    p.codeEntrySql = {QStringLiteral("select * from VENDEDOR"), QStringLiteral("ORDER BY NOME")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM VENDEDOR")};
    return p;
}

} // namespace

TRepForDet012::TRepForDet012(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros012(), parent)
{
    RepForDet012 = this;
    setWindowTitle(QStringLiteral("Cadastro de vendedores"));
    Senha = edit(QStringLiteral("Senha"));
    SenhaConfirma = edit(QStringLiteral("SenhaConfirma"));
    for (QLineEdit *e : {Senha, SenhaConfirma})
        e->setEchoMode(QLineEdit::Password);
    edit(QStringLiteral("Comissao"))->setAlignment(Qt::AlignRight);

    ConCom = caixaAposGrava(QStringLiteral("ConCom"),
                            QStringLiteral("Liberar a comissão sempre que efetivar a baixa do  pedido"));
    ConCom->setToolTip(QStringLiteral("A comissão do vendedor é liberada sempre na baixa do pedido, "
                                      "independente do cadastro da representada"));
    // The short fields in pairs and threes: the form and its "GRAVA" fit a laptop's screen.
    placeBeside(QStringLiteral("Telefone"), {QStringLiteral("Celular")});
    placeBeside(QStringLiteral("Agencia"), {QStringLiteral("ContaCorrente")});
    placeBeside(QStringLiteral("Cnpj"), {QStringLiteral("Rg")});
    placeBeside(QStringLiteral("Cidade"), {QStringLiteral("Uf"), QStringLiteral("Cep")});
    keepLabelsWhole(190);
    if (QPlainTextEdit *complemento = memo(QStringLiteral("Complemento"))) {
        complemento->setMinimumHeight(60);
        complemento->setMaximumHeight(80);
    }

    // A null receiver and slot remove every handler of the clicked signal. Otherwise a handler
    // attached earlier, by the base class for instance, would run along with the one connected
    // next. The delete button is treated the same way.
    disconnect(BitBtn2, &QPushButton::clicked, nullptr, nullptr);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { GravaClick(); });
    disconnect(SpeedButton12, &QPushButton::clicked, nullptr, nullptr);
    connect(SpeedButton12, &QPushButton::clicked, this, &TRepForDet012::ExcluiClick);
    // A header emits sectionClicked only while its sections are clickable, and sorting by title
    // depends on that signal.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TRepForDet012::DBGrid1TitleClick);
}

TRepForDet012::~TRepForDet012()
{
    if (RepForDet012 == this)
        RepForDet012 = nullptr;
}

// The text "INC" is wiped when the code field is entered, so that a number can be typed straight
// away.
void TRepForDet012::codigoEntered()
{
    if (Codigo->text() == QLatin1String("INC"))
        Codigo->clear();
}

void TRepForDet012::limpaExtras()
{
    // A new sales person starts with nothing of the one shown before.
    ConCom->setChecked(false);
    // With this flag down, SenhaConfirmaExit does not ask for an old password.
    m_hasPassword = false;
}

bool TRepForDet012::carregaLinha()
{
    if (!CadastroPadrao::carregaLinha())
        return false;
    const SharedQuery &q = query();
    // Each column is read in its own try block with its default set beforehand. If COMISSAO cannot
    // be read the field shows 0, and CONCOM is still attempted.
    QString comissao = QStringLiteral("0");
    try {
        comissao = formatBrazilianAmount(q.value(QStringLiteral("COMISSAO")).toDouble());
    } catch (const DbError &) {
    }
    setTexto(QStringLiteral("Comissao"), comissao);
    bool conCom = false;
    try {
        conCom = q.value(QStringLiteral("CONCOM")).toInt() == 1;
    } catch (const DbError &) {
    }
    ConCom->setChecked(conCom);
    return true;
}

void TRepForDet012::registroCarregado()
{
    // The password is never shown: the field stays empty and keeps the stored one.
    Senha->clear();
    SenhaConfirma->clear();
    // Lowered before the query, so a failed read does not keep the flag of the previous record.
    // The flag only steers the check on leaving the field; SalesPeople::save looks at the stored
    // password again.
    m_hasPassword = false;
    guarded([this] { m_hasPassword = SalesPeople(dm()).hasPassword(Cod); });
}

bool TRepForDet012::confereExtras()
{
    // A sales person has a name: a form left empty (GRAVA pressed again once the record before
    // was saved and the form emptied) stores nothing, and the keyboard goes to the name.
    if (texto(QStringLiteral("Nome")).trimmed().isEmpty()) {
        voltaPara(campo(QStringLiteral("Nome")));
        return false;
    }
    QLineEdit *comissao = edit(QStringLiteral("Comissao"));
    // An empty commission is written back as "0", so it passes the parse below and the user sees
    // the value that will be stored.
    if (comissao->text().trimmed().isEmpty())
        comissao->setText(QStringLiteral("0"));
    if (!parseBrazilianAmount(comissao->text())) {
        voltaPara(comissao);
        aviso(QStringLiteral("Percentual inválido"));
        return false;
    }
    return true;
}

// The commission is parsed again from the field. Text that does not parse would count as 0 here;
// confereExtras is the step that refuses it with a message.
QVariantMap TRepForDet012::valoresExtras() const
{
    return {{QStringLiteral("COMISSAO"), parseBrazilianAmount(texto(QStringLiteral("Comissao"))).value_or(0)},
            {QStringLiteral("CONCOM"), ConCom->isChecked() ? 1 : 0}};
}

bool TRepForDet012::GravaClick()
{
    // ErroGra is a member and keeps its value between calls. Without the reset, one failed check
    // would block each later save.
    ErroGra = 0;
    ConfereCampos();
    if (ErroGra == 1)
        return false;
    // Must be noted before Cod takes the code returned by save, because afterwards an insert can
    // no longer be told from an update.
    const bool inserting = Cod == 0;
    SalesPeople::Result result;
    try {
        result = SalesPeople(dm()).save(Cod, valores(), Senha->text(), SenhaConfirma->text());
    } catch (const DbError &e) {
        aviso(e.message());
        return false;
    }
    Cod = result.code;
    // The save is already committed at this point, so a failed reread does not change the result,
    // and the method still returns true.
    guarded([this] {
        store().open(cadastro().rereadSql, true);
        query().locate(QStringLiteral("CODIGO"), Cod);
    });
    showQuery();
    // The sales person's own data has been stored even in this case; only the password and the
    // VENSEN row were left alone.
    if (result.password == SalesPeople::Password::OldWrong)
        aviso(salesPersonOldPasswordMessage());
    // After an insert the code field is emptied for the next entry. After an update of person 12
    // it shows "12".
    Codigo->setText(inserting ? QString() : QString::number(Cod));
    focoCodigo();
    return true;
}

void TRepForDet012::ExcluiClick()
{
    // A sales person stored without a name (as an older version let one be) is deleted as well.
    const QString nome = texto(QStringLiteral("Nome"));
    if (Cod == 0) {
        aviso(QStringLiteral("Não há registro para excluir."));
        return;
    }
    // The counts are needed for the question, so if they cannot be read the deletion stops before
    // the user is asked.
    SalesPeople::Holdings holdings;
    if (!guarded([this, &holdings] { holdings = SalesPeople(dm()).holdings(Cod); }))
        return;
    if (askQuestion(salesPersonDeleteQuestion(Cod, nome, holdings)) != Answer::Yes)
        return;
    // Cod is zeroed below before the closing message, which may still need the code, so a copy is
    // kept.
    const int code = Cod;
    bool removed = false;
    if (!guarded([this, code, &removed] { removed = SalesPeople(dm()).remove(code); }))
        return;
    // The form is emptied even when no row was removed, because that means the record on screen no
    // longer exists. A database error has already returned above and leaves the form intact.
    Cod = 0;
    limpaCampos(true);
    Senha->clear();
    SenhaConfirma->clear();
    guarded([this] { store().open(cadastro().rereadSql, true); });
    showQuery();
    aviso(removed ? QStringLiteral("Registro Excluído") : noRowRemovedMessage(code));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Leaving with Escape (character 27) skips the test, so a half-typed number does not hold the user
// in the field.
bool TRepForDet012::CnpjExit()
{
    if (Key2 == QChar(27))
        return true;
    if (ValidaCpfVendedor(texto(QStringLiteral("Cnpj"))))
        return true;
    voltaPara(campo(QStringLiteral("Cnpj")));
    aviso(QStringLiteral("Cnpf inválido"));
    return false;
}

bool TRepForDet012::SenhaConfirmaExit()
{
    // The old password matters only when a stored one is about to be replaced. A new record, a
    // person without a password or an empty new password has nothing to confirm.
    if (Key2 == QChar(27) || Cod == 0 || !m_hasPassword || Senha->text().isEmpty())
        return true;
    // Stays false if the check cannot be carried out, so an unreadable password counts as a
    // mismatch. The result only brings up the notice: the focus is not sent back, and save repeats
    // the check before it writes.
    bool matches = false;
    guarded([this, &matches] { matches = SalesPeople(dm()).passwordMatches(Cod, SenhaConfirma->text()); });
    if (!matches)
        aviso(salesPersonOldPasswordMessage());
    return matches;
}

// The results of both checks are dropped here, since each one shows its own message.
void TRepForDet012::campoLeft(QWidget *field)
{
    if (field->objectName() == QLatin1String("Cnpj"))
        CnpjExit();
    else if (field == SenhaConfirma)
        SenhaConfirmaExit();
}

// Restores the full list after a lookup that ended without a choice and returns the keyboard to
// the code field.
void TRepForDet012::consultaSemEscolha()
{
    guarded([this] { store().open(cadastro().rereadSql, true); });
    showQuery();
    Codigo->setFocus(Qt::OtherFocusReason);
}

void TRepForDet012::DBGrid1TitleClick(int column)
{
    QueryModel &model = gridModel();
    // Both sortable titles go back to their starred form first, so at most one shows as chosen. A
    // click on column 0 gives "CÓDIGO" beside "Nome *" and sorts by CODIGO; columns from 2 on
    // start no new query.
    model.column(0).title = QStringLiteral("Código *");
    model.column(1).title = QStringLiteral("Nome *");
    if (column == 0 || column == 1) {
        model.column(column).title = column == 0 ? QStringLiteral("CÓDIGO") : QStringLiteral("NOME");
        const QString order = column == 0 ? QStringLiteral("ORDER BY CODIGO") : QStringLiteral("ORDER BY NOME");
        guarded([this, &order] { store().open({QStringLiteral("select * from VENDEDOR"), order}); });
        showQuery();
    }
    // The titles were changed in place inside the model, so it is told once at the end, whichever
    // column was clicked.
    model.columnsChanged();
}

} // namespace repquib
