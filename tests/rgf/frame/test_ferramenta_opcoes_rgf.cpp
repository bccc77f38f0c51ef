// The RGF forms' choices through w284-anexo's own entry, on a demo
// installation (2014, state SP, CADCLI's entity the city hall, entity 2 the
// chamber): --opcoes lists each form's choices, --opcao sets them or says why
// not, --sem-exportacao prints as from the RGF list, and --entidade prints a
// chamber's statement against its own limit.

#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/TextoPdf.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/frame/UMenuRGF.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::SaidaAnexoDemo;

class FerramentaOpcoesRgf : public ::testing::Test {
protected:
    void SetUp() override { rgf::RegistraRGF(); }
    // A print of `anexo` for `periodo` into the output folder, with the arguments added.
    SaidaAnexoDemo imprime(const char *anexo, const char *periodo, const QStringList &mais = {})
    {
        return testsupport::ExecutaAnexoDemo(inst, QString::fromLatin1(anexo), QString::fromLatin1(periodo), mais,
                                             saida.path());
    }
    QString textoDoPdf(const QString &nome) { return testsupport::textoPdf(saida.path() + QLatin1Char('/') + nome); }

    testsupport::DemoInstallation inst;
    QTemporaryDir saida;
};

TEST_F(FerramentaOpcoesRgf, EachFormListsItsChoices)
{
    struct Caso {
        const char *anexo;
        QStringList nomes;
    };
    const QStringList comuns = {"ckms=", "rg="};
    const Caso casos[] = {
        {"RGF1", comuns + QStringList{"chPasep=", "chApuracao=", "chFundeb=", "chRO=", "chResumo=", "cmbEntidade=",
                                      "btnConsolidado="}},
        {"RGF2", comuns + QStringList{"VINGRUPO=", "VINCODIGO="}},
        {"RGF3", comuns},
        {"RGF4", comuns},
        {"RGF5", comuns + QStringList{"btnConsolidado=", "rdGrupo="}},
        {"RGF6", comuns + QStringList{"btnConsolidado=", "rdGrupo="}},
        {"RGF7", comuns + QStringList{"opConsolidado="}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.anexo);
        const SaidaAnexoDemo s =
            testsupport::ExecutaFerramentaAnexoTeste({QStringLiteral("--opcoes"), QString::fromLatin1(c.anexo)});
        EXPECT_EQ(s.codigo, 0) << s.texto();
        EXPECT_EQ(s.saida.count(QLatin1Char('\n')), c.nomes.size()) << s.texto();
        for (const QString &n : c.nomes)
            EXPECT_TRUE(s.saida.contains(QLatin1Char('\n') + n) || s.saida.startsWith(n)) << n.toStdString() << s.texto();
    }
}

// A name the form lacks is a wrong request (2); a value its control does not
// take, or a control the form does not show this entity, ends the run (1)
// before anything is printed.
TEST_F(FerramentaOpcoesRgf, ChoicesTheFormDoesNotTakeAreRefused)
{
    struct Caso {
        const char *anexo, *periodo, *opcao;
        int codigo;
        const char *mensagem;
        bool sigap = false;
    };
    const Caso casos[] = {
        {"RGF4", "1", "chPasep=1", 2, "o RGF4 não tem a opção \"chPasep\"; as opções são ckms, rg"},
        {"RGF1", "1", "chRO=1", 1, "a opção chRO só existe para entidades de RO e PI."},
        {"RGF3", "1", "rg=1", 1, "a opção rg (layout do TCE-PI) só existe para entidades do Piauí"},
        {"RGF1", "1", "btnConsolidado=1", 1, "a opção btnConsolidado não se aplica"},
        {"RGF1", "1", "cmbEntidade=987", 1, "a entidade \"987\" de cmbEntidade não existe"},
        {"RGF2", "1", "VINGRUPO=1234", 1, "valor inválido para VINGRUPO: \"1234\""},
        {"RGF5", "", "rdGrupo=2", 1, "valor inválido para rdGrupo: \"2\""},
        {"RGF6", "", "rdGrupo=0", 1, "rdGrupo=0 não se aplica a uma execução SIGAP", true},
        {"RGF7", "1", "opConsolidado=talvez", 1, "valor inválido para opConsolidado: \"talvez\""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.anexo) + " " + c.opcao);
        QStringList mais = {QStringLiteral("--opcao"), QString::fromLatin1(c.opcao)};
        if (c.sigap)
            mais << QStringLiteral("--sigap");
        const SaidaAnexoDemo s = imprime(c.anexo, c.periodo, mais);
        EXPECT_EQ(s.codigo, c.codigo) << s.texto();
        EXPECT_TRUE(s.erros.contains(QString::fromUtf8(c.mensagem))) << s.texto();
        EXPECT_FALSE(s.saida.contains(QStringLiteral("PDF: "))) << s.texto();
    }
}

// The executive's consolidated statement of the year's last period, and the
// summary built from it, asked for by their controls; without the choice the
// executive's own.
TEST_F(FerramentaOpcoesRgf, ConsolidatedChoicesReachTheStatements)
{
    SaidaAnexoDemo s = imprime("RGF1", "3");
    ASSERT_EQ(s.codigo, 0) << s.texto();
    QString t = textoDoPdf(QStringLiteral("STN_RGF_ANX01_3QUAD.PDF"));
    EXPECT_FALSE(t.contains(QStringLiteral("CONSOLIDADO"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("- <54%>"))) << t.toStdString();

    s = imprime("RGF1", "3", {QStringLiteral("--opcao"), QStringLiteral("btnConsolidado=1")});
    ASSERT_EQ(s.codigo, 0) << s.texto();
    t = textoDoPdf(QStringLiteral("STN_RGF_ANX01_3QUAD.PDF"));
    EXPECT_TRUE(t.contains(QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DESPESAS COM PESSOAL"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("- <60%>"))) << t.toStdString();

    for (const bool consolidado : {false, true}) {
        SCOPED_TRACE(consolidado);
        s = imprime("RGF7", "3", {QStringLiteral("--opcao"), QStringLiteral("opConsolidado=%1").arg(int(consolidado))});
        ASSERT_EQ(s.codigo, 0) << s.texto();
        t = textoDoPdf(QStringLiteral("STN_RGF_ANX07_3QUAD.PDF"));
        EXPECT_EQ(t.contains(QStringLiteral("CONSOLIDADO")), consolidado) << t.toStdString();
    }
}

// The chamber chosen as the main window chooses it: its name heads the
// statement, its limits are the chamber's 6 %, 5,7 % and 5,4 %, and its
// personnel share of the RCL is its own (the personnel of every entity
// together passes 30 % of the RCL on the demo).
TEST_F(FerramentaOpcoesRgf, ChamberStatementThroughTheEntityOption)
{
    // A chamber reads the RCL the executive's statement stored.
    SaidaAnexoDemo s = imprime("RGF1", "2");
    ASSERT_EQ(s.codigo, 0) << s.texto();
    s = imprime("RGF1", "2", {QStringLiteral("--entidade"), QStringLiteral("2")});
    ASSERT_EQ(s.codigo, 0) << s.texto();
    const QString t = textoDoPdf(QStringLiteral("STN_RGF_ANX01_2QUAD.PDF"));
    EXPECT_TRUE(t.contains(QStringLiteral("CÂMARA MUNICIPAL DE SANTA AURORA"))) << t.toStdString();
    for (const char *limite : {"- <6%>", "- <5,7%>", "- <5,4%>"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(limite))) << limite << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("<54%>"))) << t.toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("IV / V \\* 100\\s+([0-9.]+,[0-9]{2})")).match(t);
    ASSERT_TRUE(m.hasMatch()) << t.toStdString();
    const double parcela = QString(m.captured(1)).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    EXPECT_GT(parcela, 0.5);
    EXPECT_LT(parcela, 6.0);
}

// By default the run is the TCE-MS export's (the annex flagged for it);
// --sem-exportacao prints the same period as a user does from the list.
TEST_F(FerramentaOpcoesRgf, PlainPrintAsFromTheList)
{
    ASSERT_EQ(imprime("RGF1", "1").codigo, 0);
    for (const bool lista : {false, true}) {
        SCOPED_TRACE(lista);
        rgf::FazAnexoRGF[4] = !lista;
        const SaidaAnexoDemo s = imprime("RGF4", "1", lista ? QStringList{QStringLiteral("--sem-exportacao")} : QStringList{});
        ASSERT_EQ(s.codigo, 0) << s.texto();
        EXPECT_TRUE(s.saida.contains(QStringLiteral("STN_RGF_ANX04_1QUAD.PDF"))) << s.texto();
        EXPECT_EQ(rgf::FazAnexoRGF[4], !lista);
    }
    rgf::FazAnexoRGF[4] = false;
}

} // namespace
