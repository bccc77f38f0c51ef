// RREO annex XIV: the summary built from the other annexes' stored tables.
// On small stored fixtures: each source read in reais whatever unit its
// annex printed, the sixth bimester's rows, the goals' ratios, the unpaid
// commitments by branch, the refusals (a missing source, no net current
// revenue, a source of another bimester, a damaged table). On the demo
// database: annexes I and III-IX printed for bimesters 1 and 6 into one
// store, then annex XIV, its rows checked against the source tables it read,
// golden dumps of its stored tables, the PDF, the SIGAP and MS copies and
// the workbook's cells.

#include "shell/ShellFixture.h"
#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"
#include "support/TextoRelatorio.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/anexo04/RREO_ANX4.h"
#include "rreo/anexo05/RREO_ANX5.h"
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"
#include "rreo/anexo07/RREO_ANX7.h"
#include "rreo/anexo08/RREO_ANX8.h"
#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/anexo10/RREO_ANX10.h"
#include "rreo/anexo12/RREO_ANX12.h"
#include "rreo/anexo14/RREO14Impressao.h"
#include "rreo/anexo14/RREO_ANX14.h"
#include "rreo/anexo14/RelRREO14.h"
#include "rreo/anexo14/URREO14.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UMenuRREO.h"
#include "shell/SaidaRelatorio.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "inputs/tabelas/TabelasDigitadas.h"
#include "sqlset/SQLConnection.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace rreo;

namespace {

using testsupport::textoPdf;

constexpr int kAno = 2014;

// ---------------------------------------------------------------- fixtures

struct Coluna {
    const char *nome;
    TFieldType tipo;
    int tamanho = 0;
};

void salva(IStoredTables &store, const QString &chave, const std::vector<Coluna> &colunas, const std::vector<QVariantList> &linhas)
{
    TClientDataSet t;
    for (const Coluna &c : colunas)
        t.FieldDefs().Add(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    t.CreateDataSet();
    for (const QVariantList &l : linhas) {
        t.Append();
        for (int i = 0; i < l.size(); ++i)
            if (!l[i].isNull())
                t.Fields()[i]->SetValue(l[i]);
        t.Post();
    }
    store.save(chave, t);
}

const QString kSaude = QStringLiteral("RREO_ANEXO12_AUX.XML");

// Every source the summary reads, small: annex I's rows 140/180/200 and
// 50/80/90/100, the net current revenue of 2013 and 2014, annex IV's rows,
// the results and their goals, annex VII's two branches and an organ, annex
// IX's rows 1 and 5, annex X's projection years, annex XII's percentage row
// and annex VIII's education table. `unidade` is the unit the annexes that
// record it were printed in; their amounts are stored divided by it.
void fontesCompletas(IStoredTables &s, int bimestre, int unidade = 1)
{
    const double u = unidade;
    const QString bim = QString::number(bimestre);
    salva(s, kAnx1Rec,
          {{"ORDEM", ftInteger}, {"PREV_INICIAL", ftFloat}, {"PREV_ATUAL", ftFloat}, {"PERIODO", ftFloat}, {"ACUMULADA", ftFloat},
           {"UNIDADE", ftInteger}, {"BIMESTRE", ftInteger}},
          {{140, 1000.0 / u, 1100.0 / u, 150.0 / u, 600.0 / u, unidade, bimestre}, {180, 0.0, 0.0, 5.0 / u, 7.0 / u, unidade, bimestre},
           {200, 0.0, 0.0, 0.0, 40.0 / u, unidade, bimestre}});
    salva(s, kAnx1Des,
          {{"ORDEM", ftInteger}, {"DOT_INICIAL", ftFloat}, {"CRED_ADD", ftFloat}, {"DOT_ATUAL", ftFloat}, {"DEMP_PER", ftFloat},
           {"DEMP_ACUM", ftFloat}, {"DLIQ_PER", ftFloat}, {"DLIQ_ACUM", ftFloat}, {"RP_NAO_PROCESSADO", ftFloat},
           {"UNIDADE", ftInteger}, {"BIMESTRE", ftInteger}},
          {{50, 0.0, 0.0, 0.0, 0.0, 0.0, 80.0 / u, 400.0 / u, 33.0 / u, unidade, bimestre},
           {80, 900.0 / u, 200.0 / u, 1100.0 / u, 120.0 / u, 700.0 / u, 90.0 / u, 450.0 / u, 0.0, unidade, bimestre},
           {90, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 150.0 / u, 0.0, unidade, bimestre},
           {100, 0.0, 0.0, 0.0, 125.0 / u, 710.0 / u, 0.0, 0.0, 0.0, unidade, bimestre}});
    salva(s, kAnx3Tot, {{"ANO", ftInteger}, {"BIM1", ftCurrency}, {"BIM2", ftCurrency}, {"BIM3", ftCurrency}, {"BIM4", ftCurrency},
                        {"BIM5", ftCurrency}, {"BIM6", ftCurrency}},
          {{2013, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, {2014, 5001.0, 5002.0, 5003.0, 5004.0, 5005.0, 5006.0}});
    salva(s, kAnx4,
          {{"SEQ", ftInteger}, {"PERIODO", ftFloat}, {"ACUMULADO", ftFloat}, {"RP_NAO_PROCESSADO", ftFloat}, {"BIMESTRE", ftInteger}},
          {{27, 11.0, 55.0, 0.0, bimestre}, {30, 0.0, 0.0, 4.0, bimestre}, {47, 9.0, 44.0, 0.0, bimestre}, {50, 2.0, 11.0, 0.0, bimestre}});
    salva(s, kAnx5Meta, {{"NOME", ftString, 100}, {"VALOR", ftCurrency}}, {{QStringLiteral("META"), -200.0}});
    salva(s, kAnx5Aux, {{"SEQ", ftInteger}, {"BIM_ATUAL", ftFloat}, {"BIMESTRE", ftString, 1}, {"UNIDADE", ftInteger}},
          {{1, 999.0 / u, bim, unidade}, {10, 50.0 / u, bim, unidade}});
    salva(s, inputs::kAnx6Dig, {{"SEQ", ftFloat}, {"VALOR01", ftCurrency}}, {{100.0, 7.0}, {200.0, 0.0}});
    salva(s, kAnx6,
          {{"GRUPO", ftInteger}, {"ORDEM", ftFloat}, {"ACUMULADA", ftFloat}, {"RP_NAO_PROCESSADO", ftFloat}, {"UNIDADE", ftInteger},
           {"BIMESTRE", ftInteger}},
          {{5, 180.0, 300.0 / u, 20.0 / u, unidade, bimestre}});
    const std::vector<Coluna> c7 = {{"ORDEM", ftInteger},   {"GRUPO", ftInteger},     {"NOME", ftString, 255}, {"RP_ANT", ftFloat},
                                    {"RP_EXER", ftFloat},   {"RP_CANC", ftFloat},     {"RP_PAGO", ftFloat},    {"RP_APAGAR", ftFloat},
                                    {"RPN_ANT", ftFloat},   {"RPN_EXER", ftFloat},    {"RPN_CANC", ftFloat},   {"RPN_PAGO", ftFloat},
                                    {"RPN_APAGAR", ftFloat}, {"BIM", ftString, 2},    {"UNIDADE", ftInteger}};
    auto r7 = [&](int grupo, const char *nome, double base) {
        QVariantList l{1, grupo, QString::fromUtf8(nome)};
        for (int i = 0; i < 10; ++i)
            l << (base + i) / u;
        l << bim << unidade;
        return l;
    };
    salva(s, kAnx7, c7,
          {r7(1, "PODER EXECUTIVO(exceto Intra-Orçam.)-(I)", 10), r7(2, "  PREFEITURA", 10),
           r7(1, "PODER LEGISLATIVO(exceto Intra-Orçam.)-(I)", 100), r7(9, "PODER EXECUTIVO(Intra-Orçam.)-(II)", 1000)});
    const std::vector<Coluna> c9 = {{"ORDEM", ftInteger}, {"NOME", ftString, 80}, {"PERIODO", ftFloat}, {"ACUMULADA", ftFloat},
                                    {"SALDO", ftFloat},   {"UNIDADE", ftInteger}, {"BIM", ftInteger}};
    salva(s, kAnx9Receitas, c9, {{1, QStringLiteral("RECEITAS DE OPERAÇÃO DE CRÉDITO (I)"), 0.0, 80.0 / u, 20.0 / u, unidade, bimestre}});
    salva(s, kAnx9Despesas, c9,
          {{2, QStringLiteral("DESPESAS DE CAPITAL"), 70.0 / u, 0.0, 0.0, unidade, bimestre},
           {5, QStringLiteral("DESPESAS DE CAPITAL LÍQUIDA (II)"), 70.0 / u, 6.0 / u, 24.0 / u, unidade, bimestre}});
    salva(s, kAnx10Projecao, {{"ANO", ftInteger}, {"RECEITA", ftCurrency}, {"DESPESA", ftCurrency}},
          {{2014, 100.0, 60.0}, {2024, 200.0, 250.0}, {2049, 400.0, 100.0}});
    salva(s, kSaude,
          {{"GRUPO", ftInteger}, {"ORDEM", ftInteger}, {"ACUMULADA", ftFloat}, {"NPROCESSADO", ftFloat}, {"ALTERACAO", ftFloat},
           {"BIM", ftString, 2}, {"UNIDADE", ftInteger}},
          {{30, 180, 20.0, 100.0 / u, 1000.0 / u, bim, unidade}});
    salva(s, kAnx8, {{"SEQ", ftInteger}, {"ACUMULADO", ftFloat}, {"BIM", ftInteger}, {"UNIDADE", ftInteger}},
          {{144, 10.0 / u, bimestre, unidade}});
    salva(s, kAnx8Mde,
          {{"SEQ", ftInteger}, {"NOME", ftString, 90}, {"ACUMULADO", ftCurrency}, {"MINIMO", ftString, 20}, {"APLICADO", ftCurrency}},
          {{1, QStringLiteral("Mínimo Anual de <18% / 25%> das Receitas de Impostos em MDE"), 2500.0 / u, QStringLiteral("25%"), 26.5},
           {2, QStringLiteral("Mínimo Anual de <60%> do FUNDEB na Remuneração do Magistério"), 900.0 / u, QStringLiteral("60%"), 71.2}});
}

const LinhaAnx14 &linha(const ResumoAnx14 &r, double ordem, int grupo = 0)
{
    for (const LinhaAnx14 &l : r.linhas)
        if (std::abs(l.ordem - ordem) < 1e-9 && (grupo == 0 || l.grupo == grupo))
            return l;
    throw std::runtime_error("row not in the summary");
}

// ---------------------------------------------------------------- the summary on fixtures

TEST(Anx14Resumo, FixedRowsInOrderWithTheirCodes)
{
    const auto l = TRREO_ANX14::LinhasFixas();
    ASSERT_EQ(l.size(), 45u);
    EXPECT_EQ(l.front().discricao, QStringLiteral("Previsão Inicial da Receita"));
    EXPECT_EQ(l.front().sigap, QStringLiteral("0118010101000000"));
    EXPECT_EQ(l.back().ordem, 36.2);
    // The two rows 11 differ by their group; sub-rows carry the zero code.
    int onze = 0;
    for (const LinhaAnx14 &x : l) {
        onze += x.ordem == 11;
        if (x.ordem != std::floor(x.ordem)) {
            EXPECT_EQ(x.sigap, QStringLiteral("0000000000000000")) << x.ordem;
        }
    }
    EXPECT_EQ(onze, 2);
}

// The same stored figures printed in reais and in thousands give the same
// summary: each source that records its unit is read back in reais (annexes
// V, VIII and XII as an older version stored them, without their copies in
// reais).
TEST(Anx14Resumo, SourcesPrintedInThousandsAreReadInReais)
{
    TMemoryStoredTables reais, milhares;
    fontesCompletas(reais, 6, 1);
    fontesCompletas(milhares, 6, 1000);
    ParametrosAnx14 p{kAno, 6, {}};
    const ResumoAnx14 a = TRREO_ANX14::Monta(reais, p), b = TRREO_ANX14::Monta(milhares, p);
    ASSERT_EQ(a.linhas.size(), b.linhas.size());
    for (size_t i = 0; i < a.linhas.size(); ++i) {
        const LinhaAnx14 &x = a.linhas[i], &y = b.linhas[i];
        for (auto [v, w] : {std::pair{x.prevInicial, y.prevInicial}, {x.prevAtual, y.prevAtual}, {x.periodo, y.periodo},
                            {x.acumulada, y.acumulada}, {x.perc, y.perc}, {x.saldo, y.saldo}})
            EXPECT_NEAR(v, w, 1e-6) << x.discricao.toStdString();
    }
    ASSERT_EQ(b.creditos.size(), 2u);
    EXPECT_NEAR(b.creditos[0].acumulada, 80, 1e-9);
    EXPECT_NEAR(linha(b, 22).acumulada, 50, 1e-9);
    TClientDataSet mde;
    ASSERT_TRUE(TRREO_ANX14::CarregaMde(milhares, mde));
    EXPECT_NEAR(mde.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat(), 2500, 1e-9);
    EXPECT_NEAR(mde.FieldByName(QStringLiteral("APLICADO"))->AsFloat(), 26.5, 1e-9);
}

// Annexes V, VIII and XII store, beside the tables the courts read as
// printed, the same tables in reais, and those are the ones read: thousands
// rounded to the cent (0,05 thousand for R$ 50,37) are never multiplied back.
// A copy of another bimester is refused as the table it copies would be.
TEST(Anx14Resumo, TheCopiesInReaisAreReadInsteadOfTheTablesAsPrinted)
{
    TMemoryStoredTables s;
    fontesCompletas(s, 6, 1000);
    auto nominal = [&](const char *bimestre) {
        salva(s, kAnx5AuxReais, {{"SEQ", ftInteger}, {"BIM_ATUAL", ftFloat}, {"BIMESTRE", ftString, 1}, {"UNIDADE", ftInteger}},
              {{10, 50.37, QString::fromLatin1(bimestre), 1}});
    };
    nominal("6");
    salva(s, kAnx12AuxReais,
          {{"GRUPO", ftInteger}, {"ORDEM", ftInteger}, {"ACUMULADA", ftFloat}, {"NPROCESSADO", ftFloat}, {"ALTERACAO", ftFloat},
           {"BIM", ftString, 2}, {"UNIDADE", ftInteger}},
          {{30, 180, 20.11, 100.4, 1000.49, QStringLiteral("6"), 1}});
    salva(s, kAnx8MdeReais,
          {{"SEQ", ftInteger}, {"NOME", ftString, 90}, {"ACUMULADO", ftCurrency}, {"MINIMO", ftString, 20}, {"APLICADO", ftCurrency}},
          {{1, QStringLiteral("Mínimo Anual de <18% / 25%> das Receitas de Impostos em MDE"), 2500.26, QStringLiteral("25%"), 26.51},
           {2, QStringLiteral("Mínimo Anual de <60%> do FUNDEB na Remuneração do Magistério"), 900.4, QStringLiteral("60%"), 71.2}});
    ASSERT_EQ(TRREO_ANX14::VerificaFontes(s, kAno, 6), QString());
    const ResumoAnx14 r = TRREO_ANX14::Monta(s, {kAno, 6, {}});
    EXPECT_EQ(linha(r, 22).acumulada, 50.37);
    EXPECT_EQ(linha(r, 36).acumulada, 1000.49);
    EXPECT_EQ(linha(r, 36).saldo, 20.11);
    EXPECT_EQ(linha(r, 36.2).acumulada, 100.4);
    TClientDataSet mde;
    ASSERT_TRUE(TRREO_ANX14::CarregaMde(s, mde));
    EXPECT_EQ(mde.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat(), 2500.26);
    EXPECT_EQ(mde.FieldByName(QStringLiteral("APLICADO"))->AsFloat(), 26.51);

    nominal("5");
    const QString m = TRREO_ANX14::VerificaFontes(s, kAno, 6);
    EXPECT_TRUE(m.contains(QStringLiteral("Resultado Nominal (Anexo 5) foi calculado para o 5º bimestre e não para o 6º")))
        << m.toStdString();
}

TEST(Anx14Resumo, RowsFollowTheirSourcesAndTheSixthBimester)
{
    for (int b : {3, 6}) {
        SCOPED_TRACE(b);
        TMemoryStoredTables s;
        fontesCompletas(s, b);
        AlienacaoAnx14 al{123, 4, 56, 7};
        const ResumoAnx14 r = TRREO_ANX14::Monta(s, {kAno, b, al});
        const bool sexto = b == 6;
        struct Caso {
            double ordem;
            int grupo;
            double periodo, acumulada;
        };
        for (const Caso &c : std::vector<Caso>{{1, 0, 0, 1000},  {2, 0, 0, 1100},   {3, 0, 150, 600},  {4, 0, 0, 40},
                                               {5, 0, 5, 7},     {6, 0, 0, 900},    {7, 0, 0, 200},    {8, 0, 0, 1100},
                                               {9, 0, 120, 700}, {10, 0, 90, 450},  {10.1, 0, 80, 400}, {10.2, 0, 0, 33},
                                               {11, 1, 0, 150},  {11, 2, 125, 710}, {12, 0, 90, 450},  {12.1, 0, 80, 400},
                                               {12.2, 0, 0, 33}, {19, 0, 11, 55},   {20, 0, 9, 44},    {20.1, 0, 9, 40},
                                               {20.2, 0, 0, 4},  {21, 0, 2, 11}}) {
            const LinhaAnx14 &l = linha(r, c.ordem, c.grupo);
            EXPECT_EQ(l.periodo, c.periodo) << c.ordem;
            EXPECT_EQ(l.acumulada, c.acumulada) << c.ordem;
        }
        // Net current revenue: the exercise's row, the bimester's column.
        EXPECT_EQ(linha(r, 13).acumulada, 5000 + b);
        // The results against their goals: a negative goal gives a negative
        // percentage; a zero goal gives 0, never a division.
        EXPECT_EQ(linha(r, 22).prevInicial, -200);
        EXPECT_EQ(linha(r, 22).perc, -25);
        EXPECT_EQ(linha(r, 23).prevInicial, 0);
        EXPECT_EQ(linha(r, 23).perc, 0);
        EXPECT_EQ(linha(r, 23).acumulada, sexto ? 320 : 300);
        // The projection: a year missing from annex X leaves its column at 0.
        const LinhaAnx14 &rpps = linha(r, 32);
        EXPECT_EQ(linha(r, 30).prevInicial, 100);
        EXPECT_EQ(linha(r, 31).prevAtual, 250);
        EXPECT_EQ(rpps.prevInicial, 40);
        EXPECT_EQ(rpps.prevAtual, -50);
        EXPECT_EQ(rpps.periodo, 0);
        EXPECT_EQ(rpps.acumulada, 300);
        // Asset sales only at the close of the exercise.
        EXPECT_EQ(linha(r, 34).acumulada, sexto ? 123 : 0);
        EXPECT_EQ(linha(r, 35).saldo, sexto ? 7 : 0);
        // Health: the amount as the value, the percentage applied in SALDO;
        // the liquidated part without the unprocessed commitments.
        EXPECT_EQ(linha(r, 36).acumulada, 1000);
        EXPECT_EQ(linha(r, 36).saldo, 20);
        EXPECT_EQ(linha(r, 36).perc, 15);
        EXPECT_EQ(linha(r, 36.1).acumulada, 900);
        EXPECT_EQ(linha(r, 36.1).saldo, 18);
        EXPECT_EQ(linha(r, 36.2).acumulada, 100);
        // The general regime's rows are never filled.
        for (double o : {15.0, 16.0, 17.0, 25.0, 26.0})
            EXPECT_EQ(linha(r, o).acumulada, 0) << o;
        // Credit operations: the realised revenue and the executed expense.
        ASSERT_EQ(r.creditos.size(), 2u);
        EXPECT_EQ(r.creditos[0].seq, 1);
        EXPECT_EQ(r.creditos[0].acumulada, 80);
        EXPECT_EQ(r.creditos[1].seq, 5);
        EXPECT_EQ(r.creditos[1].acumulada, 76);
        EXPECT_EQ(r.creditos[1].saldo, 24);
    }
}

TEST(Anx14Resumo, UnpaidCommitmentsByBranchProcessedThenUnprocessed)
{
    TMemoryStoredTables s;
    fontesCompletas(s, 2);
    const ResumoAnx14 r = TRREO_ANX14::Monta(s, {kAno, 2, {}});
    std::vector<LinhaAnx14> u;
    for (const LinhaAnx14 &l : r.linhas)
        if (l.natu == QLatin1String("U"))
            u.push_back(l);
    ASSERT_EQ(u.size(), 4u); // two branches (organ and intra rows left out), twice
    EXPECT_EQ(u[0].ordem, 37);
    EXPECT_EQ(u[0].grupo, 6);
    EXPECT_EQ(u[0].linhaMA, 49);
    EXPECT_EQ(u[0].discricao, QStringLiteral("   PODER EXECUTIVO"));
    EXPECT_EQ(u[0].prevInicial, 10 + 11);
    EXPECT_EQ(u[0].prevAtual, 12);
    EXPECT_EQ(u[0].periodo, 13);
    EXPECT_EQ(u[0].acumulada, 14);
    EXPECT_EQ(u[1].discricao, QStringLiteral("   PODER LEGISLATIVO"));
    EXPECT_EQ(u[2].ordem, 39);
    EXPECT_EQ(u[2].grupo, 7);
    EXPECT_EQ(u[2].linhaMA, 54);
    EXPECT_EQ(u[2].prevInicial, 15 + 16);
    EXPECT_EQ(u[2].prevAtual, 17);
    EXPECT_EQ(u[2].periodo, 18);
    EXPECT_EQ(u[2].acumulada, 19);
    EXPECT_EQ(u[3].ordem, 40);
}

// ---------------------------------------------------------------- the layout

// The main band's amounts stand alone in their columns; an amount that is
// not printed leaves a "-" in its place, and the regime headings stay blank.
TEST(Anx14Layout, AmountsPrintedAloneAndADashWhereNoneIsPrinted)
{
    DadosRelRREO14 d;
    d.linhas = TRREO_ANX14::LinhasFixas();
    auto define = [&](double ordem, double periodo, double acumulada) {
        for (LinhaAnx14 &l : d.linhas)
            if (l.ordem == ordem) {
                l.periodo = periodo;
                l.acumulada = acumulada;
            }
    };
    define(1, 0, 1000);
    define(3, 150, 600);
    define(13, 77, 5000);
    define(19, 0, 55);
    const auto doc = MontaRelRREO14(d);
    using testsupport::textosDaLinha;
    const struct {
        const char *rotulo;
        QStringList textos;
    } casos[] = {
        {"Receitas Realizadas", {"150,00", "600,00"}},
        {"Previsão Inicial da Receita", {"-", "1.000,00"}},
        {"Receita Corrente Líquida", {"-", "5.000,00"}},
        {"REGIME GERAL DE PREVIDÊNCIA SOCIAL", {}},
        {"Receitas Previdenciárias (IV)", {"0,00", "55,00"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(textosDaLinha(*doc, QString::fromUtf8(c.rotulo)), c.textos) << c.rotulo;
    ASSERT_TRUE(testsupport::procuraTexto(*doc, QStringLiteral("REGIME GERAL DE PREVIDÊNCIA SOCIAL")));
}

// ---------------------------------------------------------------- refusals

TEST(Anx14Verificacao, EachMissingSourceIsNamedInOrder)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {kAnx1Rec, QStringLiteral("Balanço Orçamentário da Receita não encontrado! Recalcule o Anexo 1")},
        {kAnx1Des, QStringLiteral("Balanço Orçamentário da Despesa não encontrado! Recalcule o Anexo 1")},
        {kAnx3Tot, QStringLiteral("Arquivo referente a RCL não foi encontrado! Recalcule o anexo 3")},
        {kAnx4, QStringLiteral("Receitas e Despesas Previdênciárias não foi encontrado! Recalcule o Anexo 4")},
        {kAnx5Aux, QStringLiteral("Resultado Nominal não foi encontrado! Recalcule o Anexo 5")},
        {kAnx6, QStringLiteral("Resultado Primário não foi encontrado! Recalcule o Anexo 6")},
        {kAnx7, QStringLiteral("Restos a Pagar por Poder e Órgâo não foi encontrado! Recalcule o Anexo 7")},
        {kAnx9Receitas, QStringLiteral("Receitas de Operação de Crédito não foi encontrado! Recalcule o Anexo 9")},
        {kAnx9Despesas, QStringLiteral("Despesas de Capital não foi encontrado! Recalcule o Anexo 9")},
        {kSaude, QStringLiteral("Despesas Próprias com Saúde não foi encontrado! Recalcule o Anexo 12")},
    };
    for (const auto &[chave, mensagem] : casos) {
        TMemoryStoredTables s;
        fontesCompletas(s, 2);
        ASSERT_EQ(TRREO_ANX14::VerificaFontes(s, kAno, 2), QString());
        // Stored without rows (a run of its annex that stopped midway): refused too.
        TClientDataSet t;
        ASSERT_TRUE(s.load(chave, t));
        while (!t.IsEmpty()) {
            t.First();
            t.Delete();
        }
        s.save(chave, t);
        const QString vazia = TRREO_ANX14::VerificaFontes(s, kAno, 2);
        EXPECT_TRUE(vazia.contains(QStringLiteral(") está vazio! Recalcule o Anexo "))) << vazia.toStdString();
        s.remove(chave);
        EXPECT_TRUE(TRREO_ANX14::VerificaFontes(s, kAno, 2).contains(mensagem)) << chave.toStdString();
    }
}

TEST(Anx14Verificacao, NetCurrentRevenueAndBimesterOfTheSources)
{
    const QString semRcl = QStringLiteral("Não foi Encontrado Valores da RCL para a referência Selecionada! Recalcule o anexo 3 referente ao periodo em questão!");
    auto rcl = [](IStoredTables &s, const QVariant &bim2) {
        salva(s, kAnx3Tot, {{"ANO", ftInteger}, {"BIM2", ftCurrency}}, {{2013, 9.0}, {2014, bim2}});
    };
    {
        TMemoryStoredTables s;
        fontesCompletas(s, 2);
        rcl(s, 0.0);
        EXPECT_EQ(TRREO_ANX14::VerificaFontes(s, kAno, 2), semRcl);
        rcl(s, QVariant()); // an empty column counts as 0
        EXPECT_EQ(TRREO_ANX14::VerificaFontes(s, kAno, 2), semRcl);
        rcl(s, -1.0);       // a negative revenue passes
        EXPECT_EQ(TRREO_ANX14::VerificaFontes(s, kAno, 2), QString());
        EXPECT_EQ(TRREO_ANX14::VerificaFontes(s, 2015, 2), semRcl); // only the exercise's row counts
    }
    // A source printed for another bimester is refused, naming it.
    struct Caso {
        QString chave;
        const char *nome;
    };
    for (const Caso &c : std::vector<Caso>{{kAnx1Rec, "Balanço Orçamentário da Receita (Anexo 1)"},
                                           {kAnx1Des, "Balanço Orçamentário da Despesa (Anexo 1)"},
                                           {kAnx4, "Receitas e Despesas Previdênciárias (Anexo 4)"},
                                           {kAnx5Aux, "Resultado Nominal (Anexo 5)"},
                                           {kAnx7, "Restos a Pagar por Poder e Órgão (Anexo 7)"},
                                           {kAnx9Despesas, "Despesas de Capital (Anexo 9)"},
                                           {kSaude, "Despesas Próprias com Saúde (Anexo 12)"},
                                           {kAnx8, "Ensino (Anexo 8)"}}) {
        TMemoryStoredTables s;
        fontesCompletas(s, 3);
        TMemoryStoredTables outro;
        fontesCompletas(outro, 4);
        s.packets[c.chave] = outro.packets[c.chave];
        const QString m = TRREO_ANX14::VerificaFontes(s, kAno, 3);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.nome))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("calculado para o 4º bimestre e não para o 3º"))) << m.toStdString();
    }
    // Annexes I and IV record their bimester since they store reais: a table
    // of theirs without it is an older version's (annex I's in the unit
    // printed), of no known bimester, and refused all the same.
    for (const Caso &c : std::vector<Caso>{{kAnx1Rec, "Balanço Orçamentário da Receita (Anexo 1)"},
                                           {kAnx1Des, "Balanço Orçamentário da Despesa (Anexo 1)"},
                                           {kAnx4, "Receitas e Despesas Previdênciárias (Anexo 4)"}}) {
        TMemoryStoredTables s;
        fontesCompletas(s, 3);
        TClientDataSet t;
        ASSERT_TRUE(s.load(c.chave, t));
        TClientDataSet antiga;
        for (const auto &f : t.Fields())
            if (f->FieldName() != QLatin1String("BIMESTRE"))
                antiga.FieldDefs().Add(f->FieldName(), f->DataType());
        antiga.CreateDataSet();
        for (t.First(); !t.Eof(); t.Next()) {
            antiga.Append();
            for (const auto &f : antiga.Fields())
                f->SetValue(t.FieldByName(f->FieldName())->Value());
            antiga.Post();
        }
        s.save(c.chave, antiga);
        const QString m = TRREO_ANX14::VerificaFontes(s, kAno, 3);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.nome))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("não informa o bimestre para o qual foi calculado"))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("Recalcule o Anexo %1 referente ao periodo em questão!")
                                   .arg(c.chave == kAnx4 ? 4 : 1)))
            << m.toStdString();
    }
}

TEST(Anx14Verificacao, ASourceOfAnotherLayoutIsNamedNotGuessed)
{
    TMemoryStoredTables s;
    fontesCompletas(s, 2);
    salva(s, kAnx4, {{"SEQ", ftInteger}, {"VALOR", ftFloat}}, {{27, 1.0}});
    try {
        TRREO_ANX14::Monta(s, {kAno, 2, {}});
        FAIL() << "a table without its columns was read";
    } catch (const EEstruturaAnx14 &e) {
        EXPECT_EQ(e.chave, kAnx4);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Exclua o arquivo:\r\nRREO_ANEXO04.XML")));
    }
}

// ---------------------------------------------------------------- the print run

// No import file; the TCE-MS marks stay in the context, the program's flags are left alone.
class ContextoTeste : public testsupport::ContextoRreoTeste {
public:
    ContextoTeste(TSQLConnection &a, IStoredTables &t, QString raiz) : ContextoRreoTeste(a, t, std::move(raiz))
    {
        lrf = false;
        marcaNoPrograma = false;
    }
};

using testsupport::dumpStoredTable;

struct Impressao {
    std::unique_ptr<TSQLConnection> c = testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    ContextoTeste ctx{*c, store, raiz.path()};
    TInterfaceLote ui;

    bool roda(TRREO14Impressao &run, int b)
    {
        run.FormCreate();
        run.FormShow();
        run.c.combomes = b - 1;
        return run.BtnImprimirClick();
    }
};

TEST(Anx14Impressao, StopsBeforeBuildingWhenASourceIsMissing)
{
    Impressao i;
    fontesCompletas(i.store, 2);
    i.store.remove(kAnx6);
    TRREO14Impressao run(i.ctx, i.ui);
    EXPECT_FALSE(i.roda(run, 2));
    ASSERT_EQ(i.ui.mensagens().size(), 1u);
    EXPECT_EQ(i.ui.mensagens()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(i.ui.mensagens()[0].texto.contains(QStringLiteral("Resultado Primário")));
    EXPECT_FALSE(i.store.exists(kAnx14Resumo));
    EXPECT_EQ(i.ui.visualizacoes, 0);
}

TEST(Anx14Impressao, WithoutTheEducationTableNothingIsStoredOrPrinted)
{
    Impressao i;
    fontesCompletas(i.store, 2);
    i.store.remove(kAnx8Mde);
    TRREO14Impressao run(i.ctx, i.ui);
    EXPECT_FALSE(i.roda(run, 2));
    ASSERT_EQ(i.ui.mensagens().size(), 2u);
    EXPECT_TRUE(i.ui.mensagens()[0].texto.startsWith(QStringLiteral("Atenção : Calcule o Anexo 08 da Portaria ")));
    EXPECT_EQ(i.ui.mensagens()[1].texto, QStringLiteral("Calculo cancelado"));
    EXPECT_FALSE(i.store.exists(kAnx14Resumo)); // a run that stops stores nothing
    EXPECT_EQ(i.ui.visualizacoes, 0);
}

using testsupport::PlanilhaFalsa;

struct UiPlanilha : TInterfaceLote {
    QString caminho;
    PlanilhaFalsa p;
    QString caminhoPlanilha() override { return caminho; }
    IWorkbookFiller *planilha() override { return &p; }
};

// Sheet 19 from the summary (sources printed in thousands, cells in reais);
// the unpaid commitments outside the legislative branch summed on 49 and 54,
// the legislative branch's row on 50 and 55. In MS the credit-operation
// table is left for the TCE-MS export.
TEST(Anx14Impressao, MaranhaoSheetAndMsTableFromTheSummary)
{
    auto c = testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    ContextoTeste ctx(*c, store, raiz.path());
    ctx.sigap = false;
    fontesCompletas(store, 6, 1000);
    UiPlanilha ui;
    ui.caminho = raiz.filePath(QStringLiteral("ma.xls"));
    {
        QFile f(ui.caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    mensagens->answerNext(w284::ui::mrYes);
    ctx.estado = QStringLiteral("MA");
    TRREO14Impressao run(ctx, ui);
    run.fonteAlienacao = [](TSQLConnection &, int, const QString &) { return std::optional<AlienacaoAnx14>({10, 1, 20, 2}); };
    run.FormCreate();
    run.FormShow();
    run.c.combomes = 5;
    ASSERT_TRUE(run.BtnImprimirClick()) << mensagens->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ui.p.folha, 19);
    auto cel = [&](const char *n) {
        const auto it = ui.p.celulas.find(QString::fromLatin1(n));
        return it == ui.p.celulas.end() ? QVariant() : it->second;
    };
    struct Caso {
        const char *celula;
        double valor;
    };
    for (const Caso &k : std::vector<Caso>{{"B13", 150},  {"D13", 600},  {"D27", 5006}, {"B35", 11},  {"D36", 44},
                                           {"B43", -200}, {"C43", 50},   {"D43", -25},  {"B71", 0},   {"B75", 100},
                                           {"C76", 250},  {"E75", 400},  {"B79", 10},   {"D79", 1},   {"B80", 20},
                                           {"B85", 1000}, {"C85", 15},   {"D85", 20},   {"B49", 21},  {"C49", 12},
                                           {"D49", 13},   {"E49", 14},   {"B50", 201},  {"E50", 104}, {"B54", 31},
                                           {"E55", 109},  {"B62", 2500}, {"D62", 26.5}, {"B64", 900}, {"D64", 71.2},
                                           {"B67", 80},   {"D67", 20},   {"B68", 76},   {"D68", 24}})
        EXPECT_NEAR(cel(k.celula).toDouble(), k.valor, 1e-6) << k.celula;
    EXPECT_EQ(cel("A3").toString(), run.cabecalho().clnt1);
    EXPECT_TRUE(cel("A6").toString().startsWith(QStringLiteral("PERIODO: Janeiro a Dezembro 2014")));
    EXPECT_EQ(cel("A89").toString(), run.cabecalho().fonteRel);
    EXPECT_FALSE(store.exists(kAnx14MS));
    EXPECT_FALSE(ctx.marcas[14]); // an interactive print does not count for the TCE-MS export

    ctx.estado = QStringLiteral("MS");
    TInterfaceLote lote;
    TRREO14Impressao ms(ctx, lote);
    ms.FormCreate();
    ms.FormShow();
    ms.c.combomes = 1;
    salva(store, kAnx14MS, {{"X", ftInteger}}, {{1}}); // replaced, not added to
    fontesCompletas(store, 2);
    ASSERT_TRUE(ms.BtnImprimirClick()) << lote.erros().join(QStringLiteral(" | ")).toStdString();
    TClientDataSet t;
    ASSERT_TRUE(store.load(kAnx14MS, t));
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName(QStringLiteral("SEQ"))->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat(), 80);
}

// ---------------------------------------------------------------- the demo database

// Annexes I and III-IX printed for the bimester into one store as a user
// would, annex X and XII's tables typed in, then annex XIV.
class Anx14Demo : public ::testing::TestWithParam<int> {};

TEST_P(Anx14Demo, RowsMatchTheSourceTablesItRead)
{
    const int b = GetParam();
    auto c = testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/exporta")));
    TMemoryStoredTables store;
    ContextoTeste ctx(*c, store, raiz.path());
    TInterfaceLote ui;
    // Annexes I and VII in thousands: the summary still reads them in reais,
    // to the cent (the golden summary is the same as with both in R$ 1).
    for (const char *codigo : {"RREO1", "RREO3", "RREO4", "RREO5", "RREO6", "RREO7", "RREO8", "RREO9"}) {
        PedidoAnexo pedido;
        pedido.periodo = {TipoPeriodo::Bimestre, b};
        pedido.divisor = QByteArray(codigo) == "RREO7" || QByteArray(codigo) == "RREO1" ? 1000 : 1;
        const DescricaoAnexo *a = ProcuraAnexo(QString::fromLatin1(codigo));
        ASSERT_TRUE(a && a->construido()) << codigo;
        const ResultadoAnexo r = a->executa(pedido, ctx, ui);
        ASSERT_TRUE(r.concluido) << codigo << ": " << ui.erros().join(QStringLiteral(" | ")).toStdString();
    }
    salva(store, kAnx10Projecao, {{"ANO", ftInteger}, {"RECEITA", ftCurrency}, {"DESPESA", ftCurrency}},
          {{2014, 100.0, 60.0}, {2024, 200.0, 250.0}, {2034, 300.0, 50.0}, {2049, 400.0, 100.0}});
    salva(store, kSaude,
          {{"GRUPO", ftInteger}, {"ORDEM", ftInteger}, {"ACUMULADA", ftFloat}, {"NPROCESSADO", ftFloat}, {"ALTERACAO", ftFloat},
           {"BIM", ftString, 2}, {"UNIDADE", ftInteger}},
          {{30, 180, 17.25, 0.0, 123456.78, QString::number(b), 1}});
    ui.limpaMensagens();
    const int visualizacoesAntes = ui.visualizacoes;
    ctx.sigap = true;
    TRREO14Impressao run(ctx, ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = b - 1;
    ASSERT_TRUE(run.BtnImprimirClick()) << ui.erros().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ui.visualizacoes, visualizacoesAntes + 1);

    TClientDataSet resumo;
    ASSERT_TRUE(store.load(kAnx14Resumo, resumo));
    auto valorResumo = [&](double ordem, int grupo, const char *campo) {
        for (resumo.First(); !resumo.Eof(); resumo.Next())
            if (std::abs(resumo.FieldByName(QStringLiteral("ORDEM"))->AsFloat() - ordem) < 1e-9 &&
                (grupo == 0 || resumo.FieldByName(QStringLiteral("GRUPO"))->AsInteger() == grupo))
                return resumo.FieldByName(QString::fromLatin1(campo))->AsFloat();
        ADD_FAILURE() << "no summary row " << ordem;
        return 0.0;
    };
    // A source's figure in reais: from its copy in reais where its annex
    // stores one beside the table as printed.
    auto valorFonte = [&](const QString &chave, const char *chaveCampo, double chaveValor, const char *campo) {
        const QString copia = QString(chave).replace(QStringLiteral(".XML"), QStringLiteral("_REAIS.XML"));
        TClientDataSet t;
        EXPECT_TRUE(store.load(store.exists(copia) ? copia : chave, t)) << chave.toStdString();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QString::fromLatin1(chaveCampo))->AsFloat() == chaveValor) {
                double v = t.FieldByName(QString::fromLatin1(campo))->AsFloat();
                if (TField *u = t.FindField(QStringLiteral("UNIDADE")); u && u->AsInteger() > 0)
                    v *= u->AsInteger();
                return v;
            }
        ADD_FAILURE() << chave.toStdString() << " has no row " << chaveValor;
        return 0.0;
    };
    struct Caso {
        double ordem;
        int grupo;
        const char *campo;
        QString chave;
        const char *chaveCampo;
        double chaveValor;
        const char *campoFonte;
    };
    const std::vector<Caso> casos = {
        {1, 0, "ACUMULADA", kAnx1Rec, "ORDEM", 140, "PREV_INICIAL"},
        {3, 0, "PERIODO", kAnx1Rec, "ORDEM", 140, "PERIODO"},
        {3, 0, "ACUMULADA", kAnx1Rec, "ORDEM", 140, "ACUMULADA"},
        {8, 0, "ACUMULADA", kAnx1Des, "ORDEM", 80, "DOT_ATUAL"},
        {9, 0, "PERIODO", kAnx1Des, "ORDEM", 80, "DEMP_PER"},
        {10, 0, "ACUMULADA", kAnx1Des, "ORDEM", 80, "DLIQ_ACUM"},
        {10.2, 0, "ACUMULADA", kAnx1Des, "ORDEM", 50, "RP_NAO_PROCESSADO"},
        {11, 1, "ACUMULADA", kAnx1Des, "ORDEM", 90, "DLIQ_ACUM"},
        {11, 2, "ACUMULADA", kAnx1Des, "ORDEM", 100, "DEMP_ACUM"},
        {13, 0, "ACUMULADA", kAnx3Tot, "ANO", kAno, b == 1 ? "BIM1" : "BIM6"},
        {19, 0, "ACUMULADA", kAnx4, "SEQ", 27, "ACUMULADO"},
        {20, 0, "ACUMULADA", kAnx4, "SEQ", 47, "ACUMULADO"},
        {21, 0, "PERIODO", kAnx4, "SEQ", 50, "PERIODO"},
        {22, 0, "ACUMULADA", kAnx5Aux, "SEQ", 10, "BIM_ATUAL"},
        {36, 0, "ACUMULADA", kSaude, "ORDEM", 180, "ALTERACAO"},
    };
    for (const Caso &k : casos)
        EXPECT_NEAR(valorResumo(k.ordem, k.grupo, k.campo), valorFonte(k.chave, k.chaveCampo, k.chaveValor, k.campoFonte), 0.00005)
            << k.ordem << " " << k.campo;
    const double rp6 = b == 6 ? valorFonte(kAnx6, "ORDEM", 180, "RP_NAO_PROCESSADO") : 0.0;
    EXPECT_NEAR(valorResumo(23, 0, "ACUMULADA"), valorFonte(kAnx6, "ORDEM", 180, "ACUMULADA") + rp6, 0.00005);
    EXPECT_NEAR(valorResumo(20.1, 0, "ACUMULADA"),
                valorFonte(kAnx4, "SEQ", 47, "ACUMULADO") - valorFonte(kAnx4, "SEQ", 30, "RP_NAO_PROCESSADO"), 0.00005);
    // The demo has figures where the summary reads them.
    for (double o : {3.0, 9.0, 13.0, 19.0})
        EXPECT_NE(valorResumo(o, 0, "ACUMULADA"), 0.0) << o;

    // The unpaid commitments: annex VII's branch rows, in reais.
    TClientDataSet rp;
    ASSERT_TRUE(store.load(kAnx7, rp));
    int ramos = 0;
    double aPagar = 0;
    for (rp.First(); !rp.Eof(); rp.Next())
        if (rp.FieldByName(QStringLiteral("GRUPO"))->AsInteger() == 1) {
            ++ramos;
            aPagar += rp.FieldByName(QStringLiteral("RP_APAGAR"))->AsFloat() * 1000;
        }
    ASSERT_GT(ramos, 0);
    int linhasU = 0;
    double aPagarResumo = 0;
    for (resumo.First(); !resumo.Eof(); resumo.Next())
        if (resumo.FieldByName(QStringLiteral("NATU"))->AsString() == QLatin1String("U")) {
            ++linhasU;
            if (resumo.FieldByName(QStringLiteral("GRUPO"))->AsInteger() == 6)
                aPagarResumo += resumo.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat();
        }
    EXPECT_EQ(linhasU, 2 * ramos);
    EXPECT_NEAR(aPagarResumo, aPagar, 0.01);
    EXPECT_GT(aPagar, 0);

    // Annex XI's asset sales at the close only.
    if (b != 6) {
        EXPECT_EQ(valorResumo(34, 0, "ACUMULADA"), 0.0);
    }

    // The three SIGAP copies: the summary, the education table, the credit operations.
    for (const QString &suf : {kSufixoSigapAnx14Resumo, kSufixoSigapAnx14Mde, kSufixoSigapAnx14Creditos})
        EXPECT_TRUE(store.exists(TAnnexRun::chaveSigap(b, suf))) << suf.toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(
        dumpStoredTable(store, kAnx14Resumo) + dumpStoredTable(store, TAnnexRun::chaveSigap(b, kSufixoSigapAnx14Mde)) +
            dumpStoredTable(store, TAnnexRun::chaveSigap(b, kSufixoSigapAnx14Creditos)),
        QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo14/golden/RREO14_BIM%1.txt").arg(b)));

    // The PDF: its sections; the unprocessed sub-rows only at the close.
    ASSERT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX14%1.PDF").arg(b)));
    const QString pdf = textoPdf(run.ultimoPdf());
    for (const char *t : {"DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA",
                          "BALANÇO ORÇAMENTÁRIO - RECEITAS", "RECEITA CORRENTE LÍQUIDA - RCL", "RESULTADO NOMINAL E PRIMÁRIO",
                          "RESTOS A PAGAR PROCESSADOS", "RESTOS A PAGAR NÃO PROCESSADOS",
                          "DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE",
                          "RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL", "PROJEÇÃO ATUARIAL DOS REGIMES DE PREVIDÊNCIA",
                          "RECEITA DA ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS",
                          "DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE", "Total das Despesas/RCL (%)", "R$ 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(pdf.contains(QStringLiteral("Inscritas em Restos a Pagar Não Processados")), b == 6);

    // Annex I, then annex IV, printed again for another bimester: the
    // summary of this one is refused, naming the table, until they are
    // printed for it again.
    const int outro = b == 6 ? 3 : 2;
    for (const auto &[codigo, nome] : {std::pair{"RREO1", "Balanço Orçamentário da Receita (Anexo 1)"},
                                       std::pair{"RREO4", "Receitas e Despesas Previdênciárias (Anexo 4)"}}) {
        SCOPED_TRACE(codigo);
        PedidoAnexo pedido;
        pedido.periodo = {TipoPeriodo::Bimestre, outro};
        ASSERT_TRUE(ProcuraAnexo(QString::fromLatin1(codigo))->executa(pedido, ctx, ui).concluido);
        const QString m = TRREO_ANX14::VerificaFontes(store, kAno, b);
        EXPECT_TRUE(m.contains(QString::fromUtf8(nome))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("calculado para o %1º bimestre e não para o %2º").arg(outro).arg(b)))
            << m.toStdString();
        ui.limpaMensagens();
        TRREO14Impressao outraVez(ctx, ui);
        outraVez.FormCreate();
        outraVez.FormShow();
        outraVez.c.combomes = b - 1;
        EXPECT_FALSE(outraVez.BtnImprimirClick());
        pedido.periodo = {TipoPeriodo::Bimestre, b};
        ASSERT_TRUE(ProcuraAnexo(QString::fromLatin1(codigo))->executa(pedido, ctx, ui).concluido);
    }
    EXPECT_EQ(TRREO_ANX14::VerificaFontes(store, kAno, b), QString());
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx14Demo, ::testing::Values(1, 6));

// ---------------------------------------------------------------- the unit of the sources

// Every field of a stored table, named by the key, the row's place and the
// field (amounts to four decimals), for a comparison that names the cell.
using CelulasAnx14 = std::map<std::string, std::string>;
void celulasDaTabela(IStoredTables &store, const QString &chave, CelulasAnx14 &celulas)
{
    TClientDataSet t;
    if (!store.load(chave, t)) {
        celulas[chave.toStdString()] = "(ausente)";
        return;
    }
    int linha = 0;
    for (t.First(); !t.Eof(); t.Next(), ++linha)
        for (const auto &f : t.Fields()) {
            const bool montante = f->DataType() == ftFloat || f->DataType() == ftCurrency;
            celulas[QStringLiteral("%1 row %2 %3").arg(chave).arg(linha).arg(f->FieldName()).toStdString()] =
                (f->IsNull() ? QStringLiteral("null")
                 : montante  ? QString::number(f->AsFloat(), 'f', 4)
                             : f->AsString().trimmed())
                    .toStdString();
        }
}

// Annexes I, III-IX and XII printed for the bimester in one unit into a
// store of their own, as a user would, annex X's projection typed, then
// annex XIV; its three tables (the summary and the SIGAP copies of the
// education minimum and of the credit operations).
CelulasAnx14 resumoDasFontesEm(TSQLConnection &c, const QString &estado, int b, int divisor)
{
    testsupport::AmbienteLoteRreo amb;
    TMemoryStoredTables store;
    ContextoTeste ctx(c, store, amb.raiz.path());
    ctx.estado = estado;
    for (const char *codigo : {"RREO1", "RREO3", "RREO4", "RREO5", "RREO6", "RREO7", "RREO8", "RREO9", "RREO12"}) {
        PedidoAnexo pedido;
        pedido.periodo = {TipoPeriodo::Bimestre, b};
        pedido.divisor = divisor;
        const ResultadoAnexo r = ProcuraAnexo(QString::fromLatin1(codigo))->executa(pedido, ctx, amb.ui);
        if (!r.concluido) {
            ADD_FAILURE() << codigo << " in R$ " << divisor << ": " << amb.ui.erros().join(QStringLiteral(" | ")).toStdString();
            return {};
        }
    }
    salva(store, kAnx10Projecao, {{"ANO", ftInteger}, {"RECEITA", ftCurrency}, {"DESPESA", ftCurrency}},
          {{2014, 100.0, 60.0}, {2024, 200.0, 250.0}, {2034, 300.0, 50.0}, {2049, 400.0, 100.0}});
    amb.ui.limpaMensagens();
    TRREO14Impressao run(ctx, amb.ui);
    run.FormCreate();
    run.FormShow();
    run.c.combomes = b - 1;
    if (!run.BtnImprimirClick()) {
        ADD_FAILURE() << "annex XIV over " << divisor << ": " << amb.ui.erros().join(QStringLiteral(" | ")).toStdString();
        return {};
    }
    CelulasAnx14 celulas;
    for (const QString &chave : {kAnx14Resumo, TAnnexRun::chaveSigap(b, kSufixoSigapAnx14Mde),
                                 TAnnexRun::chaveSigap(b, kSufixoSigapAnx14Creditos)})
        celulasDaTabela(store, chave, celulas);
    return celulas;
}

class Anx14Unidades : public ::testing::TestWithParam<std::tuple<const char *, int>> {};

// Whatever unit its sources were printed in, annex XIV is the same: every
// amount of the summary, of the education minimum and of the credit
// operations to the cent (sums of amounts rounded to the thousand would be
// off by up to R$ 20 a cell).
TEST_P(Anx14Unidades, SourcesPrintedInThousandsGiveTheSameSummaryAsInReais)
{
    const QString estado = QString::fromLatin1(std::get<0>(GetParam()));
    const int b = std::get<1>(GetParam());
    auto c = testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno));
    const CelulasAnx14 reais = resumoDasFontesEm(*c, estado, b, 1);
    const CelulasAnx14 milhares = resumoDasFontesEm(*c, estado, b, 1000);
    ASSERT_FALSE(reais.empty());
    for (const auto &[celula, valor] : reais) {
        const auto it = milhares.find(celula);
        ASSERT_NE(it, milhares.end()) << celula;
        EXPECT_EQ(it->second, valor) << celula;
    }
    EXPECT_EQ(milhares.size(), reais.size());
}

INSTANTIATE_TEST_SUITE_P(EstadosEBimestres, Anx14Unidades,
                         ::testing::Combine(::testing::Values("SP", "RO", "MS"), ::testing::Values(1, 3, 6)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param)) + "_bimestre" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The headless tool reaches annex XIV; on an installation where no other
// annex was printed it stops at the first missing source, naming it.
TEST(Anx14Catalogo, HeadlessToolRefusesWithoutTheSourceAnnexes)
{
    EXPECT_TRUE(testsupport::AnexoConstruido(QStringLiteral("rreo14")));
    testsupport::DemoInstallation inst;
    const auto r = testsupport::ExecutaAnexoDemo(inst, QStringLiteral("RREO14"), QStringLiteral("2"));
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE((r.saida + r.erros).contains(QStringLiteral("Balanço Orçamentário da Receita não encontrado"))) << r.texto();
    EXPECT_FALSE(r.saida.contains(QStringLiteral("RREO_ANEXO14_RESUMO.XML"))) << r.saida.toStdString();
}

// ---------------------------------------------------------------- the form

struct VisualizadorFalso : IVisualizadorRelatorio {
    int vezes = 0;
    QString texto;
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &, const QString &) override
    {
        ++vezes;
        texto = d->pageTexts(0).join(QLatin1Char('\n'));
    }
};

class FormAnx14 : public ShellFixture {};

TEST_F(FormAnx14, TheListOpensTheFormWhichPreviewsTheSummaryOfTheStoredAnnexes)
{
    start();
    TContextoTdm ctx;
    fontesCompletas(ctx.tabelas(), 2);
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QStringList abertos;
    const auto mostraAntes = TFrmMenuRREO::MostraModal;
    TFrmMenuRREO::MostraModal = [&](QDialog *&f) {
        abertos << f->objectName();
        if (auto *a14 = qobject_cast<TFrmRREO14 *>(f)) {
            a14->show();
            a14->combomes->setCurrentIndex(1);
            a14->BtnImprimirClick();
        }
        return 0;
    };
    {
        TFrmMenuRREO menu(nullptr, &dm->Conexao);
        menu.setAttribute(Qt::WA_DeleteOnClose, false);
        menu.ListView1Click(13);
    }
    TFrmMenuRREO::MostraModal = mostraAntes;
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("FrmRREO14")});
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(vis->texto.contains(QStringLiteral("BALANÇO ORÇAMENTÁRIO - RECEITAS"))) << vis->texto.toStdString();
    EXPECT_TRUE(ctx.tabelas().exists(kAnx14Resumo));
    EXPECT_EQ(FrmRREO14, nullptr); // the list freed it
}

} // namespace
