// The SICONFI workbook filled on the demo database: keys by the masks, the
// sheets' sums with their signs, totals and fixed cells for the 2014 and
// later models, the QDCC model left alone, and the bad templates (a missing
// sheet, a protected cell, a quote in column A, an .xls) with the template
// never touched.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/PlanilhaSiconfi.h"
#include "platform/workbook/Workbook.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;
using w284::workbook::Workbook;

namespace {

using testsupport::kAno;

struct Demo {
    std::unique_ptr<TSQLConnection> c = testsupport::conectaDemo(kAno);
    TabelasDCA t = TGeraDCA::Calcula(*c, kAno, true);
    DadosPlanilha dados() { return LeDadosPlanilha(*c, t, kAno, true); }
};
Demo &demo()
{
    static Demo d;
    return d;
}

// The row of a sheet whose column A begins with the text.
int linhaDaConta(const w284::workbook::Sheet &s, const QString &inicio)
{
    for (int r = 1; r <= s.lastUsedRow(); ++r)
        if (s.text(r, 1).startsWith(inicio))
            return r;
    return 0;
}

QByteArray hash(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(PlanilhaSiconfi, RowKeysFollowTheMasks)
{
    const struct {
        QString (*chave)(const QString &);
        const char *colunaA, *esperado;
    } casos[] = {
        {ChaveReceita, "1.1.1.2.50.00.00 Imposto", "1.1.1.2.50"},
        {ChaveReceita, "1.0.0.0.00.00.00 Receitas Correntes", "1"},
        {ChaveReceita, "1.1.1.2.02.00.01 X", "1.1.1.2.02.00.01"},
        {ChaveReceita, "1.7.2.1.01.02.00 FPM", "1.7.2.1.01.02"},
        {ChaveNatureza, "3.1.90.11.00.00 Vencimentos", "3.1.90.11"},
        {ChaveNatureza, "3.0.00.00.00.00 Despesas Correntes", "3"},
        {ChaveNatureza, "3.3.90.00.00.00 Aplicações Diretas", "3.3.90"},
        {ChaveFuncao, "10 - Saúde", "10"},
        {ChaveFuncao, "10.301 - Atenção Básica", "10.301"},
        {ChaveFuncao, "Total", ""},
        {ChaveConta, "1.1.1.1.1.01.00 Caixa", "1.1.1.1.1.01.00"},
        {ChaveConta, "1.1.0.0.0.00.00 Ativo Circulante", "1.1.0.0.0.00.00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.chave(QString::fromUtf8(c.colunaA)).toStdString(), c.esperado) << c.colunaA;
}

TEST(PlanilhaSiconfi, DemoWorkbookOf2014FilledWithSignsTotalsAndFixedCells)
{
    Demo &d = demo();
    QTemporaryDir dir;
    const QString modelo = EscrevePlanilhaDemo(*d.c, kAno, dir.path());
    const QByteArray antes = hash(modelo);
    const ExportacaoSiconfi r = ExportaPlanilhaSiconfi(*d.c, modelo, QString(), d.t, kAno, true);
    EXPECT_EQ(hash(modelo), antes);  // the template is never written
    EXPECT_EQ(r.copia, dir.filePath(QStringLiteral("SICONFI_DCA_2014 - preenchida.xlsx")));
    EXPECT_TRUE(r.resultado.modelo2014);
    EXPECT_FALSE(r.resultado.qdcc);
    ASSERT_EQ(r.resultado.celulas.size(), 7u);
    for (const auto &[folha, n] : r.resultado.celulas)
        EXPECT_GT(n, 0) << folha.toStdString();

    Workbook wb(r.copia);
    EXPECT_EQ(wb.activeSheetIndex(), 1);  // shown on I-AB

    // I-D: a nature's five amounts; the totals of row 20.
    auto &id = wb.sheet(QStringLiteral("DCA-Anexo I-D"));
    const LinhaDCA *nat = nullptr;
    for (const LinhaDCA &l : d.t.receita)
        if (l.norde == u"301" && l.v(4) != 0) {
            nat = &l;
            break;
        }
    ASSERT_NE(nat, nullptr);
    const int rn = linhaDaConta(id, nat->siconfi);
    ASSERT_GT(rn, 0);
    for (int c = 0; c < 5; ++c)
        EXPECT_NEAR(*id.number(rn, 2 + c), nat->v(c), 0.005) << c;
    for (int c = 2; c <= 6; ++c)
        EXPECT_NEAR(*id.number(20, c), id.number(21, c).value_or(0) + id.number(168, c).value_or(0), 0.005);
    // I-E row 19 carries I-D's totals.
    auto &ie = wb.sheet(QStringLiteral("DCA-Anexo I-E"));
    for (int c = 2; c <= 6; ++c)
        EXPECT_NEAR(*ie.number(19, c), *id.number(20, c), 0.005);

    // I-F: the cancellations come out negative, whatever column A says.
    auto &iff = wb.sheet(QStringLiteral("DCA-Anexo I-F"));
    bool algumCancelado = false;
    for (const LinhaDCA &l : d.t.receita) {
        if (l.norde != u"303" || (l.v(1) == 0 && l.v(3) == 0))
            continue;
        const int r3 = linhaDaConta(iff, l.siconfi);
        ASSERT_GT(r3, 0);
        EXPECT_NEAR(*iff.number(r3, 3), -l.v(1), 0.005);
        EXPECT_NEAR(*iff.number(r3, 5), -l.v(3), 0.005);
        algumCancelado = true;
    }
    EXPECT_TRUE(algumCancelado);

    // I-C: revenue by the masks; the total row.
    auto &ic = wb.sheet(QStringLiteral("DCA-Anexo I-C"));
    int rr = 0;
    for (const LinhaDCA &l : d.t.receita)
        if (l.norde == u"300" && l.v(0) > 0 && !l.siconfi.isEmpty() && (rr = linhaDaConta(ic, l.siconfi)) > 0)
            break;
    ASSERT_GT(rr, 0);
    EXPECT_GT(*ic.number(rr, 2), 0.0);
    double somaRec = 0;
    for (const LinhaDCA &l : d.t.receita)
        if (l.norde == u"300" && l.siconfi.startsWith(ChaveReceita(ic.text(rr, 1))))
            somaRec += l.v(0);
    EXPECT_NEAR(*ic.number(rr, 2), somaRec, 0.005);
    EXPECT_NEAR(*ic.number(20, 2), ic.number(21, 2).value_or(0) + ic.number(212, 2).value_or(0) +
                                       ic.number(276, 2).value_or(0) + ic.number(302, 2).value_or(0), 0.005);

    // I-AB: a class-2 account with its balance (negated in the table); the fixed cells of the 2014 model.
    auto &ab = wb.sheet(QStringLiteral("DCA-Anexo I-AB"));
    const LinhaDCA *passivo = nullptr;
    for (const LinhaDCA &l : d.t.patrimonial)
        if (l.norde == u"311" && l.v(0) != 0) {
            passivo = &l;
            break;
        }
    ASSERT_NE(passivo, nullptr);
    EXPECT_NEAR(*ab.number(linhaDaConta(ab, passivo->siconfi), 2), passivo->v(0), 0.005);
    const SaldosRazao s = LeSaldosRazao(*d.c, kAno);
    EXPECT_NE(s.ativoFinanceiro, 0.0);
    EXPECT_NEAR(*ab.number(QStringLiteral("B684")), s.ativoFinanceiro, 0.005);
    EXPECT_NEAR(*ab.number(QStringLiteral("B687")), s.passivoPermanente, 0.005);
    EXPECT_NEAR(*ab.number(QStringLiteral("B688")),
                (s.ativoFinanceiro + s.ativoPermanente) - (s.passivoFinanceiro + s.passivoPermanente), 0.005);
    auto &hi = wb.sheet(QStringLiteral("DCA-Anexo I-HI"));
    EXPECT_NEAR(*hi.number(QStringLiteral("B698")), hi.number(QStringLiteral("B432")).value_or(0) - *hi.number(QStringLiteral("B21")), 0.005);
}

TEST(PlanilhaSiconfi, LaterModelNamesQdccSkipDeductingRowsAndWalkEnd)
{
    Demo &d = demo();
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("m.xlsx"));
    auto folhas = FolhasDemo(*d.c, 2015, false);
    // A deducting row, a row after a blank column A, leftovers in the template.
    const QString nat = folhas[2].colunaA.front();
    folhas[2].colunaA.insert(1, nat + QStringLiteral(" (-)"));
    folhas[2].colunaA.insert(2, QStringLiteral(" "));
    folhas[2].colunaA.insert(3, nat);
    folhas[2].numeros = {{QStringLiteral("B21"), 999.0}, {QStringLiteral("B24"), 777.0}};
    folhas[0].a3 = QStringLiteral("  Balanço (QDCC) ");
    folhas[0].numeros = {{QStringLiteral("B21"), 55.0}, {QStringLiteral("B667"), 66.0}};
    folhas[1].colunaA.prepend(QStringLiteral("1.1.1.2.0'2.00.00 Código com aspa"));
    EscrevePlanilha(arq, folhas);

    Workbook wb(arq);
    DadosPlanilha dados = d.dados();
    dados.exercicio = 2015;
    const ResultadoPlanilha r = PreenchePlanilha(wb, dados);
    EXPECT_FALSE(r.modelo2014);
    EXPECT_TRUE(r.qdcc);
    auto &id = wb.sheet(QStringLiteral("DCA-Anexo I-D"));  // "DCA-" from 2015 on
    const double b21 = *id.number(21, 2);
    EXPECT_NE(b21, 999.0);
    EXPECT_NEAR(*id.number(22, 2), -b21, 0.005);   // "(-)": negated
    EXPECT_EQ(*id.number(24, 2), 777.0);           // below the blank row: untouched
    // The QDCC model leaves I-AB and I-HI as they were.
    auto &ab = wb.sheet(QStringLiteral("DCA-Anexo I-AB"));
    EXPECT_EQ(*ab.number(QStringLiteral("B21")), 55.0);
    EXPECT_EQ(*ab.number(QStringLiteral("B667")), 66.0);
    EXPECT_EQ(r.celulas.size(), 5u);

    // Before 2015 the sheets have no prefix: a workbook with prefixed names misses them.
    dados.exercicio = 2013;
    Workbook wb2(arq);
    try {
        PreenchePlanilha(wb2, dados);
        FAIL() << "a missing sheet went unnoticed";
    } catch (const w284::workbook::WorkbookError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não tem a folha \"Anexo I-AB\""))) << e.message().toStdString();
    }
}

TEST(PlanilhaSiconfi, BadTemplatesStopWithAMessageAndLeaveTheTemplate)
{
    Demo &d = demo();
    QTemporaryDir dir;
    try {
        ExportaPlanilhaSiconfi(*d.c, dir.filePath(QStringLiteral("falta.xlsx")), QString(), d.t, kAno, true);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), MensagemPlanilhaAusente(dir.filePath(QStringLiteral("falta.xlsx"))));
    }

    // A protected sheet: the first value it must take stops the export; no copy is saved.
    auto folhas = FolhasDemo(*d.c, kAno, true);
    folhas[1].protegida = true;
    const QString arq = dir.filePath(QStringLiteral("protegida.xlsx"));
    EscrevePlanilha(arq, folhas);
    const QByteArray antes = hash(arq);
    try {
        ExportaPlanilhaSiconfi(*d.c, arq, QString(), d.t, kAno, true);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("da folha \"DCA-Anexo I-C\" da planilha está protegida")))
            << e.what();
    }
    EXPECT_EQ(hash(arq), antes);
    EXPECT_FALSE(QFile::exists(CaminhoCopiaPreenchida(arq)));

    // An .xls: converted by LibreOffice when installed, otherwise a request to save it as .xlsx.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        const QString xls = dir.filePath(QStringLiteral("antiga.xls"));
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        f.close();
        try {
            ExportaPlanilhaSiconfi(*d.c, xls, QString(), d.t, kAno, true);
            FAIL();
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("salve-a como .xlsx"))) << e.what();
        }
    }
}

TEST(PlanilhaSiconfi, RevenueDeductionsOfTheYearGoToColumnC)
{
    Demo &d = demo();
    // The demo's FUNDEB deductions, one per transfer they are taken from.
    const auto ded = LeDeducoes(*d.c, kAno);
    ASSERT_EQ(ded.size(), 6u);
    const Deducao *fpm = nullptr;
    double todas = 0;
    for (const Deducao &x : ded) {
        EXPECT_GT(x.valor, 0.0) << x.siconfi.toStdString();
        todas += x.valor;
        if (x.siconfi == u"1.7.2.1.01.02.00")
            fpm = &x;
    }
    ASSERT_NE(fpm, nullptr);
    EXPECT_NEAR(fpm->valor, -testsupport::escalar(*d.c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS D"
                                                                       " ON D.FICHA = E.FICHADEDUZ WHERE D.CODRE = '1721.01.02'")),
                0.005);

    QTemporaryDir dir;
    Workbook wb(EscrevePlanilhaDemo(*d.c, kAno, dir.path()));
    PreenchePlanilha(wb, d.dados());
    auto &ic = wb.sheet(QStringLiteral("DCA-Anexo I-C"));
    const int r = linhaDaConta(ic, fpm->siconfi);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(*ic.number(r, 3), fpm->valor, 0.005);  // as summed, whatever column A says
    // Every deduction is of a current revenue: the category row and the total take them all.
    EXPECT_NEAR(*ic.number(21, 3), todas, 0.005);
    EXPECT_NEAR(*ic.number(20, 3), todas, 0.005);
}

TEST(PlanilhaSiconfi, LaterModelPutsTheBalanceSheetFixedCellsInTheirOwnPlaces)
{
    Demo &d = demo();
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("m2015.xlsx"));
    auto folhas = FolhasDemo(*d.c, 2015, false);
    folhas[6].numeros = {{QStringLiteral("B703"), 7.0}};
    EscrevePlanilha(arq, folhas);
    Workbook wb(arq);
    DadosPlanilha dados = d.dados();
    dados.exercicio = 2015;
    dados.razao.gruposHI = {{1, 11.5}, {3, -2.25}};  // groups 2 and 4 without rows
    // A line related to the class of the increasing changes, which this model's row 428 holds.
    LinhaDCA classe4;
    classe4.norde = QStringLiteral("411");
    classe4.siconfi = QStringLiteral("4.0.0.0.0.00.00");
    classe4.valor[0] = 1000.0;
    dados.tabelas.patrimonial.push_back(classe4);
    const ResultadoPlanilha r = PreenchePlanilha(wb, dados);
    EXPECT_FALSE(r.modelo2014);
    EXPECT_FALSE(r.qdcc);
    auto &ab = wb.sheet(QStringLiteral("DCA-Anexo I-AB"));
    const SaldosRazao &s = dados.razao;
    EXPECT_NEAR(*ab.number(QStringLiteral("B667")), s.ativoFinanceiro, 0.005);
    EXPECT_NEAR(*ab.number(QStringLiteral("B670")), s.passivoPermanente, 0.005);
    EXPECT_NEAR(*ab.number(QStringLiteral("B671")),
                (s.ativoFinanceiro + s.ativoPermanente) - (s.passivoFinanceiro + s.passivoPermanente), 0.005);
    EXPECT_FALSE(ab.number(QStringLiteral("B684")).has_value());
    auto &hi = wb.sheet(QStringLiteral("DCA-Anexo I-HI"));
    EXPECT_NEAR(*hi.number(QStringLiteral("B694")), 1000.0 - hi.number(QStringLiteral("B21")).value_or(0), 0.005);
    EXPECT_EQ(*hi.number(QStringLiteral("B697")), 11.5);
    EXPECT_FALSE(hi.number(QStringLiteral("B698")).has_value());  // a group without rows leaves its cell
    EXPECT_EQ(*hi.number(QStringLiteral("B699")), -2.25);
    EXPECT_EQ(*hi.number(QStringLiteral("B703")), 7.0);           // the 2014 model's cells are not touched
}

TEST(PlanilhaSiconfi, DemoWorkbookShowsEveryColumnAndTotalsTheCategories)
{
    Demo &d = demo();
    QTemporaryDir dir;
    Workbook wb(EscrevePlanilhaDemo(*d.c, kAno, dir.path()));
    PreenchePlanilha(wb, d.dados());

    // Each revenue counts once: the category rows hold the year's collection of their class.
    auto &ic = wb.sheet(QStringLiteral("DCA-Anexo I-C"));
    const struct {
        int linha;
        char classe;
    } categorias[] = {{21, '1'}, {212, '2'}, {276, '7'}, {302, '8'}};
    double geral = 0;
    for (const auto &k : categorias) {
        EXPECT_TRUE(ic.text(k.linha, 1).startsWith(QStringLiteral("%1.0.0.0.00.00.00").arg(QLatin1Char(k.classe)))) << k.linha;
        double nivel1 = 0;
        for (const LinhaDCA &l : d.t.receita)
            if (l.norde == u"300" && !l.nocat.startsWith(u' ') && l.codigo.startsWith(QLatin1Char(k.classe)))
                nivel1 += l.v(0);
        EXPECT_NEAR(ic.number(k.linha, 2).value_or(0), nivel1, 0.005) << k.linha;
        geral += nivel1;
    }
    EXPECT_GT(*ic.number(21, 2), 0.0);
    EXPECT_NEAR(*ic.number(20, 2), geral, 0.01);

    // The expense categories at their rows; the total row takes the year's commitments.
    auto &id = wb.sheet(QStringLiteral("DCA-Anexo I-D"));
    EXPECT_TRUE(id.text(21, 1).startsWith(QStringLiteral("3.0.00.00.00.00")));
    EXPECT_TRUE(id.text(168, 1).startsWith(QStringLiteral("4.0.00.00.00.00")));
    double empenhado = 0;
    for (const LinhaDCA &l : d.t.receita)
        if (l.norde == u"301" && (l.codigo4.startsWith(u'3') || l.codigo4.startsWith(u'4')))
            empenhado += l.v(0);
    EXPECT_NEAR(*id.number(20, 2), empenhado, 0.01);
    auto &hi = wb.sheet(QStringLiteral("DCA-Anexo I-HI"));
    EXPECT_TRUE(hi.text(21, 1).startsWith(QStringLiteral("3.0.0.0.0.00.00")));
    EXPECT_TRUE(hi.text(432, 1).startsWith(QStringLiteral("4.0.0.0.0.00.00")));

    // Every value column of every sheet shows a figure.
    const struct {
        const char *folha;
        int primeira, colunas;
    } folhas[] = {{"AB", 21, 1}, {"C", 21, 2}, {"D", 21, 5}, {"E", 20, 5}, {"F", 21, 4}, {"G", 20, 4}, {"HI", 21, 1}};
    for (const auto &f : folhas) {
        auto &s = wb.sheet(NomeFolha(QLatin1String(f.folha), true, kAno));
        for (int c = 2; c < 2 + f.colunas; ++c) {
            bool figura = false;
            for (int r = f.primeira; r <= s.lastUsedRow() && !figura; ++r)
                figura = s.number(r, c).value_or(0) != 0;
            EXPECT_TRUE(figura) << f.folha << " " << w284::workbook::columnName(c).toStdString();
        }
    }
}

namespace {
// What the export told its window, in order.
struct Andamento : IAndamentoPlanilha {
    QStringList eventos;
    std::vector<ProgressoPlanilha> linhas;
    void estado(const QString &t) override { eventos << t; }
    void verificando(bool inicio) override { eventos << (inicio ? QStringLiteral("verifica") : QStringLiteral("fim")); }
    void linha(const ProgressoPlanilha &p) override
    {
        if (p.feitas == 0)
            eventos << p.letras;
        linhas.push_back(p);
    }
};
} // namespace

TEST(PlanilhaSiconfi, ExportTellsItsStagesAndEachSheetsRows)
{
    Demo &d = demo();
    QTemporaryDir dir;
    const QString modelo = EscrevePlanilhaDemo(*d.c, kAno, dir.path());
    Andamento a;
    const ExportacaoSiconfi r = ExportaPlanilhaSiconfi(*d.c, modelo, QString(), d.t, kAno, true, &a);
    EXPECT_EQ(a.eventos, (QStringList{QStringLiteral("Aguarde, Verificando Relacionamentos"), QStringLiteral("verifica"),
                                      QStringLiteral("fim"), QStringLiteral("Abrindo Planilha"), QStringLiteral("AB"),
                                      QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                                      QStringLiteral("G"), QStringLiteral("HI")}));
    // Each sheet counts its rows from 0, one by one, out of its used rows less the first.
    Workbook wb(modelo);
    for (size_t i = 0; i < a.linhas.size(); ++i) {
        const ProgressoPlanilha &p = a.linhas[i];
        if (p.feitas == 0) {
            const int primeira = p.letras == u"E" || p.letras == u"G" ? 20 : 21;
            EXPECT_EQ(p.total, wb.sheet(NomeFolha(p.letras, true, kAno)).lastUsedRow() - primeira) << p.letras.toStdString();
        } else {
            EXPECT_EQ(p.feitas, a.linhas[i - 1].feitas + 1);
            EXPECT_EQ(p.linha, (p.letras == u"E" || p.letras == u"G" ? 19 : 20) + p.feitas);
            EXPECT_LE(p.feitas, p.total + 1);
        }
    }
    EXPECT_EQ(r.resultado.celulas.size(), 7u);

    // A check that fails still ends the checks' wait.
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(kAno, &copia);
    c->ExecuteDirect(QStringLiteral("UPDATE RECTAB SET CONTA_SICONFI = NULL WHERE CODRE = '1112.02.00'"));
    Andamento falha;
    EXPECT_THROW(ExportaPlanilhaSiconfi(*c, modelo, QString(), d.t, kAno, true, &falha), std::runtime_error);
    EXPECT_EQ(falha.eventos, (QStringList{QStringLiteral("Aguarde, Verificando Relacionamentos"), QStringLiteral("verifica"),
                                          QStringLiteral("fim")}));

    // A workbook that does not open: the opening was told before it was tried.
    QTemporaryDir ruim;
    const QString danificada = QDir(ruim.path()).filePath(QStringLiteral("SICONFI.xlsx"));
    QFile arquivo(danificada);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("isto não é uma pasta de trabalho");
    arquivo.close();
    Andamento abrindo;
    EXPECT_THROW(ExportaPlanilhaSiconfi(*d.c, danificada, QString(), d.t, kAno, true, &abrindo), std::runtime_error);
    EXPECT_EQ(abrindo.eventos.mid(2).join(u'|').toStdString(), "fim|Abrindo Planilha");
}
