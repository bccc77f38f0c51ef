// The TCE-MS export form's steps (links by choice, link clicks, "Gerar XML"
// with its checks and messages, settings) and the form itself offscreen.

#include "exports/tcems/ExportacaoMS.h"
#include "exports/tcems/UDmMs.h"
#include "exports/tcems/ULRFTransparenciaMS.h"

#include "platform/ui/MessageRecorder.h"
#include "shell/EstadoPrincipal.h"
#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tcems;

namespace {

// Whether the label shows link-blue pixels.
bool temAzul(QLabel *l)
{
    const QImage imagem = l->grab().toImage();
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 120 && c.green() < 160)
                return true;
        }
    return false;
}

class ExportacaoMSTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("W284_CONFIG_DIR", QFile::encodeName(config.path()));
        DMMS().LimpaFlags();
        e.gera = [this] {
            ++geracoes;
            return ResultadoMS{};
        };
        e.escolhePasta = [this] { ++escolhas; };
        e.abreAnexoRGF = [this](int anexo, int tag, int varMes) {
            abertos << QStringLiteral("%1/%2/%3").arg(anexo).arg(tag).arg(varMes);
            return true;
        };
    }
    void TearDown() override
    {
        qunsetenv("W284_CONFIG_DIR");
        DMMS().LimpaFlags();
    }

    QTemporaryDir config, saida;
    std::shared_ptr<w284::ui::MessageRecorder> msgs = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{msgs};
    TExportacaoMS e;
    int geracoes = 0, escolhas = 0;
    QStringList abertos;
};

TEST_F(ExportacaoMSTeste, MissingAnnexesAreNamedAndNothingIsWritten)
{
    e.caminho = saida.path();
    e.periodo = 1; // four-month
    e.referencia = 0;
    e.HabilitaAnexos();
    EXPECT_EQ(e.anexos().anexos, (QList<int>{1, 2, 3, 4, 7}));
    DMMS().DefineFazAnexo(1, true);
    DMMS().DefineFazAnexo(3, true);
    e.Gera();
    ASSERT_EQ(msgs->count(), 1u);
    EXPECT_EQ(msgs->last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(msgs->last().text, QStringLiteral("Existem Anexos que não foram gerados para o Periodo QUADRIMESTRAL.\r\r"
                                                 "Faça a geração dos Anexos II, IV, VII,  e volte a executar esta rotina."));
    EXPECT_EQ(geracoes, 0);

    // Printed since: the file is generated, into the folder with a separator.
    for (int n : {2, 4, 7})
        DMMS().DefineFazAnexo(n, true);
    e.Gera();
    EXPECT_EQ(geracoes, 1);
    EXPECT_EQ(DMMS().CaminhoXML, saida.path() + QLatin1Char('/'));
    EXPECT_EQ(DMMS().TipoPER, QStringLiteral("QUA"));
    EXPECT_EQ(DMMS().TipoREF, QStringLiteral("1"));

    // Another reference clears what was printed.
    e.referencia = 1;
    e.HabilitaAnexos();
    EXPECT_FALSE(DMMS().FazAnexo(1));
}

TEST_F(ExportacaoMSTeste, FolderChecksNoAnnexWarningAndTheSkipBox)
{
    e.periodo = 2;
    e.referencia = 0;
    e.HabilitaAnexos();
    e.Gera();
    EXPECT_EQ(msgs->last().text, QStringLiteral("Informe o caminho onde o arquivo XML será gerado!!!"));
    e.caminho = saida.path() + QStringLiteral("/nao-existe");
    e.Gera();
    EXPECT_EQ(msgs->last().text, QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
    EXPECT_EQ(msgs->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(escolhas, 1);

    // An executive over 50 thousand inhabitants has no semester file.
    e.caminho = saida.path();
    e.populacao = 1;
    e.pular = true;
    e.HabilitaAnexos();
    EXPECT_FALSE(e.pular); // the skip box is off where nothing is required
    e.Gera();
    EXPECT_EQ(msgs->last().caption, QStringLiteral("Sem Informação"));
    EXPECT_EQ(msgs->last().text, QStringLiteral("Não Existe Anexo a ser gerado para População Superior a 50 mil Habitantes "
                                                "no 1º SEMESTRE (JANEIRO A JUNHO)."));
    EXPECT_EQ(geracoes, 0);

    // The skip box: every required annex counts as produced.
    e.populacao = 0;
    e.pular = true;
    e.Gera();
    EXPECT_EQ(geracoes, 1);
    for (int n : {1, 2, 3, 4, 7})
        EXPECT_TRUE(DMMS().FazAnexo(n)) << n;
    EXPECT_FALSE(DMMS().FazAnexo(5));
}

TEST_F(ExportacaoMSTeste, LinksOpenTheRgfFormsInExportModeOrTellTheAnnexDoesNotExist)
{
    e.periodo = 2;
    e.referencia = 1;
    e.HabilitaAnexos();
    EXPECT_TRUE(e.ClicaAnexo(2));
    EXPECT_EQ(abertos, QStringList{QStringLiteral("2/2/1")});
    EXPECT_FALSE(e.ClicaAnexo(9));
    EXPECT_EQ(msgs->last().text, QStringLiteral("Este Anexo não existe no Semestre!"));
    e.periodo = 1;
    EXPECT_FALSE(e.ClicaAnexo(8));
    EXPECT_EQ(msgs->last().text, QStringLiteral("Este Anexo não existe no Quadrimestre!"));
    EXPECT_TRUE(e.ClicaAnexo(1));
    EXPECT_EQ(abertos.last(), QStringLiteral("1/1/1"));
}

TEST_F(ExportacaoMSTeste, BimesterLinksDriveTheRreoFormsAndTheFileNeedsEveryAnnexWritten)
{
    QStringList rreo;
    e.abreAnexoRREO = [&](int anexo, bool fechar, int bimestre) {
        rreo << QStringLiteral("%1/%2/%3").arg(anexo).arg(fechar).arg(bimestre);
        return true;
    };
    e.caminho = saida.path();
    e.periodo = 0;
    e.referencia = 1; // 2nd bimester: I, II, VIII and XII
    e.fecharAutomaticamente = true;
    e.HabilitaAnexos();
    EXPECT_EQ(e.anexos().anexos, (QList<int>{1, 2, 8, 12}));
    EXPECT_TRUE(e.ClicaAnexo(8));
    EXPECT_EQ(rreo, QStringList{QStringLiteral("8/1/1")});
    for (int n : {1, 2, 8, 12})
        DMMS().DefineFazAnexo(n, true);
    e.Gera();
    EXPECT_EQ(geracoes, 1);
    EXPECT_EQ(DMMS().TipoPER, QStringLiteral("BIM"));

    // The sixth bimester, with the skip box: all fourteen count as produced.
    e.referencia = 5;
    e.pular = true;
    e.Gera();
    EXPECT_EQ(geracoes, 2);
    for (int n = 1; n <= 14; ++n)
        EXPECT_TRUE(DMMS().FazAnexo(n)) << n;
}

// A chamber's bimester links show the notice that the executive produces the
// annex, with the annex's own title and legal basis, and count as visited;
// annex XIII, which a chamber does produce, opens its form.
TEST_F(ExportacaoMSTeste, AChamberGetsTheNoticeForEveryBimesterLinkButXIII)
{
    QStringList rreo;
    QList<rreo::ItemMenuRREO> avisos;
    e.abreAnexoRREO = [&](int anexo, bool, int) {
        rreo << QString::number(anexo);
        return true;
    };
    e.mostraAvisoCamara = [&](const rreo::ItemMenuRREO &a) { avisos << a; };
    e.periodo = 0;
    e.referencia = 5;
    e.rreoCamara = true;
    e.HabilitaAnexos();
    for (int n : {3, 4, 13})
        EXPECT_TRUE(e.ClicaAnexo(n)) << n;
    EXPECT_EQ(rreo, QStringList{QStringLiteral("13")});
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos[0].titulo, QStringLiteral("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"));
    EXPECT_EQ(avisos[0].artigo, QStringLiteral("LRF, Art. 53, § 1º, Inciso I - Anexo III"));
    EXPECT_EQ(avisos[0].modelo, QStringLiteral("ORÇAMENTO FISCAL E DE SEGURIDADE SOCIAL"));
    EXPECT_EQ(avisos[1].titulo, QStringLiteral("DEMONST. RECEITAS E DESPESAS PREVIDENCIARIAS DO RPPS"));
    EXPECT_EQ(avisos[1].artigo, QStringLiteral("LRF, Art. 53, Inciso II - Anexo IV"));
    EXPECT_EQ(avisos[1].modelo, QStringLiteral("ORÇAMENTO DA SEGURIDADE SOCIAL"));
    // The four-month links stay the RGF forms'.
    e.periodo = 1;
    e.referencia = 0;
    e.HabilitaAnexos();
    EXPECT_TRUE(e.ClicaAnexo(1));
    EXPECT_EQ(abertos.last(), QStringLiteral("1/1/0"));
    EXPECT_EQ(avisos.size(), 2);
}

TEST_F(ExportacaoMSTeste, FormShowsTheSavedChoicesAndSavesThemOnClose)
{
    e.caminho = saida.path();
    e.periodo = 1;
    e.referencia = 2;
    e.GravaParametros();
    {
        TFrmLRFTransparenciaMS f;
        f.show();
        EXPECT_EQ(f.EdtLocal->text(), saida.path());
        EXPECT_EQ(f.ComboPER->currentIndex(), 1);
        EXPECT_EQ(f.ComboREF->currentIndex(), 2);
        EXPECT_EQ(f.PanelTIPO->text(), QStringLiteral("RGF - 3º Quadrimestre (Setembro a Dezembro)"));
        for (int n = 1; n <= 14; ++n)
            EXPECT_EQ(f.LabAnexo[n - 1]->isEnabled(), n <= 7) << n;
        // A disabled link is grey text, not the blue of the links that work,
        // and offers nothing to click.
        EXPECT_TRUE(temAzul(f.LabAnexo[0]));
        EXPECT_FALSE(temAzul(f.LabAnexo[7]));
        EXPECT_FALSE(f.LabAnexo[7]->text().contains(QStringLiteral("<a"))) << f.LabAnexo[7]->text().toStdString();
        EXPECT_EQ(f.LabAnexo[7]->text(), QStringLiteral("Anexo VIII (8)"));
        f.ComboPER->setCurrentIndex(2);
        EXPECT_EQ(f.PanelTIPO->text(), QStringLiteral("RGF - 1º Semestre (Janeiro a Junho)"));
        EXPECT_FALSE(f.LabAnexo[4]->isEnabled());
        f.reject();
    }
    TExportacaoMS lido;
    lido.LeParametros();
    EXPECT_EQ(lido.periodo, 2);
    EXPECT_EQ(lido.referencia, 0);
    EXPECT_EQ(lido.caminho, saida.path());
}

// The form, on the started program with the chamber chosen in the main
// window: a bimester link previews the notice, titled for the annex.
class FormMSCamara : public ShellFixture {};

TEST_F(FormMSCamara, AChosenChamberPreviewsTheNoticeInPlaceOfTheAnnex)
{
    start();
    EntidadeSelecionada = QStringLiteral("2");
    auto vis = std::make_shared<testsupport::VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    {
        TFrmLRFTransparenciaMS f;
        f.show();
        EXPECT_TRUE(f.exportacao.rreoCamara);
        f.ComboPER->setCurrentIndex(0);
        f.ComboREF->setCurrentIndex(5);
        f.LabAnexoClick(12);
        EXPECT_EQ(vis->vezes, 1);
        EXPECT_TRUE(vis->texto.contains(rreo::kAvisoCamara)) << vis->texto.toStdString();
        EXPECT_TRUE(vis->texto.contains(QStringLiteral("ADCT, Art. 77 - Anexo XII"))) << vis->texto.toStdString();
        EXPECT_TRUE(vis->texto.contains(QStringLiteral("DEMONST. RECEITA DE E DESPESAS COM AÇÕES E SERVIÇOS PUBL. DE SAÚDE")))
            << vis->texto.toStdString();
        f.reject();
    }
    DEFINE_VISUALIZADOR_RELATORIO(nullptr);
    EntidadeSelecionada.clear();
    rreo::RREOCamara = false;
}

} // namespace
