// The AMF and ARF lists on the demo database: their items and titles, a
// click opening the statement's form, the export folder kept only when the
// box holds one, the Maranhão workbook box, the main window's makers; and
// an annex form's own controls.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include "platform/ini/IniFile.h"
#include "rgf/frame/MenuRGF.h"
#include "rgf/ldo/UAnexosLDO.h"
#include "rgf/ldo/UMenuLDO.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/RegistroFormularios.h"
#include "shell/SaidaRelatorio.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

using rgf::TFrmMenuLDO;

namespace {

using testsupport::VisualizadorFalso;

class MenuLdo : public ShellFixture {
protected:
    bool withPrevious() const override { return false; }
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        TFrmMenuLDO::MostraModal = [this](QDialog *&f) {
            if (auto *l = qobject_cast<rgf::TFrmAnexoLDO *>(f))
                tags << l->Tag;
            return 0;
        };
        TFrmMenuLDO::CriaAnexo = [this](const QString &nome, QWidget *parent) {
            criados << nome;
            return criaOriginal(nome, parent);
        };
        zorv().writeString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA"), QStringLiteral("/pasta/do/usuario"));
        exec(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = 'N'"));
    }
    void TearDown() override
    {
        TFrmMenuLDO::CriaAnexo = criaOriginal;
        TFrmMenuLDO::MostraModal = mostraOriginal;
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        ShellFixture::TearDown();
    }
    static w284::ini::IniFile zorv() { return w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI")); }
    static QString publica() { return zorv().readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")); }

    QStringList criados;
    QList<int> tags;
    std::function<QDialog *(const QString &, QWidget *)> criaOriginal = TFrmMenuLDO::CriaAnexo;
    std::function<int(QDialog *&)> mostraOriginal = TFrmMenuLDO::MostraModal;
};

TEST_F(MenuLdo, ListsShowTheirStatementsAndAClickOpensTheForm)
{
    struct Caso {
        std::function<TFrmMenuLDO *()> cria;
        const char *nome, *legenda, *titulo, *parte;
        int itens;
        QStringList formularios;
    };
    const QList<Caso> casos = {
        {[this] { return new TFrmMenuAMF(nullptr, &modulo->Conexao); }, "FrmMenuAMF", "AMF", "Anexos de Metas Fiscais", "Parte II", 8,
         {"FrmAMF01", "FrmAMF02", "FrmAMF03", "FrmAMF04", "FrmAMF05", "FrmAMF06", "FrmAMF07", "FrmAMF08"}},
        {[this] { return new TFrmMenuARF(nullptr, &modulo->Conexao); }, "FrmMenuARF", "ARF", "Anexo de Risco Fiscal", "Parte I", 1,
         {"FrmARF01"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        criados.clear();
        TFrmMenuLDO *lista = c.cria();
        EXPECT_EQ(lista->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(lista->windowTitle(), QString::fromLatin1(c.legenda));
        EXPECT_EQ(lista->TIT->text(), QStringLiteral("Anexos da Portaria 637 - STN"));
        QStringList textos;
        for (QLabel *l : lista->findChildren<QLabel *>())
            textos << l->text();
        EXPECT_TRUE(textos.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(textos.contains(QString::fromLatin1(c.parte)));
        ASSERT_EQ(lista->ListView1->topLevelItemCount(), c.itens);
        // State SP, no export: the box hidden.
        EXPECT_FALSE(lista->pnlVisXLS->isVisibleTo(lista));
        for (int i = c.itens - 1; i >= 0; --i)
            lista->ListView1Click(i);
        QStringList esperados = c.formularios;
        std::reverse(esperados.begin(), esperados.end());
        EXPECT_EQ(criados, esperados);
        for (int i = 0; i < c.itens; ++i)
            EXPECT_EQ(lista->ListView1->topLevelItem(i)->checkState(0), Qt::Checked);
        // A click on the empty area opens nothing.
        lista->ListView1Click(-1);
        EXPECT_EQ(criados.size(), c.itens);
        delete lista;
    }
    EXPECT_EQ(tags, QList<int>(9, 0));
    EXPECT_EQ(FrmMenuAMF, nullptr);
    EXPECT_EQ(FrmMenuARF, nullptr);
    // The design text of a hidden box never replaced the user's folder.
    EXPECT_EQ(publica(), QStringLiteral("/pasta/do/usuario"));

    const QStringList amf = {QStringLiteral("Metas Anuais"),
                             QStringLiteral("Avaliação do Cumprimento das Metas Fiscais do Exercício Anterior"),
                             QStringLiteral("Metas Fiscais Atuais Comparadas Com as Fixadas nos Três Exercícios Anteriores"),
                             QStringLiteral("Evolução do Patrimônio Líquido"),
                             QStringLiteral("Origem Aplicação dos Recursos Obtidos com a Alienação de Ativos"),
                             QStringLiteral("Avaliação da Situação Financeira e Atuarial do Regime Próprio de Previdência dos Servidores"),
                             QStringLiteral("Estimativa e Compensação da Renúncia de Receita"),
                             QStringLiteral("Margem de Expansão das Despesas Obrigatórias de Caráter Continuado")};
    for (int i = 0; i < amf.size(); ++i)
        EXPECT_EQ(rgf::ItensMenuAMF().at(i).demonstrativo, amf.at(i));
    EXPECT_EQ(rgf::ItensMenuAMF().at(1).anexo, QStringLiteral("Anexo II "));
    EXPECT_EQ(rgf::ItensMenuARF().at(0).demonstrativo, QStringLiteral("Demonstrativo dos Riscos Fiscais e Providênciais"));
}

// An exporting entity of any state gets the folder box; a click keeps the
// box's folder only when it exists. In Maranhão without export the box
// holds the workbook, which never becomes the export folder.
TEST_F(MenuLdo, ExportFolderKeptOnlyWhenTheBoxHoldsAnExistingFolder)
{
    exec(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = 'S'"));
    {
        TFrmMenuARF lista(nullptr, &modulo->Conexao);
        EXPECT_TRUE(lista.pnlVisXLS->isVisibleTo(&lista));
        EXPECT_TRUE(lista.modoPastaExportacao());
        EXPECT_EQ(lista.RzGroupArq->title(), rgf::kLegendaPastaExportacao);
        EXPECT_EQ(lista.Edit1->text(), QStringLiteral("/pasta/do/usuario"));
        lista.Edit1->setText(QStringLiteral("/nao/existe"));
        lista.ListView1Click(-1);
        EXPECT_EQ(publica(), QStringLiteral("/pasta/do/usuario"));
        EXPECT_TRUE(criados.isEmpty());
        QTemporaryDir pasta;
        lista.Edit1->setText(pasta.path());
        lista.ListView1Click(-1);
        EXPECT_EQ(publica(), pasta.path());
    }
    zorv().writeString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA"), QStringLiteral("/pasta/do/usuario"));
    exec(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = 'N'"));
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'MA'"));
    QTemporaryDir outra;
    rgf::GravaPlanilhaRGF(outra.path() + QStringLiteral("/tce.xls"));
    {
        TFrmMenuAMF lista(nullptr, &modulo->Conexao);
        EXPECT_TRUE(lista.pnlVisXLS->isVisibleTo(&lista));
        EXPECT_FALSE(lista.modoPastaExportacao());
        EXPECT_EQ(lista.RzGroupArq->title(), rgf::kLegendaPlanilhaMA);
        EXPECT_EQ(lista.caminhoPlanilha(), outra.path() + QStringLiteral("/tce.xls"));
        lista.Edit1->setText(outra.path()); // even a folder: the box is not in folder mode
        lista.ListView1Click(-1);
        EXPECT_EQ(publica(), QStringLiteral("/pasta/do/usuario"));
    }
    // Maranhão exporting: the export folder replaces the workbook path.
    exec(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = 'S'"));
    TFrmMenuAMF lista(nullptr, &modulo->Conexao);
    EXPECT_EQ(lista.RzGroupArq->title(), rgf::kLegendaPastaExportacao);
    EXPECT_EQ(lista.Edit1->text(), QStringLiteral("/pasta/do/usuario"));
}

// The main window makes the two lists by name; their placeholders are gone.
TEST_F(MenuLdo, MainWindowMakesBothLists)
{
    rgf::RegistraLDO();
    for (const char *nome : {"FrmMenuAMF", "FrmMenuARF"}) {
        const formularios::FabricaMdi fabrica = formularios::FABRICA_MDI(QString::fromLatin1(nome));
        ASSERT_TRUE(bool(fabrica)) << nome;
        std::unique_ptr<QWidget> w(fabrica());
        EXPECT_EQ(w->objectName(), QString::fromLatin1(nome));
        EXPECT_EQ(formularios::DESCRICAO_FORMULARIO(QString::fromLatin1(nome)), QString::fromLatin1(nome));
    }
}

// An annex form: its caption with the regulation, its title panel, the
// single period none chosen, "R$1" chosen; printing without a period tells
// the user, with it previews.
TEST_F(MenuLdo, AnnexFormPrintsOnlyWithAPeriod)
{
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    TFrmAMF03 form;
    form.show();
    EXPECT_EQ(form.objectName(), QStringLiteral("FrmAMF03"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("AMF - Anexo III - ") + TituloPortaria);
    EXPECT_EQ(form.PnTitulo->text(), QStringLiteral("Metas Fiscais Atuais Comparadas"));
    ASSERT_EQ(form.combomes->count(), 1);
    EXPECT_EQ(form.combomes->itemText(0), QStringLiteral("1 - Janeiro - Dezembro"));
    EXPECT_EQ(form.combomes->currentIndex(), -1);
    EXPECT_EQ(form.grunid->checkedId(), 0);
    form.BtnImprimirClick();
    EXPECT_EQ(recorder->texts(), QStringList{QStringLiteral("Especifique o Período!")});
    EXPECT_EQ(vis->vezes, 0);
    form.combomes->setCurrentIndex(0);
    form.grunid->button(1)->click();
    form.BtnImprimirClick();
    EXPECT_EQ(vis->vezes, 1);
    // Saving from the preview offers the statement's own PDF name.
    EXPECT_EQ(QFileInfo(vis->pdfOferecido).fileName(), QStringLiteral("STN_AMF_ANX031.PDF"));
    EXPECT_EQ(form.run().dados().rotuloUnidade, QStringLiteral("R$ Milhares"));
    EXPECT_EQ(form.run().dados().parte2.size(), 8u);
}

} // namespace
