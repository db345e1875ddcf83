// Every server-link test runs with its own settings and data folder, never the user's.
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the configuration and data variables and QSettings' user-scope paths into one temporary
// folder before the first test, and drops it after the last.
class ServerLinkTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("REPQUIB_HOME", m_dir->filePath(QStringLiteral("home")).toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->filePath(QStringLiteral("config")));
    }
    // Destroying the QTemporaryDir deletes the folder; the variables and paths still name it.
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Registers during static initialization, ahead of RUN_ALL_TESTS; GoogleTest owns the object and
// deletes it.
[[maybe_unused]] ::testing::Environment *const serverLinkEnvironment =
    ::testing::AddGlobalTestEnvironment(new ServerLinkTestEnvironment);

} // namespace
