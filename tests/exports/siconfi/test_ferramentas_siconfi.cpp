// The headless tools on a demo installation: the DCA print with its nine
// sections (read back with pdftotext) and its three tables, and the workbook
// export printing each sheet's filled cells or refusing an unrelated revenue.

#include "support/DemoConexao.h"
#include "support/ProgramaAnexo.h"
#include "support/TextoPdf.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/RelDCA.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

// The tool runs as a separate process, so this test judges it only by its exit code, its printed
// output and the PDF it leaves in the temporary folder.
TEST(FerramentasSiconfi, DcaPrintWritesNineSectionsAndTheThreeTables)
{
    if (!FerramentaAnexoConstruida())
        GTEST_SKIP() << "w284-anexo não construído";
    DemoInstallation inst;
    inst.writeIni();
    QTemporaryDir saida;
    const SaidaFerramenta r = RodaFerramentaAnexo(inst, {QStringLiteral("--anexo"), QStringLiteral("DCA"), QStringLiteral("--saida"),
                                                         saida.path()});
    // These two checks stop the test: the table lines and the PDF mean nothing unless the run
    // finished with code 0.
    ASSERT_TRUE(r.terminou);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    for (const char *t : {"Tabela: A1_101RE.XML", "Tabela: A1_101DE.XML", "Tabela: A3_101RE.XML"})
        EXPECT_TRUE(r.saida.contains(QLatin1String(t))) << t << "\n" << r.saida.toStdString();
    const QString pdf = QDir(saida.path()).filePath(QStringLiteral("DCA_ANEXO_I.PDF"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << r.saida.toStdString();
    // simplified() turns line breaks and runs of spaces into single spaces, so a title wrapped
    // over two lines in the PDF still matches.
    const QString texto = textoPdf(pdf, LeituraPdf::Corrida).simplified();
    int desde = 0;
    for (const QString &titulo : siconfi::TitulosSecoesDCA()) {
        // Each section in its order, its annex label then its title.
        const QString anexo = titulo.section(QStringLiteral(" - "), 0, 0);
        // Takes everything after the first separator, so a title holding another " - " stays
        // whole: "X - Y - Z" splits into "X" and "Y - Z".
        const QString nome = titulo.section(QStringLiteral(" - "), 1);
        const int a = int(texto.indexOf(anexo, desde));
        ASSERT_GE(a, 0) << anexo.toStdString();
        const int n = int(texto.indexOf(nome, a));
        ASSERT_GE(n, 0) << nome.toStdString();
        // The next label is searched from this title onwards. One found only earlier in the text
        // gives -1 and fails, which is how the order is checked.
        desde = n;
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("PREFEITURA MUNICIPAL DE SANTA AURORA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Exercício de 2014")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FONTE: ZORV - Contabilidade")));
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL")));
}

// The three runs share one installation and one template, so their order matters: the good export
// goes first, and the run that needs a changed database goes last.
TEST(FerramentasSiconfi, WorkbookExportFillsACopyAndCountsEachSheet)
{
    if (!QFileInfo(ProgramaExporta()).isExecutable())
        GTEST_SKIP() << "w284-exporta não construído";
    DemoInstallation inst;
    inst.writeIni();
    QTemporaryDir dir;
    QString modelo;
    {
        // The block drops this connection before the tool starts on the same installation; only
        // the template's path outlives it.
        auto c = conectaArquivo(inst.databasePath(2014));
        modelo = siconfi::EscrevePlanilhaDemo(*c, 2014, dir.path());
    }
    QTemporaryDir saida;
    const SaidaFerramenta r = RodaProgramaDemo(ProgramaExporta(), inst,
                                               {QStringLiteral("siconfi"), QStringLiteral("--planilha"), modelo,
                                                QStringLiteral("--saida"), saida.path()});
    ASSERT_TRUE(r.terminou);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(saida.path()).filePath(QStringLiteral("SICONFI_DCA_2014 - preenchida.xlsx"))));
    for (const char *f : {"DCA-Anexo I-AB", "DCA-Anexo I-C", "DCA-Anexo I-D", "DCA-Anexo I-E", "DCA-Anexo I-F", "DCA-Anexo I-G",
                          "DCA-Anexo I-HI"}) {
        // The colon must follow the sheet name directly, and the group captures the count:
        // "DCA-Anexo I-C: 12 células" gives 12. Zero also matches here, so the check for a filled
        // sheet is the comparison below.
        const QRegularExpression re(QRegularExpression::escape(QLatin1String(f)) + QStringLiteral(": ([0-9]+) células"));
        const auto m = re.match(r.saida);
        ASSERT_TRUE(m.hasMatch()) << f << "\n" << r.saida.toStdString();
        EXPECT_GT(m.captured(1).toInt(), 0) << f;
    }

    // A missing workbook: the message, exit 1.
    const SaidaFerramenta falta = RodaProgramaDemo(ProgramaExporta(), inst,
                                                   {QStringLiteral("siconfi"), QStringLiteral("--planilha"), dir.filePath(QStringLiteral("nao.xlsx"))});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_TRUE(falta.erros.contains(QStringLiteral("Não Encontrado, Verfique!"))) << falta.erros.toStdString();

    // The IPTU without its account: the export stops rather than fill its row with 0.
    conectaArquivo(inst.databasePath(2014))->ExecuteDirect(QStringLiteral("UPDATE RECTAB SET CONTA_SICONFI = NULL WHERE CODRE = '1112.02.00'"));
    // The template is the one the first run filled successfully, so the cleared account is what
    // makes this run fail.
    const SaidaFerramenta semConta = RodaProgramaDemo(ProgramaExporta(), inst,
                                                      {QStringLiteral("siconfi"), QStringLiteral("--planilha"), modelo});
    EXPECT_EQ(semConta.codigo, 1);
    EXPECT_TRUE(semConta.erros.contains(QStringLiteral("Existem Contas sem Relacionamento no Anexo 1-C, Exportação Cancelada!")))
        << semConta.erros.toStdString();
}
