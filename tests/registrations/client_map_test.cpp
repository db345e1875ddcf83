// The client location map: the address searched and the map moved to the answer of
// a stub address-search service.
#include "platform/geocoder.h"
#include "platform/map_view.h"
#include "registrations/client_location_map_073.h"
#include "tests/platform/stub_http_server.h"
#include "tests/registrations/registration_fixture.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::StubHttpServer;

namespace {

// Points the map settings at the stub server, in a settings folder of its own.
class MapSettings {
public:
    // Takes only the base address from the server, which must already exist. Search and tiles both
    // go to the stub, so its request list can hold tile requests beside the searches.
    explicit MapSettings(const StubHttpServer &server)
    {
        // The path has to be set before the QSettings object below is built, because existing
        // objects keep the location they were opened with.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
        settings.setValue(QStringLiteral("Mapa/Pesquisa"), server.baseUrl() + QStringLiteral("/search"));
        settings.setValue(QStringLiteral("Mapa/Mosaicos"), server.baseUrl() + QStringLiteral("/{z}/{x}/{y}.png"));
        settings.setValue(QStringLiteral("Mapa/Cache"), m_dir.filePath(QStringLiteral("tiles")));
    }

private:
    // Holds both the settings file and the tile cache, and is deleted with this object, so the
    // object has to outlive the windows that use them.
    QTemporaryDir m_dir;
};

} // namespace

TEST(ClientLocationMap, SearchesTheClientAddressAndCentresOnTheAnswer)
{
    RegistrationFixture f;
    // Client 4 has every part of the address, while client 5 below has no BAIRRO, which is enough
    // to leave its address empty.
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("NOME"), QStringLiteral("LOJA ITU")},
                                         {QStringLiteral("RUA"), QStringLiteral("RUA A 10")}, {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                                         {QStringLiteral("CIDADE"), QStringLiteral("ITU")}, {QStringLiteral("UF"), QStringLiteral("SP")}});
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("SEM BAIRRO")},
                                         {QStringLiteral("RUA"), QStringLiteral("RUA B")}, {QStringLiteral("CIDADE"), QStringLiteral("ITU")},
                                         {QStringLiteral("UF"), QStringLiteral("SP")}});
    StubHttpServer server;
    server.answer(QStringLiteral("/search"), R"([{"lat":"-23.2642","lon":"-47.2992"}])");
    MapSettings settings(server);
    {
        TRepForDet073 window(f.dm());
        // The code is set before the window is shown, since the name and address are checked as
        // soon as it is up.
        window.CodCliTra = 4;
        RegistrationFixture::showActive(&window);
        EXPECT_EQ(window.nomeMostrado(), QStringLiteral("LOJA ITU"));
        EXPECT_EQ(window.enderecoMostrado(), QStringLiteral("RUA A 10 - CENTRO - ITU - SP - BRASIL"));
        EXPECT_FALSE(window.Teclado->isVisible()) << "no touch keyboard in this window";
        const int zoom = window.mapa()->zoom();
        // The spy is connected before the click so that an early answer is not missed. Each wait
        // needs a fresh signal, so the second round cannot pass on the first one's answer.
        QSignalSpy found(window.geocoder(), &Geocoder::found);
        for (int click = 1; click <= 2; ++click) {
            window.SpeedButton6->click();
            ASSERT_TRUE(found.wait(5000)) << "click " << click;
            // The centre holds the latitude in x and the longitude in y, not the usual horizontal
            // and vertical order.
            EXPECT_DOUBLE_EQ(window.mapa()->centre().x(), -23.2642);
            EXPECT_DOUBLE_EQ(window.mapa()->centre().y(), -47.2992);
            EXPECT_EQ(window.mapa()->zoom(), zoom) << "the zoom is kept";
        }
        // Keeps only the address searches. The size is asserted before the first entry is read, as
        // indexing an empty list would be invalid.
        const QStringList searches = server.requests.filter(QStringLiteral("/search?"));
        ASSERT_EQ(searches.size(), 2) << "each click searches again";
        EXPECT_EQ(QUrlQuery(QUrl(searches[0])).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                  QStringLiteral("RUA A 10 - CENTRO - ITU - SP - BRASIL"));

        server.answer(QStringLiteral("/search"), "[]");
        // Moves the map off the earlier answer first; otherwise a map wrongly centred on that
        // answer again would look the same as one left alone.
        window.mapa()->panTo(-22.9, -47.06);
        QSignalSpy notFound(window.geocoder(), &Geocoder::notFound);
        window.SpeedButton6->click();
        ASSERT_TRUE(notFound.wait(5000));
        EXPECT_DOUBLE_EQ(window.mapa()->centre().x(), -22.9) << "a failed search leaves the map where it was";
        EXPECT_DOUBLE_EQ(window.mapa()->centre().y(), -47.06);
    }
    // Code 5 has a row with a part missing and code 99 has no row at all. Both must end in
    // notFound, although no request goes out.
    for (int code : {5, 99}) {
        TRepForDet073 window(f.dm());
        window.CodCliTra = code;
        RegistrationFixture::showActive(&window);
        EXPECT_TRUE(window.enderecoMostrado().isEmpty()) << "a missing part, or no client: no address";
        const QPointF before = window.mapa()->centre();
        QSignalSpy notFound(window.geocoder(), &Geocoder::notFound);
        window.SpeedButton6->click();
        ASSERT_TRUE(notFound.wait(5000));
        EXPECT_EQ(window.mapa()->centre(), before);
    }
    // Two clicks that found the address and one that got an empty list make three; the two windows
    // without an address add none.
    EXPECT_EQ(server.requests.filter(QStringLiteral("/search?")).size(), 3) << "an empty address asks nobody";
}
