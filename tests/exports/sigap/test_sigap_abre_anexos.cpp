// The annex buttons of the SIGAP export form on the started program, over
// the demo databases of an entity of Rondônia (2014): each opens its annex's
// form with the export's period chosen and locked and the SIGAP copies on;
// the user prints there, the form closes itself, the button turns ready and
// the generation writes the file from the copy that print stored.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"

#include "exports/sigap/USIGAP_RO.h"
#include "rgf/anexo01/URGF01.h"
#include "rgf/anexo04/URGF04.h"
#include "rgf/anexo05/URGF05.h"
#include "rgf/anexo06/URGF06.h"
#include "rgf/frame/FormControlesRGF.h"
#include "rgf/frame/FormRGFPeriodo.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/UFrmAnexoRREO.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sigap;

namespace {

// What the annex form showed when the export opened it.
struct FormAberto {
    QString nome;
    bool sigap = false;     // GeraSIGAP while it was shown
    int op = -1;            // the period kind chosen (RGF)
    int indice = -1;        // the period's index in the visible box
    int visiveis = 0;       // period boxes shown (RGF)
    bool periodoTravado = false;
    QString rotulo;         // the period panel's caption, where the form has one
    bool porCodigoAplicacao = true; // RGF V and VI's second print button
};

// The period controls of an RGF annex form, whichever its base.
template <class F>
void lePeriodo(F &f, QList<QComboBox *> caixas, FormAberto &a)
{
    a.op = f.OP->checkedId();
    for (QComboBox *c : caixas)
        if (c && c->isVisibleTo(&f)) {
            ++a.visiveis;
            a.indice = c->currentIndex();
            a.periodoTravado = !c->isEnabled();
        }
}

FormAberto descreve(QDialog *f)
{
    FormAberto a;
    a.nome = f->objectName();
    a.sigap = GeraSIGAP;
    if (auto *r = dynamic_cast<TFrmAnexoRREO *>(f)) {
        a.indice = r->combomes->currentIndex();
        a.periodoTravado = !r->combomes->isEnabled();
    } else if (auto *g1 = dynamic_cast<TFrmRGF01 *>(f)) {
        lePeriodo(*g1, {g1->comboM, g1->comboQ, g1->comboS}, a);
        a.rotulo = g1->PnlRef->text();
    } else if (auto *g4 = dynamic_cast<TFrmRGF04 *>(f)) {
        lePeriodo(*g4, {g4->comboQ, g4->comboS}, a);
        a.rotulo = g4->PnlRef->text();
    } else if (auto *g5 = dynamic_cast<TFrmRGF05 *>(f)) {
        a.porCodigoAplicacao = g5->BitImpCA->isEnabled();
    } else if (auto *g6 = dynamic_cast<TFrmRGF06 *>(f)) {
        a.porCodigoAplicacao = g6->BitImpCA->isEnabled();
    } else if (auto *g = dynamic_cast<rgf::TFormControlesRGF *>(f)) {
        lePeriodo(*g, {g->comboQ, g->comboS}, a);
        a.rotulo = g->PnlRef ? g->PnlRef->text() : QString();
    }
    return a;
}

class SigapAbreAnexos : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        inst.reset();
        inst = std::make_unique<testsupport::DemoInstallation>(2014, true, QStringLiteral("RO"));
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        mostraAntes = TFrmSigapRO::MostraAnexo;
        DEFINE_VISUALIZADOR_RELATORIO(vis);
    }
    void TearDown() override
    {
        TFrmSigapRO::MostraAnexo = mostraAntes;
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        ShellFixture::TearDown();
    }

    // The export form on the program's store, as the main window opens it.
    std::unique_ptr<TFrmSigapRO> abre()
    {
        auto f = std::make_unique<TFrmSigapRO>(Layout::De2014);
        f->FormShow();
        return f;
    }

    // The annex form is described, then `acao` runs on it in place of the user.
    void aoAbrir(std::function<void(QDialog &)> acao)
    {
        TFrmSigapRO::MostraAnexo = [this, acao](QDialog *&f) {
            f->show();
            abertos << descreve(f);
            acao(*f);
            // The print's own closing comes on the next turn of the loop.
            QApplication::processEvents();
            return f->result();
        };
    }

    std::function<int(QDialog *&)> mostraAntes;
    std::shared_ptr<testsupport::VisualizadorFalso> vis = std::make_shared<testsupport::VisualizadorFalso>();
    QList<FormAberto> abertos;
};

TEST_F(SigapAbreAnexos, EachButtonOpensItsFormOnThePeriodInSigapMode)
{
    struct Caso {
        Anexo anexo;
        int tipo;      // the export's reference kind (RGF): 0 month, 1 four-month, 2 semester
        int periodo;   // index in the export's period box
        const char *form;
        int op;        // the kind the annex form shows (-1: none to check)
        int indice;
        const char *rotulo;
    };
    const Caso casos[] = {
        {Anexo::RREO2, -1, 2, "FrmRREO02", -1, 2, ""},
        {Anexo::RREO10, -1, 5, "FrmRREO10", -1, 0, ""}, // the exercise's single period
        {Anexo::RGF1, 0, 2, "FrmRGF01", 0, 2, "Informe o Mês Desejado"},
        {Anexo::RGF1, 2, 1, "FrmRGF01", 2, 1, "Informe o Semestre Desejado"},
        {Anexo::RGF2, 2, 1, "FrmRGF02", 1, 1, "Informe o Semestre Desejado"},
        {Anexo::RGF3, 1, 0, "FrmRGF03", 0, 0, "Informe o Quadrimestre Desejado"},
        {Anexo::RGF4, 1, 1, "FrmRGF04", 0, 1, "Informe o Quadrimestre Desejado"},
        {Anexo::RGF4, 2, 0, "FrmRGF04", 1, 0, "Informe o Semestre Desejado"},
        {Anexo::RGF7, 2, 1, "FrmRGF07", 1, 1, "Informe o Semestre Desejado"},
    };
    aoAbrir([](QDialog &f) { f.reject(); });
    auto form = abre();
    GeraSIGAP = true; // as the main window leaves it for an entity of RO
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.form);
        abertos.clear();
        if (EhRREO(k.anexo)) {
            form->ComboMesRREO->setCurrentIndex(k.periodo);
        } else {
            form->RbRef->button(k.tipo)->click();
            form->ComboMesRGF->setCurrentIndex(k.periodo);
        }
        form->botao(k.anexo)->click();
        ASSERT_EQ(abertos.size(), 1);
        const FormAberto &a = abertos.first();
        EXPECT_EQ(a.nome, QLatin1String(k.form));
        EXPECT_TRUE(a.sigap);
        EXPECT_EQ(a.indice, k.indice);
        EXPECT_TRUE(a.periodoTravado);
        if (k.op >= 0) {
            EXPECT_EQ(a.op, k.op);
            EXPECT_EQ(a.visiveis, 1);
        }
        if (*k.rotulo)
            EXPECT_EQ(a.rotulo, QString::fromUtf8(k.rotulo));
        // Left without printing: not ready, the copies off.
        EXPECT_FALSE(form->pronto(k.anexo));
        EXPECT_FALSE(GeraSIGAP);
    }

    // The annexes of the year's end have no period; their print by
    // application code is closed to the court's copy.
    form->RbRef->button(1)->click();
    form->ComboMesRGF->setCurrentIndex(2);
    for (Anexo a : {Anexo::RGF5, Anexo::RGF6}) {
        abertos.clear();
        form->botao(a)->click();
        ASSERT_EQ(abertos.size(), 1);
        EXPECT_TRUE(abertos.first().sigap);
        EXPECT_FALSE(abertos.first().porCodigoAplicacao) << abertos.first().nome.toStdString();
    }
}

TEST_F(SigapAbreAnexos, PrintingFromTheOpenedFormStoresTheCopyTheFilesRead)
{
    QTemporaryDir saida;
    aoAbrir([](QDialog &f) {
        if (auto *r = dynamic_cast<TFrmAnexoRREO *>(&f))
            r->BtnImprimirClick();
        else if (auto *p = dynamic_cast<TFrmRGFPeriodo *>(&f))
            p->BtnImprimirClick();
    });
    auto form = abre();
    form->EdtLocal->setText(saida.path() + QLatin1Char('/'));
    rreo::TTabelasTdm tabelas;

    // RREO III of the sixth bimester: the net current revenue that RGF II reads.
    form->ComboMesRREO->setCurrentIndex(5);
    form->botao(Anexo::RREO3)->click();
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(vis->vezes, 1) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    for (const QString &k : ChavesProntidao(Anexo::RREO3, form->periodoRREO(), Layout::De2014))
        EXPECT_TRUE(tabelas.exists(k)) << k.toStdString();
    EXPECT_TRUE(tabelas.exists(QStringLiteral("BIM6_RREO_ANEXO03_SIGAP.XML")));
    EXPECT_TRUE(form->pronto(Anexo::RREO3));
    EXPECT_FALSE(GeraSIGAP);

    form->RbRef->button(2)->click();
    form->ComboMesRGF->setCurrentIndex(1);
    form->botao(Anexo::RGF2)->click();
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(vis->vezes, 2) << recorder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(tabelas.exists(QStringLiteral("SEM7_RGF_ANEXO02_SIGAP.XML")));
    EXPECT_TRUE(form->pronto(Anexo::RGF2));
    EXPECT_FALSE(GeraSIGAP);

    form->BtnGerarRREOClick();
    form->BtnGerarRGFClick();
    const QString mensagens = recorder->texts().join(QStringLiteral(" | "));
    EXPECT_GT(QFileInfo(saida.filePath(QStringLiteral("Dezembro/RREORecCorrenteLiquida.xml"))).size(), 0)
        << mensagens.toStdString();
    EXPECT_GT(QFileInfo(saida.filePath(QStringLiteral("Dezembro/RGFDividaConsolidada.xml"))).size(), 0)
        << mensagens.toStdString();
}

} // namespace
