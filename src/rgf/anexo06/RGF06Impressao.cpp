/*
 * Runs one print of the annex from the state of the form's controls. The click methods record the
 * grouping or the scope, BtnImprimirClick hands the run to rreo::ExecutaImpressao, and imprime
 * does the work: calculate, store, report, publish, summarise. When the default entity is an
 * executive, FormShow blocks printing until btnConsolidadoClick or btnPoderClick answers. m_linhas
 * stays in reais throughout; the stored table and the report each receive the divisor, while the
 * summary row takes none. ExecutaRGF6 drives the same object for a batch request.
 */
#include "rgf/anexo06/RGF06Impressao.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo06/CaixaRGF06.h"
#include "rgf/anexo06/RelRGF06.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rreo/frame/FimImpressao.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/MenuRGF.h"
#include "rgf/frame/PublicacaoRGF.h"
#include "rgf/frame/LoteRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QFileInfo>

namespace rgf {

using w284::ui::MessageKind;

// Adds up only what the main table of the report prints, so the pension regime (class C) never
// reaches the summary.
ResumoAnx6 ResumoDasLinhas(const std::vector<LinhaRestos> &linhas)
{
    ResumoAnx6 r;
    for (const LinhaRestos &l : linhas) {
        // The same row test is written in kFiltroAnexo6 and in MontaRelRGF06; a change to one has
        // to be made in all three, or the summary stops matching the printed total.
        if ((l.chave.vinculado != QLatin1String("A") && l.chave.vinculado != QLatin1String("B")) || !l.temValor())
            continue;
        // Each partial sum passes through ARREDONDA, so binary fraction residue does not build up
        // from row to row.
        r.inscNP = ARREDONDA(2, r.inscNP + l.inscNP);
        r.disponibilidade = ARREDONDA(2, r.disponibilidade + l.disponibilidade);
    }
    return r;
}

// Overwrites two values of one existing row and saves the table back. The save happens even when
// ORDEM 12 is not found; then the table is stored just as CarregaAnexo7 left it.
void Resumo_Limite_Anx6(rreo::IStoredTables &store, const ResumoAnx6 &r, int exercicio)
{
    TClientDataSet t(QStringLiteral("cdsAnexo7"));
    CarregaAnexo7(store, t);
    if (t.Locate(QStringLiteral("ORDEM"), {12})) {
        t.Edit();
        t.FieldByName(QStringLiteral("VALOR01"))->SetAsFloat(r.inscNP);
        t.FieldByName(QStringLiteral("VALOR02"))->SetAsFloat(r.disponibilidade);
        // The origin is stamped inside the same edit as the values, so it has to stay between Edit
        // and Post.
        MarcaOrigemAnexo7(t, {QString(), exercicio});
        t.Post();
    }
    store.save(kAnexo7, t);
}

// The alternative layout is offered only for the state "PI" and starts unselected; imprime
// requires both rgVisivel and rg equal to 1 before using it.
void TRGF06Impressao::FormCreate()
{
    m_cab = m_ctx.cabecalho();
    c.rgVisivel = m_cab.est == QLatin1String("PI");
    c.rg = 0;
}

// The SIGAP case is tested first and wins over Tag. It leaves c.ckms as it was, which does no harm
// to the SIGAP copy because imprime also tests geraSigap.
void TRGF06Impressao::FormShow()
{
    if (m_ctx.geraSigap()) {
        // The SIGAP copy goes to the court in reais, never divided by 1000.
        c.ckmsVisivel = false;
        c.ckmsHabilitado = false;
        c.grunid = 0;
        c.grunidHabilitado = false;
        c.bitImpCAHabilitado = false;
    } else if (Tag == 1 || Tag == 2) {
        c.grunidHabilitado = false;
        c.ckmsVisivel = true;
        c.ckms = true;
        c.ckmsHabilitado = false;
    }
    // An earlier consolidated choice does not survive showing the form again.
    m_consolidado = false;
    // A chosen entity settles the scope by itself, so the question is skipped and printing is open
    // at once.
    if (!m_ctx.entidadeSelecionada().trimmed().isEmpty()) {
        c.btnImprimirHabilitado = true;
        c.pnlConsolidado = false;
        return;
    }
    const QString tipo = UmTexto(m_ctx.conexao(), QStringLiteral("SELECT TABEMPRESA.TIPO FROM CADCLI INNER JOIN TABEMPRESA ON "
                                                                 "TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    // For type "1" the panel opens and the print button closes together; the two scope clicks
    // reverse both.
    const bool executivo = tipo == QLatin1String("1");
    c.pnlConsolidado = executivo;
    c.btnImprimirHabilitado = !executivo;
}

// rdGrupo must be set before the run starts, because imprime derives porFonte from it.
bool TRGF06Impressao::BitImpCAClick()
{
    c.rdGrupo = 0;
    return BtnImprimirClick();
}

bool TRGF06Impressao::BitImpFRClick()
{
    c.rdGrupo = 1;
    return BtnImprimirClick();
}

bool TRGF06Impressao::btnConsolidadoClick()
{
    m_consolidado = true;
    c.pnlConsolidado = false;
    c.btnImprimirHabilitado = true;
    return true;
}

bool TRGF06Impressao::btnPoderClick()
{
    m_consolidado = false;
    c.pnlConsolidado = false;
    c.btnImprimirHabilitado = true;
    return true;
}

// A refused click returns before anything is cleared, so the results of the previous run remain
// readable. An accepted one empties the PDF path and the rows first, so a run that stops early
// does not show old ones.
bool TRGF06Impressao::BtnImprimirClick()
{
    if (!c.btnImprimirHabilitado) {
        // An executive's run waits for the choice between its own entity and
        // the consolidated statement.
        w284::ui::message(MessageKind::Personalizada, QStringLiteral("Escolha entre Consolidado e Entidade antes de imprimir."));
        return false;
    }
    m_ui.cursorOcupado(true);
    m_pdf.clear();
    m_linhas.clear();
    return rreo::ExecutaImpressao(m_ctx, m_ui, Tag, 10, [&] { return imprime(); });
}

// The entity scope is settled first because the options passed to the engine depend on it; the
// rows it returns then feed the stored table, the report and the summary.
bool TRGF06Impressao::imprime()
{
    m_cab = m_ctx.cabecalho();
    rreo::IStoredTables &store = m_ctx.tabelas();
    TSQLConnection &con = m_ctx.conexao();
    const QString exercicio = m_cab.exercicio;
    m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 06"));

    // The chamber: the chosen entity, or a default entity that is one (its
    // code then stays chosen); no entity is left out of its statement.
    if (!m_ctx.entidadeSelecionada().trimmed().isEmpty()) {
        m_camara = true;
    } else {
        m_camara = EhCamara(con, QString());
        if (m_camara)
            EntidadeSelecionada = UmTexto(con, QStringLiteral("SELECT EMPRESA FROM CADCLI"));
    }
    RGFCamara = m_camara;
    // Only an executive run for its own entity leaves someone out: the type 2 entity with the
    // lowest EMPRESA code. Chamber and consolidated runs pass an empty string, which excludes
    // nobody.
    m_excluida = m_camara || m_consolidado
                     ? QString()
                     : UmTexto(con, QStringLiteral("SELECT FIRST 1 TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.TIPO = 2 "
                                                   "ORDER BY TABEMPRESA.EMPRESA"));
    OpcoesRestos o;
    o.empresaExcluida = m_excluida;
    o.porFonte = c.rdGrupo == 1;
    o.entidadeSelecionada = m_ctx.entidadeSelecionada().trimmed();
    m_ui.progresso(2, 10);
    m_linhas = TRGFRestosPagar::Calcula(con, o, m_caixa, &m_consultas);
    m_ui.progresso(8, 10);

    TClientDataSet tabela(QStringLiteral("cdsAnexoVI"));
    // The division goes into the table only. With divisor 1000 an amount of 1500 is stored as 1.5,
    // while m_linhas still holds 1500.
    TRGFRestosPagar::GeraQuadro(tabela, m_linhas, divisor());
    store.save(kAnexo6, tabela);
    if (m_ctx.geraSigap() || c.ckms) {
        store.remove(kAnexo6Sigap);
        store.save(kAnexo6Sigap, tabela);
    }

    // The report gets the undivided rows and the divisor, and divides on its own; passing it
    // amounts already divided would shrink them twice.
    DadosRelRGF06 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    // The consolidated title needs both the choice and no selected entity, since a selected entity
    // is always treated as the chamber.
    d.titulo = m_consolidado && m_ctx.entidadeSelecionada().trimmed().isEmpty()
                   ? QStringLiteral("DEMONSTRATIVO CONSOLIDADO DOS RESTOS A PAGAR")
                   : QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR");
    d.layoutPI = c.rgVisivel && c.rg == 1;
    d.periodo = d.layoutPI ? QStringLiteral("Referência: JANEIRO a DEZEMBRO /") + exercicio
                           : QStringLiteral("PERIODO: JANEIRO a DEZEMBRO / ") + exercicio;
    d.rotuloUnidade = RotuloUnidadeRGF(divisor());
    d.divisor = divisor();
    d.porFonte = o.porFonte;
    d.linhas = m_linhas;
    std::shared_ptr<rpt::Document> doc = MontaRelRGF06(d);
    VisualizaRelatorioRGF(m_ctx, m_ui, doc, QStringLiteral("STN_RGF_ANX06.PDF"));
    rreo::PublicaPdf(m_ctx, m_cab, *doc, QStringLiteral("STN_RGF_ANX06.PDF"),
                     {QStringLiteral("RGF_ANX6"), QStringLiteral("Anexo 06 - Demonstr. dos Restos a Pagar"), {}}, m_pdf);
    FazAnexoRGF[6] = c.ckms;

    // The summary in reais, from the unrounded-by-unit rows.
    Resumo_Limite_Anx6(store, ResumoDasLinhas(m_linhas), exercicio.toInt());

    // Nothing is exported here; the notice appears only when the export folder is given and
    // exists.
    if (m_ctx.exportaLrf()) {
        const std::optional<QString> pasta = m_ctx.pastaExportacao();
        if (pasta && !pasta->trimmed().isEmpty() && QFileInfo(CAMINHO_LOCAL(pasta->trimmed())).isDir())
            w284::ui::message(MessageKind::Informacao,
                              QStringLiteral("Layout COP - LRF)\r\rEsse Quadro não é possível Exportar, pois há "
                                             "incompatibilidades com o Layout Disponível.!"),
                              w284::ui::mbOK, QStringLiteral("Atenção"));
    }
    if (m_ctx.cabecalho().est == QLatin1String("MA") && !m_ui.caminhoPlanilha().trimmed().isEmpty())
        w284::ui::message(MessageKind::Informacao,
                          QStringLiteral("Devido às modificações feitas para atender a portaria 637, não é mais possível "
                                         "exportar os dados automaticamente para a planilha, nesse caso preencha manualmente."),
                          w284::ui::mbOK, QStringLiteral("Exportação de Arquivos"));
    return true;
}

// The request's options go into the controls before the scope is chosen and before either click
// starts the run.
rreo::ResultadoAnexo ExecutaRGF6(const rreo::PedidoAnexo &pedido, rreo::TContextoAnexo &contexto, rreo::IAnnexUi &ui)
{
    // Declared before run, so it outlives the run object and is in place when the options are
    // applied.
    const rreo::SigapDoPedido sigap(contexto, pedido.geraSigap);
    TRGF06Impressao run(contexto, ui, CaixaDoAnexoV(contexto.conexao()));
    PreparaExercicioLoteRGF(run, pedido);
    const BotoesLoteRGF botoes = AplicaOpcoesRGF(run, OpcoesRGF6(), pedido);
    // An executive's batch run reports its own entity (the chamber left out)
    // unless the consolidated statement is asked for.
    EscolhePoderLoteRGF(run, botoes);
    return ResultadoLoteRGF(run, PorFonteRGF(botoes, pedido.geraSigap) ? run.BitImpFRClick() : run.BitImpCAClick());
}

} // namespace rgf
