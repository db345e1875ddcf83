/*
 * Sets up the city window on CadastroPadrao: parametros018 supplies the fields, columns and SQL,
 * and the class adds the region field and a list that narrows as the name changes. The region
 * field works on the shared query QReg, which codigoEntered opens on all of REGIAO. A loaded city
 * passes through registroCarregado, which tidies its region code and has the region's name shown.
 */
#include "registrations/city_registration_018.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "registrations/foreign_code_field.h"
#include "registrations/registration_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace repquib {

TRepForDet018 *RepForDet018 = nullptr;

namespace {

CadastroParametros parametros018()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de cidades - 018"), QStringLiteral("RepForDet018"));
    p.table = QStringLiteral("CIDADE");
    p.query = &TDMTab::QCid;
    p.codeExitChecksEsc = false; // the code field records no key

    CampoCadastro regiao = campoEdicao("CodReg", QStringLiteral("Codigo da região (zero = nenhuma)"), 6);
    regiao.letterCase = LetterCase::AsTyped;
    regiao.numeric = true;
    regiao.recordsKey = true;
    // The constructor fetches the button and the label by these two names to hand them to
    // CodigoEstrangeiro, so both places must agree.
    regiao.buttonName = QStringLiteral("SpeedButton7");
    regiao.nameLabel = QStringLiteral("LR");
    regiao.hint = QStringLiteral("Digite o código da região onde o está esta cidade\n\n"
                                 "As regi'ões são cadastradas no \"Cadastro de Regiões\".\n\n"
                                 "Se digitar zero não será associado nenhuma região para esta cidade");
    p.campos = {campoEdicao("Nome", QStringLiteral("Nome")), campoEdicao("Estado", QStringLiteral("U.F.")),
                regiao};

    for (const char *column : {"CODIGO", "NOME", "ESTADO", "CODREG"})
        p.columns.push_back({QString::fromLatin1(column), QString::fromLatin1(column), {}, {}, Qt::AlignLeft | Qt::AlignVCenter});
    p.lookupWindow = 19;
    p.lookupHidesGrid = true;
    p.codeEntrySql = {QStringLiteral("select * from CIDADE ORDER BY CODIGO")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM CIDADE")};
    // Emptying the name after a delete lists every city again from the first.
    p.emptyAfterDeleteReread = true;
    return p;
}

} // namespace

TRepForDet018::TRepForDet018(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros018(), parent)
{
    RepForDet018 = this;
    CodigoEstrangeiroParametros regiao;
    regiao.lookupWindow = 11;
    regiao.query = &dm.QReg;
    regiao.table = QStringLiteral("REGIAO");
    regiao.key2 = &Key2;
    m_codReg = new CodigoEstrangeiro(edit(QStringLiteral("CodReg")), button(QStringLiteral("SpeedButton7")),
                                     label(QStringLiteral("LR")), regiao);
    // textChanged fires for text set by code as well as for typing, so the list can also be
    // filtered without a keystroke.
    connect(edit(QStringLiteral("Nome")), &QLineEdit::textChanged, this, &TRepForDet018::NomeChange);
}

TRepForDet018::~TRepForDet018()
{
    if (RepForDet018 == this)
        RepForDet018 = nullptr;
}

void TRepForDet018::NomeChange(const QString &text)
{
    // Typing SAO binds %SAO%, and an empty text binds %%, which matches each city whose name is
    // not null. showQuery runs after a DbError as well.
    try {
        // The name is bound: quotes and signs in it are plain text.
        store().open({QStringLiteral("select * from Cidade"), QStringLiteral("where Nome  Like :Nome")}, false,
                     {{QStringLiteral("Nome"), QLatin1Char('%') + text + QLatin1Char('%')}});
    } catch (const DbError &) {
        // The list stays as it was.
    }
    showQuery();
}

void TRepForDet018::codigoEntered()
{
    guarded([this] {
        dm().QReg.setSql(QStringLiteral("select * from REGIAO"));
        dm().QReg.open();
    });
}

void TRepForDet018::registroCarregado()
{
    // A text that yields no code counts as 0, the "zero = nenhuma" of the caption, and the field
    // is rewritten with the number before mostraNome runs.
    CodRegInt = codeOf(texto(QStringLiteral("CodReg"))).value_or(0);
    setTexto(QStringLiteral("CodReg"), QString::number(CodRegInt));
    m_codReg->mostraNome();
}

} // namespace repquib
