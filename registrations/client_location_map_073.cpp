/*
 * Shows one client's name and address over a map and moves the map there on request. The opener
 * sets CodCliTra; each activation of the window then runs leCliente(), which reads the row through
 * the shared QCli, builds Endereco with mapAddress() and fills the labels. The button passes
 * Endereco to the geocoder, whose found signal is wired straight to the map.
 */
#include "registrations/client_location_map_073.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/work_area.h"
#include "platform/geocoder.h"
#include "platform/map_settings.h"
#include "platform/map_view.h"
#include "platform/tile_source.h"

#include "ui_client_location_map_073.h"

#include <QBoxLayout>
#include <QPushButton>

namespace repquib {

TRepForDet073 *RepForDet073 = nullptr;

namespace {

TemplateParameters screenParameters073()
{
    TemplateParameters p;
    p.title = QStringLiteral("Localização do cliente - 073");
    p.escCloses = false; // only the back image closes it
    return p;
}

} // namespace

QString mapAddress(const QVariant &rua, const QVariant &bairro, const QVariant &cidade, const QVariant &uf)
{
    // One null part gives an empty address, not a shorter one. A part that is empty but not null
    // passes and leaves a gap between its dashes.
    for (const QVariant *part : {&rua, &bairro, &cidade, &uf}) {
        if (part->isNull())
            return {};
    }
    // The four texts go in with a single arg() call, so a "%2" inside a street name is not taken
    // for a placeholder.
    return QStringLiteral("%1 - %2 - %3 - %4 - BRASIL")
        .arg(rua.toString(), bairro.toString(), cidade.toString(), uf.toString());
}

TRepForDet073::TRepForDet073(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, screenParameters073(), parent), m_ui(std::make_unique<::Ui::ClientLocationMap073>())
{
    RepForDet073 = this;
    fillWorkArea(Tela1);
    m_ui->setupUi(Tela1);
    SpeedButton6 = new QPushButton(QStringLiteral("CLIQUE PARA LOCALIZAR"), TelaRodaPe);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setFlat(true);
    SpeedButton6->setFocusPolicy(Qt::NoFocus);
    // The button takes the second place in the footer, or the first when the footer is empty.
    if (auto *footer = qobject_cast<QBoxLayout *>(TelaRodaPe->layout()))
        footer->insertWidget(footer->count() > 0 ? 1 : 0, SpeedButton6);
    connect(SpeedButton6, &QPushButton::clicked, this, &TRepForDet073::SpeedButton6Click);
    Teclado->hide(); // the touch keyboard never shows here

    const MapServices services = mapServicesFromSettings();
    m_ui->WebGMaps1->setTileSource(new TileSource(services.tileTemplate, services.cacheFolder, this));
    m_geocoder = new Geocoder(services.searchUrl, this);
    // Nothing found or no network: the map stays where it was, silently.
    connect(m_geocoder, &Geocoder::found, m_ui->WebGMaps1, &MapView::panTo);
}

TRepForDet073::~TRepForDet073()
{
    if (RepForDet073 == this)
        RepForDet073 = nullptr;
}

bool TRepForDet073::event(QEvent *event)
{
    // Reading here and not in the constructor lets the opener set CodCliTra after creating the
    // window.
    if (event->type() == QEvent::WindowActivate)
        leCliente();
    return TelaPadrao::event(event);
}

void TRepForDet073::leCliente()
{
    SharedQuery &q = dm().QCli;
    // Emptied before the read, so that an unknown code or a failed query cannot leave the previous
    // client's address for the button to search.
    Endereco.clear();
    QString nome;
    try {
        q.clearFilter();
        q.setSql({QStringLiteral("SELECT * FROM CLIENTE"), QStringLiteral(" where CODIGO = :Codigo")});
        q.setParam(QStringLiteral("Codigo"), CodCliTra);
        q.open();
        if (q.first()) {
            Endereco = mapAddress(q.value(QStringLiteral("Rua")), q.value(QStringLiteral("Bairro")),
                                  q.value(QStringLiteral("Cidade")), q.value(QStringLiteral("Uf")));
            nome = q.asString(QStringLiteral("Nome"));
        }
    } catch (const DbError &) {
        // The labels stay empty and the search finds nothing.
    }
    m_ui->EndL->setText(Endereco);
    m_ui->NomCliL->setText(nome);
}

void TRepForDet073::SpeedButton6Click()
{
    m_geocoder->search(Endereco);
    m_ui->WebGMaps1->setVisible(true);
}

QString TRepForDet073::nomeMostrado() const
{
    return m_ui->NomCliL->text();
}

MapView *TRepForDet073::mapa() const
{
    return m_ui->WebGMaps1;
}

QString TRepForDet073::enderecoMostrado() const
{
    return m_ui->EndL->text();
}

} // namespace repquib
