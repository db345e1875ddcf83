/*
 * Sets up the segment window by describing it to the shared registration template as data, and
 * adds one check of its own before a save. The constructor passes the template the parameters
 * built here: table, query, the single field, the grid columns and the SQL. confereExtras then
 * looks up the name of a new segment through segmentNameExists and refuses it when a row is found.
 */
#include "registrations/segment_registration_075.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/empty_mark.h"

#include <QLineEdit>
#include <QPushButton>

namespace repquib {

TRepForDet075 *RepForDet075 = nullptr;

namespace {

CadastroParametros parametros075()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de segmento de produtos - 075"), QStringLiteral("RepForDet075"));
    p.table = QStringLiteral("SEGMENTO");
    p.query = &TDMTab::QSeg;
    p.codeLabel = QStringLiteral("Codigo (para incluir limpe o campo e tecle <ENTER>)");
    p.codeRecordsKey = true;

    CampoCadastro descricao;
    descricao.name = QStringLiteral("Descricao");
    descricao.column = QStringLiteral("DESCRICAO");
    descricao.label = QStringLiteral("Descrição do segmento");
    descricao.recordsKey = true;
    p.campos = {descricao};

    p.columns = {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}, {}, Qt::AlignCenter},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), {}, {}, Qt::AlignLeft | Qt::AlignVCenter}};
    p.widthsAtActivation = {60, 280};
    p.scrollButtons = true;
    p.codeEntryGoesLast = false;
    p.codeEntrySql = {QStringLiteral("select * from SEGMENTO")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM SEGMENTO")};
    return p;
}

} // namespace

QString duplicateSegmentMessage()
{
    return QStringLiteral("ESTA DESCRICAO JÁ EXISTE");
}

// Equality is left to the database, so the caller passes the name through storedText first.
// QTransf belongs to the data module and is shared: its SQL and current row are replaced here.
bool segmentNameExists(TDMTab &dm, const QString &name)
{
    SharedQuery &q = dm.QTransf;
    q.setSql({QStringLiteral("SELECT CODIGO FROM SEGMENTO"), QStringLiteral("WHERE DESCRICAO = :Descricao")});
    q.setParam(QStringLiteral("Descricao"), name);
    q.open();
    return q.hasCurrentRow();
}

TRepForDet075::TRepForDet075(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros075(), parent)
{
    RepForDet075 = this;
    SpeedButton2->hide(); // segments have no lookup
}

TRepForDet075::~TRepForDet075()
{
    // Cleared only while it still points here, so destroying an older window leaves a newer one
    // registered.
    if (RepForDet075 == this)
        RepForDet075 = nullptr;
}

bool TRepForDet075::confereExtras()
{
    // Only a new segment is checked: a renamed one may take any name.
    if (Codigo->text() != QLatin1String("INC"))
        return true;
    const QString name = storedText(texto(QStringLiteral("Descricao")));
    bool exists = false;
    // An incomplete lookup also refuses the save, so a name is not taken as free by default.
    if (!guarded([&] { exists = segmentNameExists(dm(), name); }))
        return false;
    if (!exists)
        return true;
    aviso(duplicateSegmentMessage());
    focoCodigo();
    return false;
}

} // namespace repquib
