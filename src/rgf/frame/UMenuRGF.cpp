/*
 * Shows the RGF annexes as a clickable list and lets the same annexes be printed in batch without
 * their forms. A click goes through ListView1Click, which settles the chamber flag and then either
 * previews a notice or gets a dialog from CriaAnexo and hands it to MostraModal. The batch path
 * starts in RegistraRGF, which ties each catalogue code to a function that builds a print run,
 * presets the period, applies the request's options and presses a print button. The interactive
 * side shares the globals FrmMenuRGF, rgf::RGFCamara and GeraSIGAP, so the list's constructor and
 * its click handler change state seen beyond the window.
 */
#include "rgf/frame/UMenuRGF.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo01/URGF01.h"
#include "rgf/anexo02/RGF02Impressao.h"
#include "rgf/anexo02/URGF02.h"
#include "rgf/anexo03/RGF03Impressao.h"
#include "rgf/anexo03/URGF03.h"
#include "rgf/anexo06/URGF06.h"
#include "rgf/anexo07/RGF07Impressao.h"
#include "rgf/anexo07/URGF07.h"
#include "rgf/anexo04/RGF04Impressao.h"
#include "rgf/anexo04/URGF04.h"
#include "rgf/anexo05/RGF05Impressao.h"
#include "rgf/anexo05/URGF05.h"
#include "rgf/frame/CaixaArquivoLista.h"
#include "rreo/frame/FimImpressao.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/MenuRGF.h"
#include "rgf/frame/LoteRGF.h"

#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/MenuRREO.h"
#include "rreo/frame/RegistroAnexos.h"
#include "rreo/frame/UMenuRREO.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"
#include "shell/RegistroFormularios.h"
#include "shell/SaidaRelatorio.h"
#include "sqlset/SQLDataSet.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

TFrmMenuRGF *FrmMenuRGF = nullptr;

// The pointer comes by reference so that a replacement may destroy the dialog itself and reset the
// caller's pointer; the callers delete it afterwards, which does nothing on null.
std::function<int(QDialog *&)> TFrmMenuRGF::MostraModal = [](QDialog *&f) { return f->exec(); };

// The caller receives a new dialog and deletes it after showing it. A name that matches none of
// the tests gives null, which ListView1Click turns into a message.
std::function<QDialog *(const QString &, QWidget *)> TFrmMenuRGF::CriaAnexo = [](const QString &nome,
                                                                                QWidget *parent) -> QDialog * {
    if (nome == QLatin1String("FrmRGF01"))
        return new TFrmRGF01(parent);
    if (nome == QLatin1String("FrmRGF02"))
        return new TFrmRGF02(parent);
    if (nome == QLatin1String("FrmRGF03"))
        return new TFrmRGF03(parent);
    if (nome == QLatin1String("FrmRGF06"))
        return new TFrmRGF06(parent);
    if (nome == QLatin1String("FrmRGF07"))
        return new TFrmRGF07(parent);
    if (nome == QLatin1String("FrmRGF04"))
        return new TFrmRGF04(parent);
    if (nome == QLatin1String("FrmRGF05"))
        return new TFrmRGF05(parent);
    return nullptr;
};

// RREO annex III is built and shown modally here, while other names go to the action registered
// for them; a name without an action does nothing.
std::function<void(const QString &, QWidget *)> TFrmMenuRGF::AbreFormulario = [](const QString &nome, QWidget *parent) {
    if (nome == QLatin1String("FrmRREO03")) {
        // Calling an empty std::function throws, so the maker is tested first; an empty maker and
        // a null dialog both end in no window.
        if (QDialog *f = TFrmMenuRREO::CriaAnexo ? TFrmMenuRREO::CriaAnexo(nome, parent) : nullptr) {
            TFrmMenuRGF::MostraModal(f);
            delete f;
        }
        return;
    }
    if (auto acao = formularios::ACAO(nome))
        acao(parent);
};

TFrmMenuRGF::TFrmMenuRGF(QWidget *parent, TSQLConnection *conexao) : QWidget(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("FrmMenuRGF"));
    setWindowTitle(QStringLiteral("RGF"));
    // Closing the window destroys the object, so it must be created with new and not be used after
    // it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // The latest list created becomes the global one, replacing an earlier one that may still be
    // open.
    FrmMenuRGF = this;

    QList<QStringList> itens;
    for (const rgf::ItemMenuRGF &i : rgf::ItensMenuRGF())
        itens << QStringList{i.numero, i.anexo, i.demonstrativo};
    const rgf::JanelaListaAnexos j =
        rgf::MontaJanelaLista(this, QStringLiteral("Relatório de Gestão Fiscal"), QStringLiteral("Parte IV"), itens);
    TIT = j.TIT;
    pnlVisXLS = j.pnlVisXLS;
    RzGroupArq = j.RzGroupArq;
    Edit1 = j.Edit1;
    spArquivo = j.spArquivo;
    ListView1 = j.ListView1;
    BitFechar = j.BitFechar;
    auto *g50 = new QGroupBox(QStringLiteral(" Acima de 50 mil habitantes "), pnlVisXLS);
    rz50 = new QComboBox(g50);
    rz50->addItems({QStringLiteral("NÃO"), QStringLiteral("SIM")});
    // No choice yet: populacao() gives -1 until the stored value is loaded below or the user picks
    // one.
    rz50->setCurrentIndex(-1);
    auto *l50 = new QHBoxLayout(g50);
    l50->addWidget(rz50);
    j.linhaCaixa->addWidget(g50);

    connect(spArquivo, &QPushButton::clicked, this, &TFrmMenuRGF::spArquivoClick);
    // The activated signal comes only from a user's choice, so the setCurrentIndex calls in this
    // constructor do not write the setting back.
    connect(rz50, &QComboBox::activated, this, [this](int) { rz50Click(); });
    // The row is the item's position among the top-level items; an item that is not top-level
    // gives -1, which ListView1Click rejects.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *it, int) { ListView1Click(ListView1->indexOfTopLevelItem(it)); });

    // Creation: the header, the state's panel (the export folder only in
    // state PE), the SIGAP copies off.
    m_est = rgf::UmTexto(this->conexao(), QStringLiteral("SELECT EST FROM CADCLI"));
    // The stored answer is loaded only for this state; elsewhere the box starts empty, although
    // rz50Click stores a choice in any state.
    if (m_est == QLatin1String("MA"))
        rz50->setCurrentIndex(rgf::LePopulacaoRGF());
    const bool exporta =
        rgf::UmTexto(this->conexao(), QStringLiteral("SELECT COALESCE(EXPORTLRF, 'N') AS EXPORTLRF FROM PARAMORC")) == QLatin1String("S");
    // Needs the panel, group and edit assigned above. caminhoPlanilha, modoPastaExportacao and the
    // click handlers use m_caixa without a test, so it has to exist before the constructor ends.
    m_caixa = std::make_unique<rgf::CaixaArquivoLista>(pnlVisXLS, RzGroupArq, Edit1);
    m_caixa->prepara(m_est, exporta, true);
    GeraSIGAP = false;
}

TFrmMenuRGF::~TFrmMenuRGF()
{
    // Clears the global only when it still points here; if a newer list has taken it over, that
    // one must stay reachable.
    if (FrmMenuRGF == this)
        FrmMenuRGF = nullptr;
}

// The connection given to the constructor is borrowed, not owned, and must outlive the window;
// without one the main data module's is used.
TSQLConnection &TFrmMenuRGF::conexao() { return m_conexao ? *m_conexao : dm->Conexao; }

QString TFrmMenuRGF::caminhoPlanilha() const { return m_caixa->caminhoPlanilha(); }

bool TFrmMenuRGF::modoPastaExportacao() const { return m_caixa->modoPasta(); }

int TFrmMenuRGF::populacao() const { return rz50->currentIndex(); }

void TFrmMenuRGF::ListView1Click(int linha)
{
    // Runs before the row is checked, so the folder is kept even when the click names no valid
    // row.
    m_caixa->guardaPasta();
    // Worked out again at each click, because the selected entity can change while the list stays
    // open, and set before an annex form is built.
    rgf::RGFCamara = rgf::EhCamara(conexao(), EntidadeSelecionada);
    if (linha < 0 || linha >= rgf::ItensMenuRGF().size())
        return;
    // Ticks the row before the outcome is known: it is marked even if only the notice or the "not
    // available" message follows.
    ListView1->topLevelItem(linha)->setCheckState(0, Qt::Checked);
    const rgf::ItemMenuRGF &item = rgf::ItensMenuRGF().at(linha);
    // A filled titulo is what marks an annex a chamber does not produce itself; one without it
    // opens its form for a chamber too.
    if (rgf::RGFCamara && !item.titulo.isEmpty()) {
        rreo::TContextoTdm ctx;
        VISUALIZA_RELATORIO(rgf::MontaAvisoRGF(item, ctx.cabecalho()), [] {
            ConfiguracaoVisualizacao v = CONFIGURACAO_VISUALIZACAO();
            v.zoomPercentual = 95;
            v.maximizada = true;
            return v;
        }());
        return;
    }
    QDialog *form = CriaAnexo ? CriaAnexo(item.formulario(), this) : nullptr;
    if (!form) {
        w284::ui::informacao(item.anexo.trimmed() + QStringLiteral(" - ") + item.demonstrativo +
                             QStringLiteral("\n\nEste anexo ainda não está disponível nesta versão do módulo."));
        return;
    }
    // The cast gives null for the other annexes. Tag 0 is the value executaRGF1 also uses for a
    // month or a run without export.
    if (auto *f1 = qobject_cast<TFrmRGF01 *>(form))
        f1->Tag = 0;
    MostraModal(form);
    delete form;
}

void TFrmMenuRGF::spArquivoClick()
{
    // The export flag is read again at each click instead of keeping the constructor's answer, so
    // a change in PARAMORC counts while the window is open.
    m_caixa->escolhe(this, rgf::UmTexto(conexao(), QStringLiteral("SELECT COALESCE(EXPORTLRF, 'N') AS EXPORTLRF FROM PARAMORC")) ==
                               QLatin1String("S"));
}

void TFrmMenuRGF::rz50Click() { rgf::GravaPopulacaoRGF(rz50->currentIndex()); }

namespace rgf {

QWidget *CriaMenuRGF() { return new TFrmMenuRGF(); }

namespace {

// The batch mode of annex I: the period preset (TCE-MS four-month run, TCE-MS
// semester run, or the month; with --sem-exportacao every period chosen in the
// form's boxes as from the list), the unit and the form's choices set, the
// print pressed.
rreo::ResultadoAnexo executaRGF1(const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui)
{
    // A named local declared before the run, so it lasts through the printing and is destroyed
    // after the run.
    const rreo::SigapDoPedido sigap(contexto, pedido.geraSigap);
    TRGF01Impressao run(contexto, ui);
    // The request counts periods from 1 and the form's boxes from 0: the third four-month period
    // becomes index 2.
    const int indice = pedido.periodo.numero - 1;
    const bool mes = pedido.periodo.tipo == rreo::TipoPeriodo::Mes;
    const bool semestre = pedido.periodo.tipo == rreo::TipoPeriodo::Semestre;
    // The condition groups as (month or no export) ? 0 : (semester ? 2 : 1). A semester with
    // export gives 2, a four-month period with export 1, and either without export 0.
    run.Tag = mes || pedido.semExportacao ? 0 : semestre ? 2 : 1;
    // Tag and varMes have to be in place before FormCreate and FormShow run.
    if (run.Tag != 0)
        run.varMes = indice;
    run.FormCreate();
    run.FormShow();
    // The period boxes are filled after FormCreate and FormShow, so the request's choice replaces
    // what those steps left there.
    if (mes) {
        run.c.op = 0;
        run.c.comboM = indice;
    } else if (pedido.geraSigap || pedido.semExportacao) {
        // A SIGAP run and a user's print choose the period in the form.
        run.c.op = semestre ? 2 : 1;
        (semestre ? run.c.comboS : run.c.comboQ) = indice;
    }
    // Index 1 stands for a divisor of 1000; a SIGAP run takes index 0 whatever divisor is asked
    // for.
    run.c.grunid = pedido.divisor == 1000 && !pedido.geraSigap ? 1 : 0;
    const BotoesLoteRGF botoes = AplicaOpcoesRGF(run, OpcoesRGF1(), pedido);
    // The year's last period offers an executive the consolidated statement;
    // without the choice, a batch run prints the executive's own.
    run.comboChange();
    ConfereConsolidadoRGF(run.c.pnlConsolidado, botoes);
    // Without the consolidated panel the ordinary print button is pressed. With it, only an
    // explicit true picks the consolidated statement; an absent or false choice prints the
    // executive's own.
    const bool concluido = !run.c.pnlConsolidado                  ? run.BtnImprimirClick()
                           : botoes.consolidado.value_or(false) ? run.btnConsolidadoClick()
                                                                : run.btnPoderClick();
    return ResultadoLoteRGF(run, concluido);
}

// The batch mode of annex V: the whole exercise, the executive's own report
// (the chamber left out) unless an entity is chosen, by application code
// (by source of resources in a SIGAP run).
rreo::ResultadoAnexo executaRGF5(const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui)
{
    const rreo::SigapDoPedido sigap(contexto, pedido.geraSigap);
    TRGF05Impressao run(contexto, ui);
    PreparaExercicioLoteRGF(run, pedido);
    const BotoesLoteRGF botoes = AplicaOpcoesRGF(run, OpcoesRGF5(), pedido);
    EscolhePoderLoteRGF(run, botoes);
    // The chosen button is pressed while the argument is evaluated, so printing has finished
    // before ResultadoLoteRGF builds the result.
    return ResultadoLoteRGF(run, PorFonteRGF(botoes, pedido.geraSigap) ? run.BitImpFRClick() : run.BitImpCAClick());
}

// The batch mode of annexes II, III, IV and VII: the period preset as the
// exports preset it (or chosen as from the list), the unit and the form's
// choices set, the print pressed.
template <typename Run, OpcoesRGF<Run> (*opcoes)()>
rreo::ResultadoAnexo executaPeriodoRGF(const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui)
{
    // The run type and its options function are template arguments, so each instance is a plain
    // function with the signature RegistraExecucaoAnexo takes.
    const rreo::SigapDoPedido sigap(contexto, pedido.geraSigap);
    Run run(contexto, ui);
    PreparaPeriodoLoteRGF(run, pedido);
    AplicaOpcoesRGF(run, opcoes(), pedido);
    return ResultadoLoteRGF(run, run.BtnImprimirClick());
}

} // namespace

// Each code is paired with its runner and a small function that lists its options; the list is
// built when that function is called, not at registration. Annexes I, V and VI have runners of
// their own, the others share executaPeriodoRGF.
void RegistraRGF()
{
    formularios::REGISTRA_MDI(QStringLiteral("FrmMenuRGF"), CriaMenuRGF);
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF1"), executaRGF1, [] { return ListaOpcoesRGF(OpcoesRGF1()); });
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF2"), executaPeriodoRGF<TRGF02Impressao, OpcoesRGF2>,
                                [] { return ListaOpcoesRGF(OpcoesRGF2()); });
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF3"), executaPeriodoRGF<TRGF03Impressao, OpcoesRGF3>,
                                [] { return ListaOpcoesRGF(OpcoesRGF3()); });
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF4"), executaPeriodoRGF<TRGF04Impressao, OpcoesRGF4>,
                                [] { return ListaOpcoesRGF(OpcoesRGF4()); });
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF5"), executaRGF5, [] { return ListaOpcoesRGF(OpcoesRGF5()); });
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF6"), ExecutaRGF6, [] { return ListaOpcoesRGF(OpcoesRGF6()); });
    rreo::RegistraExecucaoAnexo(QStringLiteral("RGF7"), executaPeriodoRGF<TRGF07Impressao, OpcoesRGF7>,
                                [] { return ListaOpcoesRGF(OpcoesRGF7()); });
}

} // namespace rgf
