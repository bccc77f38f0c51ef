/*
 * Measures from outside how long the program takes to show its main window. It makes a throwaway
 * installation from cached demo databases, launches the program several times on it and reads its
 * standard output until the line with the window's time arrives. The medians of the wall time and
 * of the program's own figure are printed at the end. A failure on the way travels as an exception
 * and becomes one error line, so the caller carries on.
 */
#include "Startup.h"

#include "sqlset/demo/DemoDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace bench {

namespace {

void out(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, value.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Takes a copy because it sorts. The list must not be empty; with an even count the two middle
// values are averaged, so 1, 2, 3 and 10 give 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A value in the environment is used as it stands; the default is resolved from this executable's
// folder, not from the working directory.
QString program(const char *envName, const QString &relative)
{
    const QString fromEnv = qEnvironmentVariable(envName);
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(relative);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // A short write counts as a failure too, so a full disk does not leave a truncated file
    // unnoticed. Empty content passes, as 0 bytes written equal its size.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        throw std::runtime_error("não foi possível gravar " + path.toStdString());
}

// The pair of databases, made once in the temporary folder and only copied
// from there: another benchmark may be timing its own copies at the same time.
QString sharedDatabases(int year)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("w284-bench-inicio-%1").arg(year));
    QDir().mkpath(dir);
    QLockFile lock(dir + QStringLiteral("/.lock"));
    // With 0 a lock never becomes stale by age, so a process that takes long to make the databases
    // keeps it until it is done.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("não foi possível reservar " + dir.toStdString());
    // Checked with the lock held, so a process that waited finds the finished pair and does not
    // make it again. If either file is missing, both are made anew.
    if (!QFileInfo::exists(sqlset::demo::demoDatabasePath(dir, year)) ||
        !QFileInfo::exists(sqlset::demo::demoDatabasePath(dir, year - 1))) {
        sqlset::demo::DemoOptions o;
        o.dir = dir;
        o.year = year;
        o.replace = true;
        sqlset::demo::createDemoDatabases(o);
    }
    return dir;
}

// An installation as scripts/run makes it, in `root`: data/ARQ<year>/ZORV<year>.FDB
// for both exercises and a configuration folder. Returns the configuration folder.
QString installation(const QString &root, int year)
{
    const QString source = sharedDatabases(year);
    const QString data = root + QStringLiteral("/data");
    for (int y : {year, year - 1}) {
        const QString folder = QStringLiteral("%1/ARQ%2").arg(data).arg(y);
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, so root has to be a fresh folder.
        if (!QFile::copy(sqlset::demo::demoDatabasePath(source, y), sqlset::demo::demoDatabasePath(folder, y)))
            throw std::runtime_error("não foi possível copiar a base de " + std::to_string(y));
    }
    const QString config = root + QStringLiteral("/config");
    QDir().mkpath(config);
    QDir().mkpath(root + QStringLiteral("/publica"));
    // The year fills %1 first; data and root then go in together, so a percent sign inside one
    // path is not taken for a placeholder of the other.
    writeFile(config + QStringLiteral("/ZORV.INI"),
              QStringLiteral("[ZORV]\r\nano=%1\r\nDLL=\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%2/\r\n"
                             "TERMINAL_SERVICES=N\r\n[EXPORTACAO]\r\nPUBLICA=%3/publica/\r\n")
                  .arg(year)
                  .arg(data, root)
                  .toUtf8());
    writeFile(config + QStringLiteral("/parSTN.ini"), "[STN]\r\nCAMARA=0\r\n");
    writeFile(config + QStringLiteral("/dozeziz.ini"), QByteArray());
    return config;
}

}  // namespace

void printStartupTimes(int year, int runs)
{
    try {
        const QString w284 = program("W284_PROGRAM", QStringLiteral("../src/W284"));
        const QString familia = program("W284_FAMILIA", QStringLiteral("../tools/w284-familia"));
        // Checked before any database is made, so a missing program fails at once. The family
        // module is optional and is looked for at each launch.
        if (!QFileInfo(w284).isExecutable())
            throw std::runtime_error("programa não encontrado: " + w284.toStdString());
        QTemporaryDir root;
        if (!root.isValid())
            throw std::runtime_error("pasta temporária indisponível");
        const QString config = installation(root.path(), year);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("W284_CONFIG_DIR"), config);
        env.insert(QStringLiteral("W284_MEDE_INICIO"), QStringLiteral("1"));
        env.insert(QStringLiteral("W284_MENSAGENS"), QStringLiteral("stderr"));

        std::vector<double> wall, own;
        for (int i = 0; i < runs; ++i) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::SeparateChannels);
            // Only standard output is read; error text is dropped and cannot mix with the awaited
            // line.
            p.setStandardErrorFile(QProcess::nullDevice());
            // Its own process group: whatever happens, the main module and the
            // program it started end with the measurement.
            p.setChildProcessModifier([] { ::setpgid(0, 0); });
            QElapsedTimer t;
            t.start();
            if (QFileInfo(familia).isExecutable())
                p.start(familia, {QStringLiteral("--program"), w284});
            else
                p.start(w284, {});
            QByteArray output;
            double seen = -1;
            // Each wait lasts at most a second, so the 60 s limit is checked even when the program
            // is silent. The loop leaves early only if nothing arrived and the process has ended.
            while (seen < 0 && t.elapsed() < 60000) {
                if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning)
                    break;
                output += p.readAllStandardOutput();
                const int at = output.indexOf("janela_principal_ms:");
                // A read can end in the middle of the number, so the line counts only once its
                // newline has arrived.
                if (at >= 0 && output.indexOf('\n', at) > at) {
                    seen = t.nsecsElapsed() / 1e9;
                    const int end = output.indexOf('\n', at);
                    // 20 is the length of "janela_principal_ms:"; what follows up to the newline
                    // is milliseconds, so " 1234" gives 1.234 s.
                    own.push_back(output.mid(at + 20, end - at - 20).trimmed().toDouble() / 1000.0);
                }
            }
            // Read before the wait, because QProcess gives 0 once the process has finished.
            const qint64 pid = p.processId();
            if (!p.waitForFinished(30000)) {
                p.kill();
                p.waitForFinished(5000);
            }
            // A negative number signals the whole group, whose id is the child's pid because of
            // setpgid. The test matters: with pid 0 the signal would go to the bench's own group.
            if (pid > 0)
                ::kill(-static_cast<pid_t>(pid), SIGKILL);
            // Comes after the kill, so a failed launch leaves no process of its group running.
            if (seen < 0)
                throw std::runtime_error("a janela principal não apareceu");
            wall.push_back(seen);
        }
        // A launch that fails ends the measurement, so at this point both lists hold one value per
        // run.
        out("main_window_s", QString::number(median(wall), 'f', 3));
        out("main_window_process_s", QString::number(median(own), 'f', 3));
        out("main_window_runs", QString::number(runs));
    } catch (const std::exception &e) {
        out("main_window_error", QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace bench
