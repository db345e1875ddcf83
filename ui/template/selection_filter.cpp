/*
 * Builds a row of picker, label and undo button for each offered filter and carries out the picks.
 * A picker's click goes through Escolhe to a method that opens a lookup over one of the shared
 * queries in TDMTab, and then reads the row that query stands on. The result, a pick or nothing,
 * goes to guarda, which changes the field in m_values and then redraws the label from it. The
 * manufacturer's code kept there is also an input to the collection and class lookups where the
 * parameters ask for it, so an earlier pick can shape a later one.
 */
#include "ui/template/selection_filter.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "ui/template/house_font.h"
#include "ui/template/message_window.h"
#include "ui/template/selection_filter_reads.h"
#include "ui/template/window_catalog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace repquib {

namespace {

// The lookups the pickers open, by window number.
constexpr int kManufacturerLookup = 23;
constexpr int kSalesPersonLookup = 9;
constexpr int kClientLookup = 31;
constexpr int kRegionLookup = 11;
constexpr int kCollectionLookup = 29;
constexpr int kClassLookup = 25;

// The ending of the trio's object names: FiltraRep, FRep, DesfazRep...
QString suffix(Filtro filtro)
{
    switch (filtro) {
    case Filtro::Representada:
        return QStringLiteral("Rep");
    case Filtro::Vendedor:
        return QStringLiteral("Ven");
    case Filtro::Cliente:
        return QStringLiteral("Cli");
    case Filtro::Regiao:
        return QStringLiteral("Reg");
    case Filtro::Colecao:
        return QStringLiteral("Col");
    case Filtro::Classe:
        return QStringLiteral("Cla");
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new filter lacks its case.
    return {};
}

QFont boldFont(const QString &family, int pixels)
{
    QFont font = houseFont(family, pixels);
    font.setBold(true);
    return font;
}

} // namespace

QString defaultFilterCaption(Filtro filtro)
{
    switch (filtro) {
    case Filtro::Representada:
        return QStringLiteral("FILTRAR POR REPRESENTADA");
    case Filtro::Vendedor:
        return QStringLiteral("FILTRAR POR VENDEDOR");
    case Filtro::Cliente:
        return QStringLiteral("FILTRAR POR CLIENTE");
    case Filtro::Regiao:
        return QStringLiteral("FILTRAR POR REGIÃO");
    case Filtro::Colecao:
        return QStringLiteral("FILTRAR POR COLEÇÃO");
    case Filtro::Classe:
        return QStringLiteral("FILTRAR POR CLASSE");
    }
    return {};
}

FiltroSelecao::FiltroSelecao(TDMTab &dm, SelectionFilterParameters parameters, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_parameters(std::move(parameters))
{
    setObjectName(QStringLiteral("TelaFiltro"));
    // A QWidget subclass paints a style sheet background only with this attribute set; without it
    // the white below would not show.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the white is not handed down to the buttons and
    // labels inside.
    setStyleSheet(QStringLiteral("#TelaFiltro { background-color: white; }"));
    auto *grid = new QGridLayout(this);
    // The label column takes all the spare width, which keeps the undo buttons lined up at the
    // right edge whatever the names' lengths.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Reads the member because the constructor's argument has been moved from. The grid must
    // already be installed, as buildTrio fetches it through layout().
    for (const FilterOffer &offer : m_parameters.offers)
        buildTrio(offer, row++);
}

void FiltroSelecao::buildTrio(const FilterOffer &offer, int row)
{
    const Filtro filtro = offer.filtro;
    // The slot follows the filter's enum value, not its row: Cliente offered first stands in row 0
    // but in slot 2. Slots of filters not offered keep their null pointers.
    Trio &t = m_trios[static_cast<std::size_t>(filtro)];
    t.picker = new QPushButton(offer.caption.isEmpty() ? defaultFilterCaption(filtro) : offer.caption, this);
    t.picker->setObjectName(QStringLiteral("Filtra") + suffix(filtro));
    t.picker->setFlat(true);
    t.picker->setFont(boldFont(QStringLiteral("Segoe UI Light"), 16));
    t.picker->setStyleSheet(QStringLiteral("color: navy; text-align: left;"));
    // Inside a dialog a push button is auto-default, and Enter could then press it; switched off,
    // Enter typed in another field opens no lookup.
    t.picker->setAutoDefault(false);

    t.label = new QLabel(this);
    t.label->setObjectName(QStringLiteral("F") + suffix(filtro));
    t.label->setFont(houseFont(QStringLiteral("Segoe UI Light"), 13));
    t.label->setStyleSheet(QStringLiteral("color: red;"));

    t.undo = new QPushButton(QStringLiteral("Desfazer"), this);
    t.undo->setObjectName(QStringLiteral("Desfaz") + suffix(filtro));
    t.undo->setFlat(true);
    t.undo->setFont(houseFont(QStringLiteral("Tahoma"), 16));
    t.undo->setStyleSheet(QStringLiteral("color: red;"));
    t.undo->setAutoDefault(false);

    auto *grid = static_cast<QGridLayout *>(layout());
    grid->addWidget(t.picker, row, 0);
    grid->addWidget(t.label, row, 1);
    grid->addWidget(t.undo, row, 2);
    // The lambda copies the filter's value, since the offer is only a reference that need not
    // outlive this call.
    connect(t.picker, &QPushButton::clicked, this, [this, filtro] { Escolhe(filtro); });
    connect(t.undo, &QPushButton::clicked, this, [this, filtro] { Desfaz(filtro); });
    // The new label has no text yet; this gives it the one m_values holds, "SEM FILTRO" at the
    // start.
    mostraRotulo(filtro);
}

void FiltroSelecao::Escolhe(Filtro filtro)
{
    switch (filtro) {
    case Filtro::Representada:
        escolheRepresentada();
        break;
    case Filtro::Vendedor:
        escolheComConsulta(filtro, kSalesPersonLookup, m_dm.QVen);
        break;
    case Filtro::Cliente:
        escolheComConsulta(filtro, kClientLookup, m_dm.QCli);
        break;
    case Filtro::Regiao:
        escolheRegiao();
        break;
    case Filtro::Colecao:
        escolheColecao();
        break;
    case Filtro::Classe:
        escolheClasse();
        break;
    }
}

void FiltroSelecao::Desfaz(Filtro filtro)
{
    m_values.clear(filtro);
    mostraRotulo(filtro);
}

// Every step guarded: a manufacturer list that cannot be opened fails the pick too.
void FiltroSelecao::escolheRepresentada()
{
    // Declared outside the try so that guarda runs on both paths: a database error leaves it empty
    // and the filter is cleared.
    std::optional<FilterPick> pick;
    try {
        // Unlike the other picks, this one sets and opens its query itself before the lookup
        // appears.
        m_dm.QRep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        m_dm.QRep.open();
        openWindow(kManufacturerLookup);
        pick = readCodeAndName(m_dm.QRep, QStringLiteral("Codigo"), QStringLiteral("Nome"));
    } catch (const DbError &) {
        pick.reset();
    }
    guarda(Filtro::Representada, pick);
    // The focus moves only after a successful pick here, whereas escolheComConsulta moves it in
    // either case.
    if (pick)
        focoNoPeriodo();
}

void FiltroSelecao::escolheComConsulta(Filtro filtro, int lookup, SharedQuery &query)
{
    abreConsulta(lookup);
    // Must follow the lookup, since the bar is to be hidden again once that window has closed.
    escondeBarraHorizontal();
    guarda(filtro, readCodeAndName(query, QStringLiteral("Codigo"), QStringLiteral("Nome")));
    focoNoPeriodo();
}

void FiltroSelecao::escolheRegiao()
{
    abreConsulta(kRegionLookup);
    const std::optional<FilterPick> pick =
        readCodeAndName(m_dm.QReg, QStringLiteral("Codigo"), QStringLiteral("Descricao"));
    // A failed region pick is announced as well as cleared; a region chosen earlier is dropped by
    // guarda below.
    if (!pick)
        MostraMensagem(QStringLiteral("REGIÃO NÃO SELECIONADA..."));
    guarda(Filtro::Regiao, pick);
}

void FiltroSelecao::escolheColecao()
{
    QVariantMap inputs;
    // With no manufacturer chosen the lookup still receives CodRep, with the value 0; the key is
    // absent only when the parameter is off.
    if (m_parameters.collectionLookupGetsCodRep)
        inputs.insert(QStringLiteral("CodRep"), m_values.CodRepFil);
    abreConsulta(kCollectionLookup, inputs);
    escondeBarraHorizontal();
    guarda(Filtro::Colecao, readCollection(m_dm.QLin));
}

void FiltroSelecao::escolheClasse()
{
    QVariantMap inputs;
    if (m_parameters.classLookupGetsCodRep)
        inputs.insert(QStringLiteral("CodRep"), m_values.CodRepFil);
    abreConsulta(kClassLookup, inputs);
    guarda(Filtro::Classe, readClass(m_dm.QCla));
}

void FiltroSelecao::abreConsulta(int lookup, const QVariantMap &inputs)
{
    // Only DbError stops here, and control then returns normally, so a caller has to go on to its
    // read and to guarda.
    try {
        openWindow(lookup, inputs);
    } catch (const DbError &error) {
        // The lookup could not show its list; the read that follows fails the pick.
        showErrorDialog(error.message());
    }
}

void FiltroSelecao::guarda(Filtro filtro, const std::optional<FilterPick> &pick)
{
    // A failed pick does not keep the former choice: with client 12 set, an empty pick turns
    // CodCliFil to 0.
    if (pick)
        m_values.set(filtro, *pick);
    else
        m_values.clear(filtro);
    mostraRotulo(filtro);
}

void FiltroSelecao::mostraRotulo(Filtro filtro)
{
    // Null for a filter the window does not offer, so Desfaz can be called for one without harm to
    // a missing label.
    if (QLabel *label = rotulo(filtro))
        label->setText(m_values.label(filtro));
}

void FiltroSelecao::focoNoPeriodo()
{
    // m_focus is a QPointer: it is null when no field was given and becomes null when the field is
    // destroyed.
    if (m_parameters.focusAfterPick && m_focus)
        m_focus->setFocus(Qt::OtherFocusReason);
}

void FiltroSelecao::escondeBarraHorizontal()
{
    if (m_workArea)
        m_workArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace repquib
