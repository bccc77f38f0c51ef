// The RGF annex V dialog and its obligations filter dialog as the user drives
// them, on the demo databases (2014, state SP; entity 1 the city hall, 2 the
// chamber): the controls of each call mode and entity, the executive's
// choice between the consolidated report and its own, the unit and the two
// print buttons reaching the run, the TCE-MS runs, and the filter dialog:
// a filter added and kept, the chart switched where the state allows it,
// every row of a chart deleted, a mask that is not one and a stored table
// that does not parse both told with nothing stored.

#include "shell/ShellFixture.h"
#include "support/VisualizadorFalso.h"
#include "support/ContextoRgfTeste.h"

#include "platform/report/ReportDocument.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo05/ObrigacoesRGF.h"
#include "rgf/anexo05/UParamObrigacoes.h"
#include "rgf/anexo05/URGF05.h"
#include "shell/EstadoPrincipal.h"
#include "shell/SaidaRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace rgf;
using testsupport::ContextoRgfTeste;
using testsupport::VisualizadorFalso;
using testsupport::habilitados;
using Contas = std::vector<std::pair<QString, QString>>;

namespace {

QPushButton *botao(QWidget *w, const QString &texto)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

class Rgf05Form : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        vis = std::make_shared<VisualizadorFalso>();
        DEFINE_VISUALIZADOR_RELATORIO(vis);
        ctx = std::make_unique<ContextoRgfTeste>(dir.path());
    }
    void TearDown() override
    {
        GeraSIGAP = false;
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        ctx.reset();
        ShellFixture::TearDown();
    }
    std::unique_ptr<TFrmRGF05> novoForm(int tag = 0)
    {
        auto f = std::make_unique<TFrmRGF05>(nullptr, std::make_unique<ContextoRgfTeste>(dir.path()));
        f->Tag = tag;
        f->show();
        return f;
    }
    std::unique_ptr<TFrmParamObrigacoes> novoFiltro()
    {
        auto d = std::make_unique<TFrmParamObrigacoes>(*ctx);
        d->show();
        return d;
    }
    // The grid as the user sees it: (TIPO, CONTA) per row.
    static Contas grade(TFrmParamObrigacoes &d)
    {
        Contas r;
        for (int i = 0; i < d.DBGrid1->rowCount(); ++i) {
            const auto *tipo = qobject_cast<QComboBox *>(d.DBGrid1->cellWidget(i, 0));
            r.emplace_back(tipo ? tipo->currentText() : QString(), d.DBGrid1->item(i, 1) ? d.DBGrid1->item(i, 1)->text() : QString());
        }
        return r;
    }
    // What the store holds, both charts.
    std::vector<PlanoObrigacoes> guardados()
    {
        const auto p = CarregaObrigacoes(ctx->tabelas(), QStringLiteral("SP"));
        return p ? *p : std::vector<PlanoObrigacoes>{};
    }
    static const PlanoObrigacoes *plano(const std::vector<PlanoObrigacoes> &p, const char *tipo)
    {
        for (const PlanoObrigacoes &x : p)
            if (x.tipoplano == QLatin1String(tipo))
                return &x;
        return nullptr;
    }
    // The stored table in one line, to tell whether it changed.
    QString resumo()
    {
        QStringList r;
        for (const PlanoObrigacoes &p : guardados()) {
            r << p.tipoplano + QLatin1Char('=') + p.ativo;
            for (const auto &[tipo, conta] : p.contas)
                r << tipo + QLatin1Char(' ') + conta;
        }
        return r.join(QLatin1Char('|'));
    }

    QTemporaryDir dir;
    std::shared_ptr<VisualizadorFalso> vis;
    std::unique_ptr<ContextoRgfTeste> ctx;
};

TEST_F(Rgf05Form, ControlsOfEachCallModeAndEntity)
{
    struct Caso {
        const char *nome;
        int tag;
        bool sigap;
        const char *entidade, *sql;
        // expected
        bool painel, unidadeLivre, ckmsVisivel, ckmsMarcado, ckmsLivre, rgVisivel;
    };
    const std::vector<Caso> casos = {
        // The city hall chooses between the consolidated report and its own.
        {"executivo", 0, false, "", nullptr, true, true, false, false, true, false},
        {"câmara escolhida", 0, false, "2", nullptr, false, true, false, false, true, false},
        {"TCE-MS", 1, false, "", nullptr, true, false, true, true, false, false},
        {"SIGAP", 2, true, "", nullptr, true, false, false, false, false, false},
        {"Piauí", 0, false, "", "UPDATE CADCLI SET EST = 'PI'", true, true, false, false, true, true},
        // The chamber's own module prints its own report at once.
        {"módulo da câmara", 0, false, "", "UPDATE CADCLI SET EMPRESA = 2", false, true, false, false, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.sql)
            exec(QString::fromLatin1(c.sql));
        EntidadeSelecionada = QString::fromLatin1(c.entidade);
        GeraSIGAP = c.sigap;
        auto f = novoForm(c.tag);
        GeraSIGAP = false;
        EXPECT_EQ(f->windowTitle().left(16), QStringLiteral("RGF - Anexo V - "));
        EXPECT_EQ(f->pnlConsolidado->isVisibleTo(f.get()), c.painel);
        EXPECT_EQ(f->BitImpCA->isEnabled(), !c.painel);
        EXPECT_EQ(f->BitImpFR->isEnabled(), !c.painel);
        EXPECT_FALSE(f->RzBitBtn1->isVisibleTo(f.get()));
        EXPECT_EQ(f->Memo1->text(), kNotaEntidadeRGF05.join(QLatin1Char('\n')));
        EXPECT_EQ(f->grunid->checkedId(), 0);
        EXPECT_EQ(habilitados(f->grunid), c.unidadeLivre);
        EXPECT_EQ(f->ckms->isVisibleTo(f.get()), c.ckmsVisivel);
        EXPECT_EQ(f->ckms->isChecked(), c.ckmsMarcado);
        EXPECT_EQ(f->ckms->isEnabled(), c.ckmsLivre);
        EXPECT_EQ(f->grupoRG->isVisibleTo(f.get()), c.rgVisivel);
        EXPECT_TRUE(ctx->tabelas().exists(kObrigacoesRGF));
    }
    EntidadeSelecionada.clear();
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join(" | ").toStdString();
}

// "Consolidado" and "Entidade" on the executive's panel: the note, the panel
// and the print buttons change; the choice, the grouping button and the unit
// reach the run (the chamber left out or not, the title, the grouping note,
// the printed unit).
TEST_F(Rgf05Form, ExecutiveChoiceGroupingAndUnitReachTheRun)
{
    struct Caso {
        const char *nome;
        bool consolidado, porFonte, milhares;
        const char *excluida, *titulo, *agrupamento;
    };
    for (const Caso &c :
         {Caso{"entidade por código", false, false, false, "2", "DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA",
               "* Relatório agrupado por código de aplicação (grupo.codigo)"},
          Caso{"consolidado por fonte em milhares", true, true, true, "",
               "DEMONSTRATIVO CONSOLIDADO DA DISPONIBILIDADE DE CAIXA",
               "* Relatório agrupado por fonte de recurso (grupo.codigo.detalhamento)"}}) {
        SCOPED_TRACE(c.nome);
        vis->vezes = 0;
        auto f = novoForm();
        // Nothing prints before the choice.
        f->BitImpCA->click();
        EXPECT_EQ(vis->vezes, 0);
        (c.consolidado ? f->btnConsolidado : f->btnPoder)->click();
        EXPECT_FALSE(f->pnlConsolidado->isVisibleTo(f.get()));
        EXPECT_TRUE(f->BitImpCA->isEnabled());
        EXPECT_TRUE(f->BitImpFR->isEnabled());
        EXPECT_EQ(f->Memo1->text(), (c.consolidado ? kNotaConsolidadoRGF05 : kNotaEntidadeRGF05).join(QLatin1Char('\n')));
        if (c.milhares)
            f->grunid->button(1)->click();
        vis->vezes = 0;
        FazAnexoRGF[5] = true;
        (c.porFonte ? f->BitImpFR : f->BitImpCA)->click();
        ASSERT_EQ(vis->vezes, 1) << recorder->texts().join(" | ").toStdString();
        EXPECT_EQ(f->run().empresaExcluida(), QString::fromLatin1(c.excluida));
        EXPECT_EQ(f->run().c.rdGrupo, c.porFonte ? 1 : 0);
        const QStringList t = vis->textos();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.agrupamento)));
        EXPECT_TRUE(t.contains(c.milhares ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1")));
        EXPECT_TRUE(t.contains(QStringLiteral("Referência: JANEIRO a DEZEMBRO /2014")));
        EXPECT_TRUE(f->run().ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX05.PDF")));
        // Saving from the preview offers that name in the export folder.
        EXPECT_EQ(vis->pdfOferecido, QDir(dir.path()).filePath(QStringLiteral("STN_RGF_ANX05.PDF")));
        // Outside a TCE-MS run the annex is not flagged and stays open.
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(FazAnexoRGF[5]);
        EXPECT_FALSE(ctx->tabelas().exists(kAnexo05Sigap));
    }
}

// A TCE-MS run prints in reais, stores the SIGAP copy and flags the annex;
// with Tag 2 the form closes itself after the print.
TEST_F(Rgf05Form, TceMsRunsStoreTheCopyAndTheSecondClosesTheForm)
{
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        FazAnexoRGF[5] = false;
        ctx->tabelas().remove(kAnexo05Sigap);
        auto f = novoForm(tag);
        f->btnPoder->click();
        f->BitImpCA->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->run().ultimoPdf().endsWith(QStringLiteral("STN_RGF_ANX05.PDF")))
            << recorder->texts().join(" | ").toStdString();
        EXPECT_TRUE(vis->textos().contains(QStringLiteral("R$ 1")));
        EXPECT_TRUE(FazAnexoRGF[5]);
        EXPECT_TRUE(ctx->tabelas().exists(kAnexo05Sigap));
        EXPECT_EQ(f->isVisible(), tag != 2);
        if (tag == 2) {
            EXPECT_EQ(f->result(), QDialog::Accepted);
        }
    }
}

// The filter dialog opens modally from annex V's hidden button; a filter
// added there is kept when it closes and shown when it opens again.
TEST_F(Rgf05Form, FilterAddedThroughAnnexVsButtonIsKept)
{
    auto f = novoForm();
    Contas vistas;
    bool radioVisivel = true;
    auto adiciona = [&] {
        auto *d = qobject_cast<TFrmParamObrigacoes *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        radioVisivel = d->RadioGroup1->isVisibleTo(d);
        vistas = grade(*d);
        botao(d, QStringLiteral("Incluir"))->click();
        const int r = d->DBGrid1->rowCount() - 1;
        qobject_cast<QComboBox *>(d->DBGrid1->cellWidget(r, 0))->setCurrentText(kNaoFiltra);
        d->DBGrid1->item(r, 1)->setText(QStringLiteral(" 2119% "));
        botao(d, QStringLiteral("Fechar"))->click();
    };
    QTimer::singleShot(0, adiciona);
    f->RzBitBtn1Click();
    // SP: the SIAFI chart, no choice of chart.
    EXPECT_FALSE(radioVisivel);
    EXPECT_EQ(vistas, (Contas{{kFiltra, QStringLiteral("211%")}}));
    const std::vector<PlanoObrigacoes> p = guardados();
    ASSERT_TRUE(plano(p, "SIAFI"));
    EXPECT_EQ(plano(p, "SIAFI")->contas, (Contas{{kFiltra, QStringLiteral("211%")}, {kNaoFiltra, QStringLiteral("2119%")}}));
    EXPECT_EQ(plano(p, "ZORV")->contas.size(), 3u);

    // Opened again: the new row is there. An added row left empty is dropped.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFrmParamObrigacoes *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        vistas = grade(*d);
        botao(d, QStringLiteral("Incluir"))->click();
        d->reject();
    });
    f->RzBitBtn1Click();
    EXPECT_EQ(vistas, (Contas{{kFiltra, QStringLiteral("211%")}, {kNaoFiltra, QStringLiteral("2119%")}}));
    EXPECT_EQ(plano(guardados(), "SIAFI")->contas.size(), 2u);
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join(" | ").toStdString();
}

// Outside the SIAFI states the family's chart is the default and the user
// may switch; the switch is stored and shown again. Deleting every row of a
// chart stores it empty, the chart itself kept.
TEST_F(Rgf05Form, ChartSwitchedAndEmptiedWhereTheStateAllowsIt)
{
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'MG'"));
    ctx->tabelas().remove(kObrigacoesRGF);
    {
        auto d = novoFiltro();
        EXPECT_TRUE(d->RadioGroup1->isVisibleTo(d.get()));
        EXPECT_EQ(d->tipoPlano->checkedId(), 0);
        EXPECT_EQ(grade(*d), (Contas{{kFiltra, "323%"}, {kFiltra, "324%"}, {kNaoFiltra, "3237%"}}));
        // Edited, then switched: the edit stays with its chart.
        d->DBGrid1->item(0, 1)->setText(QStringLiteral("3231%"));
        d->tipoPlano->button(1)->click();
        EXPECT_EQ(grade(*d), (Contas{{kFiltra, "211%"}}));
        d->accept();
    }
    std::vector<PlanoObrigacoes> p = guardados();
    EXPECT_EQ(plano(p, "SIAFI")->ativo, QStringLiteral("S"));
    EXPECT_EQ(plano(p, "ZORV")->ativo, QStringLiteral("N"));
    EXPECT_EQ(plano(p, "ZORV")->contas.front().second, QStringLiteral("3231%"));
    {
        auto d = novoFiltro();
        EXPECT_EQ(d->tipoPlano->checkedId(), 1);
        EXPECT_EQ(grade(*d), (Contas{{kFiltra, "211%"}}));
        d->DBGrid1->setCurrentCell(0, 1);
        botao(d.get(), QStringLiteral("Excluir"))->click();
        EXPECT_EQ(d->DBGrid1->rowCount(), 0);
        d->close();
    }
    p = guardados();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(plano(p, "SIAFI")->contas.empty());
    EXPECT_EQ(plano(p, "SIAFI")->ativo, QStringLiteral("S"));
    EXPECT_EQ(plano(p, "ZORV")->contas.size(), 3u);
}

// A typed mask that is not an account mask, or that the 20-character field
// would cut, is told when the dialog closes or the chart is switched: the
// dialog stays open on the row and the store keeps its table.
TEST_F(Rgf05Form, MaskThatIsNotOneIsToldAndNothingIsStored)
{
    exec(QStringLiteral("UPDATE CADCLI SET EST = 'MG'"));
    ctx->tabelas().remove(kObrigacoesRGF);
    GaranteObrigacoes(ctx->tabelas(), QStringLiteral("MG"));
    const QString antes = resumo();
    ASSERT_TRUE(antes.startsWith(QStringLiteral("SIAFI=N|FILTRA 211%|ZORV=S|"))) << antes.toStdString();
    auto d = novoFiltro();
    for (const char *errada : {"2.1.1%", "211' OR '1'='1", "abc", "123456789012345678901", "211 %"}) {
        SCOPED_TRACE(errada);
        botao(d.get(), QStringLiteral("Incluir"))->click();
        const int r = d->DBGrid1->rowCount() - 1;
        d->DBGrid1->item(r, 1)->setText(QString::fromLatin1(errada));
        recorder->clear();
        d->accept();
        ASSERT_EQ(recorder->count(), 1u);
        EXPECT_TRUE(recorder->last().text.startsWith(QStringLiteral("A conta \"") + QString::fromLatin1(errada) +
                                                     QStringLiteral("\" não é uma máscara de conta válida.")))
            << recorder->last().text.toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->DBGrid1->currentRow(), r);
        // Switching the chart is refused the same way.
        recorder->clear();
        d->tipoPlano->button(1)->click();
        EXPECT_EQ(recorder->count(), 1u);
        EXPECT_EQ(d->tipoPlano->checkedId(), 0);
        EXPECT_EQ(d->DBGrid1->rowCount(), r + 1);
        EXPECT_EQ(resumo(), antes);
        d->DBGrid1->removeRow(r);
    }
    // Twenty characters fit.
    botao(d.get(), QStringLiteral("Incluir"))->click();
    d->DBGrid1->item(d->DBGrid1->rowCount() - 1, 1)->setText(QStringLiteral("3210000000000000000%"));
    recorder->clear();
    d->accept();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join(" | ").toStdString();
    EXPECT_EQ(plano(guardados(), "ZORV")->contas.back().second, QStringLiteral("3210000000000000000%"));
}

// A stored table that does not parse is told when the dialog opens; the grid
// is disabled and closing stores nothing over it.
TEST_F(Rgf05Form, StoredTableThatDoesNotParseIsToldAndLeftAsItIs)
{
    GaranteObrigacoes(ctx->tabelas(), QStringLiteral("SP"));
    exec(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = 'isto nao e um pacote' WHERE NOMEARQUIVO LIKE "
                        "'%ANX5_RGF_OBRIGACOES.XML'"));
    auto f = novoForm();
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join(" | ").toStdString();
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFrmParamObrigacoes *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->DBGrid1->isEnabled());
        EXPECT_EQ(d->DBGrid1->rowCount(), 0);
        botao(d, QStringLiteral("Fechar"))->click();
    });
    f->RzBitBtn1Click();
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("não puderam ser lidos: o arquivo está danificado")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(ARQUIVO AS VARCHAR(100)) FROM XMLFORFILES WHERE NOMEARQUIVO LIKE "
                                    "'%ANX5_RGF_OBRIGACOES.XML'")),
              QStringLiteral("isto nao e um pacote"));
    // Annex V still prints.
    f->btnPoder->click();
    f->BitImpCA->click();
    EXPECT_EQ(vis->vezes, 1);
}

} // namespace
