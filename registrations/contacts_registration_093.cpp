/*
 * Describes the contacts form as parameters for CadastroPadrao and adds what ties a contact to its
 * owner. The choice in AQuem decides whether CodAss is looked up through QRep or QCli, both when a
 * contact is loaded and when the user picks an owner. Before a save, confereExtras normalises the
 * birthday and refuses a contact without a usable owner code. Both queries are shared, so a lookup
 * here changes what they hold for other users of the data module.
 */
#include "registrations/contacts_registration_093.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "registrations/registration_store.h"
#include "ui/template/window_catalog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace repquib {

TRepForDet093 *RepForDet093 = nullptr;

namespace {

const QString kRepresentada = QStringLiteral("REPRESENTADA");

// Every field of the window records its keys.
CampoCadastro edit093(const char *name, const QString &label, int maxLength = 0)
{
    CampoCadastro c = campoEdicao(name, label, maxLength);
    c.recordsKey = true;
    return c;
}

CadastroParametros parametros093()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de contatos - 093"), QStringLiteral("RepForDet093"));
    p.table = QStringLiteral("CONTATOS");
    p.query = &TDMTab::QContatos;
    p.codeLabel = QStringLiteral("Codigo (para incluir limpe o campo e tecle <ENTER>)");
    p.codeRecordsKey = true;

    CampoCadastro email = edit093("Email", QStringLiteral("E-mail"));
    email.letterCase = LetterCase::Lower;
    CampoCadastro aniversario = edit093("DiaMesAni", QStringLiteral("Dia e mes aniversário"));
    aniversario.inputMask = QStringLiteral("99/99;_");
    aniversario.colours = false;
    CampoCadastro aQuem = edit093("AQuem", QStringLiteral("A quem associar"));
    // The field's name differs from its table column, so the column is given explicitly.
    aQuem.column = QStringLiteral("ASSOCIA");
    aQuem.kind = CampoCadastro::Kind::Choice;
    // The order matters: representada() takes index 0 as the represented kind, and limpaExtras
    // goes back to index 0.
    aQuem.items = {kRepresentada, QStringLiteral("CLIENTE")};
    CampoCadastro codAss = edit093("CodAss", QStringLiteral("Codigo ao qual deve associado"), 6);
    codAss.keys = TeclasCampo::SoDigitos;
    codAss.numeric = true;
    // The constructor finds the button by this name to connect it, and the methods find the label
    // below by its name; a renaming has to be made in both places.
    codAss.buttonName = QStringLiteral("SpeedButtonF2");
    codAss.nameLabel = QStringLiteral("NomCon");
    p.campos = {edit093("Nome", QStringLiteral("Nome")),
                edit093("Cargo", QStringLiteral("Cargo")),
                edit093("Telefone", QStringLiteral("Telefone")),
                edit093("Ramal", QStringLiteral("Ramal")),
                edit093("Celular", QStringLiteral("Celular")),
                email,
                edit093("Observacao", QStringLiteral("Observação")),
                aniversario,
                aQuem,
                codAss};

    for (const char *column : {"CODIGO", "NOME", "CELULAR", "TELEFONE", "EMAIL"})
        p.columns.push_back({QString::fromLatin1(column), QString::fromLatin1(column), {}, {}, Qt::AlignLeft | Qt::AlignVCenter});
    p.lookupWindow = 94;
    p.selectButton = false;
    p.gridClickPicks = true;
    p.gridSwipes = false;
    p.focusGridAfterDelete = false;
    p.codeEntrySql = {QStringLiteral("select * from CONTATOS")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM CONTATOS")};
    return p;
}

} // namespace

TRepForDet093::TRepForDet093(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros093(), parent)
{
    RepForDet093 = this;
    // The button already exists here because the base constructor has received parametros093().
    connect(button(QStringLiteral("SpeedButtonF2")), &QPushButton::clicked, this, &TRepForDet093::BuscaAssociado);
}

TRepForDet093::~TRepForDet093()
{
    if (RepForDet093 == this)
        RepForDet093 = nullptr;
}

bool TRepForDet093::representada() const
{
    return choice(QStringLiteral("AQuem"))->currentIndex() == 0;
}

// Takes two characters from position 0 as the day and two from position 3 as the month, keeping
// only digits. "5 /12" gives "05/12" and "12/3" gives "12/03"; if either part has no digit, as in
// "12/", the whole result is "00/00".
QString TRepForDet093::diaMes(const QString &text)
{
    const auto digits = [&text](int from) {
        QString kept;
        for (const QChar c : text.mid(from, 2)) {
            if (c.isDigit())
                kept += c;
        }
        return kept;
    };
    const QString day = digits(0);
    const QString month = digits(3);
    if (day.isEmpty() || month.isEmpty())
        return QStringLiteral("00/00");
    return day.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + month.rightJustified(2, QLatin1Char('0'));
}

void TRepForDet093::AjustaDiaMes()
{
    setTexto(QStringLiteral("DiaMesAni"), diaMes(texto(QStringLiteral("DiaMesAni"))));
}

void TRepForDet093::BuscaAssociado()
{
    // Read once, so that the query and the window opened below belong to the same kind of owner.
    const bool rep = representada();
    SharedQuery &q = rep ? dm().QRep : dm().QCli;
    openWindow(rep ? 23 : 31);
    try {
        // Code and name are both read before either is shown, so an error in the second read
        // cannot leave a new code beside an old name.
        const int code = q.asInteger(QStringLiteral("Codigo"));
        const QString name = q.asString(QStringLiteral("Nome"));
        setTexto(QStringLiteral("CodAss"), QString::number(code));
        label(QStringLiteral("NomCon"))->setText(name);
    } catch (const DbError &) {
        // Closed without a pick: the field stays as it was.
    }
}

void TRepForDet093::codigoEntered()
{
    label(QStringLiteral("NomCon"))->setText(QStringLiteral(" "));
}

void TRepForDet093::limpaExtras()
{
    choice(QStringLiteral("AQuem"))->setCurrentIndex(0);
}

bool TRepForDet093::localizaCodigo()
{
    // Opens the whole table and then seeks the code, so the query also holds the other contacts
    // and not just the one found.
    store().open({QStringLiteral("select * from CONTATOS")});
    return query().locate(QStringLiteral("Codigo"), Cod);
}

// Shows the owner's name for the contact just loaded. The SQL of the shared query is replaced, so
// afterwards QRep or QCli holds no more than the owner looked up.
void TRepForDet093::registroCarregado()
{
    QLabel *nomCon = label(QStringLiteral("NomCon"));
    nomCon->clear();
    // A code that cannot be read is looked up as 0.
    const int owner = codeOf(texto(QStringLiteral("CodAss"))).value_or(0);
    const bool rep = representada();
    try {
        SharedQuery &q = rep ? dm().QRep : dm().QCli;
        q.setSql({rep ? QStringLiteral("select CODIGO, Nome from REPRES") : QStringLiteral("select CODIGO, Nome from CLIENTE"),
                  QStringLiteral(" WHERE CODIGO = :Codigo")});
        q.setParam(QStringLiteral("Codigo"), owner);
        q.open();
        if (q.hasCurrentRow()) {
            nomCon->setText(q.asString(QStringLiteral("Nome")));
            if (!rep)
                setTexto(QStringLiteral("CodAss"), QString::number(q.asInteger(QStringLiteral("Codigo"))));
        } else if (!rep) {
            // A client code without a row is emptied, so the next save asks for an owner. For a
            // represented owner the code stays and only the name is left blank.
            setTexto(QStringLiteral("CodAss"), QString());
        }
    } catch (const DbError &) {
        // The name stays empty.
    }
}

bool TRepForDet093::confereExtras()
{
    // campoLeft does this when the focus leaves the birthday; doing it again here covers a save
    // started while the focus is still in that field.
    AjustaDiaMes();
    const std::optional<int> owner = codeOf(texto(QStringLiteral("CodAss")));
    if (!owner) {
        // A contact belongs to someone: nothing is written without the owner's code.
        voltaPara(campo(QStringLiteral("CodAss")));
        aviso(QStringLiteral("Informe o código ao qual o contato deve ser associado."));
        return false;
    }
    // A client's contact keeps its code for the client: under a code no client holds it would
    // wait there for the next client given that code.
    if (!representada()
        && Statement(dm().DalmorQuib, QStringLiteral("select 1 from CLIENTE where CODIGO = ?")).scalar({*owner}).isNull()) {
        // The select yields 1 for an existing client and a null scalar when no row matches. A
        // represented owner's code is not looked up here.
        voltaPara(campo(QStringLiteral("CodAss")));
        aviso(QStringLiteral("Não há cliente de código %1: escolha o cliente do contato (F2).").arg(*owner));
        return false;
    }
    return true;
}

void TRepForDet093::campoLeft(QWidget *field)
{
    if (field->objectName() == QLatin1String("DiaMesAni"))
        AjustaDiaMes();
}

bool TRepForDet093::eventFilter(QObject *watched, QEvent *event)
{
    // CodAss handles two keys itself: F2, and Enter while it is empty. Enter with a code typed
    // goes on to CadastroPadrao like the other keys.
    QWidget *codAss = campo(QStringLiteral("CodAss"));
    if (watched == codAss && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2) {
            BuscaAssociado();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && texto(QStringLiteral("CodAss")).isEmpty()) {
            // Returning true keeps this Enter from the base filter, so the key is recorded here.
            Key2 = QChar(13);
            // The focus moves on first, then the owner is looked up.
            focusNextTabStop(codAss);
            BuscaAssociado();
            return true;
        }
    }
    return CadastroPadrao::eventFilter(watched, event);
}

} // namespace repquib
