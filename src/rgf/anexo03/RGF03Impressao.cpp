#include "rgf/anexo03/RGF03Impressao.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo03/RelRGF03.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ArquivosRGF.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/IWorkbookFiller.h"
#include "shell/BaseDados.h"
#include "shell/Rotinas.h"

#include <algorithm>
#include <functional>

namespace rgf {

namespace {

double r4(double v) { return ARREDONDA(4, v); }

// This title and the next differ only in the final full stop. BitBtn3Click removes rows with the
// first and adds the second, so the stop is what tells an old heading from a new one.
const QString kTituloGarantias = QStringLiteral("GARANTIAS E CONTRAGARANTIAS DE VALORES");
const QString kCabecalhoDGC = QStringLiteral("GARANTIAS E CONTRAGARANTIAS DE VALORES.");
const QString kLimiteRes = QStringLiteral("LIMITE DEFINIDO RES.");
const QString kLimiteAlerta = QStringLiteral("LIMITE DE ALERTA.");

} // namespace

// Gives null for an unknown SEQ. The pointer leads into m_quadro and is lost when the run is
// forgotten or printed again.
const LinhaAnx3 *TRGF03Impressao::linha(int seq) const
{
    for (const LinhaAnx3 &l : m_quadro)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

QString TRGF03Impressao::RotuloPercentual(double v)
{
    // Format 'g' drops trailing zeros and 15 digits keep binary noise out: 22 gives "<22% >" and
    // 19.8 gives "<19,8% >".
    QString t = QString::number(v, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return QLatin1Char('<') + t + QStringLiteral("% >");
}

void TRGF03Impressao::FormShow()
{
    TImpressaoRGFPeriodo::FormShow();
    // Every show starts from the default lines with zero values.
    rreo::IStoredTables &store = m_ctx.tabelas();
    // The removal must come first, because Cria_Tabela_Anx3_P632 leaves an existing table
    // untouched.
    store.remove(kAnx3Quadro);
    Cria_Tabela_Anx3_P632(store, c.op == 0 ? QStringLiteral("Q") : c.op == 1 ? QStringLiteral("S") : QString());
}

// Can be repeated without piling up rows: the heading and the alert are added only when absent. A
// missing SEQ 2 row is not created, only an existing one is relabelled. The result is read back
// from the store, so the caller gets what was actually saved.
std::vector<LinhaLimite> TRGF03Impressao::BitBtn3Click()
{
    rreo::IStoredTables &store = m_ctx.tabelas();
    GaranteLimites(store, kLimites, importaAnterior);
    std::vector<LinhaLimite> todas = LeLimites(store, kLimites);
    bool relabel = false;
    // Relabelling comes before the removal below, so a SEQ 2 row that still carries the old
    // heading text is kept under its new name.
    for (LinhaLimite &l : todas)
        if (l.tipo == QLatin1String("DGC") && l.seq == 2 && !relabel) {
            l.discricao = kLimiteRes;
            relabel = true;
        }
    std::erase_if(todas, [](const LinhaLimite &l) { return l.tipo == QLatin1String("DGC") && l.discricao == kTituloGarantias; });
    auto tem = [&](const std::function<bool(const LinhaLimite &)> &f) { return std::any_of(todas.begin(), todas.end(), f); };
    if (!tem([](const LinhaLimite &l) { return l.tipo == QLatin1String("DGC") && l.discricao == kCabecalhoDGC; }))
        todas.push_back({1, QStringLiteral("DGC"), kCabecalhoDGC});
    if (!tem([](const LinhaLimite &l) { return l.tipo == QLatin1String("DGC") && l.seq == 5; }))
        todas.push_back({5, QStringLiteral("DGC"), kLimiteAlerta});
    gravaLimites(todas);
    std::vector<LinhaLimite> dgc;
    for (const LinhaLimite &l : LeLimites(store, kLimites))
        if (l.tipo == QLatin1String("DGC"))
            dgc.push_back(l);
    return dgc;
}

void TRGF03Impressao::gravaLimites(const std::vector<LinhaLimite> &linhas)
{
    rreo::IStoredTables &store = m_ctx.tabelas();
    std::vector<LinhaLimite> todas = LeLimites(store, kLimites);
    // Rows of the grid replace the stored rows of the same kind and SEQ;
    // others are appended.
    for (const LinhaLimite &n : linhas) {
        // Kind and SEQ together are the key, as other kinds of limits share the table and may use
        // the same numbers. An old heading at SEQ 1 is thus overwritten by the new one; an old
        // heading at SEQ 3 has no match in the list and is removed by the step after this loop.
        auto it = std::find_if(todas.begin(), todas.end(), [&](const LinhaLimite &l) { return l.tipo == n.tipo && l.seq == n.seq; });
        if (it != todas.end())
            *it = n;
        else
            todas.push_back(n);
    }
    // Rows removed by the step (the former heading without its full stop).
    std::erase_if(todas, [&](const LinhaLimite &l) {
        return l.tipo == QLatin1String("DGC") && l.discricao == kTituloGarantias &&
               std::none_of(linhas.begin(), linhas.end(), [&](const LinhaLimite &n) { return n.seq == l.seq && n.tipo == l.tipo; });
    });
    TClientDataSet cds(QStringLiteral("cdsParDGC"));
    DefineCamposLimitesSF(cds);
    // Writes the rows of every kind, not only "DGC", because the dataset is saved under the name
    // of the whole table.
    for (const LinhaLimite &l : todas)
        Incluir_Limite(cds, kLimites, l.seq, l.tipo, l.discricao, l.saldAnt, l.quad1, l.quad2, l.quad3);
    store.save(kLimites, cds);
}

// Values go out in the unit of the given statement, so imprime passes the copy in reais.
QStringList TRGF03Impressao::RegistrosAN03(const std::vector<LinhaAnx3> &quadro, const PeriodoRGF &p)
{
    QStringList r;
    RegistrosDoPeriodo(r, quadro, p, [&](const LinhaAnx3 &l, double anterior, double atual) {
        return RegistroAN03(l.exportar, p.dataFinal(), anterior, atual, l.nome);
    });
    return r;
}

// m_quadroReais needs no clearing, since imprime overwrites it before using it.
void TRGF03Impressao::esquece()
{
    m_quadro.clear();
    m_est = {};
}

bool TRGF03Impressao::imprime(const PeriodoRGF &p)
{
    rreo::IStoredTables &store = m_ctx.tabelas();

    // The statement as shown (rebuilt from its default lines when missing).
    const QString tipo = p.semestral() ? QStringLiteral("S") : QStringLiteral("Q");
    Cria_Tabela_Anx3_P632(store, tipo);
    TClientDataSet dgc(QStringLiteral("cdsDGC"));
    store.load(kAnx3Quadro, dgc);
    m_quadro = LeQuadroAnx3(dgc);
    // The import text file and the summary carry reais whatever unit is
    // printed: the same statement in R$, from the same read.
    m_quadroReais = m_quadro;

    // The ledger lines; a database error ends the run here.
    const LeituraAnx3 leitura = LeAnx3(m_ctx.conexao(), p.exercicio, p.dataFinal(), m_ctx.entidadeSelecionada(), &m_est);
    // Both statements use the same ledger read and differ only in the divisor, so each is rounded
    // from the full amounts instead of one being scaled from the other.
    Gera_Despesa(m_quadro, leitura, p, divisor());
    Gera_Despesa(m_quadroReais, leitura, p, 1);
    m_ui.progresso(1, 4);
    // Without an RCL the run stops here, before the report, the exports or the summary are
    // produced.
    if (!rcl(p))
        return false;
    m_ui.progresso(2, 4);
    const std::vector<LinhaLimite> tabela = LeLimites(m_ctx.tabelas(), kLimites);
    limites(m_quadro, tabela);
    limites(m_quadroReais, tabela);
    PercentualGarantias(m_quadro);
    PercentualGarantias(m_quadroReais);
    m_ui.progresso(3, 4);

    // PreencheAnx3 only appends, and dgc was last used to load the stored statement, so its
    // columns are defined anew first. The copies saved below carry the printed unit.
    DefineCamposAnx3(dgc);
    PreencheAnx3(dgc, m_quadro);
    store.save(kAnx3MA, dgc);
    if (m_ctx.geraSigap())
        store.save(p.parteSigap() + QStringLiteral("_RGF_ANEXO03_SIGAP.XML"), dgc);

    DadosRelRGF03 d;
    cabecalhoRel(d, p, false);
    d.perc = m_perc;
    d.percAlerta = m_percAlerta;
    d.quadro = m_quadro;
    visualizaEPublica(p, MontaRelRGF03(d), QStringLiteral("STN_RGF_ANX03_"), QStringLiteral("RGF_ANX3"),
                      QStringLiteral("Anexo 03 - Garantias e Contragarantia de Valores"));
    FazAnexoRGF[3] = c.ckms;
    planilha(p);
    arquivoTexto(3, p, RegistrosAN03(m_quadroReais, p));

    // The summary, only now that the run is complete; always in reais.
    const size_t col = size_t(ColunaDoPeriodo(p));
    ResumoAnexo7 resumo;
    for (const LinhaAnx3 &l : m_quadroReais) {
        if (l.seq == 7)
            resumo.valores01[6] = l.v[col];
        else if (l.seq == 10)
            resumo.valores01[7] = l.v[col];
    }
    resumo.origem = {p.nomeMensagem().trimmed(), p.exercicio};
    Resumo_Limite_Valores(store, resumo);
    m_ui.progresso(4, 4);
    return true;
}

bool TRGF03Impressao::rcl(const PeriodoRGF &p)
{
    const QStringList nomes = p.semestral()
                                  ? QStringList{QStringLiteral("1º Semestre"), QStringLiteral("2º Semestre")}
                                  : QStringList{QStringLiteral("Quadrimestre Abril"), QStringLiteral("Quadrimestre Agosto"),
                                                QStringLiteral("Quadrimestre Dezembro")};
    const std::optional<ColunasRcl> r = rclDasColunas(p, QStringLiteral(" para o Quadrimestre Desejado!!!"), nomes);
    if (!r)
        return false;
    for (auto [quadro, u] : {std::pair{&m_quadro, double(divisor())}, std::pair{&m_quadroReais, 1.0}})
        for (LinhaAnx3 &l8 : *quadro)
            if (l8.seq == 8)
                for (size_t k = 0; k < 4; ++k)
                    if (r->preenchida[k])
                        l8.v[k] = r4(r->v[k] / u);
    return true;
}

void TRGF03Impressao::limites(std::vector<LinhaAnx3> &quadro, const std::vector<LinhaLimite> &tabela)
{
    auto porSeq = [&](int seq) -> LinhaAnx3 * {
        for (LinhaAnx3 &l : quadro)
            if (l.seq == seq)
                return &l;
        return nullptr;
    };
    const LinhaAnx3 *l8 = porSeq(8);
    if (!l8)
        return;
    auto aplica = [&](int seqLimite, int seqLinha, QString &rotulo) {
        for (const LinhaLimite &lim : tabela) {
            if (lim.seq != seqLimite || lim.tipo != QLatin1String("DGC"))
                continue;
            if (LinhaAnx3 *x = porSeq(seqLinha)) {
                const double pct[] = {lim.saldAnt, lim.quad1, lim.quad2, lim.quad3};
                for (size_t k = 0; k < 4; ++k)
                    x->v[k] = r4(pct[k] * l8->v[k] / 100.0);
            }
            rotulo = RotuloPercentual(lim.quad1);
            return;
        }
    };
    // Reset on each call, so a limit that has left the table does not keep the label of an earlier
    // run.
    m_perc = m_percAlerta = QStringLiteral("<0,00%>");
    aplica(2, 10, m_perc);
    aplica(5, 11, m_percAlerta);
}

void TRGF03Impressao::planilha(const PeriodoRGF &p)
{
    rreo::IWorkbookFiller *w = abrePlanilha(7);
    if (!w)
        return;
    for (const LinhaAnx3 &l : m_quadro) {
        if (l.linhama == 0)
            continue;
        const QString n = QString::number(l.linhama);
        w->escreve(QStringLiteral("B") + n, l.v[0]);
        w->escreve(QStringLiteral("C") + n, l.v[1]);
        w->escreve(QStringLiteral("D") + n, l.v[2]);
        if (!p.semestral())
            w->escreve(QStringLiteral("E") + n, l.v[3]);
    }
    w->escreve(QStringLiteral("A34"), m_cab.fonteRel);
    w->conclui(m_ctx);
}

} // namespace rgf
