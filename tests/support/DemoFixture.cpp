/*
 * Builds a throw-away installation in a temporary folder and points W284_CONFIG_DIR of this
 * process at it, putting the former value back at the end. The constructor makes the folders,
 * copies the databases in, writes the INI and only then sets the variable, so a throw on the way
 * leaves the environment untouched. The paths all derive from the temporary folder, so the INI and
 * the copied files agree on where the data lies.
 */
#include "DemoFixture.h"

#include "DemoDatabases.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace testsupport {

DemoInstallation::DemoInstallation(int year, bool withPrevious, const QString &state) : m_year(year), m_state(state)
{
    if (!m_dir.isValid())
        throw std::runtime_error("temporary folder not available");
    // An unset variable and an empty one both read as an empty array; this flag tells the
    // destructor whether to restore or to unset.
    m_hadConfigDir = qEnvironmentVariableIsSet("W284_CONFIG_DIR");
    m_previousConfigDir = qgetenv("W284_CONFIG_DIR");
    QDir().mkpath(configDir());
    QDir().mkpath(dataDir(year));
    // Made even without the previous exercise, so that its database is then a missing file in an
    // existing folder.
    QDir().mkpath(dataDir(year - 1));
    installDatabase(year);
    if (withPrevious)
        installDatabase(year - 1);
    writeIni();
    qputenv("W284_CONFIG_DIR", configDir().toLocal8Bit());
}

DemoInstallation::~DemoInstallation()
{
    if (m_hadConfigDir)
        qputenv("W284_CONFIG_DIR", m_previousConfigDir);
    else
        qunsetenv("W284_CONFIG_DIR");
}

QString DemoInstallation::configDir() const { return m_dir.path() + QStringLiteral("/config/"); }
QString DemoInstallation::baseDir() const { return m_dir.path() + QStringLiteral("/dados/"); }
QString DemoInstallation::dataDir(int y) const { return baseDir() + QStringLiteral("ARQ%1/").arg(y); }
QString DemoInstallation::databasePath(int y) const { return dataDir(y) + QStringLiteral("ZORV%1.FDB").arg(y); }
QString DemoInstallation::iniPath() const { return configDir() + QStringLiteral("ZORV.INI"); }

void DemoInstallation::writeIni(const QString &ano, const QString &extraLines)
{
    QFile f(iniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write ZORV.INI");
    QTextStream out(&f);
    out << "[ZORV]\r\n"
        << "ano=" << ano << "\r\n"
        << "Caminho_Base_Dados=" << baseDir() << "\r\n"
        << "Diretorio_Servidor=" << baseDir() << "\r\n";
    if (!extraLines.isEmpty())
        out << extraLines << "\r\n";
}

void DemoInstallation::installDatabase(int y)
{
    // The shared demo set is made for the exercise that has y as its own or
    // as its previous year.
    const int set = y == m_year ? m_year : y + 1;
    // With m_year 2014, y = 2014 takes ZORV2014.FDB from set 2014, and y = 2013 takes ZORV2013.FDB
    // from that same set, as 2013 + 1 = 2014.
    const QString source = QDir(cachedDemoDatabaseDir(set, m_state)).filePath(QStringLiteral("ZORV%1.FDB").arg(y));
    QDir().mkpath(dataDir(y));
    copyDatabaseFile(source, databasePath(y));
}

void DemoInstallation::removeDatabase(int y) { QFile::remove(databasePath(y)); }

}  // namespace testsupport
