// RREO annex IV on the demo databases: every computed row against its own
// year-to-date query run directly in SQL (current and previous exercise),
// the forecasts, appropriations, balances and reserve against hand-written
// sums, the total rows by their formulas, a fixed number of statements; the
// records marked "PR" when no entity is of type 8; the previous exercise's
// figures from the typed table and a damaged typed table; the execution
// bases; the deductions row; the 1328 setting of row 15; the whole print run
// of bimesters 1 and 6 against golden dumps of the stored table and of
// AN05-560.TXT, with the PDF's text, the SIGAP copy and the workbook cells.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo04/RREO04Impressao.h"
#include "rreo/anexo04/RREO_ANX4.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace rreo;
using testsupport::escalar;

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;

using testsupport::kAno;

// The demo database of an exercise, or a copy of it in `copia` for a test
// that changes data.
std::unique_ptr<TSQLConnection> conecta(int ano = kAno, QTemporaryDir *copia = nullptr)
{
    return testsupport::conectaDemo(kAno, ano, copia);
}

TAnx4Parametros parametros(int bimestre)
{
    TAnx4Parametros p;
    p.bimestre = bimestre;
    p.exercicio = kAno;
    return p;
}

const LinhaAnx4 &linha(const std::vector<LinhaAnx4> &ls, int seq)
{
    for (const LinhaAnx4 &l : ls)
        if (l.seq == seq)
            return l;
    throw std::out_of_range("no row");
}

// The seqs of the total rows, whose amounts come from their formulas.
const std::set<int> kTotais = {1, 2, 3, 4, 8, 13, 18, 21, 27, 30, 31, 34, 35, 39, 43, 47, 50, 60, 61, 65,
                               80, 81, 82, 83, 87, 96, 101, 110, 113};

QString fimBimestre(int ano, int b)
{
    return QDate(ano, 2 * b, QDate(ano, 2 * b, 1).daysInMonth()).toString(QStringLiteral("''dd.MM.yyyy''"));
}

// ---------------------------------------------------------------- the engine

class Anx4Engine : public ::testing::TestWithParam<int> {};

TEST_P(Anx4Engine, RowsMatchTheirOwnQueriesAndTotalsFollowTheirFormulas)
{
    const int b = GetParam();
    auto c = conecta();
    auto ant = conecta(kAno - 1);
    Anx4Estatisticas est;
    const std::vector<LinhaAnx4> ls = TRREO_ANX4::Calcula(*c, ant.get(), nullptr, parametros(b), &est);
    ASSERT_EQ(ls.size(), 86u);
    EXPECT_EQ(est.selecao, SelecaoRPPS::Entidade8);
    EXPECT_EQ(est.anterior, OrigemAnterior::BancoAnterior);
    // A fixed number of statements, none per row.
    EXPECT_LE(est.consultas, b == 6 ? 16 : 14);

    int verificadas = 0;
    for (const LinhaAnx4 &l : ls) {
        SCOPED_TRACE(l.seq);
        if (l.filtro.isEmpty() || kTotais.count(l.seq))
            continue;
        EXPECT_LE(l.filtro.size(), 1024);
        const double acumulado = escalar(*c, l.filtro);
        EXPECT_NEAR(l.v[a4Acumulado], l.seq == 25 ? std::abs(acumulado) : acumulado, 0.005);
        // The previous exercise: the same query up to its own bimester's end
        // (the balances: up to the current bound, which closes that year).
        const QString filtroAnt =
            l.quadro == 6 ? l.filtro : QString(l.filtro).replace(fimBimestre(kAno, b), fimBimestre(kAno - 1, b));
        const double anterior = escalar(*ant, filtroAnt);
        const bool inteiro = l.seq >= 14 && l.seq <= 16;
        EXPECT_NEAR(l.v[a4AcumuladoAnt], l.seq == 25 ? std::abs(anterior) : anterior, inteiro ? 0.5 : 0.005);
        ++verificadas;
    }
    EXPECT_GE(verificadas, 40);

    // Hand-written sums of the other columns.
    const QString fim = fimBimestre(kAno, b);
    EXPECT_NEAR(linha(ls, 5).v[a4PrevInicial],
                escalar(*c, "SELECT SUM(O.TOTOR) FROM RECORC O JOIN TABEMPRESA E ON E.EMPRESA = O.EMPRESA"
                            " WHERE E.TIPO = 8 AND (O.CODRE LIKE '1210.29.07%' OR O.CODRE LIKE '1210.29.15%')"),
                0.005);
    EXPECT_GT(linha(ls, 5).v[a4PrevInicial], 0);
    EXPECT_NEAR(linha(ls, 36).v[a4PrevAtual],
                escalar(*c, QStringLiteral("SELECT (SELECT SUM(D.DOTAC) FROM DESDIS D JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                                           " WHERE E.TIPO = 8 AND D.MODALIDADE <> '91' AND D.CATEC LIKE '3._.90.01%')"
                                           " + (SELECT COALESCE(SUM(A.VALOR), 0) FROM DESALD A JOIN DESDIS D ON D.FICHA = A.FICHA"
                                           " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE E.TIPO = 8 AND D.MODALIDADE <> '91'"
                                           " AND D.CATEC LIKE '3._.90.01%' AND A.DTLAN <= %1) FROM RDB$DATABASE")
                                .arg(fim)),
                0.005);
    EXPECT_GT(linha(ls, 36).v[a4Acumulado], 0);
    EXPECT_GT(linha(ls, 84).v[a4Acumulado], 0);
    EXPECT_GT(linha(ls, 111).v[a4Acumulado], 0);
    // Investments: the opening balance in bimester 1, otherwise the balance
    // before the bimester's second month.
    const QString contas = QStringLiteral(" FROM ORDCAI O JOIN DESCON D ON D.CONTA = O.CONTA JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                                          " WHERE E.TIPO = 8 AND D.BALCO LIKE '3114%'");
    const double primeiroMes =
        b == 1 ? escalar(*c, "SELECT SUM(D.SALDOINICIAL) FROM DESCON D JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                             " WHERE E.TIPO = 8 AND D.BALCO LIKE '3114%'")
               : escalar(*c, QStringLiteral("SELECT SUM(O.CREDI) - SUM(O.DEBIT)") + contas +
                                 QStringLiteral(" AND O.DTLAN < '01.%1.2014'").arg(2 * b, 2, 10, QLatin1Char('0')));
    EXPECT_NEAR(linha(ls, 77).v[a4PrevAtual], primeiroMes, 0.005);
    EXPECT_GT(linha(ls, 77).v[a4PrevAtual], 0);
    // The reserve of every entity, without the entity condition.
    const QString reserva = QStringLiteral("((D.CATEC LIKE '7%') OR (D.CATEC LIKE '9%' AND D.TIPO = 'PR'))");
    const double dotacaoReserva = escalar(*c, QStringLiteral("SELECT SUM(D.DOTAC) FROM DESDIS D WHERE D.EMPRESA IS NOT NULL AND ") + reserva);
    EXPECT_GT(dotacaoReserva, 0);
    EXPECT_NEAR(linha(ls, 70).v[a4PrevInicial], dotacaoReserva, 0.005);
    EXPECT_NEAR(linha(ls, 70).v[a4Acumulado],
                dotacaoReserva + escalar(*c, QStringLiteral("SELECT COALESCE(SUM(A.VALOR), 0) FROM DESALD A JOIN DESDIS D ON D.FICHA = A.FICHA"
                                                            " WHERE A.DTLAN <= %1 AND ")
                                                 .arg(fim) + reserva),
                0.005);
    EXPECT_EQ(linha(ls, 70).v[a4PrevAtual], 0.0);

    // Totals: row 1 subtracts the deductions, row 27 adds the intra-budget
    // revenues, row 50 is revenues minus expenses, block 4 stays zero.
    for (int col = 0; col < 5; ++col) {
        auto v = [&](int seq) { return linha(ls, seq).v[size_t(col)]; };
        double r1 = 0;
        for (int s : {5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 22, 23, 24})
            r1 += v(s);
        EXPECT_NEAR(v(1), r1 - v(25), 1e-6);
        EXPECT_NEAR(v(27), r1 - v(25) + v(26), 1e-6);
        EXPECT_NEAR(v(50), v(27) - v(47), 1e-6);
        EXPECT_NEAR(v(101), v(80) + v(96) - v(100), 1e-6);
        EXPECT_NEAR(v(113), v(111) + v(112), 1e-6);
        EXPECT_EQ(v(60), 0.0);
    }
    // At the year's end the unpaid commitments count as executed in row 47.
    const LinhaAnx4 &r47 = linha(ls, 47);
    const double rp = linha(ls, 30).v[a4RpNaoProc] + linha(ls, 46).v[a4RpNaoProc];
    EXPECT_NEAR(r47.v[a4RpNaoProc], rp, 1e-6);
    EXPECT_NEAR(r47.v[a4Acumulado], linha(ls, 30).v[a4Acumulado] + linha(ls, 46).v[a4Acumulado] + (b == 6 ? rp : 0.0), 1e-6);
    if (b == 6) {
        EXPECT_GT(rp, 0);
        EXPECT_NEAR(linha(ls, 36).v[a4RpNaoProc],
                    escalar(*c, "SELECT SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.2014') A JOIN DESPES P ON P.PKEMP = A.PKEMP"
                                " JOIN DESDIS D ON D.FICHA = P.FICHA JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                                " WHERE E.TIPO = 8 AND D.MODALIDADE <> '91' AND P.CATEC LIKE '3._.90.01%'"),
                    0.005);
    } else {
        EXPECT_EQ(rp, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx4Engine, ::testing::Values(1, 6));

TEST(Anx4Engine, WithoutAnEntityOfType8TheRecordsMarkedPRAreTheRegime)
{
    QTemporaryDir copia;
    auto c = conecta(kAno, &copia);
    c->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 1 WHERE TIPO = 8"));
    Anx4Estatisticas est;
    const auto ls = TRREO_ANX4::Calcula(*c, nullptr, nullptr, parametros(3), &est);
    EXPECT_EQ(est.selecao, SelecaoRPPS::MarcaPR);
    EXPECT_EQ(est.anterior, OrigemAnterior::Nenhuma);
    // The contributions of the demo are kind "CS", its investment income "PR".
    EXPECT_EQ(linha(ls, 5).v[a4Acumulado], 0.0);
    const double rendimentos = escalar(*c, "SELECT SUM(R.VAREC) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA"
                                           " WHERE D.TIPO = 'PR' AND D.CODRE LIKE '1322%' AND R.DTLAN <= '30.06.2014'");
    EXPECT_GT(rendimentos, 0);
    EXPECT_NEAR(linha(ls, 15).v[a4Acumulado], rendimentos, 0.005);
    for (const LinhaAnx4 &l : ls) {
        SCOPED_TRACE(l.seq);
        EXPECT_EQ(l.v[a4AcumuladoAnt], 0.0);
        if (!l.filtro.isEmpty() && !kTotais.count(l.seq)) {
            EXPECT_TRUE(l.filtro.contains(QStringLiteral("'PR'")));
            EXPECT_NEAR(l.v[a4Acumulado], std::abs(escalar(*c, l.filtro)), 0.005);
        }
    }
    // The balances: row 76 takes the investment accounts, rows 77 and 78 stay
    // empty.
    const double bancos = escalar(*c, "SELECT SUM(O.CREDI) - SUM(O.DEBIT) FROM ORDCAI O JOIN DESCON D ON D.CONTA = O.CONTA"
                                      " WHERE D.TIPO = 'PR' AND (D.BALCO LIKE '3112%' OR D.BALCO LIKE '3113%'"
                                      " OR D.BALCO LIKE '3114%' OR D.BALCO LIKE '3121%') AND O.DTLAN <= '30.06.2014'");
    EXPECT_GT(escalar(*c, "SELECT COUNT(*) FROM DESCON WHERE TIPO = 'PR' AND BALCO LIKE '3114%'"), 0);
    EXPECT_NEAR(linha(ls, 76).v[a4Acumulado], bancos, 0.005);
    for (int seq : {77, 78})
        for (double v : linha(ls, seq).v)
            EXPECT_EQ(v, 0.0) << seq;
}

// The records marked "PR" in detail: the typed table is not read, the
// previous database gives every previous figure but the balances', the
// year-end switch alone decides the regime's expenses, the intra-budget ones
// are always liquidated, rows 13 to 16 keep every decimal and the 1328
// setting does not apply; row 25 stays positive.
TEST(Anx4Engine, RecordsMarkedPRTakeTheirOwnRules)
{
    QTemporaryDir copia;
    auto c = conecta(kAno, &copia);
    auto ant = conecta(kAno - 1);
    c->ExecuteDirect(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 1 WHERE TIPO = 8"));
    // A regime deduction and a posting with fractions of a cent on row 15.
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, TIPO) VALUES (90001, '9510.29.07.00', 3, -1000, 'PR')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECORC (CODRE, EMPRESA, TOTOR, TIPO) VALUES ('9510.29.07.00', 3, -1000, 'PR')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, VAREC, DTLAN) VALUES (990001, 90001, -250, '10.01.2014')"));
    const QString ficha1322 = QString::number(int(escalar(*c, "SELECT MIN(FICHA) FROM RECDIS WHERE CODRE LIKE '1322%' AND TIPO = 'PR'")));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, TIPO) VALUES (90002, '1328.00.00', 3, 0, 'PR')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (990002, %1, 90002, 77.7, '12.01.2014')")
                         .arg(ficha1322));
    c->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET CGC = '11.222.333/0001-44'"));

    auto execucao = [&](const QString &origem, int b, const QString &cond) {
        const QString sql = origem == QLatin1String("L")
                                ? QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES P ON P.PKEMP = L.PKEMP"
                                                 " JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.TIPO LIKE 'PR' AND %1 AND L.DATAE <= %2")
                                : QStringLiteral("SELECT SUM(P.VADEM) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA"
                                                 " WHERE D.TIPO LIKE 'PR' AND %1 AND P.DATAE <= %2");
        return escalar(*c, sql.arg(cond, fimBimestre(kAno, b)));
    };
    const QString r36 = QStringLiteral("D.MODALIDADE <> '91' AND P.CATEC LIKE '3._.90.01%'");
    const QString r111 = QStringLiteral("D.MODALIDADE = '91' AND P.CATEC LIKE '3%'");
    ASSERT_NE(execucao(QStringLiteral("E"), 2, r36), execucao(QStringLiteral("L"), 2, r36));

    const DigitadoAnx4 digitado = {{5, {11, 12, 13, 14, 15, 16}}, {15, {1, 2, 3, 4, 5, 6}}, {36, {21, 22, 23, 24, 25, 26}}};
    struct Caso {
        int bimestre;
        bool stn, pr;
        bool bloco2Empenhado;
    };
    for (const Caso &k : {Caso{2, false, true, false}, Caso{6, true, false, true}, Caso{6, true, true, true}}) {
        SCOPED_TRACE(QStringLiteral("b%1 stn%2 pr%3").arg(k.bimestre).arg(k.stn).arg(k.pr).toStdString());
        TAnx4Parametros p = parametros(k.bimestre);
        p.empenhadoStn = k.stn;
        p.empenhadoPr = k.pr;
        p.cnpjExclusao1328 = QStringLiteral("11222333000144");
        Anx4Estatisticas est;
        const auto ls = TRREO_ANX4::Calcula(*c, nullptr, &digitado, p, &est);
        EXPECT_EQ(est.anterior, OrigemAnterior::Nenhuma);
        for (const LinhaAnx4 &l : ls) {
            EXPECT_EQ(l.v[a4AcumuladoAnt], 0.0) << l.seq;
            EXPECT_EQ(l.v[a4RpNaoProcAnt], 0.0) << l.seq;
        }
        const QString base36 = k.bloco2Empenhado ? QStringLiteral("E") : QStringLiteral("L");
        EXPECT_NEAR(linha(ls, 36).v[a4Acumulado], execucao(base36, k.bimestre, r36), 0.005);
        EXPECT_NEAR(linha(ls, 111).v[a4Acumulado], execucao(QStringLiteral("L"), k.bimestre, r111), 0.005);
        // Row 15 keeps the posting that deducts from 1328, and every decimal.
        const double r15 = escalar(*c, QStringLiteral("SELECT SUM(R.VAREC) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA"
                                                      " WHERE D.TIPO = 'PR' AND D.CODRE LIKE '1322%' AND R.DTLAN <= %1")
                                           .arg(fimBimestre(kAno, k.bimestre)));
        EXPECT_NEAR(linha(ls, 15).v[a4Acumulado], r15, 1e-6);
        EXPECT_EQ(linha(ls, 25).v[a4Acumulado], 250.0);
        EXPECT_EQ(linha(ls, 25).v[a4PrevInicial], 1000.0);
    }

    // With the previous exercise's database: every previous figure from it,
    // but none for the balances.
    const auto comAnterior = TRREO_ANX4::Calcula(*c, ant.get(), &digitado, parametros(6), nullptr);
    double anteriores = 0;
    for (const LinhaAnx4 &l : comAnterior) {
        if (l.quadro == 6)
            EXPECT_EQ(l.v[a4AcumuladoAnt], 0.0) << l.seq;
        else
            anteriores += std::abs(l.v[a4AcumuladoAnt]);
    }
    EXPECT_GT(anteriores, 0);
}

TEST(Anx4Engine, PreviousFiguresFromTheTypedTableWhenThePreviousDatabaseIsMissing)
{
    auto c = conecta();
    DigitadoAnx4 digitado = {{5, {11, 12, 13, 14, 15, 16}}, {36, {21, 22, 23, 24, 25, 26}}, {77, {31, 32, 33, 34, 35, 36}}};
    for (int b : {2, 6}) {
        SCOPED_TRACE(b);
        Anx4Estatisticas est;
        const auto ls = TRREO_ANX4::Calcula(*c, nullptr, &digitado, parametros(b), &est);
        EXPECT_EQ(est.anterior, OrigemAnterior::TabelaDigitada);
        EXPECT_EQ(linha(ls, 5).v[a4AcumuladoAnt], 10 + b);
        EXPECT_EQ(linha(ls, 36).v[a4AcumuladoAnt], 20 + b);
        EXPECT_EQ(linha(ls, 36).v[a4RpNaoProcAnt], b == 6 ? 26 : 0);
        EXPECT_EQ(linha(ls, 77).v[a4AcumuladoAnt], 30 + b);
        // A row the table does not hold, and a total row of typed figures.
        EXPECT_EQ(linha(ls, 6).v[a4AcumuladoAnt], 0.0);
        EXPECT_EQ(linha(ls, 4).v[a4AcumuladoAnt], 10 + b);
    }
    const auto sem = TRREO_ANX4::Calcula(*c, nullptr, nullptr, parametros(6), nullptr);
    for (const LinhaAnx4 &l : sem) {
        EXPECT_EQ(l.v[a4AcumuladoAnt], 0.0) << l.seq;
        EXPECT_EQ(l.v[a4RpNaoProcAnt], 0.0) << l.seq;
    }
}

TEST(Anx4Engine, TypedTableThatCannotBeUsedIsReportedAndKept)
{
    TMemoryStoredTables store;
    DigitadoAnx4 d;
    EXPECT_FALSE(TRREO_ANX4::CarregaDigitado(store, d));
    // A table without its bimester columns, then a packet that is not a table.
    TClientDataSet t;
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("VALOR01"), ftCurrency);
    t.CreateDataSet();
    store.save(kAnx4Prev, t);
    try {
        TRREO_ANX4::CarregaDigitado(store, d);
        FAIL() << "a table without VALOR02..06 was used";
    } catch (const ETabelaDigitadaAnx4 &e) {
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("VALOR02"))) << e.mensagem.toStdString();
    }
    store.packets[kAnx4Prev] = QByteArray("<DATAPACKET><lixo");
    EXPECT_THROW(TRREO_ANX4::CarregaDigitado(store, d), ETabelaDigitadaAnx4);
    EXPECT_EQ(store.packets[kAnx4Prev], QByteArray("<DATAPACKET><lixo"));
}

TEST(Anx4Engine, ExecutionBasisFollowsTheModuleSwitches)
{
    auto c = conecta();
    auto liquidado = [&](int b, const QString &cond) {
        return escalar(*c, QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES P ON P.PKEMP = L.PKEMP JOIN DESDIS D ON D.FICHA = P.FICHA"
                                          " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE E.TIPO = 8 AND %1 AND L.DATAE <= %2")
                               .arg(cond, fimBimestre(kAno, b)));
    };
    auto empenhado = [&](int b, const QString &cond) {
        return escalar(*c, QStringLiteral("SELECT SUM(P.VADEM) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA"
                                          " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE E.TIPO = 8 AND %1 AND P.DATAE <= %2")
                               .arg(cond, fimBimestre(kAno, b)));
    };
    const QString r36 = QStringLiteral("D.MODALIDADE <> '91' AND P.CATEC LIKE '3._.90.01%'");
    const QString r111 = QStringLiteral("D.MODALIDADE = '91' AND P.CATEC LIKE '3%'");
    struct Caso {
        int bimestre;
        bool stn, pr;
        bool bloco2Empenhado, bloco8Empenhado;
    };
    for (const Caso &k : {Caso{3, true, false, false, false}, Caso{6, true, false, true, false},
                          Caso{6, false, false, false, false}, Caso{2, false, true, true, true}}) {
        SCOPED_TRACE(QStringLiteral("b%1 stn%2 pr%3").arg(k.bimestre).arg(k.stn).arg(k.pr).toStdString());
        TAnx4Parametros p = parametros(k.bimestre);
        p.empenhadoStn = k.stn;
        p.empenhadoPr = k.pr;
        const auto ls = TRREO_ANX4::Calcula(*c, nullptr, nullptr, p, nullptr);
        EXPECT_NEAR(linha(ls, 36).v[a4Acumulado], k.bloco2Empenhado ? empenhado(k.bimestre, r36) : liquidado(k.bimestre, r36), 0.005);
        EXPECT_NEAR(linha(ls, 111).v[a4Acumulado], k.bloco8Empenhado ? empenhado(k.bimestre, r111) : liquidado(k.bimestre, r111), 0.005);
    }
    // The two bases differ on the demo, so the cases above tell them apart.
    EXPECT_NE(empenhado(3, r36) + empenhado(3, r111), liquidado(3, r36) + liquidado(3, r111));
}

// A deduction account of the regime and a revenue that deducts from a 1328
// revenue: row 25 stays positive and is subtracted; row 15 leaves the
// posting out only for the entity of the setting.
TEST(Anx4Engine, DeductionsArePositiveAndThe1328SettingActsOnRow15)
{
    QTemporaryDir copia;
    auto c = conecta(kAno, &copia);
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, TIPO) VALUES (90001, '9510.29.07.00', 3, -1000, 'CS')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, TOTOR, TIPO) VALUES (90002, '1328.00.00', 3, 0, 'PR')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECORC (CODRE, EMPRESA, TOTOR, TIPO) VALUES ('9510.29.07.00', 3, -1000, 'CS')"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, VAREC, DTLAN) VALUES (990001, 90001, -250, '10.01.2014')"));
    const QString ficha1322 = QString::number(int(escalar(*c, "SELECT MIN(FICHA) FROM RECDIS WHERE CODRE LIKE '1322%' AND EMPRESA = 3")));
    c->ExecuteDirect(QStringLiteral("INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, VAREC, DTLAN) VALUES (990002, %1, 90002, 77.7, '12.01.2014')")
                         .arg(ficha1322));
    c->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET CGC = '11.222.333/0001-44'"));

    TAnx4Parametros p = parametros(1);
    const auto semRegra = TRREO_ANX4::Calcula(*c, nullptr, nullptr, p, nullptr);
    EXPECT_EQ(linha(semRegra, 25).v[a4Acumulado], 250.0);
    EXPECT_EQ(linha(semRegra, 25).v[a4PrevInicial], 1000.0);
    double soma = 0;
    for (int s : {5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 22, 23, 24})
        soma += linha(semRegra, s).v[a4Acumulado];
    EXPECT_NEAR(linha(semRegra, 1).v[a4Acumulado], soma - 250.0, 1e-6);

    struct Caso {
        QString ajuste;
        double diferenca;
    };
    for (const Caso &k : {Caso{QStringLiteral("11222333000144"), 77.7}, Caso{QStringLiteral("11.222.333/0001-44"), 77.7},
                          Caso{QStringLiteral("99.999.999/0001-99"), 0.0}, Caso{QString(), 0.0}}) {
        SCOPED_TRACE(k.ajuste.toStdString());
        p.cnpjExclusao1328 = k.ajuste;
        const auto ls = TRREO_ANX4::Calcula(*c, nullptr, nullptr, p, nullptr);
        EXPECT_NEAR(linha(semRegra, 15).v[a4Acumulado] - linha(ls, 15).v[a4Acumulado], k.diferenca, 0.001);
        EXPECT_EQ(ls.size(), semRegra.size());
        EXPECT_NEAR(linha(ls, 15).v[a4Acumulado], escalar(*c, linha(ls, 15).filtro), 0.005);
    }
}

// ---------------------------------------------------------------- the print run

using ContextoTeste = testsupport::ContextoRreoTeste;
using Execucao = testsupport::ExecucaoRreo<TRREO04Impressao>;

QString brasileiro(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }

class Anx4Impressao : public ::testing::TestWithParam<int> {};

TEST_P(Anx4Impressao, StoredTableImportFilePdfAndSigapCopy)
{
    const int b = GetParam();
    auto c = conecta();
    auto ant = conecta(kAno - 1);
    Execucao x(*c, ant.get());
    ASSERT_TRUE(x.pastaCriada);
    FazAnexoRREO.fill(false);
    x.run.Tag = 1;
    x.run.FecharForm = false;
    TRREO04Impressao &run = x.abre();
    run.c.combomes = b - 1;
    run.combomesChange();
    run.c.grunid = 1; // thousands on paper only
    ASSERT_TRUE(x.imprime());
    EXPECT_TRUE(run.bancoAnterior);
    EXPECT_TRUE(FazAnexoRREO[4]);

    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx4, t));
    TClientDataSet sigap;
    ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(b, kSufixoSigapAnx4), sigap));
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx4), testsupport::dumpTable(t, kAnx4));
    EXPECT_TRUE(x.store.exists(kAnx4MA));
    // The stored table in reais whatever unit was printed; RP only in December.
    ASSERT_TRUE(t.Locate(QStringLiteral("SEQ"), QVariantList{27}));
    const double receitas = t.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat();
    EXPECT_DOUBLE_EQ(receitas, linha(run.linhas, 27).v[a4Acumulado]);
    EXPECT_EQ(t.FieldByName(QStringLiteral("RP_NAO_PROCESSADO"))->IsNull(), b != 6);

    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    const QString dump = testsupport::dumpTable(t, kAnx4) + QStringLiteral("# AN05-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo04/golden/RREO04_BIM%1.txt").arg(b)));
    // Revenue records carry the updated forecast in bimester 1 only.
    const QString rec5 = RegistroAN05(QStringLiteral("Rec"), QStringLiteral("AtivoCivil"), kAno, 2 * b,
                                      {b == 1 ? linha(run.linhas, 5).v[a4PrevAtual] : 0.0, linha(run.linhas, 5).v[a4Acumulado]});
    EXPECT_TRUE(arquivo.contains(rec5));
    EXPECT_FALSE(arquivo.contains(QStringLiteral("05RecResConRPPS")));

    // The PDF: the tables' titles and row 27 in thousands.
    const QString pdf = textoPdf(run.ultimoPdf());
    for (const char *titulo : {"DEMONSTRATIVOS DAS RECEITAS E DESPESAS PREVIDENCIÁRIAS", "DESPESAS PREVIDENCIÁRIAS",
                               "RESERVA ORÇAMENTÁRIA DO RPPS", "BENS E DIREITOS DO RPPS", "RECEITAS INTRA-ORÇAMENTÁRIAS - RPPS",
                               "DESPESAS INTRA-ORÇAMENTÁRIAS - RPPS", "R$ Milhares"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(titulo))) << titulo;
    EXPECT_TRUE(pdf.contains(brasileiro(receitas / 1000))) << brasileiro(receitas / 1000).toStdString();
    EXPECT_FALSE(pdf.contains(brasileiro(receitas)));
    EXPECT_TRUE(pdf.contains(RotuloAcumuladoAnx4(b, kAno - 1)));
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx4Impressao, ::testing::Values(1, 6));

TEST(Anx4Impressao, DamagedTypedTableStopsThePrintAndKeepsEverything)
{
    auto c = conecta();
    Execucao x(*c);
    x.store.packets[kAnx4Prev] = QByteArray("nada");
    x.store.packets[kAnx4] = QByteArray("anterior");
    TRREO04Impressao &run = x.abre();
    run.c.combomes = 2;
    EXPECT_FALSE(run.BtnImprimirClick());
    ASSERT_EQ(x.ui.erros().size(), 1);
    EXPECT_TRUE(x.ui.erros().first().contains(kAnx4Prev));
    EXPECT_EQ(x.store.packets[kAnx4Prev], QByteArray("nada"));
    EXPECT_EQ(x.store.packets[kAnx4], QByteArray("anterior"));
    EXPECT_EQ(x.ui.visualizacoes, 0);
}

TEST(Anx4Impressao, MissingPreviousDatabaseIsToldAndTheTypedFiguresPrint)
{
    auto c = conecta();
    Execucao x(*c);
    TClientDataSet t;
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    for (int i = 1; i <= 6; ++i)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0')), ftCurrency);
    t.CreateDataSet();
    t.Append();
    t.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(6);
    t.FieldByName(QStringLiteral("VALOR02"))->SetAsCurrency(4321);
    t.Post();
    x.store.save(kAnx4Prev, t);
    TRREO04Impressao &run = x.abre();
    run.c.combomes = 1;
    ASSERT_TRUE(run.BtnImprimirClick());
    EXPECT_FALSE(run.bancoAnterior);
    bool avisou = false;
    for (const auto &m : x.ui.mensagens())
        avisou = avisou || (m.texto.contains(QStringLiteral("exercício anterior")) && m.texto.contains(kAnx4Prev));
    EXPECT_TRUE(avisou);
    EXPECT_EQ(linha(run.linhas, 6).v[a4AcumuladoAnt], 4321.0);
}

using testsupport::FormPlanilha;

TEST(Anx4Impressao, MaranhaoWorkbookSheet5)
{
    auto c = conecta();
    auto ant = conecta(kAno - 1);
    testsupport::ExecucaoPlanilhaRreo<TRREO04Impressao> x(*c, ant.get());
    ASSERT_TRUE(x.planilhaCriada);
    TRREO04Impressao &run = x.abre();
    run.c.combomes = 1;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    EXPECT_EQ(x.ui.p.folha, 5);
    auto celula = [&](const QString &n) { return x.celula(n); };
    EXPECT_EQ(celula(QStringLiteral("F12")).toString(), QStringLiteral("Jan a Abr 2014"));
    EXPECT_EQ(celula(QStringLiteral("G82")).toString(), QStringLiteral("Jan a Abr 2013"));
    // Row 5 (line 17), row 77 (line 85, the assets' columns), row 111 (line 118).
    EXPECT_DOUBLE_EQ(celula(QStringLiteral("F17")).toDouble(), linha(run.linhas, 5).v[a4Acumulado]);
    EXPECT_DOUBLE_EQ(celula(QStringLiteral("H17")).toDouble(), linha(run.linhas, 5).v[a4AcumuladoAnt]);
    EXPECT_DOUBLE_EQ(celula(QStringLiteral("C85")).toDouble(), linha(run.linhas, 77).v[a4PrevAtual]);
    EXPECT_DOUBLE_EQ(celula(QStringLiteral("I85")).toDouble(), linha(run.linhas, 77).v[a4AcumuladoAnt]);
    EXPECT_FALSE(celula(QStringLiteral("B85")).isValid());
    EXPECT_DOUBLE_EQ(celula(QStringLiteral("D118")).toDouble(), linha(run.linhas, 111).v[a4Periodo]);
    // The reserve (line 79) and the lines 76 to 82 receive nothing.
    for (const char *n : {"F79", "F76", "B76"})
        EXPECT_FALSE(celula(QString::fromLatin1(n)).isValid()) << n;
    EXPECT_TRUE(celula(QStringLiteral("A121")).isValid());
}

// A Maranhão entity without a usable workbook is told, whether the list
// names none (no question then) or names a file that is not there; nothing
// is written and the import file still follows.
TEST(Anx4Impressao, MaranhaoWithoutAWorkbookIsTold)
{
    auto c = conecta();
    struct Caso {
        const char *nome;
        bool comCaminho;
        int perguntas;
    };
    for (const Caso &k : {Caso{"sem caminho", false, 0}, Caso{"arquivo ausente", true, 1}}) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir raiz;
        ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/exporta")));
        TMemoryStoredTables store;
        ContextoTeste ctx(*c, nullptr, store, raiz.path());
        ctx.estado = QStringLiteral("MA");
        FormPlanilha ui;
        if (k.comCaminho)
            ui.caminho = raiz.filePath(QStringLiteral("nao-existe.xls"));
        auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
        w284::ui::ScopedMessageSink sink{mensagens};
        mensagens->answerNext(w284::ui::mrOk); // the previous database's notice
        mensagens->answerNext(w284::ui::mrYes);
        TRREO04Impressao run(ctx, ui);
        run.FormCreate();
        run.FormShow();
        run.c.combomes = 0;
        ASSERT_TRUE(run.BtnImprimirClick()) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        int avisos = 0, perguntas = 0;
        for (const auto &m : mensagens->entries()) {
            avisos += m.text == kPlanilhaNaoExiste;
            perguntas += m.text == kPerguntaPlanilha;
        }
        EXPECT_EQ(avisos, 1) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(perguntas, k.perguntas);
        EXPECT_TRUE(ui.p.celulas.empty());
        EXPECT_EQ(ui.p.folha, 0);
        EXPECT_FALSE(run.ultimoArquivoTexto().isEmpty());
    }
}

// Piauí's layout prints the court's heading and reference; the sixth
// bimester prints its note when the option is ticked, and dashes in place of
// the unpaid commitments on the expense total and the result; a second
// print from the same form starts afresh (no amount of the first leaks).
TEST(Anx4Impressao, PiauiHeadingSixthBimesterNoteAndASecondPrint)
{
    auto c = conecta();
    auto ant = conecta(kAno - 1);
    Execucao x(*c, ant.get());
    x.ctx.estado = QStringLiteral("PI");
    TRREO04Impressao &run = x.abre();
    ASSERT_TRUE(run.c.rgVisivel);
    EXPECT_EQ(run.c.rgItens, (QStringList{QStringLiteral("ANEXO 4 STN"), QStringLiteral("ANEXO 28 TCE-PI")}));
    run.c.rg = 1;
    run.c.combomes = 5;
    run.combomesChange();
    run.c.chValor = true;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.erros();
    const auto sexto = run.linhas;
    QString pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("ANEXO XXVIII")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Referência:")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Nota: Durante o exercício")));
    for (const QString &l : pdf.split(QLatin1Char('\n'))) {
        if (l.contains(QStringLiteral("TOTAL DAS DESPESAS PRECIDENCIÁRIAS")) || l.contains(QStringLiteral("RESULTADO PREVIDENCÍARIO"))) {
            SCOPED_TRACE(l.toStdString());
            // The amounts follow the name's closing parenthesis.
            const QStringList valores = l.mid(l.lastIndexOf(QLatin1Char(')')) + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            EXPECT_EQ(valores.count(QStringLiteral("-")), 2);
            EXPECT_EQ(valores.size(), 7);
        }
    }

    // Back to the STN layout, the first bimester, the note unticked.
    run.c.rg = 0;
    run.c.combomes = 0;
    run.combomesChange();
    ASSERT_TRUE(run.BtnImprimirClick());
    pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX041.PDF"))) << run.ultimoPdf().toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("ANEXO XXVIII")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Nota: Durante o exercício")));
    const auto primeiro = TRREO_ANX4::Calcula(*c, ant.get(), nullptr, run.parametros, nullptr);
    ASSERT_EQ(primeiro.size(), run.linhas.size());
    for (size_t i = 0; i < primeiro.size(); ++i)
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(run.linhas[i].v[k], primeiro[i].v[k]) << run.linhas[i].seq << " col " << k;
    EXPECT_NE(linha(sexto, 27).v[a4Acumulado], linha(run.linhas, 27).v[a4Acumulado]);
}

// The TCE-MS export opens the annex to print by itself: it prints, sets the
// annex's flag from the ticked box and closes.
TEST(Anx4Impressao, TceMsRunPrintsClosesAndSetsItsFlag)
{
    auto c = conecta();
    auto ant = conecta(kAno - 1);
    Execucao x(*c, ant.get());
    TRREO04Impressao &run = x.run;
    run.Tag = 1;
    run.FecharForm = true;
    run.FormCreate();
    run.c.combomes = 2;
    FazAnexoRREO[4] = false;
    run.FormShow();
    EXPECT_TRUE(FazAnexoRREO[4]);
    EXPECT_EQ(x.ui.visualizacoes, 1);
    EXPECT_EQ(x.ui.fechamentos, 1);
    EXPECT_TRUE(x.store.exists(kAnx4));
    FazAnexoRREO[4] = false;
}

TEST(Anx4Catalogo, HeadlessToolPrintsAnnexIV)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo04"), QStringLiteral("RREO4"), QStringLiteral("1"),
        {QStringLiteral("STN_RREO_ANX041.PDF"),
         QStringLiteral("AN05-560.TXT"),
         QStringLiteral("Tabela: RREO_ANEXO04.XML")});

    // A Maranhão entity: without a workbook to fill, the batch run skips the
    // sheet with a note and is done.
    {
        TSQLConnection c;
        c.SetConnectionName(QStringLiteral("FBConnection"));
        c.SetDriverName(QStringLiteral("Firebird"));
        c.Params.SetValue(QStringLiteral("Database"), inst.databasePath(inst.year()));
        c.LoginPrompt = false;
        c.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = 'MA'"));
    }
    const auto ma = testsupport::ExecutaAnexoDemo(inst, QStringLiteral("RREO4"), QStringLiteral("1"));
    EXPECT_EQ(ma.codigo, 0) << ma.texto();
    EXPECT_TRUE(ma.saida.contains(QStringLiteral("STN_RREO_ANX041.PDF"))) << ma.saida.toStdString();
    EXPECT_TRUE(ma.erros.contains(kPlanilhaPuladaLote)) << ma.erros.toStdString();
    EXPECT_FALSE(ma.erros.contains(kPlanilhaNaoExiste)) << ma.erros.toStdString();
}

} // namespace
