// The RGF list on the demo database: the one chamber test, the notice page
// for a chamber's annexes II to IV, annex I opening its form, the export
// folder kept only when the box holds one, and the population choice that
// a damaged configuration cannot break.

#include "shell/ShellFixture.h"

#include "platform/ini/IniFile.h"
#include "rgf/anexo01/URGF01.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/MenuRGF.h"
#include "rgf/frame/UMenuRGF.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QTemporaryDir>

namespace {

struct VisualizadorFalso : IVisualizadorRelatorio {
    int vezes = 0;
    std::shared_ptr<const rpt::Document> ultimo;
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &, const QString &) override
    {
        ++vezes;
        ultimo = std::move(d);
    }
};

class MenuRgf : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        vis = std::make_shared<VisualizadorFalso>();
        DEFINE_VISUALIZADOR_RELATORIO(vis);
    }
    void TearDown() override
    {
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        TFrmMenuRGF::CriaAnexo = criaOriginal;
        ShellFixture::TearDown();
    }
    std::shared_ptr<VisualizadorFalso> vis;
    std::function<QDialog *(const QString &, QWidget *)> criaOriginal = TFrmMenuRGF::CriaAnexo;
};

TEST_F(MenuRgf, OneChamberTestForChosenAndOwnEntities)
{
    struct Caso {
        const char *sql;
        const char *codigo;
        bool camara;
    };
    const std::vector<Caso> casos = {
        {nullptr, "2", true},
        {nullptr, "1", false},
        {nullptr, "3", false},
        {nullptr, "", false},
        {nullptr, "99", false},
        // Untyped entities: by the name's first letter.
        {"UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1", "1", false},
        {"UPDATE TABEMPRESA SET TIPO = NULL, NOME = 'CONSORCIO' WHERE EMPRESA = 1", "", true},
        {"UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1", "", false},
    };
    for (const Caso &c : casos) {
        if (c.sql)
            exec(QString::fromLatin1(c.sql));
        EXPECT_EQ(rgf::EhCamara(modulo->Conexao, QString::fromLatin1(c.codigo)), c.camara) << c.sql << " " << c.codigo;
    }
}

TEST_F(MenuRgf, ChamberGetsTheNoticeForAnnexesTwoToFourAndAnnexOneItsForm)
{
    QStringList criados;
    TFrmMenuRGF::CriaAnexo = [&](const QString &nome, QWidget *) -> QDialog * {
        criados << nome;
        return new QDialog();
    };
    TFrmMenuRGF::MostraModal = [](QDialog *&) { return 0; };
    EntidadeSelecionada = QStringLiteral("2");
    auto *lista = new TFrmMenuRGF(nullptr, &modulo->Conexao);
    EXPECT_FALSE(lista->pnlVisXLS->isVisibleTo(lista));
    lista->ListView1Click(1);
    EXPECT_TRUE(rgf::RGFCamara);
    ASSERT_EQ(vis->vezes, 1);
    lista->ListView1Click(0);
    lista->ListView1Click(4);
    EXPECT_EQ(criados, (QStringList{QStringLiteral("FrmRGF01"), QStringLiteral("FrmRGF05")}));
    EntidadeSelecionada.clear();
    lista->ListView1Click(2);
    EXPECT_FALSE(rgf::RGFCamara);
    EXPECT_EQ(criados.size(), 3);
    EXPECT_EQ(vis->vezes, 1);
    delete lista;
    EXPECT_EQ(FrmMenuRGF, nullptr);
}

TEST_F(MenuRgf, ExportFolderKeptOnlyWhenTheBoxHoldsOneAndABadPopulationValueReadsAsNone)
{
    w284::ini::IniFile zorv(PASTA_INI() + QStringLiteral("ZORV.INI"));
    zorv.writeString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA"), QStringLiteral("/pasta/do/usuario"));
    TFrmMenuRGF::MostraModal = [](QDialog *&) { return 0; };
    TFrmMenuRGF::CriaAnexo = [](const QString &, QWidget *) -> QDialog * { return new QDialog(); };
    {
        // State SP: the box keeps its design text, which never replaces the folder.
        TFrmMenuRGF lista(nullptr, &modulo->Conexao);
        lista.ListView1Click(0);
        EXPECT_EQ(w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
                      .readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")),
                  QStringLiteral("/pasta/do/usuario"));
    }
    // State PE exporting: a folder that exists is kept.
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'PE'"));
    QTemporaryDir pasta;
    {
        TFrmMenuRGF lista(nullptr, &modulo->Conexao);
        EXPECT_TRUE(lista.modoPastaExportacao());
        lista.Edit1->setText(pasta.path());
        lista.ListView1Click(-1);
        EXPECT_EQ(w284::ini::IniFile(PASTA_INI() + QStringLiteral("ZORV.INI"))
                      .readString(QStringLiteral("EXPORTACAO"), QStringLiteral("PUBLICA")),
                  pasta.path());
    }
    w284::ini::IniFile(PASTA_INI() + QStringLiteral("dozeziz.ini"))
        .writeString(QStringLiteral("PLANILHA"), QStringLiteral("TCEMA_HAB"), QStringLiteral("sim"));
    EXPECT_EQ(rgf::LePopulacaoRGF(), -1);
    rgf::GravaPopulacaoRGF(1);
    EXPECT_EQ(rgf::LePopulacaoRGF(), 1);
}

TEST_F(MenuRgf, AnnexOneFormShowsTheChoicesOfItsEntity)
{
    TFrmRGF01 form;
    form.show();
    EXPECT_EQ(form.windowTitle().left(13), QStringLiteral("RGF - Anexo I"));
    EXPECT_EQ(form.cmbEntidade->count(), 4); // none chosen, then the three entities
    EXPECT_TRUE(form.chPasep->isVisibleTo(&form)); // state SP
    EXPECT_FALSE(form.chRO->isVisibleTo(&form));
    EXPECT_TRUE(form.LMT->text().endsWith(QStringLiteral("54%")));
    form.run().c.op = 1;
    form.run().c.comboQ = 2;
    form.run().comboChange();
    EXPECT_TRUE(form.run().c.pnlConsolidado);
}

} // namespace
