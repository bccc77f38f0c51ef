/*
 * Produces annex XIV, a summary assembled from tables other annexes have stored. prepara checks
 * those sources, and calcula builds the summary and loads the education table. The report, the
 * workbook and the final saves read what calcula left in resumo and the datasets, so it must have
 * run before them. Problems found in the sources are told to the user and then end the run with
 * EAbort. Annex XI differs from the other sources: its figures are recalculated from the database,
 * and only for the sixth bimester.
 */
#include "rreo/anexo14/RREO14Impressao.h"

#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/anexo14/RelRREO14.h"

#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/Rotinas.h"

#include <algorithm>

namespace rreo {

namespace {

void atencao(const QString &texto)
{
    w284::ui::message(w284::ui::MessageKind::Atencao, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
}

} // namespace

// Returns a function that recalculates annex XI for the exercise and picks two of its rows: order
// 1 as revenue, order 6 as application, each with its accumulated amount and balance. A row that
// is not found leaves its fields at their defaults.
TRREO14Impressao::FonteAlienacao FonteAlienacaoAnx11()
{
    return [](TSQLConnection &conexao, int exercicio, const QString &estado) -> std::optional<AlienacaoAnx14> {
        const LinhasAnx11 l = TRREO_ANX11_REC_DES::Calcula(conexao, ParametrosAnx11::exercicio(exercicio, estado, 1));
        AlienacaoAnx14 a;
        for (const LinhaAnx11 &x : l) {
            if (x.ordem == 1) {
                a.receita = x.acumulada;
                a.receitaSaldo = x.saldo;
            } else if (x.ordem == 6) {
                a.aplicacao = x.acumulada;
                a.aplicacaoSaldo = x.saldo;
            }
        }
        return a;
    };
}

TRREO14Impressao::TRREO14Impressao(TContextoAnexo &contexto, IAnnexUi &ui)
    : TAnnexRun(contexto, ui), fonteAlienacao(FonteAlienacaoAnx11())
{
}

// Nothing is built while a source annex is missing, its net current revenue
// is 0 or a source was printed for another bimester.
void TRREO14Impressao::prepara(const PeriodoBimestre &p)
{
    // An empty text means the check passed; otherwise it is the message to show.
    const QString falha = TRREO_ANX14::VerificaFontes(m_ctx.tabelas(), p.exercicio, p.bimestre);
    if (!falha.isEmpty()) {
        atencao(falha);
        throw EAbort();
    }
}

void TRREO14Impressao::calcula(const PeriodoBimestre &p)
{
    IStoredTables &store = m_ctx.tabelas();
    ParametrosAnx14 par;
    par.exercicio = p.exercicio;
    par.bimestre = p.bimestre;
    // Annex XI's figures count only at the close of the exercise.
    if (p.bimestre == 6 && fonteAlienacao)
        par.alienacao = fonteAlienacao(m_ctx.conexao(), p.exercicio, m_cab.est);
    posicionaProgresso(9);
    try {
        resumo = TRREO_ANX14::Monta(store, par);
    } catch (const EEstruturaAnx14 &e) {
        atencao(MensagemEstruturaAnx14(e.chave));
        throw EAbort();
    }
    posicionaProgresso(18);
    TRREO_ANX14::PreencheTabela(resumo.linhas, cdsAnx14);
    TRREO_ANX14::PreencheCreditos(resumo.creditos, cdsAnx09);
    // Stored before the education table is checked, so a run cancelled further down has already
    // replaced the summary.
    store.remove(kAnx14Resumo);
    store.save(kAnx14Resumo, cdsAnx14);
    posicionaProgresso(27);

    // The report needs annex VIII's education table.
    bool mde = false;
    // Three outcomes: a table with the wrong structure throws, one that is not there gives false,
    // a good one fills cdsMDE. The first two cancel the run with different messages.
    try {
        mde = TRREO_ANX14::CarregaMde(store, cdsMDE);
    } catch (const EEstruturaAnx14 &e) {
        atencao(MensagemEstruturaAnx14(e.chave));
        throw EAbort();
    }
    if (!mde) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, kAnx14SemMde.arg(NumeroPortaria));
        w284::ui::message(w284::ui::MessageKind::Personalizada, kAnx14CalculoCancelado);
        throw EAbort();
    }
}

std::shared_ptr<rpt::Document> TRREO14Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO14 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.sextoBimestre = p.bimestre == 6;
    d.linhas = resumo.linhas;
    d.creditos = resumo.creditos;
    for (cdsMDE.First(); !cdsMDE.Eof(); cdsMDE.Next()) {
        MdeAnx14 m;
        m.seq = cdsMDE.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        m.nome = cdsMDE.FieldByName(QStringLiteral("NOME"))->AsString();
        m.acumulado = cdsMDE.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat();
        m.minimo = cdsMDE.FieldByName(QStringLiteral("MINIMO"))->AsString();
        m.aplicado = cdsMDE.FieldByName(QStringLiteral("APLICADO"))->AsFloat();
        d.mde.push_back(m);
    }
    return MontaRelRREO14(d);
}

// Sheet 19, straight from the summary: the rows by their workbook line, the
// unpaid commitments summed outside the legislative branch and the
// legislative branch's row, the education minimum and the credit operations.
void TRREO14Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A6"), m_rotuloPeriodo);
    auto cel = [&](const char *col, int n, double v) { planilha.escreve(QString::fromLatin1(col) + QString::number(n), v); };
    std::vector<LinhaAnx14> linhas = resumo.linhas;
    // A copy is sorted, so resumo keeps its own order. The sort is stable: rows sharing a workbook
    // line stay in summary order.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaAnx14 &a, const LinhaAnx14 &b) { return a.linhaMA < b.linhaMA; });
    for (const LinhaAnx14 &l : linhas) {
        const int n = l.linhaMA;
        if (n >= 1 && n <= 37) {
            cel("B", n, l.periodo);
            cel("D", n, l.acumulada);
        } else if (n == 43 || n == 44) {
            cel("B", n, l.prevInicial);
            cel("C", n, l.acumulada);
            cel("D", n, l.perc);
        } else if (n >= 71 && n <= 77) {
            cel("B", n, l.prevInicial);
            cel("C", n, l.prevAtual);
            cel("D", n, l.periodo);
            cel("E", n, l.acumulada);
        } else if (n == 79 || n == 80) {
            cel("B", n, l.acumulada);
            cel("D", n, l.saldo);
        } else if (n == 85) {
            cel("B", n, l.acumulada);
            cel("C", n, l.perc);
            cel("D", n, l.saldo);
        }
    }
    for (const auto &[ma, legis] : {std::pair{49, 50}, std::pair{54, 55}}) {
        double soma[4] = {0, 0, 0, 0}, leg[4] = {0, 0, 0, 0};
        bool achouLeg = false;
        for (const LinhaAnx14 &l : resumo.linhas) {
            if (l.linhaMA != ma)
                continue;
            const double v[4] = {l.prevInicial, l.prevAtual, l.periodo, l.acumulada};
            if (l.discricao.contains(QLatin1String("PODER LEGISLATIVO"))) {
                // Only the first legislative row counts; a later one is neither written nor added
                // to the sum. Without one, zeros are written.
                if (!achouLeg)
                    for (int i = 0; i < 4; ++i)
                        leg[i] = v[i];
                achouLeg = true;
            } else {
                for (int i = 0; i < 4; ++i)
                    soma[i] += v[i];
            }
        }
        const char *cols[4] = {"B", "C", "D", "E"};
        for (int i = 0; i < 4; ++i) {
            cel(cols[i], ma, ARREDONDA(2, soma[i]));
            cel(cols[i], legis, leg[i]);
        }
    }
    for (cdsMDE.First(); !cdsMDE.Eof(); cdsMDE.Next()) {
        const int seq = cdsMDE.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        const int n = seq == 1 ? 62 : seq == 2 ? 64 : 0;
        if (n) {
            cel("B", n, cdsMDE.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat());
            cel("D", n, cdsMDE.FieldByName(QStringLiteral("APLICADO"))->AsFloat());
        }
    }
    for (const CreditoAnx14 &c : resumo.creditos) {
        const int n = c.seq == 1 ? 67 : c.seq == 5 ? 68 : 0;
        if (n) {
            cel("B", n, c.acumulada);
            cel("D", n, c.saldo);
        }
    }
    planilha.escreve(QStringLiteral("A89"), m_cab.fonteRel);
}

void TRREO14Impressao::salvaTabelasAoFim(const PeriodoBimestre &p)
{
    IStoredTables &store = m_ctx.tabelas();
    if (m_ctx.geraSigap()) {
        // These keys are built from the bimester, while kAnx14Resumo is one key that each run
        // replaces.
        store.save(chaveSigap(p.bimestre, kSufixoSigapAnx14Resumo), cdsAnx14);
        store.save(chaveSigap(p.bimestre, kSufixoSigapAnx14Mde), cdsMDE);
        store.save(chaveSigap(p.bimestre, kSufixoSigapAnx14Creditos), cdsAnx09);
    }
    // For this state the credit operations are also stored under a key of their own, replacing the
    // previous run's table.
    if (m_cab.est == QLatin1String("MS")) {
        store.remove(kAnx14MS);
        store.save(kAnx14MS, cdsAnx09);
    }
}

} // namespace rreo
