// The annexes of the budget guidelines law (AMF I to VIII, ARF I) through
// their shared print run on the demo database (2014, state SP), whose store
// carries the nine tables of the budget-guidelines module with rows of 2014
// and of 2013: the rows of the exercise as printed in reais and in
// thousands, the year labels, the two-part split, the table missing,
// damaged or left as a file in the data folder, ARF I's PDF and portal
// offer, and the batch runs of the catalogue and of w284-anexo.

#include "shell/ShellFixture.h"
#include "support/GoldenDump.h"
#include "support/ProgramaAnexo.h"
#include "rgf/comum/RunRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/report/DisplayFormat.h"
#include "rgf/ldo/AnexosLDO.h"
#include "rgf/ldo/LDOImpressao.h"
#include "rgf/ldo/RelLDO.h"
#include "rgf/ldo/UMenuLDO.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/ConfigPastas.h"
#include "shell/SaidaRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

using namespace rgf;
using testrgf::textoPdf;
using testrgf::UiFalsa;

namespace {

constexpr int kAno = 2014;

QString golden(const QString &nome) { return QStringLiteral(W284_SOURCE_DIR "/tests/rgf/ldo/golden/") + nome; }

// Keeps every portal offer.
class ContextoLDO : public testrgf::ContextoTeste {
public:
    using ContextoTeste::ContextoTeste;
    std::vector<PublicacaoPortal> ofertas;
    bool ofereceAoPortal(const PublicacaoPortal &p) override
    {
        ofertas.push_back(p);
        return ContextoTeste::ofereceAoPortal(p);
    }
};

QString texto(const QVariant &v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QString dumpLinhas(const DescricaoLDO &a, const DadosRelLDO &d)
{
    QString s = QStringLiteral("# ") + a.codigo + QLatin1Char(' ') + d.rotuloUnidade + QLatin1Char('\n');
    QStringList cab{QStringLiteral("PARTE"), QStringLiteral("COD")};
    for (const ColunaLDO &c : a.colunas)
        cab << (c.campo.isEmpty() ? QStringLiteral("-") : c.campo);
    s += cab.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (int parte = 1; parte <= 2; ++parte)
        for (const LinhaLDO &l : parte == 1 ? d.parte1 : d.parte2) {
            QStringList campos{QString::number(parte), QString::number(l.cod)};
            for (const QVariant &v : l.valores)
                campos << texto(v);
            s += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
        }
    return s;
}

class LdoRun : public ShellFixture {
protected:
    bool withPrevious() const override { return false; }
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        ctx = std::make_unique<ContextoLDO>(dir.path());
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }
    const DescricaoLDO &anexo(const char *codigo) { return *ProcuraAnexoLDO(QString::fromLatin1(codigo)); }
    TLDOImpressao &novoRun(const DescricaoLDO &a, int combomes = 0, int grunid = 0)
    {
        run = std::make_unique<TLDOImpressao>(a, *ctx, ui);
        run->c.combomes = combomes;
        run->c.grunid = grunid;
        return *run;
    }
    bool imprime(const char *codigo, int grunid = 0) { return novoRun(anexo(codigo), 0, grunid).BtnImprimirClick(); }
    QString mensagens() const { return recorder->texts().join(QStringLiteral(" | ")); }
    // The stored table's rows: how many of the exercise, how many of others.
    std::pair<int, int> linhasPorAno(const QString &tabela)
    {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(tabela, t)) << tabela.toStdString();
        int doAno = 0, outros = 0;
        for (t.First(); !t.Eof(); t.Next())
            (t.FieldByName(QStringLiteral("ANO"))->AsInteger() == kAno ? doAno : outros)++;
        return {doAno, outros};
    }
    QString pdfDe(const rpt::Document &doc, const QString &nome)
    {
        const QString arquivo = dir.path() + QLatin1Char('/') + nome + QStringLiteral(".pdf");
        IMPRIME_ARQUIVO(doc, QStringLiteral("PDF"), arquivo);
        return textoPdf(arquivo);
    }

    QTemporaryDir dir;
    UiFalsa ui;
    std::unique_ptr<ContextoLDO> ctx;
    std::unique_ptr<TLDOImpressao> run;
};

// Every statement in reais and in thousands: only the exercise's rows, by
// COD (the two-part reports split at their COD), every value as stored in
// either unit, only the unit label telling which (the budget-guidelines
// module's figures are typed in the unit the choice declares); the year
// labels of the exercise; the report's captions and a row's amount on the
// page.
TEST_F(LdoRun, EveryStatementPrintsTheExerciseRowsInReaisAndThousands)
{
    const std::map<QString, std::map<QString, QString>> anos = {
        {QStringLiteral("AMF1"), {{"ppANO", "2014"}, {"ppANO1", "2015"}, {"ppANO2", "2016"}}},
        {QStringLiteral("AMF2"), {{"ppANOa", "2012"}, {"ppANOb", "2012"}}},
        {QStringLiteral("AMF3"),
         {{"ppANOm3", "2011"}, {"ppANOm2", "2012"}, {"ppANOm1", "2013"}, {"ppANO", "2014"}, {"ppANO1", "2015"}, {"ppANO2", "2016"},
          {"ppANOm3B", "2011"}, {"ppANOm2B", "2012"}, {"ppANOm1B", "2013"}, {"ppANOB", "2014"}, {"ppANO1B", "2015"}, {"ppANO2B", "2016"}}},
        {QStringLiteral("AMF4"),
         {{"ppANO", "2012"}, {"ppANO1", "2011"}, {"ppANO2", "2010"}, {"ppANOb", "2012"}, {"ppANO1b", "2011"}, {"ppANO2b", "2010"}}},
        {QStringLiteral("AMF5"),
         {{"ppANO", "2012"}, {"ppANO1", "2011"}, {"ppANO2", "2010"}, {"ppANOb", "2012"}, {"ppANO1b", "2011"}, {"ppANO2b", "2010"}}},
        {QStringLiteral("AMF6"),
         {{"ppANO", "2010"}, {"ppANO1", "2011"}, {"ppANO2", "2012"}, {"ppANOb", "2010"}, {"ppANO1b", "2011"}, {"ppANO2b", "2012"}}},
        {QStringLiteral("AMF7"), {{"ppANO", "2014"}, {"ppANO1", "2015"}, {"ppANO2", "2016"}}},
        {QStringLiteral("AMF8"), {{"ppANO", "Valor Previsto para 2014"}}},
        {QStringLiteral("ARF1"), {}},
    };
    for (const DescricaoLDO &a : AnexosLDO()) {
        SCOPED_TRACE(a.codigo.toStdString());
        ASSERT_TRUE(imprime(a.codigo.toLatin1().constData(), 0)) << mensagens().toStdString();
        const DadosRelLDO reais = run->dados();
        std::map<QString, QString> rotulos;
        for (auto it = run->rotulosAno().begin(); it != run->rotulosAno().end(); ++it)
            rotulos[it.key()] = it.value();
        std::map<QString, QString> esperado;
        for (const auto &[k, v] : anos.at(a.codigo))
            esperado[k] = v;
        EXPECT_EQ(rotulos, esperado);
        EXPECT_EQ(reais.periodo, QStringLiteral("2014 - Janeiro - Dezembro"));
        // Saving from the preview offers the statement's PDF in the export folder.
        const QString nomePdf = a.publica ? QStringLiteral("STN_ARF_ANX011.PDF")
                                          : QStringLiteral("STN_AMF_ANX0") + a.codigo.mid(3) + QStringLiteral("1.PDF");
        EXPECT_EQ(ui.pdfOferecido, QDir(dir.path()).filePath(nomePdf));
        EXPECT_EQ(reais.rotuloUnidade, QStringLiteral("R$ 1"));

        // The table holds rows of 2013 too; only 2014's print.
        const auto [doAno, outros] = linhasPorAno(a.tabela);
        EXPECT_GT(outros, 0);
        ASSERT_GT(doAno, 0);
        EXPECT_EQ(int(reais.parte1.size() + reais.parte2.size()), doAno);
        for (const auto *parte : {&reais.parte1, &reais.parte2})
            for (size_t i = 1; i < parte->size(); ++i)
                EXPECT_LT(parte->at(i - 1).cod, parte->at(i).cod);
        for (const LinhaLDO &l : reais.parte1)
            EXPECT_TRUE(!a.duasPartes() || l.cod <= a.corteCod) << l.cod;
        for (const LinhaLDO &l : reais.parte2)
            EXPECT_GT(l.cod, a.corteCod);
        EXPECT_EQ(reais.parte2.empty(), !a.duasPartes());
        const QString pdf = pdfDe(*run->ultimoDocumento(), a.codigo);

        ASSERT_TRUE(imprime(a.codigo.toLatin1().constData(), 1)) << mensagens().toStdString();
        const DadosRelLDO milhares = run->dados();
        EXPECT_EQ(milhares.rotuloUnidade, QStringLiteral("R$ Milhares"));
        ASSERT_EQ(milhares.parte1.size(), reais.parte1.size());
        ASSERT_EQ(milhares.parte2.size(), reais.parte2.size());
        for (int parte = 1; parte <= 2; ++parte) {
            const auto &r = parte == 1 ? reais.parte1 : reais.parte2;
            const auto &m = parte == 1 ? milhares.parte1 : milhares.parte2;
            for (size_t i = 0; i < r.size(); ++i)
                EXPECT_EQ(m.at(i).valores, r.at(i).valores) << "COD " << r.at(i).cod;
        }
        const QString pdfMilhares = pdfDe(*run->ultimoDocumento(), a.codigo + QStringLiteral("_mil"));
        EXPECT_TRUE(pdfMilhares.contains(QStringLiteral("R$ Milhares")));
        EXPECT_TRUE(testsupport::matchesGolden(dumpLinhas(a, reais) + dumpLinhas(a, milhares),
                                               golden(a.codigo + QStringLiteral(".txt"))));

        // The page: headings, year labels, the first row's first amount.
        EXPECT_TRUE(pdf.contains(QStringLiteral("LEI DE DIRETRIZES ORÇAMENTÁRIAS")));
        EXPECT_TRUE(pdf.contains(a.tituloAnexo));
        EXPECT_TRUE(pdf.contains(a.rotuloDemonstrativo.left(20))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("2014 - Janeiro - Dezembro")));
        for (const auto &[nome, rotulo] : esperado)
            EXPECT_TRUE(pdf.contains(rotulo)) << nome.toStdString();
        for (int c = 0; c < a.colunas.size(); ++c)
            if (a.colunas.at(c).tipo == TipoColunaLDO::Valor) {
                const QString valor = rpt::formatFloatMask(reais.parte1.front().valores.at(c).toDouble(), kMascaraValorLDO);
                EXPECT_TRUE(pdf.contains(valor)) << valor.toStdString();
                EXPECT_TRUE(pdfMilhares.contains(valor)) << valor.toStdString();
                break;
            }
        if (a.duasPartes()) {
            // The second part after the first one's rows.
            const int primeira = pdf.indexOf(reais.parte1.front().valores.at(0).toString());
            EXPECT_GT(primeira, 0);
            EXPECT_GT(pdf.lastIndexOf(reais.parte2.front().valores.at(0).toString()), primeira) << pdf.toStdString();
        }
    }
    EXPECT_EQ(ui.visualizacoes, 18);
    // Only ARF I keeps a PDF and offers it.
    EXPECT_EQ(ctx->ofertas.size(), 2u);
}

// AMF III: COD 1 to 8 at current prices, 9 to 16 in the constant-prices part.
TEST_F(LdoRun, ComparedTargetsSplitAtCodeEight)
{
    ASSERT_TRUE(imprime("AMF3")) << mensagens().toStdString();
    std::vector<int> p1, p2;
    for (const LinhaLDO &l : run->dados().parte1)
        p1.push_back(l.cod);
    for (const LinhaLDO &l : run->dados().parte2)
        p2.push_back(l.cod);
    EXPECT_EQ(p1, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(p2, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    const QString pdf = pdfDe(*run->ultimoDocumento(), QStringLiteral("amf3"));
    EXPECT_LT(pdf.indexOf(QStringLiteral("VALORES A PREÇOS CORRENTES")), pdf.indexOf(QStringLiteral("VALORES A PREÇOS CONSTANTES")));
}

// Nothing is printed without a period or without the table; each form names
// its own table.
TEST_F(LdoRun, NoPeriodOrNoTableTellsTheUserAndPrintsNothing)
{
    EXPECT_FALSE(novoRun(anexo("AMF1"), -1).BtnImprimirClick());
    EXPECT_EQ(recorder->texts(), QStringList{QStringLiteral("Especifique o Período!")});
    for (const DescricaoLDO &a : AnexosLDO()) {
        SCOPED_TRACE(a.codigo.toStdString());
        recorder->clear();
        ASSERT_TRUE(ctx->tabelas().remove(a.tabela));
        EXPECT_FALSE(novoRun(a).BtnImprimirClick());
        EXPECT_EQ(recorder->texts(), QStringList{a.mensagemSemTabela});
    }
    EXPECT_EQ(ui.visualizacoes, 0);
    EXPECT_TRUE(ctx->ofertas.empty());
    EXPECT_EQ(anexo("AMF5").mensagemSemTabela,
              QStringLiteral("Arquivo LDO Alienação de Ativos Não Encontrado, Digitar no Módulo LDO!"));
}

// A damaged packet is told, kept aside under another name, and the form
// says which table is missing; nothing is printed. A table without a printed
// field is told and nothing is printed either.
TEST_F(LdoRun, DamagedTableIsToldKeptAsideAndNothingPrinted)
{
    exec(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = 'isto nao e um pacote' WHERE NOMEARQUIVO = 'LDOPATR.XML'"));
    EXPECT_FALSE(imprime("AMF4"));
    const QString m = mensagens();
    EXPECT_TRUE(m.contains(QStringLiteral("está danificada"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("Arquivo LDO Patrimônio Não Encontrado, Digitar no Módulo LDO!"))) << m.toStdString();
    EXPECT_EQ(ui.visualizacoes, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES WHERE NOMEARQUIVO = '_DANIFICADO_LDOPATR.XML'")), "1");
    EXPECT_FALSE(ctx->tabelas().exists(QStringLiteral("LDOPATR.XML")));

    // A table the module wrote without a value the report prints.
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("LDOMARGEM.XML"), t));
    DataPacket p = t.Data();
    const int i = p.fields.IndexOf(QStringLiteral("VANO1"));
    p.fields.removeAt(i);
    for (PacketRow &r : p.rows)
        r.values.removeAt(i);
    TClientDataSet sem;
    sem.SetData(p);
    ctx->tabelas().save(QStringLiteral("LDOMARGEM.XML"), sem);
    recorder->clear();
    EXPECT_FALSE(imprime("AMF8"));
    EXPECT_TRUE(mensagens().contains(QStringLiteral("não tem o(s) campo(s) VANO1"))) << mensagens().toStdString();
    EXPECT_EQ(ui.visualizacoes, 0);
}

// The budget-guidelines module left the table as a file in the data folder:
// the first print takes it into the store (the file moves aside) and prints
// it; the second finds it in the store and prints the same rows.
TEST_F(LdoRun, FileLeftInTheDataFolderIsImportedThenPrintedTwice)
{
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("LDOMARGEM.XML"), t));
    // The module's copy: one more line of the exercise.
    t.Append();
    t.FieldByName(QStringLiteral("ANO"))->SetAsInteger(kAno);
    t.FieldByName(QStringLiteral("COD"))->SetAsInteger(10);
    t.FieldByName(QStringLiteral("EVENTO"))->SetAsString(QStringLiteral("Linha digitada no Módulo LDO"));
    t.FieldByName(QStringLiteral("VANO1"))->SetAsFloat(1234.5);
    t.Post();
    t.MergeChangeLog();
    ASSERT_TRUE(ctx->tabelas().remove(QStringLiteral("LDOMARGEM.XML")));
    const QString arquivo = RETORNA_DIRETORIO(QStringLiteral("D")) + QStringLiteral("LDOMARGEM.XML");
    t.Data().saveToFile(arquivo);

    ASSERT_TRUE(imprime("AMF8")) << mensagens().toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    const std::vector<LinhaLDO> primeira = run->dados().parte1;
    ASSERT_FALSE(primeira.empty());
    EXPECT_EQ(primeira.back().cod, 10);
    EXPECT_EQ(primeira.back().valores.at(1).toDouble(), 1234.5);
    ASSERT_TRUE(imprime("AMF8")) << mensagens().toStdString();
    EXPECT_EQ(run->dados().parte1.size(), primeira.size());
    EXPECT_EQ(ui.visualizacoes, 2);
}

// ARF I keeps "STN_ARF_ANX011.PDF" and offers it to the portal; a second
// print overwrites it and offers it again. Rows print in the order stored,
// with the two totals; without rows of the exercise the totals are zero.
TEST_F(LdoRun, RisksStatementKeepsItsPdfAndOffersItOnEveryPrint)
{
    ASSERT_TRUE(imprime("ARF1")) << mensagens().toStdString();
    const QString pdf = dir.path() + QStringLiteral("/PDF/STN_ARF_ANX011.PDF");
    EXPECT_EQ(run->ultimoPdf(), pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_EQ(ctx->ofertas.size(), 1u);
    const PublicacaoPortal &o = ctx->ofertas.front();
    EXPECT_EQ(o.subgrupo, QStringLiteral("ARF"));
    EXPECT_EQ(o.codigoRel, QStringLiteral("ARF_ANX1"));
    EXPECT_EQ(o.relatorio, QStringLiteral("Anexo 01 - Demonstrativo dos Riscos Fiscais e Providênciais"));
    EXPECT_EQ(o.periodo, QStringLiteral("1 - Janeiro - Dezembro"));
    EXPECT_EQ(o.exercicio, QStringLiteral("2014"));
    EXPECT_EQ(o.arquivo, pdf);
    double total1 = 0, total2 = 0;
    for (const LinhaLDO &l : run->dados().parte1) {
        total1 += l.valores.at(1).toDouble();
        total2 += l.valores.at(3).toDouble();
    }
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO DE RISCOS FISCAIS E PROVIDÊNCIAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(texto.contains(rpt::formatFloatMask(total1, kMascaraValorLDO))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(rpt::formatFloatMask(total2, kMascaraValorLDO))) << texto.toStdString();

    // Typed in another order, and the exercise without rows the second time.
    TClientDataSet t;
    ASSERT_TRUE(ctx->tabelas().load(QStringLiteral("LDORISCO.XML"), t));
    DataPacket p = t.Data();
    std::reverse(p.rows.begin(), p.rows.end());
    TClientDataSet invertida;
    invertida.SetData(p);
    ctx->tabelas().save(QStringLiteral("LDORISCO.XML"), invertida);
    QFile::remove(pdf);
    ASSERT_TRUE(imprime("ARF1")) << mensagens().toStdString();
    std::vector<int> cods;
    for (const LinhaLDO &l : run->dados().parte1)
        cods.push_back(l.cod);
    EXPECT_EQ(cods, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(ctx->ofertas.size(), 2u);

    exec(QStringLiteral("UPDATE CADCLI SET MEXER = '2030'"));
    ASSERT_TRUE(imprime("ARF1")) << mensagens().toStdString();
    EXPECT_TRUE(run->dados().parte1.empty());
    const QString vazio = textoPdf(pdf);
    EXPECT_TRUE(vazio.contains(QStringLiteral("2030 - Janeiro - Dezembro"))) << vazio.toStdString();
    EXPECT_EQ(vazio.count(QStringLiteral("0,00")), 2) << vazio.toStdString();
    EXPECT_EQ(ctx->ofertas.size(), 3u);
}

// The catalogue's batch runs: every statement for the whole exercise, the
// unit asked for, a PDF each (ARF I's in its publication name).
TEST_F(LdoRun, CatalogueRunsEveryStatementHeadless)
{
    RegistraLDO();
    for (const DescricaoLDO &a : AnexosLDO()) {
        SCOPED_TRACE(a.codigo.toStdString());
        const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(a.codigo);
        ASSERT_TRUE(d && d->construido());
        EXPECT_EQ(d->periodos, QList<rreo::TipoPeriodo>{rreo::TipoPeriodo::Exercicio});
        rreo::PedidoAnexo pedido;
        pedido.periodo = {rreo::TipoPeriodo::Exercicio, 1};
        pedido.divisor = 1000;
        const rreo::ResultadoAnexo r = d->executa(pedido, *ctx, ui);
        EXPECT_TRUE(r.concluido) << mensagens().toStdString();
        const QString nome = a.publica ? QStringLiteral("STN_ARF_ANX011.PDF")
                                       : QStringLiteral("STN_AMF_ANX0") + a.codigo.mid(3) + QStringLiteral("1.PDF");
        EXPECT_EQ(r.pdf, dir.path() + QStringLiteral("/PDF/") + nome);
        EXPECT_TRUE(textoPdf(r.pdf).contains(QStringLiteral("R$ Milhares")));
    }
}

TEST(FerramentaLdo, AnnexOfTheFiscalRisksFromTheProgram)
{
    if (!testsupport::FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-anexo not built";
    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
    const testsupport::SaidaFerramenta r = testsupport::RodaFerramentaAnexo(
        inst, {QStringLiteral("--anexo"), QStringLiteral("ARF1"), QStringLiteral("--saida"), saida.path()});
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString() << r.saida.toStdString();
    EXPECT_EQ(r.saida, QStringLiteral("PDF: ") + saida.path() + QStringLiteral("/STN_ARF_ANX011.PDF\n"));
}

} // namespace
