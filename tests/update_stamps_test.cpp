/*
 * Checks the stamps of an update in three stages: one line of text into a stamp, the files of a
 * temporary folder into stamps, and three stamps into the step to take. A line holds the date in
 * characters 1 to 10 and the time in 11 to 18, with nothing between them. The decision test builds
 * its stamps from text and touches no file, so a failure there does not come from reading files.
 */
#include "app/proxy_update_decision.h"
#include "app/update_stamps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace repquib;

namespace {

// Uses the lenient conversion, so a mistyped literal does not fail here: its unreadable part
// quietly becomes the default date or time.
UpdateStamp stamp(const char *line)
{
    return UpdateStamp::fromLine(QString::fromLatin1(line));
}

// Makes the parent folders first, since QFile creates a file but not the folder it goes in. A
// failed ASSERT leaves only this helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(UpdateStamp, ConvertsWhatItCanOfALine)
{
    struct Case {
        const char *line;
        QDate date;
        QTime time;
        bool parses; // both parts convert
    };
    // In the second line the space is character 11, so the time part is " 09:30:0" and does not
    // convert: the date stays and the time becomes 00:00:00. A bad date costs the time as well:
    // after 31/02/2024 the readable 09:30:00 is not used. Text after character 18 is ignored.
    const Case cases[] = {
        {"10/03/202409:30:00", QDate(2024, 3, 10), QTime(9, 30), true},
        {"10/03/2024 09:30:0", QDate(2024, 3, 10), QTime(0, 0), false}, // only characters 11 to 18 are the time
        {"10/03/2024", QDate(2024, 3, 10), QTime(0, 0), false},
        {"31/02/202409:30:00", QDate(2000, 5, 25), QTime(0, 0), false}, // no such date: both keep their defaults
        {"", QDate(2000, 5, 25), QTime(0, 0), false},
        {"01/12/199923:59:59 resto", QDate(1999, 12, 1), QTime(23, 59, 59), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const UpdateStamp s = stamp(c.line);
        EXPECT_EQ(s.date, c.date);
        EXPECT_EQ(s.time, c.time);
        // The strict conversion runs on the same line: it gives a stamp only where both parts
        // convert, and nothing where the lenient one fills in defaults.
        EXPECT_EQ(UpdateStamp::parse(QString::fromLatin1(c.line)).has_value(), c.parses);
    }
    EXPECT_EQ(UpdateStamp::defaultStamp().toLine(), QStringLiteral("25/05/200000:00:00"));
}

TEST(UpdateStamp, ReadsTheThreeFilesOfTheUpdate)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("DadosFB"));
    // The slash at the end matters: the file names below are joined to this path as plain text.
    const QString dropbox = dir.filePath(QStringLiteral("AtualizacaoRemotaQuib")) + QLatin1Char('/');

    // Nothing there: the default local stamp, no published stamp, no general update.
    EXPECT_EQ(readLocalStamp(local), UpdateStamp::defaultStamp());
    EXPECT_FALSE(readPublishedStamp(dropbox).has_value());
    EXPECT_FALSE(readGeneralUpdate(dropbox).present);

    // The local stamp is the first line, the published one the last.
    writeFile(local + QStringLiteral("/DatAtuLoc.txt"), "10/03/202408:00:00\r\n11/03/202408:00:00\r\n");
    // With two different lines in each file, reading the wrong end would show: 11/03 for the local
    // stamp, 09/03 for the published one. The final line end does not count as an empty last line.
    writeFile(dropbox + QStringLiteral("DatAtu.txt"), "09/03/202407:00:00\r\n10/03/202409:30:00\r\n");
    EXPECT_EQ(readLocalStamp(local), stamp("10/03/202408:00:00"));
    EXPECT_EQ(readPublishedStamp(dropbox), stamp("10/03/202409:30:00"));

    // A published last line that does not convert means no published stamp.
    writeFile(dropbox + QStringLiteral("DatAtu.txt"), "10/03/202409:30:00\r\nxx\r\n");
    // The good line before "xx" is no fallback.
    EXPECT_FALSE(readPublishedStamp(dropbox).has_value());

    // The general file: stamp and password, 8-bit text.
    writeFile(dropbox + QStringLiteral("GERAL/Geral.txt"), "12/03/202410:00:00\r\nSENHA\xc7\r\n");
    GeneralUpdate general = readGeneralUpdate(dropbox);
    EXPECT_TRUE(general.present);
    EXPECT_EQ(general.stamp, stamp("12/03/202410:00:00"));
    // The byte C7 becomes Ç when each byte is read as one Latin-1 character; alone before a line
    // end it is not valid UTF-8.
    EXPECT_EQ(general.password, QStringLiteral("SENHAÇ"));

    // An empty general file still counts as present, with the default stamp and no password.
    writeFile(dropbox + QStringLiteral("GERAL/Geral.txt"), "");
    general = readGeneralUpdate(dropbox);
    EXPECT_TRUE(general.present);
    EXPECT_EQ(general.stamp, UpdateStamp::defaultStamp());
    EXPECT_TRUE(general.password.isEmpty());
}

TEST(ProxyUpdateDecision, ComparesTheStamps)
{
    struct Case {
        const char *what;
        const char *local;     // nullptr: no DatAtuLoc.txt
        const char *published; // nullptr: no DatAtu.txt
        const char *general;   // nullptr: no GERAL/Geral.txt
        ProxyUpdateStep step;
    };
    using S = ProxyUpdateStep;
    // A published stamp counts on a later day, or on the same day at any other time, even an
    // earlier one: 07:00:00 against a local 08:00:00 gives SameDayNewTime. A general stamp must be
    // later than the local one, and then wins over the published stamp. Otherwise the published
    // stamp decides alone.
    const Case cases[] = {
        {"same day, later time", "10/03/202408:00:00", "10/03/202409:30:00", nullptr, S::SameDayNewTime},
        {"same day, earlier time", "10/03/202408:00:00", "10/03/202407:00:00", nullptr, S::SameDayNewTime},
        {"same day, same time", "10/03/202408:00:00", "10/03/202408:00:00", nullptr, S::Nothing},
        {"next day", "10/03/202408:00:00", "11/03/202407:00:00", nullptr, S::NewDay},
        {"earlier day", "10/03/202408:00:00", "09/03/202423:00:00", nullptr, S::Nothing},
        {"no local stamp", nullptr, "01/06/200000:00:00", nullptr, S::NewDay},
        {"no published stamp", "10/03/202408:00:00", nullptr, nullptr, S::Nothing},
        {"general, later day", "10/03/202408:00:00", nullptr, "11/03/202408:00:00", S::General},
        {"general, same day later", "10/03/202408:00:00", "10/03/202409:00:05", "10/03/202409:00:00", S::General},
        {"general, same day earlier", "10/03/202408:00:00", nullptr, "10/03/202407:00:00", S::Nothing},
        {"general taken, its file still there", "10/03/202409:00:05", "10/03/202409:00:05", "10/03/202409:00:00",
         S::Nothing},
        // The file of a general update left in the folder does not turn a later publication for a
        // sales person into a general one.
        {"general taken, then a sales person's publication the same day", "10/03/202409:00:05",
         "10/03/202411:30:00", "10/03/202409:00:00", S::SameDayNewTime},
        {"general older, published same day other time", "10/03/202408:00:00", "10/03/202409:30:00",
         "01/03/202408:00:00", S::SameDayNewTime},
        {"general older, published next day", "10/03/202408:00:00", "11/03/202408:00:00", "01/03/202408:00:00",
         S::NewDay},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A missing local stamp takes the same default as a missing file, 25/05/2000, so a
        // publication of 01/06/2000 is a new day.
        const UpdateStamp local = c.local ? stamp(c.local) : UpdateStamp::defaultStamp();
        std::optional<UpdateStamp> published;
        if (c.published)
            published = UpdateStamp::parse(QString::fromLatin1(c.published));
        GeneralUpdate general;
        if (c.general)
            general = {true, stamp(c.general), {}};
        EXPECT_EQ(decideProxyUpdate(local, published, general), c.step);
    }
}

} // namespace
