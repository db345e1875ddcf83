/*
 * Sets up the region window by filling a parameter object and passing it to CadastroPadrao, which
 * receives all of it at construction. The class itself adds only the label layout and the upkeep
 * of the global pointer to the open window.
 */
#include "registrations/region_registration_014.h"

#include "data/dmtab.h"

namespace repquib {

TRepForDet014 *RepForDet014 = nullptr;

namespace {

CadastroParametros parametros014()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de região - 014"), QStringLiteral("RepForDet014"));
    p.table = QStringLiteral("REGIAO");
    // A pointer to a member, not to a query: it names no data module, and the one in use is passed
    // to the base class separately.
    p.query = &TDMTab::QReg;
    p.codeLabel = QStringLiteral("Codigo (para incluir limpe o campo e tecle <ENTER>");

    CampoCadastro descricao;
    descricao.name = QStringLiteral("Descricao");
    descricao.column = QStringLiteral("DESCRICAO");
    descricao.label = QStringLiteral("Nome da Região");
    descricao.hint = QStringLiteral("Digite o nome da Região ");
    CampoCadastro observacao;
    observacao.name = QStringLiteral("Observacao");
    observacao.column = QStringLiteral("OBSERVACAO");
    observacao.label = QStringLiteral("Observações referente a região");
    observacao.hint = QStringLiteral("Digite uma observação referente a região");
    observacao.kind = CampoCadastro::Kind::Memo;
    observacao.letterCase = LetterCase::AsTyped;
    // The fields are copied here, so they must be complete by this line; later changes to the
    // local variables would not reach p.
    p.campos = {descricao, observacao};

    p.columns = {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}, {}, Qt::AlignCenter},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), {}, {}, Qt::AlignLeft | Qt::AlignVCenter}};
    // Two widths for the two list columns; OBSERVACAO is a field of the form but not a column of
    // the list.
    p.widthsAtActivation = {60, 280};
    p.scrollButtons = true;
    p.lookupWindow = 11;
    p.activationSql = {QStringLiteral("select * from REGIAO")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM REGIAO")};
    return p;
}

} // namespace

TRepForDet014::TRepForDet014(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros014(), parent)
{
    RepForDet014 = this;
    // The code field's label takes several lines: each label gets the height its lines need.
    keepLabelsWhole(170);
}

TRepForDet014::~TRepForDet014()
{
    // If a second window has been opened since, the pointer belongs to that one and must survive
    // the closing of this one.
    if (RepForDet014 == this)
        RepForDet014 = nullptr;
}

} // namespace repquib
