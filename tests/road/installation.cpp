/*
 * Gives each simulated computer a folder of its own and reads back what the program stored there.
 * The constructor prepares the home and runtime folders, setSetting and environment() agree on
 * where the settings file lies, and makeInstallations runs the REPQUIB_NEWDB program on folders of
 * installations already constructed. rows() needs the databases, so it comes after that.
 */
#include "tests/road/installation.h"

#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/schema.h"
#include "data/statement.h"
#include "tests/patience.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace repquib::testing::road {

// m_check is built from path(), which reads m_folder, so m_folder has to stay declared before
// m_check in the class.
Installation::Installation(const QString &folder, const QString &name)
    : m_folder(folder), m_name(name), m_check(path(QStringLiteral("DistribuidoraQuib/DadosFB")))
{
    QDir().mkpath(path(QStringLiteral("home/.config")));
    // The runtime folder is the user's alone, as the session makes it.
    QDir().mkpath(path(QStringLiteral("run")));
    QFile::setPermissions(path(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString Installation::path(const QString &relative) const
{
    return QDir(m_folder).filePath(relative);
}

void Installation::setSetting(const QString &key, const QVariant &value) const
{
    // The QSettings object is local because its destructor writes pending changes, so the value is
    // in the file by the time this returns.
    QSettings settings(path(QStringLiteral("home/.config/RepQuib/RepQuib.conf")), QSettings::IniFormat);
    settings.setValue(key, value);
}

QProcessEnvironment Installation::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("REPQUIB_HOME"), m_folder);
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    // Set along with HOME because an inherited XDG_CONFIG_HOME would take precedence and lead the
    // program to the settings of whoever runs the test.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    return env;
}

// `table` and `orderBy` go into the SQL text as they stand. For results that can be compared,
// `orderBy` should leave no ties, as the order of tied rows is not defined.
std::vector<QStringList> Installation::rows(const QString &table, const QString &orderBy, QStringList *columns,
                                           Database database) const
{
    FbConnection connection(QStringLiteral("Road") + m_name + table);
    const FirebirdCredentials credentials = firebirdCredentials();
    connection.setCredentials(credentials.user, credentials.password);
    connection.setDatabase(path(QStringLiteral("DistribuidoraQuib/DadosFB/")) + databaseFileName(database));
    const QStringList names = databaseColumns(connection, table);
    if (columns)
        *columns = names;
    std::vector<QStringList> result;
    {
        // The inner block destroys the statement before the connection is closed. Naming the
        // columns keeps cell c of a row under entry c of `columns`.
        Statement select(connection, QStringLiteral("select %1 from %2 order by %3").arg(names.join(QLatin1Char(',')), table, orderBy));
        select.exec();
        while (select.next()) {
            QStringList row;
            for (int c = 0; c < names.size(); ++c) {
                const QVariant value = select.value(c);
                // Null is tested first, since converting it would give an empty text or a zero
                // like a real value. A double of 12.5 becomes "12.5000".
                if (value.isNull())
                    row << QStringLiteral("<null>");
                else if (value.typeId() == QMetaType::Double)
                    row << QString::number(value.toDouble(), 'f', 4);
                else if (value.typeId() == QMetaType::QDate)
                    row << value.toDate().toString(Qt::ISODate);
                else if (value.typeId() == QMetaType::QByteArray)
                    row << QString::fromUtf8(value.toByteArray());
                else
                    row << value.toString();
            }
            result.push_back(row);
        }
    }
    connection.close();
    return result;
}

void makeInstallations(const std::vector<const Installation *> &installations)
{
    // Held by pointer because a QProcess can be neither copied nor moved. Starting them all before
    // the first wait lets them run side by side.
    std::vector<std::unique_ptr<QProcess>> making;
    for (const Installation *installation : installations) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(REPQUIB_NEWDB), {installation->folder()});
        making.push_back(std::move(process));
    }
    for (std::size_t i = 0; i < making.size(); ++i) {
        QProcess &process = *making[i];
        // A program that could not be started fails here too. The assertion leaves only this
        // function, so a caller has to check for a fatal failure itself, and the patience applies
        // to each wait, not to the total.
        ASSERT_TRUE(process.waitForFinished(kPatienceMs));
        ASSERT_EQ(process.exitCode(), 0) << installations[i]->name().toStdString() << ": "
                                         << process.readAll().toStdString();
    }
}

} // namespace repquib::testing::road
