// w284-bench [--scale N] [--dir DIR] [--year YYYY] [--runs N] [--bimester B]
//
// Times what a user waits for when printing RREO annex III — both exercises'
// engine, the printed table's formula passes, the totals and the stored-table
// saves into the database, as the print run does them — against the physical
// floor: the plain grouped read of the postings that calculation reads
// (RECEIT by revenue record, deducted record and month, both exercises at
// once, as the engine reads them). Engine and floor runs alternate after one
// unmeasured run of each, and the medians are compared, so one noisy run
// cannot swing the ratio. Annex II is timed the same way, for the chosen and
// the sixth bimester, against the grouped read of the expense-level
// procedure's rows. Annex I's revenue and expense engines are timed each
// against its own floor (the tables it reads, grouped, without the joins
// that classify them), for the chosen and the sixth bimester. Prints one figure a line, "name: value", times in
// seconds.
//
// The demo databases of the scale (as w284-demodb makes them) and their
// configuration folder are made once in DIR (default: bench-data/scale-N in
// the build folder) and reused; each call measures on a temporary copy of
// them, so DIR is only read.

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/anexo02/RREO_ANX2_DESPESA.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/BaseDados.h"
#include "shell/Criptografa.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/demo/DemoDb.h"
#include "sqlset/fb/FbClient.h"

#include "Startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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

qint64 count(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    const qint64 n = q.Fields()[0]->AsLargeInt();
    q.Close();
    return n;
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

QString dataSql(int ano, int mes, int dia) { return QStringLiteral("'%1.%2.%3'").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(ano); }

TAnx2Parametros parametrosAnx2(int ano, int bimestre)
{
    TAnx2Parametros p;
    p.ANX2_DataInicial = dataSql(ano, 2 * bimestre - 1, 1);
    p.ANX2_DataFinal = dataSql(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
    p.ANX2_OpcaoRD = QStringLiteral("F");
    return p;
}

// What the annex II print run computes and stores for a bimester.
int calculoAnx2(TSQLConnection &atual, IStoredTables &store, int ano, int bimestre)
{
    TClientDataSet cds(QStringLiteral("cdsRREO_ANX2_DES"));
    Anx2Estatisticas est;
    TRREO_ANX2_DESPESA::GeraQuadro(atual, store, parametrosAnx2(ano, bimestre), cds, nullptr, &est);
    return est.consultas;
}

// Annex II's floor: the expense-level procedure's rows of the bimester read
// once, grouped by the columns the annex's lines depend on.
qint64 pisoAnx2(TSQLConnection &atual, int ano, int bimestre)
{
    const TAnx2Parametros p = parametrosAnx2(ano, bimestre);
    return count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.FUNCAO, D.SUBFUNCAO, D.MODALIDADE, D.EXTRA,"
                                       " SUM(N.DOTAC) A1, SUM(N.ALTDO) A2, SUM(N.EMPMES) A3, SUM(N.EMPATUAL) A4,"
                                       " SUM(N.LIQMES) A5, SUM(N.LIQATUAL) A6, SUM(N.PAGOATUAL) A7"
                                       " FROM DESPESA_NIVEL(%1, %2) N INNER JOIN DESDIS D ON (D.FICHA = N.FICHA)"
                                       " GROUP BY 1, 2, 3, 4)")
                                .arg(p.ANX2_DataInicial, p.ANX2_DataFinal));
}

// Annex I: the revenue and the expense engine for a bimester.
TAnx1RecParametros parametrosAnx1Rec(int ano, int bimestre)
{
    TAnx1RecParametros p;
    p.ANX1REC_DataInicial = dataSql(ano, 2 * bimestre - 1, 1);
    p.ANX1REC_DataFinal = dataSql(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
    p.ANX1REC_Detalhar = QStringLiteral("N");
    p.ANX1REC_UF = QStringLiteral("SP");
    return p;
}

TAnx1DesParametros parametrosAnx1Des(int ano, int bimestre)
{
    TAnx1DesParametros p;
    p.ANX1DES_DataInicial = dataSql(ano, 2 * bimestre - 1, 1);
    p.ANX1DES_DataFinal = dataSql(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
    p.ANX1DES_Detalhar = QStringLiteral("N");
    return p;
}

int calculoAnx1Rec(TSQLConnection &atual, IStoredTables &store, int ano, int bimestre)
{
    TClientDataSet cds(QStringLiteral("cdsRREO_ANX1_REC"));
    Anx1Estatisticas est;
    TRREO_ANX1_RECEITA::GeraQuadro(atual, &store, parametrosAnx1Rec(ano, bimestre), cds, nullptr, &est);
    return est.consultas;
}

int calculoAnx1Des(TSQLConnection &atual, int ano, int bimestre)
{
    TClientDataSet cds(QStringLiteral("cdsRREO_ANX1_DES"));
    Anx1Estatisticas est;
    TRREO_ANX1_DESPESA::GeraQuadro(atual, parametrosAnx1Des(ano, bimestre), cds, nullptr, &est);
    return est.consultas;
}

// Each floor reads every table its engine reads, grouped by the key the
// engine groups it by, without the joins that give the groups their class;
// the sixth bimester adds the year-end balances procedure's rows, grouped.
qint64 pisoAnx1Rec(TSQLConnection &atual, int ano, int bimestre)
{
    const TAnx1RecParametros p = parametrosAnx1Rec(ano, bimestre);
    const QString &di = p.ANX1REC_DataInicial, &df = p.ANX1REC_DataFinal;
    qint64 n = count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, FICHADEDUZ,"
                                           " SUM(CASE WHEN DTLAN BETWEEN %1 AND %2 THEN VAREC ELSE 0 END) AS PER,"
                                           " SUM(VAREC) AS ACU FROM RECEIT WHERE DTLAN <= %2 GROUP BY 1, 2)").arg(di, df));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, FICHA_DEDUZ, SUM(VALOR) AS V FROM RECALP"
                                     " WHERE DTLAN <= %1 GROUP BY 1, 2)").arg(df));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CODRE, SUM(TOTOR) AS V FROM RECORC GROUP BY 1)"));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP, SUM(VADEM) AS V FROM VIEWLIQ"
                                     " WHERE DATAE <= %1 GROUP BY 1)").arg(df));
    if (bimestre == 6)
        n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(NPROCESSADO) AS V"
                                         " FROM CALCULA_APAGAR('31.12.%1') GROUP BY 1)").arg(ano));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM DESALD"
                                     " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    return n;
}

qint64 pisoAnx1Des(TSQLConnection &atual, int ano, int bimestre)
{
    const TAnx1DesParametros p = parametrosAnx1Des(ano, bimestre);
    const QString &di = p.ANX1DES_DataInicial, &df = p.ANX1DES_DataFinal;
    qint64 n = count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, TIPO, ELEMENTO, SUM(DOTAC) AS V"
                                           " FROM DESDIS GROUP BY 1, 2, 3)"));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM DESALD"
                                     " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, TIPO, ELEMENTO,"
                                     " SUM(CASE WHEN DATAE BETWEEN %1 AND %2 THEN VADEM ELSE 0 END) AS PER,"
                                     " SUM(VADEM) AS ACU FROM DESPES WHERE DATAE <= %2 GROUP BY 1, 2, 3)").arg(di, df));
    if (bimestre == 6)
        n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(NPROCESSADO) AS V"
                                         " FROM CALCULA_APAGAR('31.12.%1') GROUP BY 1)").arg(ano));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP,"
                                     " SUM(CASE WHEN DATAE BETWEEN %1 AND %2 THEN VADEM ELSE 0 END) AS PER,"
                                     " SUM(VADEM) AS ACU FROM VIEWLIQ WHERE DATAE <= %2 GROUP BY 1)").arg(di, df));
    n += count(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VAREC) AS V FROM RECEIT"
                                     " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
    parser.addOptions({scaleOpt, dirOpt, yearOpt, runsOpt, bimOpt});
    parser.process(app);

    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const int scale = parser.value(scaleOpt).toInt(&ok1);
    const int year = parser.value(yearOpt).toInt(&ok2);
    const int runs = parser.value(runsOpt).toInt(&ok3);
    const int bimester = parser.value(bimOpt).toInt(&ok4);
    if (!ok1 || scale < 1 || !ok2 || year < 1901 || !ok3 || runs < 1 || !ok4 || bimester < 1 || bimester > 6) {
        std::fprintf(stderr, "w284-bench: escala, exercício, medidas ou bimestre inválidos (veja --help).\n");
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

        // The program's data module: its two connections and its store.
        Tdm modulo;
        if (!modulo.Conexao.Connected())
            return falha(QStringLiteral("a base do exercício %1 não abriu.").arg(year));
        modulo.ConexaoAnt.Open();
        TSQLConnection &atual = modulo.Conexao;
        TSQLConnection &anterior = modulo.ConexaoAnt;
        TTabelasTdm tabelas;
        StoreMedido store(tabelas);
        {
            // The line list and typed-data tables exist, as the form keeps them.
            TClientDataSet conf, dados;
            Cria_Tabela_Conf(store, conf, QStringLiteral("SP"));
            if (!store.exists(kAnx3Dados))
                Cria_Tabela_Dados(store, dados);
        }
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM RECEIT");
        line("revenue_postings", QString::number(count(anterior, countSql) + count(atual, countSql)));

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

        // Annex II for the bimester and the sixth (its year-end rules), the
        // same way: engine and floor alternating, medians compared.
        for (int b : bimester == 6 ? std::vector<int>{6} : std::vector<int>{bimester, 6}) {
            int anx2Statements = calculoAnx2(atual, store, year, b);
            pisoAnx2(atual, year, b);
            std::vector<double> e2, f2;
            for (int i = 0; i < runs; ++i)
                for (bool doEngine : {i % 2 == 0, i % 2 != 0}) {
                    t.restart();
                    if (doEngine) {
                        anx2Statements = calculoAnx2(atual, store, year, b);
                        e2.push_back(t.nsecsElapsed() / 1e9);
                    } else {
                        pisoAnx2(atual, year, b);
                        f2.push_back(t.nsecsElapsed() / 1e9);
                    }
                }
            const double me2 = median(e2), mf2 = median(f2);
            const QByteArray pre = "anx2_bim" + QByteArray::number(b) + "_";
            line((pre + "engine_median_s").constData(), seconds(me2));
            line((pre + "statements").constData(), QString::number(anx2Statements));
            line((pre + "floor_median_s").constData(), seconds(mf2));
            line((pre + "ratio").constData(), QString::number(mf2 > 0 ? me2 / mf2 : 0, 'f', 2));
        }

        // Annex I, revenue and expense engines, the same way.
        struct Motor {
            const char *nome;
            std::function<int(int)> calculo;
            std::function<void(int)> piso;
        };
        const Motor motores[] = {
            {"anx1rec", [&](int b) { return calculoAnx1Rec(atual, store, year, b); },
             [&](int b) { pisoAnx1Rec(atual, year, b); }},
            {"anx1des", [&](int b) { return calculoAnx1Des(atual, year, b); },
             [&](int b) { pisoAnx1Des(atual, year, b); }},
        };
        for (const Motor &m : motores)
            for (int b : bimester == 6 ? std::vector<int>{6} : std::vector<int>{bimester, 6}) {
                int n = m.calculo(b);
                m.piso(b);
                std::vector<double> e1, f1;
                for (int i = 0; i < runs; ++i)
                    for (bool doEngine : {i % 2 == 0, i % 2 != 0}) {
                        t.restart();
                        if (doEngine) {
                            n = m.calculo(b);
                            e1.push_back(t.nsecsElapsed() / 1e9);
                        } else {
                            m.piso(b);
                            f1.push_back(t.nsecsElapsed() / 1e9);
                        }
                    }
                const double me1 = median(e1), mf1 = median(f1);
                const QByteArray pre = QByteArray(m.nome) + "_bim" + QByteArray::number(b) + "_";
                line((pre + "engine_median_s").constData(), seconds(me1));
                line((pre + "statements").constData(), QString::number(n));
                line((pre + "floor_median_s").constData(), seconds(mf1));
                line((pre + "ratio").constData(), QString::number(mf1 > 0 ? me1 / mf1 : 0, 'f', 2));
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
