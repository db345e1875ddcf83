/*
 * Runs the user window on top of the registration template, replacing the template's save and
 * delete with calls to SystemUsers. Selecting a row fills the fields, blanks both password fields
 * and checks the linked sales person against VENDEDOR. Typing in the name field filters the list
 * as a search. A save completes the folder, checks the password, prepares the folder and only then
 * writes the row, after which the list is reread. Cod carries the identity throughout: 0 stands
 * for a new user, another value for the one being edited.
 */
#include "registrations/user_registration_049.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "registrations/registration_store.h"
#include "registrations/system_users.h"
#include "ui/template/empty_mark.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

TRepForDet049 *RepForDet049 = nullptr;

namespace {

// The list reads the user code also as CODIGO, the template's code column.
const QString kSelect = QStringLiteral("select u.*, u.CODUSU as CODIGO from USUSEN u");

CadastroParametros parametros049()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de usuário - 049"), QStringLiteral("RepForDet049"));
    p.table = QStringLiteral("USUSEN");
    p.query = &TDMTab::QUsuSen;
    p.codeEntryGoesLast = true;

    CampoCadastro senha = campoEdicao("Senha", QStringLiteral("Senha"), 6, LetterCase::AsTyped);
    // Neither password field is tied to a column: the typed text reaches the table only as the
    // hash made by SystemUsers::save.
    senha.column.clear();
    CampoCadastro confirma = campoEdicao("Confirma", QStringLiteral("Confirma senha"), 6, LetterCase::AsTyped);
    confirma.column.clear();
    confirma.recordsKey = true;
    CampoCadastro pasta = campoEdicao("Pasta", QStringLiteral("Banco de dados local (pasta)"), 0, LetterCase::AsTyped);
    pasta.recordsKey = true;
    pasta.colours = false;
    CampoCadastro codVen = campoEdicao("CodVen", QStringLiteral("Codigo do Vendedor"), 6, LetterCase::AsTyped);
    codVen.keys = TeclasCampo::SoDigitos;
    codVen.numeric = true;
    codVen.colours = false;
    codVen.buttonName = QStringLiteral("SpeedButton3");
    codVen.nameLabel = QStringLiteral("LV");
    p.campos = {campoEdicao("Nome", QStringLiteral("Nome usuário")), senha, confirma, pasta, codVen};

    p.columns = {colunaGrade("CODUSU", QStringLiteral("CODUSU")), colunaGrade("NOME", QStringLiteral("NOME")), colunaGrade("PASTA", QStringLiteral("PASTA"))};
    p.widthsAtActivation = {64, 200, 200};
    p.codeEntrySql = {kSelect, QStringLiteral("ORDER BY CODUSU")};
    p.rereadSql = {kSelect, QStringLiteral("ORDER BY CODUSU")};
    return p;
}

} // namespace

TRepForDet049::TRepForDet049(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros049(), parent)
{
    RepForDet049 = this;
    setWindowTitle(QStringLiteral("Cadastro de usuário"));
    Senha = edit(QStringLiteral("Senha"));
    Confirma = edit(QStringLiteral("Confirma"));
    for (QLineEdit *e : {Senha, Confirma})
        e->setEchoMode(QLineEdit::Password);
    ResAce = caixaAposGrava(QStringLiteral("ResAce"), QStringLiteral("Restringir acesso"));
    keepLabelsWhole(170);

    // The existing click handlers are removed first; otherwise one click would run both the
    // template's action and this window's.
    disconnect(BitBtn2, &QPushButton::clicked, nullptr, nullptr);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { GravaClick(); });
    disconnect(SpeedButton12, &QPushButton::clicked, nullptr, nullptr);
    connect(SpeedButton12, &QPushButton::clicked, this, &TRepForDet049::ExcluiClick);
    // textChanged also fires when code sets the text, not only when the user types, so filling the
    // name field reruns the search.
    connect(edit(QStringLiteral("Nome")), &QLineEdit::textChanged, this, &TRepForDet049::NomeChange);
    if (QPushButton *f2 = button(QStringLiteral("SpeedButton3"))) {
        disconnect(f2, &QPushButton::clicked, nullptr, nullptr);
        connect(f2, &QPushButton::clicked, this, [this] {
            consultaVendedor();
            // Setting the code from the lookup does not refresh the name beside it; this call
            // does.
            CodVenExit();
        });
    }
    // Lets eventFilter see F2 in this field and open the same lookup as the button.
    edit(QStringLiteral("CodVen"))->installEventFilter(this);
    SpeedButton2->hide(); // no lookup lists users
}

TRepForDet049::~TRepForDet049()
{
    if (RepForDet049 == this)
        RepForDet049 = nullptr;
}

void TRepForDet049::limpaExtras()
{
    ResAce->setChecked(false);
}

bool TRepForDet049::carregaLinha()
{
    // The flag is read from the current row before the template loads its fields and applied
    // after, so it has the last word on the box. A failed read leaves it unticked; a load that
    // returns false leaves the box as it was.
    bool resAce = false;
    try {
        resAce = query().value(QStringLiteral("RESACE")).toInt() == 1;
    } catch (const DbError &) {
    }
    if (!CadastroPadrao::carregaLinha())
        return false;
    ResAce->setChecked(resAce);
    return true;
}

void TRepForDet049::registroCarregado()
{
    // The password is never shown: an empty field keeps the stored one.
    Senha->clear();
    Confirma->clear();
    // A sales person that no longer exists shows "0".
    QLineEdit *codVen = edit(QStringLiteral("CodVen"));
    QLabel *lv = label(QStringLiteral("LV"));
    lv->clear();
    const int code = codVen->text().toInt();
    // The field falls back to "0" before the lookup and gets its code back only when the sales
    // person is found. A stored 15 without a VENDEDOR row, or a failed query, therefore shows "0"
    // with no name, and a save from that state writes 0.
    codVen->setText(QStringLiteral("0"));
    if (code == 0)
        return;
    guarded([&] {
        SharedQuery q(QStringLiteral("QNomeVendedor"), dm().DalmorQuibTransFB,
                      {QStringLiteral("select NOME from VENDEDOR where CODIGO = :CODIGO")});
        q.setParam(QStringLiteral("CODIGO"), code);
        q.open();
        if (q.hasCurrentRow()) {
            codVen->setText(QString::number(code));
            lv->setText(q.asString(QStringLiteral("NOME")));
        }
    });
}

// "ana" searches for %ana%, a match anywhere in the name; clearing the field searches for %%,
// which lists each user with a non-null name. When the query fails the grid is not refreshed and
// no notice appears.
void TRepForDet049::NomeChange(const QString &text)
{
    try {
        store().open({kSelect, QStringLiteral("where NOME like :NOME")}, false,
                     {{QStringLiteral("NOME"), QLatin1Char('%') + text + QLatin1Char('%')}});
    } catch (const DbError &) {
        return;
    }
    showQuery();
}

bool TRepForDet049::ConfirmaExit()
{
    // Escape (character 27) leaves the field without a check. An empty confirmation also passes
    // here, but GravaClick still refuses it when a password was typed.
    if (Key2 == QChar(27) || Confirma->text().isEmpty() || Confirma->text() == Senha->text())
        return true;
    voltaPara(Confirma);
    aviso(QStringLiteral("Confirmação   não bate com a SENHA "));
    return false;
}

// The choice is read from the current row of QVen once openWindow returns. If that row cannot be
// read, the field gets "0", meaning no sales person.
void TRepForDet049::consultaVendedor()
{
    openWindow(9);
    QString code = QStringLiteral("0");
    try {
        code = QString::number(dm().QVen.asInteger(QStringLiteral("Codigo")));
    } catch (const DbError &) {
    }
    edit(QStringLiteral("CodVen"))->setText(code);
}

// An empty field becomes "0", which is accepted without a query. Other codes must exist in
// VENDEDOR; a failed lookup leaves found false and is handled like an unknown code, sending the
// focus back.
bool TRepForDet049::CodVenExit()
{
    QLineEdit *codVen = edit(QStringLiteral("CodVen"));
    QLabel *lv = label(QStringLiteral("LV"));
    if (codVen->text().trimmed().isEmpty())
        codVen->setText(QStringLiteral("0"));
    if (codVen->text() == QLatin1String("0")) {
        lv->clear();
        return true;
    }
    bool found = false;
    guarded([&] {
        SharedQuery q(QStringLiteral("QNomeVendedor"), dm().DalmorQuibTransFB,
                      {QStringLiteral("select NOME from VENDEDOR where CODIGO = :CODIGO")});
        q.setParam(QStringLiteral("CODIGO"), codVen->text().toInt());
        q.open();
        found = q.hasCurrentRow();
        if (found)
            lv->setText(q.asString(QStringLiteral("NOME")));
    });
    if (!found) {
        lv->clear();
        voltaPara(codVen);
        aviso(QStringLiteral("Registro Inexiste!"));
    }
    return found;
}

// The results of the two checks are not needed here, since each one moves the focus back and shows
// its notice itself.
void TRepForDet049::campoLeft(QWidget *field)
{
    if (field == Confirma) {
        ConfirmaExit();
    } else if (field->objectName() == QLatin1String("Pasta")) {
        if (texto(QStringLiteral("Pasta")).trimmed().isEmpty())
            setTexto(QStringLiteral("Pasta"), GuardaCaminhoLocal);
    } else if (field->objectName() == QLatin1String("CodVen")) {
        CodVenExit();
    }
}

// Each check returns before anything is written to the table, and the folder is prepared before
// the save so that a stored row does not name a folder that could not be set up. The reverse can
// happen: if the save then fails, the created folder and database copy remain.
bool TRepForDet049::GravaClick()
{
    ErroGra = 0;
    if (Codigo->text().isEmpty()) {
        focoCodigo();
        return false;
    }
    const QString folder = completedFolder(texto(QStringLiteral("Pasta")), GuardaCaminhoLocal);
    setTexto(QStringLiteral("Pasta"), folder);
    // Cod, not the text of the code field, decides between a new and an existing user.
    switch (SystemUsers::checkPassword(Cod, Senha->text(), Confirma->text())) {
    case SystemUsers::Refusal::EmptyPassword:
        voltaPara(Senha);
        aviso(QStringLiteral("Digite a senha do usuário."));
        return false;
    case SystemUsers::Refusal::Mismatch:
        voltaPara(Confirma);
        aviso(QStringLiteral("Confirmação   não bate com a SENHA "));
        return false;
    case SystemUsers::Refusal::None:
        break;
    }
    const UserFolderStep step = prepareUserFolder(folder, GuardaCaminhoLocal);
    if (!step.ok) {
        voltaPara(campo(QStringLiteral("Pasta")));
        aviso(step.message);
        return false;
    }
    SystemUser user;
    // A name left as the user showed it stores what it held: a mark stays that mark.
    user.Nome = storedValueOf(campo(QStringLiteral("Nome")), storedText(texto(QStringLiteral("Nome")))).toString();
    user.Pasta = folder;
    user.CodVen = codeOf(texto(QStringLiteral("CodVen"))).value_or(0);
    user.ResAce = ResAce->isChecked();
    try {
        // For a new user Cod goes in as 0 and comes back as the code just assigned, which the
        // locate below needs to find the row.
        Cod = SystemUsers(dm()).save(Cod, user, Senha->text());
    } catch (const DbError &e) {
        aviso(e.message());
        return false;
    }
    // The row is already committed here, so a failed reread does not turn the result into false.
    guarded([this] {
        store().open(cadastro().rereadSql, true);
        query().locate(QStringLiteral("CODUSU"), Cod);
    });
    showQuery();
    Codigo->clear();
    focoCodigo();
    return true;
}

void TRepForDet049::ExcluiClick()
{
    // The row under the list's cursor goes; the user's folder and database copy stay.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    int code = 0;
    try {
        // The code comes from the list's current row, which can differ from the user loaded in the
        // fields (Cod).
        code = query().asInteger(QStringLiteral("CODUSU"));
    } catch (const DbError &) {
        aviso(QStringLiteral("Não há registro para excluir."));
        return;
    }
    bool removed = false;
    if (!guarded([this, code, &removed] { removed = SystemUsers(dm()).remove(code); }))
        return;
    // If the deleted user was the one being edited, keeping its code would make the next save
    // update a row that is gone.
    if (Cod == code)
        Cod = 0;
    // The list is reread even when no row was removed, because the row on screen was then already
    // missing from the table.
    guarded([this] { store().open(cadastro().rereadSql, true); });
    showQuery();
    aviso(removed ? QStringLiteral("Registro Excluído") : noRowRemovedMessage(code));
    limpaCampos(true);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TRepForDet049::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == edit(QStringLiteral("CodVen"))
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        consultaVendedor();
        // Returning true consumes the key, so the field does not process F2 as well. The name
        // label is refreshed later, when CodVenExit runs on leaving the field.
        return true;
    }
    return CadastroPadrao::eventFilter(watched, event);
}

} // namespace repquib
