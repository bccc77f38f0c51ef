// w284-bench [--scale N] [--dir DIR] [--year YYYY] [--runs N] [--bimester B] [--motores anx9,...] [--rreo]
//            [--rgf [--quadrimester Q]]
//
// Times what a user waits for when printing RREO annex III — both exercises'
// engine, the printed table's formula passes, the totals and the stored-table
// saves into the database, as the print run does them — against the physical
// floor: the plain grouped read of the postings that calculation reads
// (RECEIT by revenue record, deducted record and month, both exercises at
// once, as the engine reads them). Engine and floor runs alternate after one
// unmeasured run of each, and the medians are compared, so one noisy run
// cannot swing the ratio. Every other statement's engine is timed the same
// way against its own floor, from the registry of Motores.h (one file per
// statement). Prints one figure a line, "name: value", times in seconds.
//
// The demo databases of the scale (as w284-demodb makes them) and their
// configuration folder are made once in DIR (default: bench-data/scale-N in
// the build folder) and reused; each call measures on a temporary copy of
// them, so DIR is only read.
//
// With --rreo it prints instead the whole RREO of the bimester, annex after
// annex, as a user prints it (RelatorioCompleto.h), and the peak memory; with
// --rgf the whole RGF of the four-month period the same way. With --exporta
// NAME, the options after the name are the export's (Exportacoes.h).

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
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
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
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

// The floor of one exercise: every group read, each value taken from the row.
const QString kLeituraAgrupada = QStringLiteral(
    "SELECT FICHA, FICHADEDUZ, EXTRACT(MONTH FROM DTLAN) AS MES, SUM(VAREC) AS VAREC"
    " FROM RECEIT GROUP BY 1, 2, 3");

qint64 leAgrupado(TSQLConnection &c)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(kLeituraAgrupada);
    q.Open();
    qint64 rows = 0;
    double soma = 0;
    for (; !q.Eof(); q.Next()) {
        soma += q.Fields()[3]->AsFloat() + q.Fields()[2]->AsInteger() + q.Fields()[1]->AsInteger() +
                q.Fields()[0]->AsInteger();
        ++rows;
    }
    q.Close();
    return soma == -1 ? 0 : rows; // the sum keeps the reads from being dropped
}

// Both exercises at once, as the engine reads them.
qint64 piso(TSQLConnection &anterior, TSQLConnection &atual)
{
    auto f = std::async(std::launch::async, [&] { return leAgrupado(anterior); });
    const qint64 n = leAgrupado(atual);
    return n + f.get();
}

// The program's store, with the time spent in it counted.
class StoreMedido : public IStoredTables {
public:
    explicit StoreMedido(IStoredTables &s) : m_s(s) {}
    bool exists(const QString &k) override { Mede m(*this); return m_s.exists(k); }
    bool load(const QString &k, TClientDataSet &c) override { Mede m(*this); return m_s.load(k, c); }
    void save(const QString &k, TClientDataSet &c) override { Mede m(*this); m_s.save(k, c); }
    bool remove(const QString &k) override { Mede m(*this); return m_s.remove(k); }
    void emTransacao(const std::function<void()> &f) override { m_s.emTransacao(f); }
    double segundos = 0;

private:
    struct Mede {
        explicit Mede(StoreMedido &s) : s(s) { t.start(); }
        ~Mede()
        {
            s.segundos += t.nsecsElapsed() / 1e9;
            if (qEnvironmentVariableIsSet("W284_BENCH_DETALHE"))
                std::fprintf(stderr, "store %.4f\n", t.nsecsElapsed() / 1e9);
        }
        StoreMedido &s;
        QElapsedTimer t;
    };
    IStoredTables &m_s;
};

// What the annex III print run computes and stores for a bimester.
int calculo(TSQLConnection &anterior, TSQLConnection &atual, IStoredTables &store, int ano, int bimestre)
{
    TRclParametros p;
    p.RCL_UF = QStringLiteral("SP");
    p.RCL_DataInicial = QStringLiteral("'01.%1.%2'").arg(2 * bimestre - 1, 2, 10, QLatin1Char('0')).arg(ano);
    p.RCL_DataFinal = QStringLiteral("'%1.%2.%3'")
                          .arg(QDate(ano, 2 * bimestre, 1).daysInMonth())
                          .arg(2 * bimestre, 2, 10, QLatin1Char('0'))
                          .arg(ano);
    TClientDataSet cdsAnt(QStringLiteral("cdsRCLant")), cds(QStringLiteral("cdsRCL"));
    RclEstatisticas est;
    TRREO_ANX3_RCL::CalculaRCL(&anterior, atual, store, p, ano, cdsAnt, cds, nullptr, &est);
    return est.consultas;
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
    parser.setApplicationDescription(QStringLiteral("Mede o cálculo do Anexo III do RREO nas bases de demonstração."));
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
    const QCommandLineOption quadOpt(QStringLiteral("quadrimester"), QStringLiteral("Quadrimestre do RGF (1 a 3)."),
                                     QStringLiteral("Q"), QStringLiteral("3"));
    parser.addOptions({scaleOpt, dirOpt, yearOpt, runsOpt, bimOpt, motoresOpt, rreoOpt, rgfOpt, quadOpt});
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
    Instalacao inst;
    inst.ano = year;
    inst.raiz = QFileInfo(parser.isSet(dirOpt)
                              ? parser.value(dirOpt)
                              : QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../bench-data/scale-%1").arg(scale))
                    .absoluteFilePath();
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString lock = QDir::temp().filePath(QStringLiteral("w284-bench-fblock"));
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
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
        TTabelasTdm tabelas;
        StoreMedido store(tabelas);
        if (parser.isSet(rreoOpt) || parser.isSet(rgfOpt)) {
            int falhas = 0;
            if (parser.isSet(rreoOpt))
                falhas += bench::executaRREOCompleto(bimester);
            if (parser.isSet(rgfOpt)) {
                rgf::RegistraRGF();
                falhas += bench::executaRGFCompleto(quadrimester);
            }
            struct rusage ru {};
            getrusage(RUSAGE_SELF, &ru);
            line("peak_rss_mb", QString::number(ru.ru_maxrss / 1024.0, 'f', 1));
            if (falhas > 0)
                return falha(QStringLiteral("%1 anexo(s) não chegaram ao fim da impressão.").arg(falhas));
            return 0;
        }
        {
            // The line list and typed-data tables exist, as the form keeps them.
            TClientDataSet conf, dados;
            Cria_Tabela_Conf(store, conf, QStringLiteral("SP"));
            if (!store.exists(kAnx3Dados))
                Cria_Tabela_Dados(store, dados);
        }
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM RECEIT");
        line("revenue_postings", QString::number(bench::contaLinhas(anterior, countSql) + bench::contaLinhas(atual, countSql)));

        // One unmeasured run of each, then alternating measured runs (the
        // order swapped every round).
        int statements = calculo(anterior, atual, store, year, bimester);
        qint64 floorRows = piso(anterior, atual);
        std::vector<double> engine, floor, noStore;
        QElapsedTimer t;
        auto mede = [&](bool doEngine) {
            t.restart();
            if (doEngine) {
                store.segundos = 0;
                statements = calculo(anterior, atual, store, year, bimester);
                engine.push_back(t.nsecsElapsed() / 1e9);
                noStore.push_back(store.segundos);
            } else {
                floorRows = piso(anterior, atual);
                floor.push_back(t.nsecsElapsed() / 1e9);
            }
        };
        for (int i = 0; i < runs; ++i) {
            mede(i % 2 == 0);
            mede(i % 2 != 0);
        }
        const double me = median(engine), mf = median(floor);
        line("anx3_runs", QString::number(runs));
        line("anx3_engine_median_s", seconds(me));
        line("anx3_engine_min_s", seconds(*std::min_element(engine.begin(), engine.end())));
        line("anx3_store_median_s", seconds(median(noStore)));
        line("anx3_statements", QString::number(statements));
        line("floor_median_s", seconds(mf));
        line("floor_min_s", seconds(*std::min_element(floor.begin(), floor.end())));
        line("floor_rows", QString::number(floorRows));
        line("ratio", QString::number(mf > 0 ? me / mf : 0, 'f', 2));

        // Every registered engine, the same way: for each of its periods one
        // unmeasured run of engine and floor, then alternating measured runs.
        bench::Ambiente amb{modulo, atual, anterior, store, year, bimester};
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
                std::vector<double> e1, f1;
                for (int i = 0; i < runs; ++i)
                    for (bool doEngine : {i % 2 == 0, i % 2 != 0}) {
                        if (!doEngine && !m.piso)
                            continue;
                        t.restart();
                        if (doEngine) {
                            n = m.calculo(amb, p.numero);
                            e1.push_back(t.nsecsElapsed() / 1e9);
                        } else {
                            m.piso(amb, p.numero);
                            f1.push_back(t.nsecsElapsed() / 1e9);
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
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    line("peak_rss_mb", QString::number(ru.ru_maxrss / 1024.0, 'f', 1)); // ru_maxrss is in KiB on Linux
    return 0;
}
