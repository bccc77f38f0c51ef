// RREO annex V's engine on the demo databases: every ledger line against its
// own per-line query run in SQL (the three dates, the entity kinds, the
// account lists), the formula lines and the nominal result from the rounded
// values, two statements whatever the lines; the rows of RO and of the other
// states; the thousands; and, on copies, the rules of the account lists (an
// account listed twice, a removed account, an empty list), São Paulo's
// history-year rule and the floor of the deductions.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo05/RREO_ANX5.h"
#include "rreo/frame/AnnexRun.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace rreo;

namespace {

using testsupport::kAno;

std::unique_ptr<TSQLConnection> conectaAnx5(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

TAnx5Parametros parametros(int bimestre, const QString &uf, int divisor = 1)
{
    const PeriodoBimestre p = PeriodoBimestre::de(ItensBimestre().at(bimestre - 1), kAno);
    TAnx5Parametros par;
    par.ANX5_Ano = QString::number(kAno);
    par.ANX5_UF = uf;
    par.ANX5_DataInicial = p.sqlDataInicial();
    par.ANX5_DataFinal = p.sqlDataFinal();
    par.ANX5_Divisor = divisor;
    return par;
}

// A line's balance for one period straight from the ledger, with the line's
// conditions written out here: the entity kind, the period, the accounts of
// its list (or the privatisation revenue's fixed condition).
double saldoSql(TSQLConnection &c, const DefinicaoAnx5 &d, const QString &periodo, const QString &extra = {})
{
    const QString entidade = d.tipo == QLatin1String("PR") ? QStringLiteral("E.TIPO = 8")
                                                           : QStringLiteral("(E.TIPO <> 8 OR E.TIPO IS NULL)");
    const QString linha =
        d.fonte == FonteAnx5::Privatizacao
            ? QStringLiteral("C.BALCO LIKE '621200000%' AND C.CODRE LIKE '221101%'")
            : QStringLiteral("EXISTS (SELECT 1 FROM STN_SQL S WHERE S.ANEXO = 'RREO05' AND S.EXERCICIO = '%1'"
                             " AND S.ITEM = %2 AND S.BALCO = C.BALCO AND S.TIPO IN ('U','S'))")
                  .arg(kAno)
                  .arg(d.seq);
    const QString valor = d.natureza == u'C' ? QStringLiteral("C.CREDI - C.DEBIT") : QStringLiteral("C.DEBIT - C.CREDI");
    return testsupport::escalar(
        c, QStringLiteral("SELECT SUM(%1) FROM CONDIA_TCE C JOIN CONPLA_TCE P ON P.BALCO = C.BALCO"
                          " JOIN TABEMPRESA E ON E.EMPRESA = C.UG WHERE %2 AND %3 AND %4 %5")
               .arg(valor, entidade, periodo, linha, extra));
}

const LinhaAnx5 *linha(const std::vector<LinhaAnx5> &v, int seq)
{
    for (const LinhaAnx5 &l : v)
        if (l.def.seq == seq)
            return &l;
    return nullptr;
}

struct CasoEngine {
    int bimestre;
    const char *uf;
};

class Anx5Engine : public ::testing::TestWithParam<CasoEngine> {};

TEST_P(Anx5Engine, LedgerLinesMatchSqlAndFormulaLinesFollowTheirOperands)
{
    const CasoEngine caso = GetParam();
    auto c = conectaAnx5();
    const TAnx5Parametros p = parametros(caso.bimestre, QString::fromLatin1(caso.uf));
    Anx5Estatisticas est;
    const LeituraAnx5 leitura = TRREO_ANX5::LeSaldos(*c, p, &est);
    EXPECT_EQ(est.consultas, 2);
    EXPECT_TRUE(leitura.listasVazias.isEmpty()) << leitura.listasVazias.size();
    const std::vector<LinhaAnx5> v = TRREO_ANX5::Monta(p, leitura, 1);

    // The rows of the state, in their order.
    std::vector<int> seqs;
    for (const LinhaAnx5 &l : v)
        seqs.push_back(l.def.seq);
    const bool ro = QLatin1String(caso.uf) == QLatin1String("RO");
    const std::vector<int> esperadas = ro ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 23, 24, 25, 26, 27, 28, 29, 30}
                                          : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30};
    EXPECT_EQ(seqs, esperadas);
    EXPECT_EQ(linha(v, 20)->def.linhaMA, ro ? 38 : 0);
    if (!ro) {
        EXPECT_EQ(linha(v, 19)->def.linhaMA, 38);
    }

    const int m1 = 2 * caso.bimestre - 1, m2 = 2 * caso.bimestre;
    const QString sp = QLatin1String(caso.uf) == QLatin1String("SP") ? QStringLiteral("x") : QString();
    int comValor = 0;
    for (const LinhaAnx5 &l : v) {
        if (l.def.fonte != FonteAnx5::Lista && l.def.fonte != FonteAnx5::Privatizacao) {
            EXPECT_TRUE(l.filtro.isEmpty()) << l.def.seq;
            continue;
        }
        SCOPED_TRACE(l.def.nome.toStdString());
        QString ant, atual;
        if (l.def.seq == 8 && !sp.isEmpty()) {
            ant = QStringLiteral(" AND C.DISCRI LIKE '%2013%'");
            atual = QStringLiteral(" AND C.DISCRI LIKE '%2014%'");
        }
        const double a = saldoSql(*c, l.def, QStringLiteral("C.IE <= 3"), ant);
        const double cc = saldoSql(*c, l.def, QStringLiteral("EXTRACT(MONTH FROM C.DATAE) <= %1").arg(m2), atual);
        const double b = m1 < 2 ? a : saldoSql(*c, l.def, QStringLiteral("EXTRACT(MONTH FROM C.DATAE) < %1").arg(m1), atual);
        EXPECT_NEAR(l.exerAnt, a, 0.005);
        EXPECT_NEAR(l.bimAnt, b, 0.005);
        EXPECT_NEAR(l.bimAtual, cc, 0.005);
        comValor += l.bimAtual != 0;
        // The stored query of the line gives its reference-bimester balance.
        const double credi = testsupport::escalar(*c, QStringLiteral("SELECT CREDI FROM (%1)").arg(l.filtro));
        const double debit = testsupport::escalar(*c, QStringLiteral("SELECT DEBIT FROM (%1)").arg(l.filtro));
        EXPECT_NEAR(l.def.natureza == u'C' ? credi - debit : debit - credi, l.bimAtual, 0.005);
    }
    EXPECT_GE(comValor, 10);

    auto col = [&](int seq, int i) {
        const LinhaAnx5 *l = linha(v, seq);
        return i == 0 ? l->exerAnt : i == 1 ? l->bimAnt : l->bimAtual;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(col(2, i), std::max(0.0, col(3, i) + col(4, i) - col(5, i)), 0.005);
        EXPECT_NEAR(col(6, i), col(1, i) - col(2, i), 0.005);
        EXPECT_NEAR(col(9, i), col(6, i) + col(7, i) - col(8, i), 0.005);
        if (!ro) {
            EXPECT_NEAR(col(19, i), col(20, i), 0.005);
            EXPECT_EQ(col(21, i), 0.0);
        }
        EXPECT_NEAR(col(23, i), col(24, i) + col(25, i) + col(26, i) - col(27, i), 0.005);
        EXPECT_NEAR(col(28, i), col(20, i) - col(23, i), 0.005);
        EXPECT_NEAR(col(30, i), col(28, i) - col(29, i), 0.005);
    }
    EXPECT_EQ(col(10, 0), 0.0);
    EXPECT_NEAR(col(10, 1), col(9, 2) - col(9, 1), 0.005);
    EXPECT_NEAR(col(10, 2), col(9, 2) - col(9, 0), 0.005);
    if (caso.bimestre == 1) {
        // No earlier month: the nominal result in the bimester is the one from January.
        EXPECT_NEAR(col(10, 1), col(10, 2), 0.005);
        EXPECT_EQ(col(7, 2), 0.0);
    } else {
        EXPECT_GT(col(7, 2), 0.0); // the building sold in March
    }
}

INSTANTIATE_TEST_SUITE_P(BimestresEstados, Anx5Engine,
                         ::testing::Values(CasoEngine{1, "SP"}, CasoEngine{6, "SP"}, CasoEngine{1, "RO"}, CasoEngine{6, "RO"}, CasoEngine{3, "MG"}),
                         [](const ::testing::TestParamInfo<CasoEngine> &i) {
                             return std::string(i.param.uf) + "_bim" + std::to_string(i.param.bimestre);
                         });

TEST(Anx5Engine, ThousandsDivideTheLedgerBalancesOnlyAndTheResultComesFromTheRoundedValues)
{
    auto c = conectaAnx5();
    const TAnx5Parametros p = parametros(4, QStringLiteral("MG"), 1000);
    const LeituraAnx5 leitura = TRREO_ANX5::LeSaldos(*c, p);
    const std::vector<LinhaAnx5> reais = TRREO_ANX5::Monta(p, leitura, 1);
    const std::vector<LinhaAnx5> mil = TRREO_ANX5::Monta(p, leitura, 1000);
    ASSERT_EQ(reais.size(), mil.size());
    for (size_t i = 0; i < reais.size(); ++i)
        if (reais[i].def.fonte == FonteAnx5::Lista) {
            EXPECT_DOUBLE_EQ(mil[i].bimAtual, ARREDONDA(2, reais[i].bimAtual / 1000)) << reais[i].def.seq;
            EXPECT_DOUBLE_EQ(mil[i].exerAnt, ARREDONDA(2, reais[i].exerAnt / 1000)) << reais[i].def.seq;
        }
    const LinhaAnx5 *r9 = linha(mil, 9), *r10 = linha(mil, 10);
    EXPECT_DOUBLE_EQ(r10->bimAtual, ARREDONDA(2, r9->bimAtual - r9->exerAnt));
    EXPECT_DOUBLE_EQ(r10->bimAnt, ARREDONDA(2, r9->bimAtual - r9->bimAnt));

    TClientDataSet t;
    TRREO_ANX5::PreencheTabela(mil, QStringLiteral("4"), 1000, t);
    EXPECT_EQ(t.RecordCount(), int(mil.size()));
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("SEQ"))->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("BIMESTRE"))->AsString(), QStringLiteral("4"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("UNIDADE"))->AsInteger(), 1000);
    EXPECT_EQ(t.FieldByName(QStringLiteral("SIGAPLRF_RO"))->AsString(), QStringLiteral("0106010100000000"));
    t.Next();
    t.Next();
    EXPECT_EQ(t.FieldByName(QStringLiteral("EXPORTAR"))->AsString(), QStringLiteral("ATIVOFINAN"));
}

// ---------------------------------------------------------------- fixtures on a copy

TEST(Anx5Listas, DuplicateAndRemovedAccountsEmptyListsAndSharedAccounts)
{
    QTemporaryDir copia;
    auto c = conectaAnx5(&copia);
    const TAnx5Parametros p = parametros(2, QStringLiteral("MG"));
    const std::vector<LinhaAnx5> antes = TRREO_ANX5::Monta(p, TRREO_ANX5::LeSaldos(*c, p), 1);

    // Line 1's debt account listed twice counts once; line 3's movement
    // account removed by the user ("E") leaves it; line 4 loses its only
    // account; line 8 also takes line 4's old account.
    c->ExecuteDirect(QStringLiteral("INSERT INTO STN_SQL (ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES ('RREO05', '2014', 1, '222110100', 'U')"));
    c->ExecuteDirect(QStringLiteral("UPDATE STN_SQL SET TIPO = 'E' WHERE ANEXO = 'RREO05' AND ITEM = 3 AND BALCO = '111110200'"));
    c->ExecuteDirect(QStringLiteral("UPDATE STN_SQL SET ITEM = 8 WHERE ANEXO = 'RREO05' AND ITEM = 4"));
    // Another exercise's list is not this one's.
    c->ExecuteDirect(QStringLiteral("INSERT INTO STN_SQL (ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES ('RREO05', '2013', 1, '113410000', 'S')"));

    const LeituraAnx5 l = TRREO_ANX5::LeSaldos(*c, p);
    EXPECT_EQ(l.listasVazias, QList<int>{4});
    const std::vector<LinhaAnx5> depois = TRREO_ANX5::Monta(p, l, 1);
    EXPECT_DOUBLE_EQ(linha(depois, 1)->bimAtual, linha(antes, 1)->bimAtual);
    EXPECT_EQ(linha(depois, 4)->bimAtual, 0.0);
    EXPECT_EQ(linha(depois, 4)->exerAnt, 0.0);
    const DefinicaoAnx5 &d3 = linha(depois, 3)->def;
    EXPECT_NEAR(linha(depois, 3)->bimAtual, saldoSql(*c, d3, QStringLiteral("EXTRACT(MONTH FROM C.DATAE) <= 4")), 0.005);
    EXPECT_NE(linha(depois, 3)->bimAtual, linha(antes, 3)->bimAtual);
    // Line 8 now also carries the receivables (a debit balance on a credit line).
    EXPECT_NEAR(linha(depois, 8)->bimAtual, linha(antes, 8)->bimAtual - linha(antes, 4)->bimAtual, 0.005);
}

TEST(Anx5Listas, SaoPauloCountsLine8OnlyByTheYearInTheHistory)
{
    auto c = conectaAnx5();
    const TAnx5Parametros sp = parametros(6, QStringLiteral("SP"));
    const TAnx5Parametros mg = parametros(6, QStringLiteral("MG"));
    const LinhaAnx5 l8sp = *linha(TRREO_ANX5::Monta(sp, TRREO_ANX5::LeSaldos(*c, sp), 1), 8);
    const LinhaAnx5 l8mg = *linha(TRREO_ANX5::Monta(mg, TRREO_ANX5::LeSaldos(*c, mg), 1), 8);
    // The prefecture's opening entry has no year in its history; the
    // regime's is not of this line's entities; half of the instalments say 2014.
    EXPECT_EQ(l8sp.exerAnt, 0.0);
    EXPECT_NE(l8mg.exerAnt, 0.0);
    EXPECT_NE(l8sp.bimAtual, l8mg.bimAtual);
    EXPECT_TRUE(l8sp.filtro.contains(QStringLiteral("DISCRI LIKE '%2014%'")));
    EXPECT_FALSE(l8mg.filtro.contains(QStringLiteral("DISCRI")));
}

TEST(Anx5Formulas, FiscalDeductionsNeverBelowZeroPensionDeductionsMayBe)
{
    QTemporaryDir copia;
    auto c = conectaAnx5(&copia);
    // Processed unpaid commitments far above cash and receivables, for the
    // prefecture (line 5) and for the pension regime (line 27).
    for (int ug : {1, 3})
        c->ExecuteDirect(QStringLiteral("INSERT INTO CONDIA_TCE (UG, EMPRESA, BALCO, DATAE, DEBIT, CREDI, IE) VALUES "
                                        "(%1, %1, '213110100', '01.01.2014', 0, 900000000, 1)")
                             .arg(ug));
    const TAnx5Parametros p = parametros(1, QStringLiteral("MG"));
    const std::vector<LinhaAnx5> v = TRREO_ANX5::Monta(p, TRREO_ANX5::LeSaldos(*c, p), 1);
    const LinhaAnx5 *r2 = linha(v, 2), *r23 = linha(v, 23);
    EXPECT_EQ(r2->exerAnt, 0.0);
    EXPECT_EQ(r2->bimAtual, 0.0);
    EXPECT_LT(r23->exerAnt, 0.0);
    EXPECT_NEAR(linha(v, 6)->exerAnt, linha(v, 1)->exerAnt, 0.005);
}

TEST(Anx5Contas, ThirteenLinesTwoOfThemHeadings)
{
    const auto itens = TRREO_ANX5::ItensContas(QStringLiteral("2014"));
    ASSERT_EQ(itens.size(), 13);
    std::vector<int> numeros;
    int titulos = 0, pr = 0;
    for (const auto &i : itens) {
        numeros.push_back(int(i.item));
        titulos += i.titulo == QLatin1String("S");
        pr += i.tipo == QLatin1String("PR");
        EXPECT_EQ(i.anexo, QStringLiteral("RREO05"));
        EXPECT_EQ(i.exercicio, QStringLiteral("2014"));
    }
    EXPECT_EQ(numeros, (std::vector<int>{1, 2, 3, 4, 5, 8, 20, 23, 24, 25, 26, 27, 29}));
    EXPECT_EQ(titulos, 2);
    EXPECT_EQ(pr, 7);
    // Every line with accounts is a list line of the statement.
    std::set<int> listas;
    for (const DefinicaoAnx5 &d : TRREO_ANX5::Definicoes(QStringLiteral("SP")))
        if (d.fonte == FonteAnx5::Lista)
            listas.insert(d.seq);
    for (const auto &i : itens)
        EXPECT_EQ(listas.count(int(i.item)) == 1, i.titulo == QLatin1String("N")) << i.item;
}

} // namespace
