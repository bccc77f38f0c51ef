// w284-bench [--scale N] [--dir DIR] [--year YYYY] [--repeat N]
//
// Times the net current revenue engine (RREO annex III) for one bimester over
// both exercises against one grouped SQL pass that reads the same 24 months of
// revenue postings, on the demo databases of the given scale (made once and
// kept in DIR). Prints one figure a line, "name: value"; times are the best of
// --repeat runs, in seconds.

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/StoredTables.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/demo/DemoDb.h"
#include "sqlset/fb/FbClient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

using namespace rreo;

namespace {

void line(const char *name, const QString &value)
{
    std::printf("%s: %s\n", name, value.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString seconds(double s) { return QString::number(s, 'f', 3); }

std::unique_ptr<TSQLConnection> connect(const QString &dir, int year, const QString &name)
{
    auto c = std::make_unique<TSQLConnection>(name);
    c->SetConnectionName(QStringLiteral("FBConnection"));
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.SetValue(QStringLiteral("Database"), sqlset::demo::demoDatabasePath(dir, year));
    c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c->LoginPrompt = false;
    c->Open();
    return c;
}

// Reads every row of a statement; returns the number of rows.
qint64 drain(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    qint64 rows = 0;
    for (; !q.Eof(); q.Next()) {
        for (const auto &f : q.Fields())
            (void)f->AsString();
        ++rows;
    }
    q.Close();
    return rows;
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

// What the annex III print run computes for bimester 1: both exercises'
// twelve-month tables, the printed table with its formulas and the totals.
// The line list and typed-data tables exist beforehand, as the form keeps them.
void runEngine(TSQLConnection &previous, TSQLConnection &current, int year, int bimester, int &queries)
{
    static TMemoryStoredTables store;
    static bool typedTables = false;
    if (!typedTables) {
        TClientDataSet conf, dados;
        Cria_Tabela_Conf(store, conf, QStringLiteral("SP"));
        Cria_Tabela_Dados(store, dados);
        typedTables = true;
    }
    TRclParametros p;
    p.RCL_UF = QStringLiteral("SP");
    p.RCL_DataInicial = QStringLiteral("'01.%1.%2'").arg(2 * bimester - 1, 2, 10, QLatin1Char('0')).arg(year);
    p.RCL_DataFinal = QStringLiteral("'%1.%2.%3'")
                          .arg(QDate(year, 2 * bimester, 1).daysInMonth())
                          .arg(2 * bimester, 2, 10, QLatin1Char('0'))
                          .arg(year);
    p.TemBancoAnterior = true;
    TClientDataSet cdsAnt, cds;
    RclEstatisticas est;
    p.RCL_Ano = QString::number(year - 1);
    TRREO_ANX3_RCL::GeraQuadro(previous, store, p, cdsAnt, nullptr, &est);
    queries = est.consultas;
    p.RCL_Ano = QString::number(year);
    TRREO_ANX3_RCL::GeraQuadro(current, store, p, cds, nullptr, &est);
    queries += est.consultas;
    TRREO_ANX3_RCL::CalcDig(store, p, cdsAnt, cds);
    TRREO_ANX3_RCL::CAMPOS_CALCULADOS(store);
    TRREO_ANX3_RCL::Calcula_RCL(store, p);
    TRREO_ANX3_RCL::CALCULA_RCL_TOT(store, p);
    TRREO_ANX3_RCL::SALVA_RCL_TOT(store, p, year);
}

const QString kGroupedPass = QStringLiteral(
    "SELECT R.CODRE, EXTRACT(MONTH FROM E.DTLAN) AS MES, SUM(E.VAREC) AS VALOR"
    " FROM RECEIT E INNER JOIN RECDIS R ON (R.FICHA = E.FICHA)"
    " GROUP BY 1, 2");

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
    const QCommandLineOption dirOpt(QStringLiteral("dir"), QStringLiteral("Pasta das bases (criadas quando faltam)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption yearOpt(QStringLiteral("year"), QStringLiteral("Exercício."), QStringLiteral("YYYY"),
                                     QStringLiteral("2014"));
    const QCommandLineOption repeatOpt(QStringLiteral("repeat"), QStringLiteral("Repetições de cada medida (vale a menor)."),
                                       QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({scaleOpt, dirOpt, yearOpt, repeatOpt});
    parser.process(app);

    bool ok1 = false, ok2 = false, ok3 = false;
    const int scale = parser.value(scaleOpt).toInt(&ok1);
    const int year = parser.value(yearOpt).toInt(&ok2);
    const int repeat = parser.value(repeatOpt).toInt(&ok3);
    if (!ok1 || scale < 1 || !ok2 || !ok3 || repeat < 1) {
        std::fprintf(stderr, "w284-bench: escala, exercício ou repetições inválidos (veja --help).\n");
        return 2;
    }
    const QString dir = parser.isSet(dirOpt) ? parser.value(dirOpt)
                                             : QDir::temp().filePath(QStringLiteral("w284-bench-%1").arg(scale));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString lock = QDir::temp().filePath(QStringLiteral("w284-bench-fblock"));
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }

    try {
        line("scale", QString::number(scale));
        line("dir", dir);
        const bool have = QFileInfo::exists(sqlset::demo::demoDatabasePath(dir, year)) &&
                          QFileInfo::exists(sqlset::demo::demoDatabasePath(dir, year - 1));
        if (!have) {
            QDir().mkpath(dir);
            QElapsedTimer t;
            t.start();
            sqlset::demo::DemoOptions o;
            o.dir = dir;
            o.year = year;
            o.scale = scale;
            o.replace = true; // a half-made pair is made again
            sqlset::demo::createDemoDatabases(o);
            line("create_databases_s", seconds(t.elapsed() / 1000.0));
        }

        auto previous = connect(dir, year - 1, QStringLiteral("ConexaoAnt"));
        auto current = connect(dir, year, QStringLiteral("Conexao"));
        const QString countSql = QStringLiteral("SELECT COUNT(*) FROM RECEIT");
        line("revenue_postings", QString::number(count(*previous, countSql) + count(*current, countSql)));

        double engine = std::numeric_limits<double>::max(), grouped = engine;
        int queries = 0;
        qint64 groupedRows = 0;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer t;
            t.start();
            runEngine(*previous, *current, year, 1, queries);
            engine = std::min(engine, t.nsecsElapsed() / 1e9);

            t.restart();
            groupedRows = drain(*previous, kGroupedPass) + drain(*current, kGroupedPass);
            grouped = std::min(grouped, t.nsecsElapsed() / 1e9);
        }
        line("anx3_engine_s", seconds(engine));
        line("anx3_engine_queries", QString::number(queries));
        line("grouped_pass_s", seconds(grouped));
        line("grouped_pass_rows", QString::number(groupedRows));
        line("ratio", QString::number(grouped > 0 ? engine / grouped : 0, 'f', 2));

        struct rusage ru {};
        getrusage(RUSAGE_SELF, &ru);
        line("peak_rss_mb", QString::number(ru.ru_maxrss / 1024.0, 'f', 1)); // ru_maxrss is in KiB on Linux
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "w284-bench: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "w284-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
