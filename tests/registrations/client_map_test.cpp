// The client location map: the address searched and the page opened in the browser.
#include "platform/web_map.h"
#include "registrations/client_location_map_073.h"
#include "tests/registrations/registration_fixture.h"

#include <QPushButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

TEST(WebMap, TheAddressIsEncodedIntoTheSearchPage)
{
    const struct {
        const char *address;
        const char *urlTemplate;
        const char *url; // "" : nothing to open
    } cases[] = {
        {"RUA A 10 - CENTRO - ITU - SP - BRASIL", "https://www.openstreetmap.org/search?query=%1",
         "https://www.openstreetmap.org/search?query=RUA%20A%2010%20-%20CENTRO%20-%20ITU%20-%20SP%20-%20BRASIL"},
        {"AV. SÃO JOÃO & CIA #2", "https://maps.example.com/?q=%1&key=K",
         "https://maps.example.com/?q=AV.%20S%C3%83O%20JO%C3%83O%20%26%20CIA%20%232&key=K"},
        {"", "https://www.openstreetmap.org/search?query=%1", ""},
        {"RUA A", "file:///bin/sh?%1", ""},
        {"RUA A", "https://www.openstreetmap.org/search", ""},
    };
    for (const auto &c : cases) {
        const QUrl url = mapSearchUrl(QString::fromUtf8(c.address), QString::fromUtf8(c.urlTemplate));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.url)) << c.address << " in " << c.urlTemplate;
    }
}

TEST(ClientLocationMap, ShowsTheClientAndOpensItsAddressOnTheMap)
{
    RegistrationFixture f;
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("NOME"), QStringLiteral("LOJA ITU")},
                                         {QStringLiteral("RUA"), QStringLiteral("RUA A 10")}, {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
                                         {QStringLiteral("CIDADE"), QStringLiteral("ITU")}, {QStringLiteral("UF"), QStringLiteral("SP")}});
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("SEM BAIRRO")},
                                         {QStringLiteral("RUA"), QStringLiteral("RUA B")}, {QStringLiteral("CIDADE"), QStringLiteral("ITU")},
                                         {QStringLiteral("UF"), QStringLiteral("SP")}});
    QList<QUrl> opened;
    setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    {
        TRepForDet073 window(f.dm());
        window.CodCliTra = 4;
        RegistrationFixture::showActive(&window);
        EXPECT_EQ(window.nomeMostrado(), QStringLiteral("LOJA ITU"));
        EXPECT_EQ(window.enderecoMostrado(), QStringLiteral("RUA A 10 - CENTRO - ITU - SP - BRASIL"));
        window.SpeedButton6->click();
        window.SpeedButton6->click();
        ASSERT_EQ(opened.size(), 2) << "each click searches again";
        EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
                  QStringLiteral("RUA A 10 - CENTRO - ITU - SP - BRASIL"));
    }
    for (int code : {5, 99}) {
        TRepForDet073 window(f.dm());
        window.CodCliTra = code;
        RegistrationFixture::showActive(&window);
        EXPECT_TRUE(window.enderecoMostrado().isEmpty()) << "a missing part, or no client: no address";
        window.SpeedButton6->click();
    }
    EXPECT_EQ(opened.size(), 2) << "an empty address opens nothing";
    setUrlOpener({});
}
