#pragma once
// A private installation for tests that start the shell: a temporary folder
// with the demo databases of an exercise and the one before it in their
// folders (base + "ARQ" + year), and a configuration folder holding ZORV.INI,
// which W284_CONFIG_DIR points to while the fixture lives.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class DemoInstallation {
public:
    // Copies the cached demo databases (made once per build of the tests) into the
    // folders; withPrevious false leaves the previous exercise out.
    // `state`: the entity's state in the demo databases (SP unless told).
    explicit DemoInstallation(int year = 2014, bool withPrevious = true, const QString &state = QStringLiteral("SP"));
    ~DemoInstallation();
    DemoInstallation(const DemoInstallation &) = delete;
    DemoInstallation &operator=(const DemoInstallation &) = delete;

    int year() const { return m_year; }
    QString root() const { return m_dir.path(); }
    QString configDir() const;                  // ends in "/"
    QString baseDir() const;                    // [ZORV] Caminho_Base_Dados, ends in "/"
    QString dataDir(int year) const;            // base + "ARQ" + year + "/"
    QString databasePath(int year) const;       // dataDir(year) + "ZORV" + year + ".FDB"
    QString iniPath() const;                    // configDir() + "ZORV.INI"

    // Rewrites ZORV.INI: [ZORV] ano and the base folders, plus extra lines
    // (whole "[SECTION]"/"key=value" lines appended as given).
    void writeIni(const QString &ano, const QString &extraLines = QString());
    void writeIni() { writeIni(QString::number(m_year)); }
    // Copies the demo database of an exercise into its folder (replacing it).
    void installDatabase(int year);
    void removeDatabase(int year);

private:
    int m_year;
    QString m_state;
    QTemporaryDir m_dir;
    QByteArray m_previousConfigDir;
    bool m_hadConfigDir = false;
};

}  // namespace testsupport
