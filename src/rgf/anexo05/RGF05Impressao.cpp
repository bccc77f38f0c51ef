/*
 * Calculates, stores and prints the year's cash availability statement. FormCreate and FormShow
 * prepare the control state c and decide whether the user must first choose between the
 * consolidated statement and the single entity; printing stays disabled until then. The two
 * grouping buttons set rdGrupo and continue in BtnImprimirClick, which has ExecutaImpressao run
 * imprime. There the calculated lines are kept in m_linhas, and the stored tables, the report and
 * the text file are all made from them, so their figures agree.
 */
#include "rgf/anexo05/RGF05Impressao.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo05/ObrigacoesRGF.h"
#include "rgf/anexo05/RelRGF05.h"
#include "rgf/frame/ArquivosRGF.h"
#include "rreo/frame/FimImpressao.h"
#include "rgf/frame/PublicacaoRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace rgf {

namespace {

using w284::ui::MessageKind;

// The number of steps is not known beforehand, so the total grows with the position once it passes
// 100: step 40 shows as 40 of 100 and step 130 as 130 of 130. The position thus never exceeds the
// total.
struct ProgressoRun : rreo::IProgresso {
    rreo::IAnnexUi &ui;
    int posicao = 0;
    explicit ProgressoRun(rreo::IAnnexUi &u) : ui(u) {}
    void Avanca() override
    {
        ++posicao;
        ui.progresso(posicao, std::max(posicao, 100));
    }
};

} // namespace

std::vector<LinhaDispCaixa> LinhasDoBloco(const std::vector<LinhaDispCaixa> &linhas, const QString &vinculado, bool porFonte)
{
    std::vector<LinhaDispCaixa> r;
    // A line is dropped only when all three amounts are zero. One with cash 500 and obligations
    // 500 has a net of 0 and still appears.
    for (const LinhaDispCaixa &l : linhas)
        if (l.vinculado == vinculado && (l.caixa != 0 || l.obrigacoes != 0 || l.liquido != 0))
            r.push_back(l);
    // By source, the four source fields decide in turn, the next one only on a tie; otherwise the
    // name decides. The stable sort leaves full ties in the order of the calculation, so repeated
    // prints do not shuffle them.
    if (porFonte)
        std::stable_sort(r.begin(), r.end(), [](const LinhaDispCaixa &a, const LinhaDispCaixa &b) {
            return std::tie(a.foninduso, a.fongrupo, a.foncodigo, a.fonro) <
                   std::tie(b.foninduso, b.fongrupo, b.foncodigo, b.fonro);
        });
    else
        std::stable_sort(r.begin(), r.end(),
                         [](const LinhaDispCaixa &a, const LinhaDispCaixa &b) { return a.vincodigonome < b.vincodigonome; });
    return r;
}

void TRGF05Impressao::FormCreate()
{
    m_cab = m_ctx.cabecalho();
    // Only Piauí offers the second layout; imprime checks this flag along with rg before using it.
    c.rgVisivel = m_cab.est == QLatin1String("PI");
    c.rg = 0;
    c.nota = kNotaEntidadeRGF05;
}

void TRGF05Impressao::FormShow()
{
    // Tested before Tag, so in this mode the MS box stays hidden even when Tag is 1 or 2.
    if (m_ctx.geraSigap()) {
        c.ckmsVisivel = false;
        c.ckmsHabilitado = false;
        // The court takes amounts in reais: never thousands.
        c.grunid = 0;
        c.grunidHabilitado = false;
        c.bitImpCAHabilitado = false;
    } else if (Tag == 1 || Tag == 2) {
        c.grunidHabilitado = false;
        c.grunid = 0;
        c.ckmsHabilitado = false;
        c.ckmsVisivel = true;
        // With this set, imprime also stores the table under kAnexo05Sigap.
        c.ckms = true;
    }
    // A failure to write the filters is told, but the form still opens, since the statement is not
    // calculated from them.
    try {
        GaranteObrigacoes(m_ctx.tabelas(), m_cab.est);
    } catch (const std::exception &e) {
        w284::ui::message(MessageKind::Atencao,
                          QStringLiteral("Os filtros das obrigações financeiras (") + kObrigacoesRGF +
                              QStringLiteral(") não puderam ser gravados.\r\n") + QString::fromUtf8(e.what()));
    }
    // A choice made in an earlier showing does not carry over. With an entity selected there is
    // nothing to choose, and printing is enabled at once.
    m_consolidado = false;
    if (!m_ctx.entidadeSelecionada().trimmed().isEmpty()) {
        c.imprimirHabilitado = true;
        c.pnlConsolidado = false;
        return;
    }
    const QString tipo = UmTexto(m_ctx.conexao(), QStringLiteral("SELECT TABEMPRESA.TIPO FROM CADCLI INNER JOIN TABEMPRESA ON "
                                                                 "TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    // Only an entity of type 1 gets the choice. The panel and the print button are opposites:
    // while the question is open, BtnImprimirClick refuses to run.
    c.pnlConsolidado = tipo == QLatin1String("1");
    c.imprimirHabilitado = !c.pnlConsolidado;
}

void TRGF05Impressao::btnConsolidadoClick()
{
    // With no entity selected, this makes imprime leave no entity out and use the consolidated
    // title.
    m_consolidado = true;
    c.nota = kNotaConsolidadoRGF05;
    c.pnlConsolidado = false;
    c.imprimirHabilitado = true;
}

void TRGF05Impressao::btnPoderClick()
{
    // imprime will then leave out the first entity of type 2, provided no entity is selected.
    m_consolidado = false;
    c.nota = kNotaEntidadeRGF05;
    c.pnlConsolidado = false;
    c.imprimirHabilitado = true;
}

bool TRGF05Impressao::BitImpCAClick()
{
    // Group 0 orders the lines by the name of the application code; BitImpFRClick uses 1, which
    // orders them by source.
    c.rdGrupo = 0;
    return BtnImprimirClick();
}

bool TRGF05Impressao::BitImpFRClick()
{
    c.rdGrupo = 1;
    return BtnImprimirClick();
}

bool TRGF05Impressao::BtnImprimirClick()
{
    if (!c.imprimirHabilitado)
        return false;
    // The results of the previous print are cleared first, so a run that fails does not leave them
    // looking like its own.
    m_pdf.clear();
    m_arquivoTexto.clear();
    m_consultas = 0;
    m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Anexo 05"));
    return rreo::ExecutaImpressao(m_ctx, m_ui, Tag, 100, [&] { return imprime(); });
}

bool TRGF05Impressao::imprime()
{
    m_ui.progresso(0, 100);
    m_ui.cursorOcupado(true);
    // The header is read again for each print, so changes made since the form was created are
    // used.
    m_cab = m_ctx.cabecalho();
    const int exercicio = m_cab.exercicio.toInt();
    TSQLConnection &con = m_ctx.conexao();
    const QString escolhida = m_ctx.entidadeSelecionada().trimmed();
    QString entidade = m_cab.clnt1;
    if (!escolhida.isEmpty()) {
        TSQLQuery q;
        q.SetSQLConnection(&con);
        q.SQL.SetText(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(escolhida.toInt());
        q.Open();
        // When the selected code is not in TABEMPRESA, the client's name from the header remains.
        if (!q.Eof())
            entidade = q.Fields()[0]->AsString().trimmed();
        q.Close();
    }

    OpcoesDispCaixa o;
    o.EntidadeSelecionada = escolhida;
    o.DispCaixa_PorFonte = c.rdGrupo == 1;
    m_excluida.clear();
    // Applies when the statement is not consolidated and no entity was selected. Of several type 2
    // entities only the one with the lowest code is left out; in the other cases m_excluida stays
    // as cleared above.
    if (!m_consolidado && escolhida.isEmpty())
        m_excluida = UmTexto(con, QStringLiteral("SELECT FIRST 1 TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.TIPO = '2' "
                                                 "ORDER BY TABEMPRESA.EMPRESA"));
    o.DispCaixa_EmpresaExcluida = m_excluida;
    ProgressoRun progresso(m_ui);
    DispCaixaEstatisticas est;
    m_linhas = TRGFDispCaixa::Calcula(con, o, &progresso, &est);
    m_consultas = est.consultas;

    rreo::IStoredTables &store = m_ctx.tabelas();
    TClientDataSet cds(QStringLiteral("cdsAnexoV"));
    TRGFDispCaixa::Preenche(cds, m_linhas);
    // The main table is replaced on each print. The second one is written only under the condition
    // below; otherwise a copy from an earlier print is not touched here.
    store.remove(kAnexo05);
    store.save(kAnexo05, cds);
    if (m_ctx.geraSigap() || c.ckms)
        store.save(kAnexo05Sigap, cds);

    DadosRelRGF05 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.entidade = entidade;
    d.rotuloPeriodo = QStringLiteral("Referência: JANEIRO a DEZEMBRO /") + m_cab.exercicio;
    // The label and the report's divisor come from the same divisor() value, so the unit named in
    // the heading matches the amounts printed.
    d.rotuloUnidade = RotuloUnidadeRGF(divisor());
    // A selected entity overrides the consolidated choice in the title, as it does in the
    // calculation.
    d.titulo = m_consolidado && escolhida.isEmpty() ? QStringLiteral("DEMONSTRATIVO CONSOLIDADO DA DISPONIBILIDADE DE CAIXA")
                                                   : QStringLiteral("DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA");
    d.layoutPI = c.rgVisivel && c.rg == 1;
    d.audesp = UsaPlanoTCE == QLatin1String("S");
    d.porFonte = o.DispCaixa_PorFonte;
    d.divisor = divisor();
    // The letters A, B and C split the lines into three blocks; arquivoTexto makes the same split
    // with the same filter and order.
    d.vinculados = LinhasDoBloco(m_linhas, QStringLiteral("A"), d.porFonte);
    d.naoVinculados = LinhasDoBloco(m_linhas, QStringLiteral("B"), d.porFonte);
    d.previdencia = LinhasDoBloco(m_linhas, QStringLiteral("C"), d.porFonte);
    std::shared_ptr<rpt::Document> doc = MontaRelRGF05(d);
    // The calculation ends here, so the busy cursor is removed before the user is shown the
    // report.
    m_ui.cursorOcupado(false);
    VisualizaRelatorioRGF(m_ctx, m_ui, doc, QStringLiteral("STN_RGF_ANX05.PDF"));

    rreo::PublicaPdf(m_ctx, m_cab, *doc, QStringLiteral("STN_RGF_ANX05.PDF"),
                     {QStringLiteral("RGF_ANX5"), QStringLiteral("Anexo 05 - Disponibilidade de Caixa"), {}}, m_pdf);

    m_cab = m_ctx.cabecalho();
    // For Maranhão with a spreadsheet path given, only a notice is shown: the user has to fill the
    // sheet by hand.
    if (m_cab.est == QLatin1String("MA") && !m_ui.caminhoPlanilha().trimmed().isEmpty())
        w284::ui::message(MessageKind::Informacao,
                          QStringLiteral("Devido às modificações feitas para atender a portaria 637, não é mais possível "
                                         "exportar os dados automaticamente para a planilha, nesse caso preencha manualmente."),
                          w284::ui::mbOK, QStringLiteral("Exportação de Arquivos"));
    FazAnexoRGF[5] = c.ckms;
    // Comes after the calculation because the records are built from m_linhas.
    arquivoTexto(exercicio);
    return true;
}

// AN05-559.TXT, in reais, for the whole exercise: linked, unlinked and
// pension-regime blocks.
void TRGF05Impressao::arquivoTexto(int exercicio)
{
    const QDate fim(exercicio, 12, 31);
    GravaArquivoTextoRGF(m_ctx, 5, fim, m_arquivoTexto, [&] {
        // Uses the grouping of the report, so the records of a block follow the order of its
        // printed lines.
        const bool porFonte = c.rdGrupo == 1;
        QStringList registros;
        // Pairs each block letter with its record code: a line of block B, for example, is written
        // as RecNVinDis. The blocks are written in the order listed.
        const std::pair<const char *, const char *> blocos[] = {
            {"A", "RecVincDis"}, {"B", "RecNVinDis"}, {"C", "RecDisRPPS"}};
        for (const auto &[vinculado, codigo] : blocos)
            for (const LinhaDispCaixa &l : LinhasDoBloco(m_linhas, QString::fromLatin1(vinculado), porFonte))
                registros << RegistroAN05(QString::fromLatin1(codigo), fim, l.caixa, l.obrigacoes, l.vingrupo + l.vincodigo,
                                          l.vincodigonome);
        return registros;
    });
}

} // namespace rgf
