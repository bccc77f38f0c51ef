// w284-bench [--scale N] [--dir DIR] [--year YYYY] [--runs N] [--bimester B] [--motores anx9,...]
//            [--rreo [--escalas 10,100,300]] [--rgf [--quadrimester Q]]
//
// Times every registered engine (Motores.h: one file per statement) against
// its physical floor, the plain grouped scan of the rows it reads: for each
// period, one unmeasured run of each, then alternating measured runs whose
// medians are compared, so one noisy run cannot swing the ratio. Prints one
// figure a line, "name: value", times in seconds.
//
// The demo databases of the scale (as w284-demodb makes them) and their
// configuration folder are made once in DIR (default: bench-data/scale-N in
// the build folder) and reused; each call measures on a temporary copy of
// them, so DIR is only read.
//
// With --rreo it prints instead the whole RREO of the bimester, annex after
// annex, as a user prints it (RelatorioCompleto.h), and the peak memory; with
// --rgf the whole RGF of the four-month period the same way. With --escalas,
// the whole RREO at each scale named, each in a process of its own (its own
// peak memory), and how time and memory grow with the postings. With
// --exporta NAME, the options after the name are the export's (Exportacoes.h).

#include "platform/ui/MessageRecorder.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/Criptografa.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/demo/DemoDb.h"
#include "sqlset/fb/FbClient.h"

#include "Exportacoes.h"
#include "Motores.h"
#include "RelatorioCompleto.h"
#include "Startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace rreo;

namespace {

void line(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, value.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString seconds(double s) { return QString::number(s, 'f', 3); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The installation the bench runs on: the configuration folder with ZORV.INI
// and the databases in their exercise folders, as the program finds them.
struct Instalacao {
    QString raiz;
    int ano = 0;
    QString config() const { return raiz + QStringLiteral("/config/"); }
    QString dados() const { return raiz + QStringLiteral("/dados/"); }
    QString banco(int a) const { return dados() + QStringLiteral("ARQ%1/ZORV%1.FDB").arg(a); }
    bool completa() const
    {
        return QFileInfo::exists(banco(ano)) && QFileInfo::exists(banco(ano - 1)) &&
               QFileInfo::exists(config() + QStringLiteral("ZORV.INI"));
    }
};

// Makes the pair of databases as w284-demodb does (the same options, the same
// data), then puts each in its exercise's folder and writes ZORV.INI.
void criaInstalacao(const Instalacao &inst, int scale)
{
    const QString pastaAtual = inst.dados() + QStringLiteral("ARQ%1").arg(inst.ano);
    const QString pastaAnterior = inst.dados() + QStringLiteral("ARQ%1").arg(inst.ano - 1);
    QDir().mkpath(pastaAtual);
    QDir().mkpath(pastaAnterior);
    QDir().mkpath(inst.config());
    sqlset::demo::DemoOptions o;
    o.dir = pastaAtual;
    o.year = inst.ano;
    o.scale = scale;
    o.replace = true; // a half-made pair is made again
    o.encipher = [cripto = TEvCriptografa()](const QString &plain) { return cripto.TextToCriptoBin(plain); };
    sqlset::demo::createDemoDatabases(o);
    QFile::remove(inst.banco(inst.ano - 1));
    if (!QFile::rename(sqlset::demo::demoDatabasePath(pastaAtual, inst.ano - 1), inst.banco(inst.ano - 1)))
        throw std::runtime_error("não foi possível mover a base do exercício anterior");
    QFile f(inst.config() + QStringLiteral("ZORV.INI"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("não foi possível gravar ZORV.INI");
    QTextStream out(&f);
    out << "[ZORV]\r\nano=" << inst.ano << "\r\nCaminho_Base_Dados=" << inst.dados() << "\r\nDiretorio_Servidor="
        << inst.dados() << "\r\n";
}

// The databases the bench measures on: a copy of the cached pair, so the
// stored tables the runs save never reach DIR and every call starts from the
// databases as they were made.
void copiaInstalacao(const Instalacao &origem, const Instalacao &copia)
{
    for (int a : {copia.ano, copia.ano - 1}) {
        QDir().mkpath(QFileInfo(copia.banco(a)).absolutePath());
        if (!QFile::copy(origem.banco(a), copia.banco(a)))
            throw std::runtime_error("não foi possível copiar a base do exercício " + std::to_string(a));
        QFile(copia.banco(a)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QDir().mkpath(copia.config());
    QFile f(copia.config() + QStringLiteral("ZORV.INI"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("não foi possível gravar ZORV.INI");
    QTextStream out(&f);
    out << "[ZORV]\r\nano=" << copia.ano << "\r\nCaminho_Base_Dados=" << copia.dados() << "\r\nDiretorio_Servidor="
        << copia.dados() << "\r\n";
}

// The peak resident memory since the last reset, in MiB (VmHWM); the reset
// leaves out what making the databases took.
double picoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0; // KiB on Linux
}

void zeraPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// --rreo --escalas: the whole RREO at each scale in a child process of this
// program (its own peak memory), then, between each scale and the next, how
// many times the postings, the processor seconds and the peak memory grew,
// and the exponent of the time's growth (1: linear).
int executaEscalas(const QStringList &escalas, const QStringList &comum)
{
    struct Medida {
        double postings = 0, segundos = 0, cpu = 0, memoria = 0, razao = 0;
    };
    std::vector<std::pair<QString, Medida>> medidas;
    for (const QString &escala : escalas) {
        std::map<QByteArray, double> v;
        // A process that made the databases keeps what making them took
        // (memory, the database's background work): the scale is then run
        // again, in a process of its own.
        for (int vez = 0; vez < 2 && (vez == 0 || v.count("create_databases_s")); ++vez) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--scale"), escala} + comum);
            if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                std::fprintf(stderr, "w284-bench: a escala %s não chegou ao fim.\n", escala.toLocal8Bit().constData());
                return 1;
            }
            v.clear();
            for (const QByteArray &l : p.readAllStandardOutput().split('\n')) {
                const int dp = l.indexOf(": ");
                if (dp > 0)
                    v[l.left(dp)] = l.mid(dp + 2).toDouble();
            }
        }
        const Medida m{v["postings"], v["rreo_total_s"], v["rreo_total_cpu_s"], v["peak_rss_mb"], v["rreo_ratio_cpu"]};
        const QByteArray pre = "scale_" + escala.toLatin1() + "_";
        line((pre + "postings").constData(), QString::number(qint64(m.postings)));
        line((pre + "rreo_total_s").constData(), seconds(m.segundos));
        line((pre + "rreo_total_cpu_s").constData(), seconds(m.cpu));
        line((pre + "rreo_ratio_cpu").constData(), QString::number(m.razao, 'f', 2));
        line((pre + "peak_rss_mb").constData(), QString::number(m.memoria, 'f', 1));
        medidas.emplace_back(escala, m);
    }
    for (size_t i = 1; i < medidas.size(); ++i) {
        const Medida &a = medidas[i - 1].second, &b = medidas[i].second;
        const QByteArray pre = "scale_" + medidas[i].first.toLatin1() + "_over_" + medidas[i - 1].first.toLatin1() + "_";
        const double postings = a.postings > 0 ? b.postings / a.postings : 0;
        const double cpu = a.cpu > 0 ? b.cpu / a.cpu : 0;
        line((pre + "postings_x").constData(), QString::number(postings, 'f', 2));
        line((pre + "cpu_x").constData(), QString::number(cpu, 'f', 2));
        line((pre + "peak_rss_x").constData(), QString::number(a.memoria > 0 ? b.memoria / a.memoria : 0, 'f', 2));
        line((pre + "time_exponent").constData(),
             QString::number(postings > 1 && cpu > 0 ? std::log(cpu) / std::log(postings) : 0, 'f', 2));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The whole RREO writes its reports' PDFs, which needs the GUI module
    // (fonts, painter) and a platform plugin; nothing is shown.
    bool rreoCompleto = false;
    // "--exporta NAME ...": the rest of the line is the export's.
    QString exporta;
    QStringList argsExporta;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--exporta" && i + 1 < argc) {
            exporta = QString::fromLocal8Bit(argv[i + 1]);
            for (int j = i + 2; j < argc; ++j)
                argsExporta << QString::fromLocal8Bit(argv[j]);
            argc = i;
            rreoCompleto = true;
            break;
        }
        rreoCompleto = rreoCompleto || std::string(argv[i]) == "--rreo" || std::string(argv[i]) == "--rgf";
    }
    if (rreoCompleto && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> appPtr(rreoCompleto ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication &app = *appPtr;
    QCoreApplication::setApplicationName(QStringLiteral("w284-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mede os cálculos e as impressões do RREO e do RGF nas bases de demonstração."));
    parser.addHelpOption();
    const QCommandLineOption scaleOpt(QStringLiteral("scale"), QStringLiteral("Escala das bases de demonstração."),
                                      QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption dirOpt(QStringLiteral("dir"),
                                    QStringLiteral("Pasta das bases e da configuração (criadas quando faltam)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption yearOpt(QStringLiteral("year"), QStringLiteral("Exercício."), QStringLiteral("YYYY"),
                                     QStringLiteral("2014"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Medidas de cada lado (vale a mediana)."),
                                     QStringLiteral("N"), QStringLiteral("7"));
    const QCommandLineOption bimOpt(QStringLiteral("bimester"), QStringLiteral("Bimestre (1 a 6)."), QStringLiteral("B"),
                                    QStringLiteral("1"));
    const QCommandLineOption motoresOpt(QStringLiteral("motores"),
                                        QStringLiteral("Só os motores com estes nomes, separados por vírgula (anx9,anx2)."),
                                        QStringLiteral("NOMES"));
    const QCommandLineOption rreoOpt(QStringLiteral("rreo"),
                                     QStringLiteral("O RREO inteiro do bimestre, anexo após anexo, como o usuário o imprime."));
    const QCommandLineOption rgfOpt(QStringLiteral("rgf"),
                                    QStringLiteral("O RGF inteiro do quadrimestre, anexo após anexo, como o usuário o imprime."));
    const QCommandLineOption escalasOpt(QStringLiteral("escalas"),
                                        QStringLiteral("Com --rreo: o RREO inteiro em cada escala, separadas por vírgula (10,100,300)."),
                                        QStringLiteral("ESCALAS"));
    const QCommandLineOption quadOpt(QStringLiteral("quadrimester"), QStringLiteral("Quadrimestre do RGF (1 a 3)."),
                                     QStringLiteral("Q"), QStringLiteral("3"));
    parser.addOptions({scaleOpt, dirOpt, yearOpt, runsOpt, bimOpt, motoresOpt, rreoOpt, rgfOpt, quadOpt, escalasOpt});
    parser.process(app);

    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false, ok5 = false;
    const int scale = parser.value(scaleOpt).toInt(&ok1);
    const int year = parser.value(yearOpt).toInt(&ok2);
    const int runs = parser.value(runsOpt).toInt(&ok3);
    const int bimester = parser.value(bimOpt).toInt(&ok4);
    const int quadrimester = parser.value(quadOpt).toInt(&ok5);
    if (!ok1 || scale < 1 || !ok2 || year < 1901 || !ok3 || runs < 1 || !ok4 || bimester < 1 || bimester > 6 || !ok5 ||
        quadrimester < 1 || quadrimester > 3) {
        std::fprintf(stderr, "w284-bench: escala, exercício, medidas, bimestre ou quadrimestre inválidos (veja --help).\n");
        return 2;
    }
    if (parser.isSet(escalasOpt)) {
        const QStringList escalas = parser.value(escalasOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!parser.isSet(rreoOpt) || escalas.isEmpty() ||
            std::any_of(escalas.begin(), escalas.end(), [](const QString &e) { return e.toInt() < 1; })) {
            std::fprintf(stderr, "w284-bench: --escalas pede --rreo e escalas inteiras positivas (10,100,300).\n");
            return 2;
        }
        return executaEscalas(escalas, {QStringLiteral("--rreo"), QStringLiteral("--bimester"), QString::number(bimester),
                                        QStringLiteral("--year"), QString::number(year)});
    }
    Instalacao inst;
    inst.ano = year;
    inst.raiz = QFileInfo(parser.isSet(dirOpt)
                              ? parser.value(dirOpt)
                              : QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../bench-data/scale-%1").arg(scale))
                    .absoluteFilePath();
    // Nothing is shown: a message the program would box is printed instead.
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(mensagens);
    auto falha = [&](const QString &texto) {
        for (const QString &m : mensagens->texts())
            std::fprintf(stderr, "w284-bench: %s\n", m.toLocal8Bit().constData());
        std::fprintf(stderr, "w284-bench: %s\n", texto.toLocal8Bit().constData());
        return 1;
    };

    try {
        line("scale", QString::number(scale));
        line("dir", inst.raiz);
        if (!inst.completa()) {
            QElapsedTimer t;
            t.start();
            criaInstalacao(inst, scale);
            line("create_databases_s", seconds(t.elapsed() / 1000.0));
        }
        QTemporaryDir trabalho;
        if (!trabalho.isValid())
            return falha(QStringLiteral("pasta temporária indisponível."));
        Instalacao copia;
        copia.ano = year;
        copia.raiz = trabalho.path();
        copiaInstalacao(inst, copia);
        qputenv("W284_CONFIG_DIR", QFile::encodeName(copia.config()));
        if (!exporta.isEmpty())
            return bench::ExecutaExporta(exporta, argsExporta, {copia.config(), copia.dados(), copia.banco(year)});

        // The program's data module: its two connections and its store.
        Tdm modulo;
        if (!modulo.Conexao.Connected())
            return falha(QStringLiteral("a base do exercício %1 não abriu.").arg(year));
        modulo.ConexaoAnt.Open();
        TSQLConnection &atual = modulo.Conexao;
        TSQLConnection &anterior = modulo.ConexaoAnt;
        TTabelasTdm store;
        bench::Ambiente amb{modulo, atual, anterior, store, year, bimester};
        if (parser.isSet(rreoOpt) || parser.isSet(rgfOpt)) {
            zeraPicoMemoria();
            const QString soma = QStringLiteral("SELECT (SELECT COUNT(*) FROM RECEIT) + (SELECT COUNT(*) FROM DESPES)"
                                                " + (SELECT COUNT(*) FROM DESLIQ) + (SELECT COUNT(*) FROM DESPAG)"
                                                " FROM RDB$DATABASE");
            line("postings", QString::number(bench::contaLinhas(anterior, soma) + bench::contaLinhas(atual, soma)));
            int falhas = 0;
            if (parser.isSet(rreoOpt))
                falhas += bench::executaRREOCompleto(amb, bimester);
            if (parser.isSet(rgfOpt)) {
                rgf::RegistraRGF();
                falhas += bench::executaRGFCompleto(amb, quadrimester);
            }
            line("peak_rss_mb", QString::number(picoMemoriaMb(), 'f', 1));
            if (falhas > 0)
                return falha(QStringLiteral("%1 anexo(s) não chegaram ao fim da impressão.").arg(falhas));
            return 0;
        }
        zeraPicoMemoria();
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM RECEIT");
        line("revenue_postings", QString::number(bench::contaLinhas(anterior, countSql) + bench::contaLinhas(atual, countSql)));

        // Every registered engine: for each of its periods one unmeasured run
        // of engine and floor, then alternating measured runs (the order
        // swapped every round), so one noisy run cannot swing the ratio. The
        // connections are held, as a print run holds them.
        TSQLConnection::Hold seguraAtual(&atual), seguraAnterior(&anterior);
        QElapsedTimer t;
        const QStringList escolhidos = parser.value(motoresOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const bench::Motor &m : bench::motores()) {
            if (!escolhidos.isEmpty() && !escolhidos.contains(QString::fromLatin1(m.nome)))
                continue;
            std::vector<bench::PeriodoMedido> periodos = m.periodos ? m.periodos(amb) : std::vector<bench::PeriodoMedido>{};
            if (periodos.empty()) {
                if (bimester != 6)
                    periodos.push_back({"bim" + QByteArray::number(bimester), bimester});
                periodos.push_back({"bim6", 6});
            }
            for (const bench::PeriodoMedido &p : periodos) {
                int n = m.calculo(amb, p.numero);
                if (m.piso)
                    m.piso(amb, p.numero);
                std::vector<double> e1, f1, ec, fc;
                for (int i = 0; i < runs; ++i)
                    for (bool doEngine : {i % 2 == 0, i % 2 != 0}) {
                        if (!doEngine && !m.piso)
                            continue;
                        const double cpu = bench::cpuSegundos();
                        t.restart();
                        if (doEngine) {
                            n = m.calculo(amb, p.numero);
                            e1.push_back(t.nsecsElapsed() / 1e9);
                            ec.push_back(bench::cpuSegundos() - cpu);
                        } else {
                            m.piso(amb, p.numero);
                            f1.push_back(t.nsecsElapsed() / 1e9);
                            fc.push_back(bench::cpuSegundos() - cpu);
                        }
                    }
                const double me1 = median(e1);
                const QByteArray pre = m.nome + "_" + p.rotulo + "_";
                line((pre + "engine_median_s").constData(), seconds(me1));
                line((pre + "statements").constData(), QString::number(n));
                if (m.piso) {
                    const double mf1 = median(f1);
                    line((pre + "floor_median_s").constData(), seconds(mf1));
                    line((pre + "ratio").constData(), QString::number(mf1 > 0 ? me1 / mf1 : 0, 'f', 2));
                    const double mfc = median(fc);
                    line((pre + "ratio_cpu").constData(), QString::number(mfc > 0 ? median(ec) / mfc : 0, 'f', 2));
                }
            }
        }
    } catch (const fb::Error &e) {
        return falha(e.text());
    } catch (const EDatabaseError &e) {
        return falha(e.message());
    } catch (const std::exception &e) {
        return falha(QString::fromUtf8(e.what()));
    }

    bench::printStartupTimes(year);
    line("peak_rss_mb", QString::number(picoMemoriaMb(), 'f', 1));
    return 0;
}
