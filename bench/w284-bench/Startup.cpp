#include "Startup.h"

#include "sqlset/demo/DemoDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

void out(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, value.toLocal8Bit().constData());
    std::fflush(stdout);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        throw std::runtime_error("não foi possível gravar " + path.toStdString());
}

// An installation as scripts/run makes it: data/ARQ<year>/ZORV<year>.FDB for
// both exercises and a configuration folder.
QString installation(int year)
{
    const QString root = QDir::temp().filePath(QStringLiteral("w284-bench-inicio-%1").arg(year));
    const QString data = root + QStringLiteral("/data");
    const QString current = QStringLiteral("%1/ARQ%2").arg(data).arg(year);
    const QString previous = QStringLiteral("%1/ARQ%2").arg(data).arg(year - 1);
    if (!QFileInfo::exists(sqlset::demo::demoDatabasePath(current, year)) ||
        !QFileInfo::exists(sqlset::demo::demoDatabasePath(previous, year - 1))) {
        QDir(root).removeRecursively();
        QDir().mkpath(current);
        QDir().mkpath(previous);
        sqlset::demo::createDemoDatabases(current, year, 1, QStringLiteral("SP"));
        if (!QDir().rename(sqlset::demo::demoDatabasePath(current, year - 1),
                           sqlset::demo::demoDatabasePath(previous, year - 1)))
            throw std::runtime_error("não foi possível mover a base do exercício anterior");
    }
    const QString config = root + QStringLiteral("/config");
    QDir().mkpath(config);
    QDir().mkpath(root + QStringLiteral("/publica"));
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
        if (!QFileInfo(w284).isExecutable())
            throw std::runtime_error("programa não encontrado: " + w284.toStdString());
        const QString config = installation(year);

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
            p.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer t;
            t.start();
            if (QFileInfo(familia).isExecutable())
                p.start(familia, {QStringLiteral("--program"), w284});
            else
                p.start(w284, {});
            QByteArray output;
            double seen = -1;
            while (seen < 0 && t.elapsed() < 60000) {
                if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning)
                    break;
                output += p.readAllStandardOutput();
                const int at = output.indexOf("janela_principal_ms:");
                if (at >= 0 && output.indexOf('\n', at) > at) {
                    seen = t.nsecsElapsed() / 1e9;
                    const int end = output.indexOf('\n', at);
                    own.push_back(output.mid(at + 20, end - at - 20).trimmed().toDouble() / 1000.0);
                }
            }
            if (!p.waitForFinished(30000)) {
                p.kill();
                p.waitForFinished(5000);
            }
            if (seen < 0)
                throw std::runtime_error("a janela principal não apareceu");
            wall.push_back(seen);
        }
        out("main_window_s", QString::number(median(wall), 'f', 3));
        out("main_window_process_s", QString::number(median(own), 'f', 3));
        out("main_window_runs", QString::number(runs));
    } catch (const std::exception &e) {
        out("main_window_error", QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace bench
