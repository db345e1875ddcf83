/*
 * Builds the client lookup window on a ClientLookupSearch, which filters loaded rows, instead of
 * the table-driven LookupSearch. The caller's ConAti and CliPos are held here and copied into the
 * source by pointA, since the source reads them when it opens the list. The time a scroll button
 * is held becomes FatMul, from which scrollLimit works out the rows to move. A swipe is animated
 * by moving the cursor one row at a time and repainting between moves.
 */
#include "ui/lookup/client_lookup_031.h"

#include "data/dmtab.h"
#include "ui/lookup/client_lookup_search.h"

#include <QHeaderView>
#include <QTableView>
#include <QThread>
#include <QToolButton>

namespace repquib {

TRepForDet031 *RepForDet031 = nullptr;

namespace {

// Each quarter of a second the button stays down adds 14 rows, up to 25 times.
constexpr qint64 kHoldStepMs = 250;
// The cap is reached after 6250 ms and allows 25 x 14 + 1 = 351 rows.
constexpr int kMaxFatMul = 25;

ConsultaParametros parametros031()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Conusulta clientes- 031"), lookupRegisteredName(31),
                          {QStringLiteral("RepForDet008"), QStringLiteral("RepForDet020"), QStringLiteral("RepForDet003"),
                           QStringLiteral("RepForDet037")});
    p.tela.fade.fadeInStep = 10;
    p.keys = LookupKeySet::Client;
    p.emailTipo = 5;
    p.gridName = QStringLiteral("DBGridCli");
    p.columns = {centredColumn(QStringLiteral("CODIGO"), 70), gridColumn(QStringLiteral("NOME"), 330),
                 gridColumn(QStringLiteral("CIDADE"), 160), gridColumn(QStringLiteral("TELEFONE"), 140),
                 gridColumn(QStringLiteral("CGC"), 160), gridColumn(QStringLiteral("EMAIL"), 220),
                 gridColumn(QStringLiteral("NOMEFAN"), 220)};
    const QStringList captions{QStringLiteral("Código *"),   QStringLiteral("Nome *"),  QStringLiteral("Cidade *"),
                               QStringLiteral("Telefone *"), QStringLiteral("Cnpj *"),  QStringLiteral("Email *"),
                               QStringLiteral("NomeFan *")};
    // The numbers are positions in clientLookupColumns, so a column moved or added here must be
    // changed there too.
    const std::vector<TitleMark> marks{
        {QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},     {QStringLiteral("NOME"), QStringLiteral("NOME"), 1},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 2},     {QStringLiteral("TELEFONE"), QStringLiteral("TELEFONE"), 3},
        {QStringLiteral("CGC"), QStringLiteral("CNPJ"), 4},          {QStringLiteral("EMAIL"), QStringLiteral("EMAIL"), 5},
        {QStringLiteral("NOMEFAN"), QStringLiteral("NOMEFAN"), 6}};
    p.titles.click = TitleScheme{captions, marks};
    p.titles.reset = TitleScheme{captions, marks};
    p.initialMark = InitialMark{1, QStringLiteral("NOME")};
    p.tipo = 1;
    p.closes.select = CloseStyle::AtOnce;
    p.searchGuarded = true;
    return p;
}

} // namespace

TRepForDet031::TRepForDet031(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros031(), std::make_unique<ClientLookupSearch>(dm), parent)
{
    RepForDet031 = this;
    // Timing starts at the press because the click signal comes only after the release;
    // scrollButtonClicked then reads the time between them.
    connect(RolaAcima, &QToolButton::pressed, this, [this] { m_held.start(); });
    connect(RolaAbaixo, &QToolButton::pressed, this, [this] { m_held.start(); });
}

TRepForDet031::~TRepForDet031()
{
    if (RepForDet031 == this)
        RepForDet031 = nullptr;
}

ClientLookupSearch &TRepForDet031::clients() const
{
    // Valid because the constructor hands the base window a ClientLookupSearch and nothing else.
    return static_cast<ClientLookupSearch &>(source());
}

int TRepForDet031::JaFezSql() const
{
    return clients().JaFezSql;
}

// Counts whole quarter seconds, rounding down: 600 ms gives 2, hence 29 rows. A short tap of 200
// ms gives 0, yet still allows 15 rows, because scrollLimit raises the multiplier to at least 1.
int TRepForDet031::fatMulFor(qint64 heldMs)
{
    return static_cast<int>(std::min<qint64>(heldMs / kHoldStepMs, kMaxFatMul));
}

// Has to run before the source is activated, as ClientLookupSearch::activate uses both values for
// the start filter and the start row.
void TRepForDet031::pointA()
{
    clients().ConAti = ConAti;
    clients().CliPos = CliPos;
}

void TRepForDet031::scrollButtonClicked(int tipoLeitura)
{
    // FatMul is set before the scroll because scrollLimit depends on it. The timer is then
    // invalidated so that one press is not counted again; a click with no recorded press gives 0.
    FatMul = m_held.isValid() ? fatMulFor(m_held.elapsed()) : 0;
    m_held.invalidate();
    RolagemBotoes(tipoLeitura);
}

void TRepForDet031::RolaGradeSwipe(bool up)
{
    // Title clicks would re-sort the list under the moving cursor.
    Grade->horizontalHeader()->setSectionsClickable(false);
    // The callback runs before each move, so it shows the row reached by the previous one, and the
    // call after the loop shows the last row. repaint() draws at once, whereas update() would only
    // queue a paint while this loop keeps the thread busy.
    RolaGradeConsultaClientes(resultQuery(), up, [this](int ms) {
        QThread::msleep(static_cast<unsigned long>(ms));
        showCurrentRow(false);
        Grade->viewport()->repaint();
    });
    showCurrentRow(false);
    Grade->horizontalHeader()->setSectionsClickable(true);
}

} // namespace repquib
