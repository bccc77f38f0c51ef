/*
 * Runs the form and the print of the RGF's annex on personnel expense, for a four-month period, a
 * semester or a month. FormShow and the click handlers keep the choices in c; BtnImprimirClick
 * turns them into a period, a branch of government (m_poder) and an entity, then hands the work to
 * imprimePeriodo or imprimeMes. Both obtain the RCL, run the expense engine on the previous and
 * current exercises, build a statement, store it, and feed the report, PDF and spreadsheet from
 * it. The steps share member state, so their order matters: m_entidadeCamara, m_poder, m_vinculos
 * and m_indicadorRD must be settled before the engine's parameters are built. The typed tables,
 * the history and the PACS/PSF links have their own load and save methods, all going through
 * m_ctx.tabelas().
 */
#include "rgf/anexo01/RGF01Impressao.h"

#include "inputs/rgf1/RGF_ANX1_Dados.h"
#include "rgf/anexo01/RelRGF01.h"
#include "rgf/anexo01/RelRGF01Mes.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ArquivosRGF.h"
#include "rreo/frame/AmbosExercicios.h"
#include "rreo/frame/FimImpressao.h"
#include "rgf/frame/PlanilhaRGF.h"
#include "rgf/frame/PublicacaoRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Messages.h"
#include "rreo/anexo03/RREO03Impressao.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "platform/data/DataPacket.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace rgf {

// One process-wide flag per slot. imprimePeriodo sets slot 1 from c.ckms near its end, so a run
// that stops earlier leaves the previous value in place, and the monthly print does not touch it.
std::array<bool, 8> FazAnexoRGF{};

namespace {

using w284::ui::MessageKind;

// First column of the first row as a number. A SUM over no rows still returns one row holding
// NULL, so NULL is turned into 0 here just like an empty result, and callers can add the values up
// without checking.
double umValor(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    const double v = q.Eof() || q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
    q.Close();
    return v;
}

// The entity of the legislative allocations; else the first entity of any
// allocation; "-1" when there is none.
QString EmpresaCamara(TSQLConnection &con, int exercicio)
{
    // Exercises up to 2004 identify the entity by the PODER column of DESDIS, later ones by
    // EMPRESA. For 2004 the query reads PODER, for 2005 it reads EMPRESA.
    QString e = UmTexto(con, exercicio > 2004 ? QStringLiteral("SELECT DISTINCT EMPRESA FROM DESDIS WHERE FUNCAO = '01'")
                                              : QStringLiteral("SELECT DISTINCT PODER FROM DESDIS WHERE FUNCAO = '01'"));
    if (e.isEmpty())
        e = UmTexto(con, QStringLiteral("SELECT DISTINCT EMPRESA FROM DESDIS"));
    return e.isEmpty() ? QStringLiteral("-1") : e;
}

// Progress steps for the annex engines. The position is capped at total, so more steps than the 45
// expected leave the bar full instead of running past its end.
struct ProgressoRun : rreo::IProgresso {
    rreo::IAnnexUi &ui;
    int posicao = 0, total = 45;
    explicit ProgressoRun(rreo::IAnnexUi &u) : ui(u) {}
    void Avanca() override { ui.progresso(posicao = std::min(posicao + 1, total), total); }
};

} // namespace

// The period of the selected option: c.op 0 takes a month, 1 a four-month period, other values a
// semester. The combos count from 0 and the factories from 1, so comboQ = 1 in exercise 2024 is
// the second four-month period of 2024. An index outside the list, such as -1 for no selection,
// gives nothing, and BtnImprimirClick then asks for the period.
std::optional<PeriodoRGF> TRGF01Impressao::periodoEscolhido() const
{
    const int ano = m_cab.exercicio.toInt();
    switch (c.op) {
    case 0: return c.comboM >= 0 && c.comboM < 12 ? std::optional(PeriodoRGF::mes(c.comboM + 1, ano)) : std::nullopt;
    case 1:
        return c.comboQ >= 0 && c.comboQ < 3 ? std::optional(PeriodoRGF::quadrimestre(c.comboQ + 1, ano)) : std::nullopt;
    default: return c.comboS >= 0 && c.comboS < 2 ? std::optional(PeriodoRGF::semestre(c.comboS + 1, ano)) : std::nullopt;
    }
}

void TRGF01Impressao::FormCreate()
{
    m_cab = m_ctx.cabecalho();
    // The choice of report layout is shown for PI alone. Both prints test rgVisivel together with
    // rg, so the PI layout cannot be picked for another state through a leftover rg.
    c.rgVisivel = m_cab.est == QLatin1String("PI");
    c.rg = 0;
}

void TRGF01Impressao::aplicaModo()
{
    // An export drives the form by code: the SIGAP export fixes the period from periodoSigap and
    // wins over the Tag modes. Without periodoSigap the option and combos stay as they were, and
    // the controls are still locked.
    if (m_ctx.geraSigap()) {
        if (periodoSigap) {
            const PeriodoRGF &p = *periodoSigap;
            // Each kind of period has its own combo, and the conditional expression picks the one
            // that matches c.op as the target of the assignment. p.indice goes in without
            // adjustment, so it has to count from 0 like the combos; periodoEscolhido adds the 1
            // back.
            c.op = p.mensal() ? 0 : p.semestral() ? 2 : 1;
            (c.op == 0 ? c.comboM : c.op == 1 ? c.comboQ : c.comboS) = p.indice;
        }
        TravaControlesExportacao(c, true);
        c.chRO = false;
    } else if (Tag == 1 || Tag == 2) {
        // The TCE-MS export's four-month period (Tag 1) or semester (Tag 2).
        TravaControlesExportacao(c, false);
        c.op = Tag;
        if (varMes >= 0)
            (Tag == 1 ? c.comboQ : c.comboS) = varMes;
    }
}

// Prepares everything the handlers rely on: export mode, list of entities, stored tables, default
// branch and the options specific to each state. It reads the state from m_cab, which FormCreate
// fills, so FormCreate must have run before.
void TRGF01Impressao::FormShow()
{
    aplicaModo();
    TSQLConnection &con = m_ctx.conexao();
    // The list is rebuilt on each show; without the clear, a second show would append every entity
    // again.
    entidades.clear();
    {
        TSQLQuery q;
        q.SetSQLConnection(&con);
        q.SQL.SetText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const int codigo = q.Fields()[0]->AsInteger();
            entidades.push_back({codigo, QString::number(codigo) + QStringLiteral("  -  ") + q.Fields()[1]->AsString().trimmed()});
        }
        q.Close();
    }
    {
        // The history table and the default entity's typed table exist from
        // the first show on.
        TClientDataSet h(QStringLiteral("cdsTPD"));
        try {
            if (!m_ctx.tabelas().exists(kAnx1Historico)) {
                DefineCamposHistorico(h);
                m_ctx.tabelas().save(kAnx1Historico, h);
            }
            if (!m_ctx.tabelas().exists(chaveTabelaDigitada(QString()))) {
                TClientDataSet dados(QStringLiteral("cdsDadosNovo"));
                inputs::Cria_Tabela_Anx1_RGF_Dados(dados, RETORNA_DIRETORIO(QStringLiteral("D")), QString());
            }
        } catch (const std::exception &) {
            // Told when a print reads them.
        }
    }
    m_empresaCamara = EmpresaCamara(con, m_cab.exercicio.toInt());
    m_consolidado = false;
    // An entity selected in the context counts as the chamber without a query; otherwise the
    // database decides. This is a first guess for the limit label: decidePoder settles the branch
    // again at print time, when Consolidado is also possible.
    const bool camara = !m_ctx.entidadeSelecionada().trimmed().isEmpty() || EhCamara(con, QString());
    m_poder = camara ? Poder::Camara : Poder::Executivo;
    c.lmt = LimitesDoPoder(m_poder).textoMaximo + QLatin1Char('%');
    const QString est = m_cab.est;
    const bool sp = est == QLatin1String("SP");
    c.chPasepVisivel = sp;
    c.chPasep = sp && UmTexto(con, QStringLiteral("SELECT RGF_DP_PASEP FROM CADCLI")) == QLatin1String("S");
    c.chApuracaoVisivel = sp;
    c.chApuracao = sp && UmTexto(con, QStringLiteral("SELECT DP_APURACAO_AUDESP FROM CADCLI")) == QLatin1String("S");
    c.chFundebVisivel = sp;
    if (sp) {
        const QString fundeb = UmTexto(con, QStringLiteral("SELECT RREO_RCL_FUNDEB FROM CADCLI"));
        // An empty setting counts as S and is stored at once. OPClick ticks the box for exactly S,
        // so without this write the box shown ticked here would be cleared by the first click on
        // the options.
        if (fundeb.isEmpty())
            con.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET RREO_RCL_FUNDEB = 'S'"));
        c.chFundeb = fundeb.isEmpty() || fundeb == QLatin1String("S");
    } else {
        c.chFundeb = false;
    }
    c.chROVisivel = est == QLatin1String("RO") || est == QLatin1String("PI");
    c.chRO = false;
    if (c.chROVisivel) {
        // The court's method as RREO annex III's form shows it.
        const bool ro = est == QLatin1String("RO");
        c.chROCaption = ro ? rreo::kTextoChRO_RO : rreo::kTextoChRO_PI;
        c.lblPACS = ro ? rreo::kLblPACS_RO : rreo::kLblPACS_PI;
        c.tituloAcordao = ro ? rreo::kTituloAcordao_RO : rreo::kTituloAcordao_PI;
        c.obsAcordao = ro ? rreo::kObsAcordao_RO : rreo::kObsAcordao_PI;
        // The programmes' link table starts with its one row, no links yet.
        TClientDataSet par(QStringLiteral("cdsPAR"));
        // Row SEQ 1 is the one prepararVinculos looks up for the links, so it must exist before
        // the user can fill in CONTAS. A table that loads but holds no rows is rebuilt as well,
        // and its old definitions are dropped first so that the three columns are not added to
        // those already there.
        if (!m_ctx.tabelas().load(rreo::kLinkRO, par) || par.RecordCount() == 0) {
            par.Close();
            par.FieldDefs().clear();
            par.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
            par.FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 80);
            par.FieldDefs().Add(QStringLiteral("CONTAS"), ftString, 255);
            par.CreateDataSet();
            par.Append();
            par.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(1);
            par.FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Receitas PSF e PACS"));
            par.Post();
            m_ctx.tabelas().save(rreo::kLinkRO, par);
        }
    }
}

void TRGF01Impressao::OPClick()
{
    // In the semester export the option is fixed by aplicaModo, so a click event must not reset
    // the panel, the button or the consolidated choice.
    if (Tag == 2)
        return;
    c.pnlConsolidado = false;
    c.btnImprimirHabilitado = true;
    m_consolidado = false;
    // The FUNDEB box follows what the entity keeps, which annex III may have changed meanwhile.
    if (m_cab.est == QLatin1String("SP"))
        c.chFundeb = UmTexto(m_ctx.conexao(), QStringLiteral("SELECT RREO_RCL_FUNDEB FROM CADCLI")) == QLatin1String("S");
}

// At the last period of the year an executive entity must first choose between its own figures and
// consolidated ones. The panel with the two buttons then replaces the print button, and
// btnPoderClick or btnConsolidadoClick starts the print. Any other period, such as comboQ = 1,
// hides the panel and leaves plain printing enabled.
void TRGF01Impressao::comboChange()
{
    m_consolidado = false;
    const bool ultimo = (c.op == 1 && c.comboQ == 2) || (c.op == 2 && c.comboS == 1) || (c.op == 0 && c.comboM == 11);
    // The entity's type is queried only when the period is the last one, as && stops at a false
    // left side; ordinary changes of the combos cost no database access.
    const bool executivo =
        ultimo && UmTexto(m_ctx.conexao(), QStringLiteral("SELECT TABEMPRESA.TIPO FROM CADCLI INNER JOIN TABEMPRESA ON "
                                                          "TABEMPRESA.EMPRESA = CADCLI.EMPRESA")) == QLatin1String("1");
    c.pnlConsolidado = executivo;
    c.btnImprimirHabilitado = !executivo;
}

QStringList TRGF01Impressao::TextoMemo1(bool consolidado)
{
    QStringList m = {
        QStringLiteral("ATENÇÃO:"),
        consolidado ? QStringLiteral("As Informações deste relatório serão executadas com dados Consolidados")
                    : QStringLiteral("As Informações deste relatório são calculadas por seus respectivos  poderes, no caso  do"),
        QStringLiteral("Poder Executivo, serão excluidos do relatório Empenhos pertencentes a Entidade da CAMARA,"),
        QStringLiteral("os valores serão calculados a partir dos Lançamentos  de  Empenhos  na  categoria '3.1.',"),
        QStringLiteral("e  do  Calculo  da Receita Corrente Líquida  (Anexo III - RREO)."),
        QStringLiteral("Portanto   caso existam divergências nos valores aqui demonstrados - Recalcule"),
        QStringLiteral("o   Bimestre  do   Anexo  III  da  Portaria  RREO ->\"Receita   Corrente   Líquida\"  e confira"),
        QStringLiteral("os Empenhos Liquidados Classificados na Categoria \"3.1.\"")};
    // Index 2 is the line saying that the chamber's commitments are left out, which does not hold
    // for consolidated figures. The removal depends on the position, so lines added above it must
    // shift this index.
    if (consolidado)
        m.removeAt(2);
    return m;
}

// Records the choice before the run starts, since decidePoder reads m_consolidado during
// BtnImprimirClick. The print button is disabled here and enabled again by the two callers once
// the run returns.
void TRGF01Impressao::escolheEntidade(bool consolidado)
{
    c.memo = TextoMemo1(consolidado);
    m_consolidado = consolidado;
    c.pnlConsolidado = false;
    c.btnImprimirHabilitado = false;
}

bool TRGF01Impressao::btnPoderClick()
{
    escolheEntidade(false);
    const bool r = BtnImprimirClick();
    c.btnImprimirHabilitado = true;
    return r;
}

bool TRGF01Impressao::btnConsolidadoClick()
{
    escolheEntidade(true);
    const bool r = BtnImprimirClick();
    c.btnImprimirHabilitado = true;
    return r;
}

// Rows for the links editor. A table that cannot be loaded gives an empty list, and a missing
// column leaves that member of the row at its default, so an incomplete table can still be shown.
std::vector<TRGF01Impressao::ParametroPACS> TRGF01Impressao::carregaParametrosPACS()
{
    std::vector<ParametroPACS> r;
    TClientDataSet par(QStringLiteral("cdsPAR"));
    if (!m_ctx.tabelas().load(rreo::kLinkRO, par))
        return r;
    for (par.First(); !par.Eof(); par.Next()) {
        ParametroPACS p;
        if (const TField *f = par.FindField(QStringLiteral("SEQ")))
            p.seq = f->IsNull() ? 0 : f->AsInteger();
        if (const TField *f = par.FindField(QStringLiteral("DESCRICAO")))
            p.descricao = f->AsString();
        if (const TField *f = par.FindField(QStringLiteral("CONTAS")))
            p.contas = f->AsString();
        r.push_back(p);
    }
    return r;
}

// Writes back the edited links. CONTAS is the only column changed; rows are matched by SEQ, and a
// row whose SEQ is not in the stored table is skipped rather than added. The table is loaded
// afresh, so descriptions edited in the list are not saved.
void TRGF01Impressao::gravaParametrosPACS(const std::vector<ParametroPACS> &linhas)
{
    TClientDataSet par(QStringLiteral("cdsPAR"));
    if (!m_ctx.tabelas().load(rreo::kLinkRO, par) || !par.FindField(QStringLiteral("CONTAS")) ||
        !par.FindField(QStringLiteral("SEQ")))
        throw std::runtime_error("A tabela de vínculos PACS/PSF (DESPSA_PESSOAL_RO.XML) não pôde ser lida.");
    for (const ParametroPACS &l : linhas) {
        if (!par.Locate(QStringLiteral("SEQ"), {l.seq}))
            continue;
        par.Edit();
        par.FieldByName(QStringLiteral("CONTAS"))->SetAsString(l.contas.trimmed());
        par.Post();
    }
    m_ctx.tabelas().save(rreo::kLinkRO, par);
}

bool TRGF01Impressao::abreHistorico()
{
    // Cleared before the load, so that a failed read leaves an empty list instead of rows from an
    // earlier opening that a later edit could save.
    historico.clear();
    TClientDataSet h(QStringLiteral("cdsTPD"));
    try {
        CarregaHistorico(m_ctx.tabelas(), h);
    } catch (const std::exception &ex) {
        w284::ui::message(MessageKind::Atencao,
                          QStringLiteral("O histórico da despesa com pessoal (") + kAnx1Historico +
                              QStringLiteral(") não pôde ser lido.\r") + QString::fromUtf8(ex.what()));
        return false;
    }
    historico = LeHistorico(h);
    // Ordered by year, then period. The sort is stable, so rows of different branches for the same
    // period keep the order they were stored in. editaHistorico and alternaSit take positions in
    // this sorted list, not in the stored table.
    std::stable_sort(historico.begin(), historico.end(), [](const RegistroHistorico &a, const RegistroHistorico &b) {
        return std::tie(a.ano, a.quadrimestre) < std::tie(b.ano, b.quadrimestre);
    });
    return true;
}

void TRGF01Impressao::gravaHistoricoEditado()
{
    GravaHistorico(m_ctx.tabelas(), historico);
}

// Changes one cell of the history and saves the whole list. The work is done on a copy of the row,
// so a value that is refused leaves both the list and the stored table as they were. Returns false
// for a row out of range, a value that does not parse and a period already present for the same
// branch.
bool TRGF01Impressao::editaHistorico(size_t linha, ColunaHistorico coluna, const QString &valor)
{
    if (linha >= historico.size())
        return false;
    RegistroHistorico r = historico[linha];
    const QString t = valor.trimmed();
    bool ok = true;
    // Amounts as the user types them ("1.234,56" or "1234.56"); empty is 0.
    auto numero = [&](double &destino) {
        QString x = t;
        x.remove(QLatin1Char('%'));
        if (x.isEmpty()) {
            destino = 0;
            return;
        }
        // A comma marks the Brazilian form: dots are dropped as thousands separators and the comma
        // becomes the decimal point, so 1.234,56 gives 1234.56. Without a comma the dot is the
        // decimal point, so 1234.56 stays as it is and 1.234 means a little over one.
        if (x.contains(QLatin1Char(','))) {
            x.remove(QLatin1Char('.'));
            x.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        const double v = x.toDouble(&ok);
        if (ok)
            destino = v;
    };
    switch (coluna) {
    case ColunaHistorico::Ano: {
        const int a = t.toInt(&ok);
        // Accepts 1901 to 9999. A failed conversion leaves ok false, and the common message below
        // is shown; the year in the copy is then not changed.
        ok = ok && a > 1900 && a < 10000;
        if (ok)
            r.ano = a;
        break;
    }
    case ColunaHistorico::Quadrimestre: {
        const int q = t.toInt(&ok);
        if (!ok || q < 1 || q > 3) {
            w284::ui::message(MessageKind::Personalizada, QStringLiteral("Valor deve Estar entre 1 e 3"));
            return false;
        }
        r.quadrimestre = q;
        break;
    }
    // Cut to 10 characters before the duplicate check, so the comparison is made on the text that
    // will be stored.
    case ColunaHistorico::Poder: r.poder = t.left(10); break;
    case ColunaHistorico::Trcl: numero(r.trcl); break;
    case ColunaHistorico::Tdp: numero(r.tdp); break;
    case ColunaHistorico::Perc: numero(r.perc); break;
    // Toggles the flag whatever text was passed, and saves by itself. It can return at once
    // because neither the period nor the branch changes, so no duplicate can arise.
    case ColunaHistorico::Sit: alternaSit(linha); return true;
    }
    if (!ok) {
        w284::ui::message(MessageKind::Personalizada, QStringLiteral("'") + valor + QStringLiteral("' não é um valor válido."));
        return false;
    }
    // One row per period and branch: the runs and the trajectory read the first they find.
    for (size_t i = 0; i < historico.size(); ++i)
        if (i != linha && historico[i].ano == r.ano && historico[i].quadrimestre == r.quadrimestre &&
            historico[i].poder == r.poder) {
            w284::ui::message(MessageKind::Personalizada,
                              QStringLiteral("O %1º Quadrimestre de %2 já está no histórico desse poder.")
                                  .arg(r.quadrimestre)
                                  .arg(r.ano));
            return false;
        }
    // The derived columns are recomputed from the edited row before it replaces the old one. The
    // limit is looked up by the row's own branch key, as the list can mix rows of several
    // branches.
    historico[linha] = RecalculaHistorico(r, LimiteMaximoDaChave(r.poder, LimitesDoPoder(m_poder).maximo));
    gravaHistoricoEditado();
    return true;
}

void TRGF01Impressao::alternaSit(size_t linha)
{
    if (linha >= historico.size())
        return;
    historico[linha].sit = !historico[linha].sit;
    gravaHistoricoEditado();
}

// The order of the tests is the order of precedence. An entity already selected means the chamber,
// even if the consolidated button was used; then comes the consolidated choice; the entity picked
// on the form is tested last.
Poder TRGF01Impressao::decidePoder(const QString &entidadeCamara)
{
    if (!entidadeCamara.isEmpty())
        return Poder::Camara;
    if (m_consolidado)
        return Poder::Consolidado;
    return EhCamara(m_ctx.conexao(), c.entidade) ? Poder::Camara : Poder::Executivo;
}

// FUNDEB deduction rule of the SP layout: the transfers received against the
// deductions for its formation over the twelve months that end with the period.
QString TRGF01Impressao::codigoDeducao(int mesFinal)
{
    // Without the FUNDEB option the deduction code is fixed and neither database is queried.
    if (!c.chFundeb)
        return QStringLiteral("9795");
    auto soma = [&](TSQLConnection &con, const QString &codigos, const QString &comparacao) {
        return umValor(con, QStringLiteral("SELECT CAST(SUM(RECEIT.VAREC) AS DOUBLE PRECISION) FROM RECEIT INNER JOIN RECDIS R "
                                           "ON (R.FICHA = RECEIT.FICHA) WHERE (") +
                                codigos + QStringLiteral(") AND EXTRACT(MONTH FROM RECEIT.DTLAN) ") + comparacao +
                                QString::number(mesFinal));
    };
    const QString c1724 = QStringLiteral("R.CODRE LIKE '1724%'");
    const QString c9795 = QStringLiteral("R.CODRE LIKE '97%' OR R.CODRE LIKE '95%'");
    double recebido = 0, deduzido = 0;
    if (TSQLConnection *ant = m_ctx.conexaoAnterior()) {
        // The window is split between the two databases. With a final month of 8, the previous
        // exercise gives September to December and the current one January to August. With 12, no
        // month is greater than 12, so the previous exercise adds nothing.
        recebido = soma(*ant, c1724, QStringLiteral("> "));
        // The deductions' sums are negated so that amounts recorded as negative revenue become
        // positive and can be compared with the transfers. For example, sums of -300 and -500 give
        // 800 in deduzido.
        deduzido = -soma(*ant, c9795, QStringLiteral("> "));
    }
    recebido += soma(m_ctx.conexao(), c1724, QStringLiteral("<= "));
    deduzido -= soma(m_ctx.conexao(), c9795, QStringLiteral("<= "));
    // Transfers below the deductions give 1724; otherwise, and when both are equal, 9795. With 700
    // received and 800 deducted the result is 1724.
    return recebido < deduzido ? QStringLiteral("1724") : QStringLiteral("9795");
}

// The monthly RCL of both exercises with annex III's engine, in reais,
// stored as annex III stores it (its totals row of the exercise included).
void TRGF01Impressao::calculaRclDP(const PeriodoRGF &p)
{
    // Must come before the calculation, which works on the stored tables of annex III and would
    // otherwise start without them on a new installation.
    preparaTabelasAnx3();
    rreo::TRclParametros rp;
    const QDate fim = p.dataFinal();
    // In a Qt date format two single quotes produce one literal quote, so the texts carry their
    // own SQL quotes. For a period ending in April 2024 they are '01.04.2024' and '30.04.2024'.
    // The start is the first day of the last month, not of the period.
    rp.RCL_DataInicial = QDate(fim.year(), fim.month(), 1).toString(QStringLiteral("''dd.MM.yyyy''"));
    rp.RCL_DataFinal = fim.toString(QStringLiteral("''dd.MM.yyyy''"));
    rp.RCL_Divisor = 1;
    rp.RCL_UF = m_cab.est;
    rp.RCL_CodDeducao = codigoDeducao(fim.month());
    rp.CnpjExclusao1328 = m_ctx.cnpjExclusao1328();
    // The court's method of RO and PI measures the programmes' deduction as
    // annex III does for the same choices, so the RCL stored here is annex III's.
    if (!m_vinculos.isEmpty()) {
        rp.RCL_ApuracaoTCE = QStringLiteral("S");
        rp.RCL_FiltroVinculo = filtroVinculoReceita();
        rp.IndicadorRD = m_indicadorRD;
    }
    const QString fundeb = QStringLiteral("UPDATE CADCLI SET RREO_RCL_FUNDEB = '") +
                           (c.chFundeb ? QStringLiteral("S") : QStringLiteral("N")) + QLatin1Char('\'');
    // The choice is kept in both exercises' databases, so opening either one later shows the same
    // FUNDEB option. The previous exercise may be absent.
    if (TSQLConnection *ant = m_ctx.conexaoAnterior())
        ant->ExecuteDirect(fundeb);
    m_ctx.conexao().ExecuteDirect(fundeb);
    TClientDataSet cdsAnt(QStringLiteral("cdsRCLant")), cds(QStringLiteral("cdsRCL"));
    rreo::TRREO_ANX3_RCL::CalculaRCL(m_ctx.conexaoAnterior(), m_ctx.conexao(), m_ctx.tabelas(), rp, p.exercicio, cdsAnt,
                                     cds);
    // The monthly analysis reads the months of line 45 of both tables.
    m_rclMeses = {};
    // Copies VALOR1 to VALOR12 into positions 0 to 11, so January is at index 0; imprimeMes relies
    // on this when it subtracts 1 from the month. The column names here have no leading zero,
    // unlike those of the typed table.
    auto linha45 = [](TClientDataSet &t, std::array<double, 12> &m) {
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("SEQ"))->AsInteger() == 45)
                for (int i = 0; i < 12; ++i)
                    m[size_t(i)] = t.FieldByName(QStringLiteral("VALOR%1").arg(i + 1))->AsFloat();
    };
    // A table the calculation did not open is skipped, and the months keep what they held.
    // imprimeMes therefore zeroes both arrays before calling this method.
    if (cdsAnt.Active())
        linha45(cdsAnt, m_rclMesesAnt);
    if (cds.Active())
        linha45(cds, m_rclMeses);
}

// Annex III's typed tables, made when missing; an older typed table gets the
// SIGAP code column, as wide as the 16-digit codes it holds everywhere else.
void TRGF01Impressao::preparaTabelasAnx3()
{
    rreo::IStoredTables &store = m_ctx.tabelas();
    if (!store.exists(rreo::kAnx3Conf)) {
        TClientDataSet conf(QStringLiteral("cdsConf"));
        rreo::Cria_Tabela_Conf(store, conf, m_cab.est);
    }
    TClientDataSet dados(QStringLiteral("cdsRCLDados"));
    if (!store.exists(rreo::kAnx3Dados)) {
        rreo::Cria_Tabela_Dados(store, dados);
        return;
    }
    // Nothing to do when the table cannot be read, has no rows or already has the column, so later
    // runs leave it untouched.
    if (!store.load(rreo::kAnx3Dados, dados) || dados.RecordCount() == 0 || dados.FindField(QStringLiteral("SIGAPLRF_RO")))
        return;
    // The column is added by building a second table: the definitions of the old fields are copied
    // in their order, the new one is appended, and each row is copied field by field. The new
    // column stays unfilled, and the stored table is replaced once all rows are across.
    TClientDataSet nova(QStringLiteral("cdsRCLDadosNova"));
    for (const auto &f : dados.Fields())
        if (const TFieldDef *d = dados.FieldDefs().Find(f->FieldName()))
            nova.FieldDefs().append(*d);
    nova.FieldDefs().Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    nova.CreateDataSet();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        nova.Append();
        for (const auto &f : dados.Fields())
            nova.FieldByName(f->FieldName())->SetValue(f->Value());
        nova.Post();
    }
    store.save(rreo::kAnx3Dados, nova);
}

// The RCL for the period, or nothing after the user has been told why. There are three outcomes:
// no value found asks for annex III to be calculated; a value above zero is returned; zero or less
// offers the calculation to an executive and the typing form to a chamber. The caller must stop
// when nothing comes back.
std::optional<double> TRGF01Impressao::rclDoPeriodo(const PeriodoRGF &p)
{
    const std::optional<double> rcl = RclDoPeriodo(m_ctx.tabelas(), p.exercicio, p);
    if (!rcl) {
        AvisaCalcularAnexo3(QStringLiteral(" para o Quadrimestre Desejado!!!"));
        return std::nullopt;
    }
    if (*rcl > 0)
        return rcl;
    if (m_poder != Poder::Camara) {
        OfereceCalculoAnexo3(p.nomeMensagem(), abreFormulario);
        return std::nullopt;
    }
    // A chamber types its RCL.
    const int r = w284::ui::message(MessageKind::Confirmacao,
                                    QStringLiteral("A Receita Corrente Líquida para o ") + p.nomeMensagem() +
                                        QStringLiteral(" não foi Digitada! \rDeseja Digitar as Informações deste Anexo Agora? "),
                                    w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Atenção"), {}, 0, w284::ui::mrNo);
    if (r == w284::ui::mrYes && abreFormulario) {
        // Typing the values does not resume this run: the method still returns nothing, and the
        // user is asked to print again so that the new values are read from the start.
        abreFormulario(QStringLiteral("FrmparamRCL"));
        w284::ui::message(MessageKind::Personalizada, QStringLiteral("Efetue a Impressão deste Relatorio novamente!"));
    }
    return std::nullopt;
}

// Checks that only inform: the database's structure and the entities of the
// allocations.
void TRGF01Impressao::verificacoes(int exercicio)
{
    // The database's structure version: below 1384 the tables lack columns the statement reads.
    auto versaoAntiga = [](TSQLConnection &con) {
        // An empty version and a failed query both count as up to date, so the check stays silent
        // instead of stopping the print. Script 1383 brings the message, 1384 does not.
        try {
            const QString versao = UmTexto(con, QStringLiteral("SELECT FIRST 1 NROSCRIPT FROM VERSAO"));
            return !versao.isEmpty() && versao.toInt() < 1384;
        } catch (const std::exception &) {
            return false;
        }
    };
    // The entities of the chamber's allocations and of the others' (first of each).
    auto entidades = [](TSQLConnection &con) {
        return std::pair{UmTexto(con, QStringLiteral("SELECT FIRST 1 EMPRESA FROM DESDIS WHERE FUNCAO = '01'")),
                         UmTexto(con, QStringLiteral("SELECT FIRST 1 EMPRESA FROM DESDIS WHERE FUNCAO <> '01' AND PODER <> '01'"))};
    };
    const QString mesmaEntidade = QStringLiteral(
        "As entidades das fichas da despesa devem ser entidades diferentes entre as fichas da camara e da prefeitura! ");
    TSQLConnection &con = m_ctx.conexao();
    if (versaoAntiga(con))
        w284::ui::message(MessageKind::Personalizada,
                          QStringLiteral("Atualize a estrutura dos arquivos(TABDEF) do atual exercício (%1)").arg(exercicio));
    const auto [camara, outras] = entidades(con);
    // The same entity code on both sides means that chamber and executive allocations cannot be
    // told apart by entity. An empty code is excluded here because the next check reports that
    // case.
    if (!camara.isEmpty() && camara == outras)
        w284::ui::message(MessageKind::Personalizada,
                          mesmaEntidade +
                              QStringLiteral("Verifique também se não existem fichas da camara na entidade prefeitura, ou "
                                             "fichas da prefeitura com a entidade camara! Altere as fichas da despesa! E "
                                             "classifique as entidades corretamente!"));
    // Looks for chamber allocations that exist without an entity: the query for the entity came
    // back empty, yet an allocation of function 01 is found. A database with no chamber
    // allocations at all gets no message.
    if (camara.isEmpty() && !UmTexto(con, QStringLiteral("SELECT FIRST 1 FICHA FROM DESDIS WHERE FUNCAO = '01'")).isEmpty())
        w284::ui::message(MessageKind::Personalizada,
                          QStringLiteral("As entidades das fichas da despesa não estão definidas! Altere as fichas da despesa "
                                         "do exercício atual! E classifique as entidades corretamente!"));
    if (TSQLConnection *ant = m_ctx.conexaoAnterior(); ant && exercicio > 2004) {
        if (versaoAntiga(*ant))
            w284::ui::message(MessageKind::Personalizada,
                              QStringLiteral("Esse relatório utiliza informações do exercício anterior! Portanto atualize a "
                                             "estrutura dos arquivos(TABDEF) do ano de %1")
                                  .arg(exercicio - 1));
        const auto [camaraAnt, outrasAnt] = entidades(*ant);
        if (!camaraAnt.isEmpty() && camaraAnt == outrasAnt)
            w284::ui::message(MessageKind::Personalizada,
                              mesmaEntidade + QStringLiteral("Altere as fichas da despesa do exercício anterior! E "
                                                             "classifique as entidades corretamente!"));
    }
    // The chamber's entity code must fit the two digits the family registers.
    m_empresaCamara = EmpresaCamara(con, exercicio);
    if (m_empresaCamara.size() > 3)
        w284::ui::message(MessageKind::Atencao,
                          QStringLiteral("O número da entidade no cadastro de entidades contábeis, deve possuir somente 2 "
                                         "dígitos, altere o cadastro de entidades e mude o código para 2 dígitos apenas!"),
                          w284::ui::mbOK, QStringLiteral("Atenção"));
}

// The entity's typed table (created or brought up to date with its default
// lines), as the statement starts from it.
QuadroAnx1 TRGF01Impressao::digitado(const QString &entidade, const QString &entidadeLinhas)
{
    // The table is reached in two ways: the routines of the typing form work on a file path, while
    // the print reads through the table store. An existing table is first brought up to date; a
    // missing one is left for the loading routine to create. It is then read back by its key, and
    // if that fails the run ends with an error rather than a statement lacking the typed lines.
    const QString caminho = inputs::CaminhoAnx1Rgf(RETORNA_DIRETORIO(QStringLiteral("D")), entidade);
    TClientDataSet ds(QStringLiteral("cdsDados"));
    if (m_ctx.tabelas().exists(chaveTabelaDigitada(entidade)))
        inputs::Atualiza_Linhas_Anx1_RGF(caminho);
    inputs::Carrega_Linhas_Anx1_RGF(ds, caminho, entidadeLinhas);
    TClientDataSet lido(QStringLiteral("cdsDigitado"));
    if (!m_ctx.tabelas().load(chaveTabelaDigitada(entidade), lido))
        throw std::runtime_error("A tabela digitada do Anexo I do RGF não foi gravada.");
    return QuadroAnx1::DoDataSet(lido);
}

// Takes a snapshot of the current choices for one engine run. It reads m_entidadeCamara at the
// moment of the call, which is why callers that need another entity change that member first and
// restore it afterwards.
TAnx1Parametros TRGF01Impressao::parametrosMotor(int ano, int mesFinal, bool anterior)
{
    TAnx1Parametros p;
    p.Anx1_Ano = ano;
    p.Anx1_MesFinal = mesFinal;
    p.Anx1_Divisor = 1; // the statement is computed in reais and divided once when stored
    // The engine has two codes for three branches: a consolidated run uses P like the executive
    // and is told apart by Anx1_Consolidado.
    p.Anx1_Poder = m_poder == Poder::Camara ? QStringLiteral("C") : QStringLiteral("P");
    p.Anx1_UF = m_cab.est;
    p.Anx1_AUDESP = c.chApuracao;
    p.Anx1_ExercicioAnterior = anterior;
    p.Anx1_ApuracaoTCE = c.chRO && (m_cab.est == QLatin1String("RO") || m_cab.est == QLatin1String("PI"));
    p.Anx1_Vinculos = m_vinculos;
    p.Anx1_Consolidado = m_poder == Poder::Consolidado;
    p.EntidadeSelecionada = m_entidadeCamara;
    p.IndicadorRD = m_indicadorRD;
    return p;
}

// The PASEP and AUDESP choices, which the engine reads back from CADCLI.
void TRGF01Impressao::gravaOpcoesCadCli(TSQLConnection &con)
{
    // Has to run on each connection before the engine does, as each exercise's database has its
    // own CADCLI. Without it the engine would use the choices of an earlier run.
    con.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET RGF_DP_PASEP = '") +
                      (c.chPasep ? QStringLiteral("S") : QStringLiteral("N")) + QLatin1Char('\''));
    con.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET DP_APURACAO_AUDESP = '") +
                      (c.chApuracao ? QStringLiteral("S") : QStringLiteral("N")) + QLatin1Char('\''));
}

// A chamber that is the exercise's own entity, with none chosen: its own
// allocations only, as that database registers the entity.
TAnx1Parametros TRGF01Impressao::entidadeDoMotor(TSQLConnection &con, const TAnx1Parametros &parametros)
{
    TAnx1Parametros p = parametros;
    // The query goes to the connection the engine will use, since the same chamber may have
    // another code in the other exercise's database. Executive and consolidated runs pass through
    // unchanged.
    if (p.Anx1_Poder == QLatin1String("C") && p.EntidadeSelecionada.trimmed().isEmpty())
        p.EntidadeSelecionada = UmTexto(con, QStringLiteral("SELECT EMPRESA FROM CADCLI"));
    return p;
}

// Runs the engine on one exercise and returns its lines without storing them. The query count goes
// to the caller's own variable instead of m_consultas, because two of these calls can run at once
// and would otherwise both write to the member.
std::vector<LinhaAnx1> TRGF01Impressao::calculaMotor(TSQLConnection &con, const TAnx1Parametros &parametros,
                                                     int &consultas)
{
    const TAnx1Parametros p = entidadeDoMotor(con, parametros);
    gravaOpcoesCadCli(con);
    Anx1Estatisticas est;
    std::vector<LinhaAnx1> linhas = TRGF_ANX1::Calcula(con, p, nullptr, &est);
    consultas = est.consultas;
    return linhas;
}

// Both exercises are stored under the same kAnx1Engine key, so the current one must be saved last
// to be the one that remains. kAnx1Restos is written for the current exercise only, through
// guardaRestos.
void TRGF01Impressao::guardaMotor(const std::vector<LinhaAnx1> &linhas, bool guardaRestos)
{
    TClientDataSet cds(QStringLiteral("cdsTDP"));
    TRGF_ANX1::Preenche(cds, linhas);
    m_ctx.tabelas().save(kAnx1Engine, cds);
    if (guardaRestos)
        m_ctx.tabelas().save(kAnx1Restos, cds);
}

// Monthly counterpart of calculaMotor. imprimeMes calls it for one exercise after the other, so it
// can add to m_consultas directly.
std::vector<LinhaAnx1> TRGF01Impressao::rodaMotorMensal(TSQLConnection &con, const TAnx1Parametros &parametros,
                                                        const QDate &inicioJanela)
{
    const TAnx1Parametros p = entidadeDoMotor(con, parametros);
    gravaOpcoesCadCli(con);
    Anx1Estatisticas est;
    std::vector<LinhaAnx1> linhas = TRGF_ANX1::CalculaMensal(con, p, inicioJanela, &est);
    m_consultas += est.consultas;
    return linhas;
}

bool TRGF01Impressao::BtnImprimirClick()
{
    // Read again at each print, so that changes to the header data since the form was opened are
    // taken into account.
    m_cab = m_ctx.cabecalho();
    const std::optional<PeriodoRGF> periodo = periodoEscolhido();
    if (!periodo) {
        w284::ui::message(MessageKind::Personalizada,
                          c.op == 0 ? kInformeMes : c.op == 1 ? kInformeQuadrimestre : kInformeSemestre);
        m_ui.focaPeriodo();
        return false;
    }
    // A chamber types its monthly RCL: a totals table from before the monthly
    // columns gets them (kept whatever the run does), and the user is sent to
    // type the months first.
    if (periodo->mensal() &&
        UmTexto(m_ctx.conexao(), QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = (SELECT EMPRESA FROM CADCLI)")) ==
            QLatin1String("2")) {
        TClientDataSet tot(QStringLiteral("cdsRecCorLiq"));
        // MES1 stands for the whole set of monthly columns. Once they have been created this test
        // fails on the next print, so the user is sent to the typing screen once and not on every
        // run.
        if (m_ctx.tabelas().load(rreo::kAnx3Tot, tot) && !tot.FindField(QStringLiteral("MES1"))) {
            rreo::TRREO_ANX3_RCL::Cria_Campos_Mes_RCL(m_ctx.tabelas());
            w284::ui::message(MessageKind::Atencao,
                              QStringLiteral("Informe no Menu \"RCL\" os valores em \"Digitação da Receita Corrente "
                                             "Líquida - Quadro Mensal\"!"),
                              w284::ui::mbOK, QStringLiteral("Atençao"));
            return false;
        }
    }
    m_ui.cursorOcupado(true);
    m_pdf.clear();
    m_arquivoTexto.clear();
    m_consultas = 0;
    return rreo::ExecutaImpressao(m_ctx, m_ui, Tag, 45, [&] {
        // The order matters: the selected entity feeds decidePoder, the branch decides whether the
        // form's entity is taken as the chamber, and the links must be ready before either print
        // builds the RCL or engine parameters. An exception in here is left to ExecutaImpressao.
        m_entidadeCamara = m_ctx.entidadeSelecionada().trimmed();
        m_poder = decidePoder(m_entidadeCamara);
        // A chamber chosen among the entities: its commitments only.
        if (m_poder == Poder::Camara && m_entidadeCamara.isEmpty() && !c.entidade.isEmpty())
            m_entidadeCamara = c.entidade;
        c.lmt = LimitesDoPoder(m_poder).textoMaximo + QLatin1Char('%');
        prepararVinculos(*periodo);
        return periodo->mensal() ? imprimeMes(*periodo) : imprimePeriodo(*periodo);
    });
}

void TRGF01Impressao::prepararVinculos(const PeriodoRGF &p)
{
    // Reset on each run, so that links from an earlier print do not remain after the court's
    // method is unticked. An empty list is what tells calculaRclDP to use the ordinary
    // calculation.
    m_vinculos.clear();
    m_indicadorRD = QStringLiteral("R");
    const bool tce = c.chRO && (m_cab.est == QLatin1String("RO") || m_cab.est == QLatin1String("PI"));
    if (!tce)
        return;
    TClientDataSet par(QStringLiteral("cdsPAR"));
    QString contas;
    if (m_ctx.tabelas().load(rreo::kLinkRO, par) && par.Locate(QStringLiteral("SEQ"), {1}))
        contas = par.FieldByName(QStringLiteral("CONTAS"))->AsString();
    // Splits the stored text at semicolons. SkipEmptyParts drops empty pieces but keeps those made
    // of blanks, hence the second test: 101; ;102 yields two links, not three.
    for (const QString &v : contas.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!v.trimmed().isEmpty())
            m_vinculos << v.trimmed();
    if (m_vinculos.isEmpty()) {
        w284::ui::message(MessageKind::Atencao,
                          QStringLiteral("Os parametros para Apuração do DLP Conforme TCE não estão preenchidos corretamente, "
                                         "Clique no link para Preencher os Parâmetros!"),
                          w284::ui::mbOK, QStringLiteral("Atençao"));
        // Abort raises an exception, so it ends the whole run and not just this method. With the
        // court's method chosen, going on without links would print figures of the ordinary method
        // under the other option.
        Abort();
    }
    // Whether the programmes' deduction comes from the expense or the revenue,
    // over the twelve months that end with the period.
    m_indicadorRD = rreo::TRREO_ANX3_RCL::CalculaIndicadorRD(m_ctx.conexao(), m_ctx.conexaoAnterior(),
                                                             filtroVinculoReceita(), p.mesFinal() + 1, p.mesFinal(),
                                                             p.exercicio);
}

// The PACS/PSF links as the revenue's condition (each link a literal prefix).
QString TRGF01Impressao::filtroVinculoReceita() const
{
    // Starts with AND because it is appended to a condition that already exists. The outer
    // parentheses keep the alternatives for the several links together as one term. It is meant to
    // be used once m_vinculos has been filled.
    return QStringLiteral(" AND (") +
           FILTRO_LIKE_OU(QStringLiteral("(R.VINGRUPO||R.VINCODIGO)  "), m_vinculos.join(QLatin1Char(';'))) +
           QLatin1Char(')');
}

// Prints a four-month period or semester. Nothing is stored for the annex until the RCL is known,
// and the summary for other annexes is written at the very end, so a run that stops halfway does
// not leave a summary of figures that were not printed. Returns false when the RCL is missing;
// other failures leave as exceptions.
bool TRGF01Impressao::imprimePeriodo(const PeriodoRGF &p)
{
    ProgressoRun progresso(m_ui);
    m_ui.progresso(0, 45);
    const int ano = p.exercicio;
    const bool camara = m_poder == Poder::Camara;
    const LimitesPoder lim = LimitesDoPoder(m_poder);

    // The revenue first: without it nothing of the annex is computed or stored.
    if (!camara)
        calculaRclDP(p);
    progresso.Avanca();
    const std::optional<double> rcl = rclDoPeriodo(p);
    if (!rcl)
        return false;
    m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 01"));
    verificacoes(ano);

    // The engine on the previous exercise (its window reaches into it) and on
    // the current one, at once; their tables stored after, the previous first.
    std::vector<LinhaAnx1> anterior, atual;
    int consultasAnt = 0, consultasAtual = 0;
    TSQLConnection *conAnt = m_ctx.conexaoAnterior();
    std::function<void()> calculaAnterior;
    // A period that ends in December has all its twelve months in the current exercise, so the
    // previous database is left out. calculaAnterior then stays empty, which is also how the later
    // steps know that there is nothing to store.
    if (conAnt && p.mesFinal() < 12) {
        const QString salvo = m_entidadeCamara;
        // The chamber's code in the previous exercise's own entity list.
        if (!m_entidadeCamara.isEmpty())
            m_entidadeCamara = UmTexto(*conAnt, QStringLiteral("SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE TIPO = 2"));
        // The parameters are captured by value while m_entidadeCamara still holds the previous
        // exercise's code. That is why the member can be restored right after the lambda is made,
        // before it has run, and why parametrosMotor must not be moved into its body.
        calculaAnterior = [this, conAnt, pAnt = parametrosMotor(ano - 1, p.mesFinal(), true), &anterior, &consultasAnt] {
            anterior = calculaMotor(*conAnt, pAnt, consultasAnt);
        };
        m_entidadeCamara = salvo;
    }
    const TAnx1Parametros pAtual = parametrosMotor(ano, p.mesFinal(), false);
    // Failures of either exercise come back as exception pointers instead of being thrown, so both
    // calculations have ended before anything is handled. The results in anterior and atual are
    // read only after this call.
    const rreo::ErrosExercicios erros =
        rreo::AmbosExercicios(calculaAnterior, [&] { atual = calculaMotor(m_ctx.conexao(), pAtual, consultasAtual); });
    m_consultas += consultasAnt + consultasAtual;
    if (erros.anterior) {
        try {
            // Rethrown to sort the failure by type. A cancelled run and an unavailable previous
            // database go on unchanged; other errors are shown with their cause, and Abort then
            // ends the run without passing that exception on.
            std::rethrow_exception(erros.anterior);
        } catch (const EAbort &) {
            throw;
        } catch (const EBancoAnteriorIndisponivel &) {
            throw; // its own message names the file and the cause
        } catch (const std::exception &ex) {
            // The run stops here; the user is told once, with the cause.
            m_ui.fechaAguarde();
            w284::ui::message(MessageKind::Personalizada,
                              QStringLiteral("Esse relatório utiliza informações do exercício anterior! Portanto atualize a "
                                             "estrutura dos arquivos(TABDEF) do ano de %1\rO seguinte erro ocorreu:")
                                      .arg(ano - 1) +
                                  QString::fromUtf8(ex.what()));
            Abort();
        }
    }
    // Stored before an error of the current exercise is rethrown, so the previous exercise's table
    // is kept even when the other calculation failed.
    if (calculaAnterior)
        guardaMotor(anterior, false);
    progresso.Avanca();
    if (erros.atual)
        std::rethrow_exception(erros.atual);
    guardaMotor(atual, true);
    progresso.Avanca();

    // The statement, in reais.
    const QString entidadeLinhas = m_poder == Poder::Consolidado ? QStringLiteral("0") : c.entidade;
    // The statement starts from the typed lines, to which the engine's results are added. In a
    // consolidated run the table is still that of the chosen entity, but its lines are requested
    // for entity 0.
    const QuadroAnx1 base = digitado(c.entidade, entidadeLinhas);
    EntradaQuadro e;
    e.periodo = p;
    e.limites = lim;
    e.rcl = *rcl;
    // The input holds pointers to the local vectors, so they must outlive the call below. No lines
    // from the previous exercise is passed as a null pointer.
    e.anterior = anterior.empty() ? nullptr : &anterior;
    e.atual = &atual;
    m_quadro = MontaQuadroAnx1(base, e);
    progresso.Avanca();

    // Stored in the printed unit (thousands divided once, here).
    rreo::IStoredTables &store = m_ctx.tabelas();
    TClientDataSet print(QStringLiteral("cdsPrint"));
    // m_quadro stays in reais and the copy in print is divided. With a divisor of 1000, a total of
    // 1,500,000 is stored as 1500 and remains 1,500,000 in the member, which the history, the text
    // file and the summary read.
    m_quadro.ParaDataSet(print, divisor());
    store.remove(kAnx1Print);
    store.save(kAnx1Print, print);
    if (c.ckms) {
        store.remove(kAnx1MS);
        store.save(kAnx1MS, print);
    }
    if (m_ctx.geraSigap())
        store.save(p.parteSigap() + kSufixoSigapAnx1, print);

    // History of the branch and the trajectory of return to the limit.
    m_trajetoria = Trajetoria{};
    const QString chave = ChavePoder(m_poder, m_entidadeCamara.isEmpty() ? c.entidade : m_entidadeCamara);
    try {
        RegistroHistorico r;
        r.ano = ano;
        r.quadrimestre = p.quadrimestreHistorico();
        r.poder = chave;
        r.trcl = m_quadro.total(50);
        r.tdp = m_quadro.total(40);
        r.perc = m_quadro.total(60);
        // Above the limit means strictly greater: with a maximum of 54, a percentage of exactly 54
        // leaves the flag false and 54.01 sets it.
        r.sit = r.perc > lim.maximo;
        // Comes before the history is loaded, so the trajectory is worked out from a table that
        // has already received this period.
        Limites(store, r);
        TClientDataSet h(QStringLiteral("cdsTPD"));
        CarregaHistorico(store, h);
        m_trajetoria = Nota(LeHistorico(h), chave, ano, r.quadrimestre, lim.maximo);
    } catch (const std::exception &ex) {
        w284::ui::message(MessageKind::Atencao,
                          QStringLiteral("O histórico da despesa com pessoal (") + kAnx1Historico +
                              QStringLiteral(") não pôde ser lido nem gravado; o relatório sai sem a trajetória de "
                                             "retorno ao limite.\r") +
                              QString::fromUtf8(ex.what()));
    }
    if (m_ctx.geraSigap())
        GravarRetLimDespesaPessoal(store, p.parteSigap(), m_trajetoria, m_cab.est == QLatin1String("RO"));
    progresso.Avanca();

    // The report.
    QuadroAnx1 impresso = QuadroAnx1::DoDataSet(print);
    DadosRelRGF01 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    m_rotuloEntidade = NomeEntidadeRGF(m_ctx.conexao(), m_entidadeCamara, m_cab.clnt1);
    d.entidade = m_rotuloEntidade;
    d.poder = m_cab.cid + (camara ? QStringLiteral(" - PODER LEGISLATIVO") : QStringLiteral(" - PODER EXECUTIVO"));
    d.demonstrativo = m_poder == Poder::Consolidado ? kNomeDemonstrativoConsolidado : kNomeDemonstrativo;
    d.meses = p.rotuloMeses();
    d.rotuloPeriodo = QStringLiteral("PERIODO:") + d.meses;
    d.rotuloUnidade = RotuloUnidadeRGF(divisor());
    d.mascara = MascaraUnidadeRGF(divisor());
    d.colunaValor = m_cab.est == QLatin1String("PR") ? QStringLiteral("EMPENHADAS") : QStringLiteral("LIQUIDADAS");
    d.mostraRestos = p.terminaEmDezembro();
    d.layoutPI = c.rgVisivel && c.rg == 1;
    d.referenciaPI = ReferenciaPIRGF(p, false);
    d.audesp = c.chApuracao;
    d.quadro = impresso;
    d.trajetoria = m_trajetoria;
    d.mostraLinhasTribunal = m_cab.est == QLatin1String("PR") ||
                             ((m_cab.est == QLatin1String("RO") || m_cab.est == QLatin1String("PI")) && c.chRO);
    std::shared_ptr<rpt::Document> doc = MontaRelRGF01(d);
    VisualizaRelatorioRGF(m_ctx, m_ui, doc, QStringLiteral("STN_RGF_ANX01_") + p.sufixoPdf());
    publica(p, *doc, QStringLiteral("STN_RGF_ANX01_") + p.sufixoPdf());

    // Both outputs depend on what was set above: the spreadsheet uses m_rotuloEntidade, and both
    // read m_quadro in reais, the spreadsheet doing its own division.
    planilha(p);
    arquivoTexto(p);
    FazAnexoRGF[1] = c.ckms;

    // The summary, only now that the run is complete; always in reais.
    ResumoAnx1 resumo;
    resumo.dtp = m_quadro.total(40);
    resumo.perc = m_quadro.total(60);
    resumo.maximo = m_quadro.total(70);
    resumo.prudencial = m_quadro.total(80);
    resumo.alerta = m_quadro.total(90);
    Resumo_Limite_Anx1(store, resumo, {p.nomeMensagem().trimmed(), ano});
    return true;
}

// Shared by both prints. m_pdf is handed over for the published file and is cleared at the start
// of each run, so it does not carry over from an earlier print.
void TRGF01Impressao::publica(const PeriodoRGF &p, const rpt::Document &doc, const QString &nome)
{
    rreo::PublicaPdf(m_ctx, m_cab, doc, nome,
                     {QStringLiteral("RGF_ANX1"), QStringLiteral("Anexo 01 - Despesa com Pessoal"), p.textoCombo()}, m_pdf);
}

// Fills the workbook picked for this run and does nothing when none was picked. The target row of
// each line is its linhama, so changing that number moves the value to another cell. Monthly
// prints fill sheet 3 and period prints sheet 2.
void TRGF01Impressao::planilha(const PeriodoRGF &p)
{
    const PlanilhaMaranhao pm = EscolhePlanilhaMaranhao(m_cab, m_ui);
    if (!pm)
        return;
    rreo::IWorkbookFiller *w = pm.w;
    const QString &local = pm.arquivo;
    w->abre(local);
    if (p.mensal()) {
        w->selecionaPlanilha(3);
        w->escreve(QStringLiteral("A3"), m_rotuloEntidade);
        w->escreve(QStringLiteral("A8"), QStringLiteral("Analise de Despesa com Pessoal - Mês Ref: ") + p.textoCombo());
        static const QString colunas = QStringLiteral("BCDEFGHIJKLM");
        for (const LinhaMensal &l : m_mensal.linhas) {
            if (l.linhama > 0 && l.linhama < 28) {
                // The twelve months go to columns B to M, oldest first, and the total to N. The
                // third month (k = 2) of a line with linhama 14 lands in D14. Lines without a row
                // in this range are skipped, apart from row 31, which receives its total alone.
                for (int k = 0; k < 12; ++k)
                    w->escreve(colunas.at(k) + QString::number(l.linhama), l.valores[size_t(k)]);
                w->escreve(QStringLiteral("N") + QString::number(l.linhama), l.total);
                if (p.mesFinal() == 12)
                    w->escreve(QStringLiteral("O") + QString::number(l.linhama), l.valorRP);
            } else if (l.linhama == 31) {
                w->escreve(QStringLiteral("B31"), l.total);
            }
        }
        w->escreve(QStringLiteral("A35"), m_cab.fonteRel);
    } else {
        w->selecionaPlanilha(2);
        w->escreve(QStringLiteral("A3"), m_rotuloEntidade);
        w->escreve(QStringLiteral("A8"), QStringLiteral("PERIODO:") + p.rotuloMeses());
        // The question about the population is an optional callback. When it is not set the answer
        // is no, which selects the other cell positions below.
        const bool acima50 = populacaoAcima50Mil && populacaoAcima50Mil();
        const double d = divisor();
        for (const LinhaQuadro &l : m_quadro.linhas) {
            if (l.linhama <= 0 || l.linhama > 31)
                continue;
            const double total = l.seq == 60 ? l.total : l.total / d;
            if (l.linhama == 31) {
                w->escreve(acima50 ? QStringLiteral("F31") : QStringLiteral("F28"), total);
                continue;
            }
            w->escreve(QStringLiteral("F") + QString::number(l.linhama), total);
            if (acima50)
                w->escreve(QStringLiteral("G") + QString::number(l.linhama), l.restos / d);
            else if (p.terminaEmDezembro())
                w->escreve(QStringLiteral("G") + QString::number(l.linhama - 3), l.restos / d);
        }
        w->escreve(acima50 ? QStringLiteral("A36") : QStringLiteral("A33"), m_cab.fonteRel);
    }
    w->conclui(m_ctx);
}

// AN01-559.TXT, in reais whatever unit was printed.
void TRGF01Impressao::arquivoTexto(const PeriodoRGF &p)
{
    GravaArquivoTextoRGF(m_ctx, 1, p.dataFinal(), m_arquivoTexto, [&] {
        const QString tipo = m_poder == Poder::Camara ? QStringLiteral("DCA") : QStringLiteral("DES");
        QStringList registros;
        for (const LinhaQuadro &l : m_quadro.linhas)
            if (!l.exportar.trimmed().isEmpty())
                registros << RegistroAN01(tipo, l.exportar, p.dataFinal(), l.total);
        return registros;
    });
}

// Prints the twelve-month analysis ending in the chosen month. Unlike imprimePeriodo, it runs the
// two exercises one after the other, lets the first engine failure end the run, and writes no
// history, text file or summary.
bool TRGF01Impressao::imprimeMes(const PeriodoRGF &p)
{
    const int ano = p.exercicio, M = p.mesFinal();
    const bool camara = m_poder == Poder::Camara;
    rreo::IStoredTables &store = m_ctx.tabelas();
    m_ui.mostraAguarde(QStringLiteral("Aguarde...\rCalculando Relatório \rdo Anexo 01"));
    m_rclMeses = {};
    m_rclMesesAnt = {};
    if (!camara)
        calculaRclDP(p);
    // Without the previous exercise's database its monthly RCL is the one
    // typed into annex III's table (line 45).
    if (!camara && !m_ctx.conexaoAnterior()) {
        // The typed table names its months with two digits, VALOR01 to VALOR12, so the number is
        // padded with a zero. Missing columns keep the 0 set above, and NULL counts as 0.
        TClientDataSet dados(QStringLiteral("cdsRCLDados"));
        if (store.load(rreo::kAnx3Dados, dados) && dados.Locate(QStringLiteral("SEQ"), {45}))
            for (int i = 0; i < 12; ++i)
                if (const TField *f = dados.FindField(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'))))
                    m_rclMesesAnt[size_t(i)] = f->IsNull() ? 0.0 : f->AsFloat();
    }

    // The analysis's own sums over the twelve months: the previous
    // exercise's months on its database, the current ones on this one.
    const QDate inicioJanela = M < 12 ? QDate(ano - 1, M + 1, 1) : QDate(ano, 1, 1);
    std::vector<LinhaAnx1> anterior;
    TSQLConnection *conAnt = m_ctx.conexaoAnterior();
    if (conAnt && M < 12) {
        // The entity is swapped for the duration of the call, since parametrosMotor reads it from
        // the member, and put back before the current exercise's parameters are built.
        const QString salvo = m_entidadeCamara;
        if (!m_entidadeCamara.isEmpty())
            m_entidadeCamara = UmTexto(*conAnt, QStringLiteral("SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE TIPO = 2"));
        anterior = rodaMotorMensal(*conAnt, parametrosMotor(ano - 1, M, true), inicioJanela);
        m_entidadeCamara = salvo;
    }
    const std::vector<LinhaAnx1> atual = rodaMotorMensal(m_ctx.conexao(), parametrosMotor(ano, M, false), inicioJanela);

    EntradaMensal e;
    e.mes = M;
    e.exercicio = ano;
    e.camara = camara;
    const bool tce = c.chRO && (m_cab.est == QLatin1String("RO") || m_cab.est == QLatin1String("PI"));
    e.linhasRO = tce && m_cab.est == QLatin1String("RO");
    e.linhaPACS = tce && m_cab.est == QLatin1String("PI");
    e.nomePACS = m_cab.est == QLatin1String("PI") ? QStringLiteral("     Programas com Saúde(Acordão 1.153/2014 TCE-PI)")
                                                  : QStringLiteral("     PACS/PSF (Parecer Prévio nº177/2003/TCE-RO)");
    e.limites = LimitesDoPoder(m_poder);
    e.anterior = anterior.empty() ? nullptr : &anterior;
    e.atual = &atual;
    // Declared outside the block because e.digitado points to it and is used later by
    // MontaQuadroMensal. Typed lines are taken into account only when an entity was chosen and its
    // table exists.
    QuadroAnx1 tipado;
    if (!c.entidade.isEmpty() && store.exists(chaveTabelaDigitada(c.entidade))) {
        TClientDataSet t(QStringLiteral("cdsDigitado"));
        store.load(chaveTabelaDigitada(c.entidade), t);
        tipado = QuadroAnx1::DoDataSet(t);
        e.digitado = &tipado;
        // The last typed line to be used depends on the state: 18 for PR, 13 for RO and PI, 9
        // elsewhere.
        e.seqMaximoDigitado = m_cab.est == QLatin1String("PR")                                       ? 18
                              : (m_cab.est == QLatin1String("RO") || m_cab.est == QLatin1String("PI")) ? 13
                                                                                                      : 9;
    }
    // The monthly RCL: the chamber's as typed (or stored) month by month, the
    // executive's from the engine of annex III.
    for (int k = 0; k < 12; ++k) {
        // Converts position k into a calendar month. For April (M = 4), k = 0 gives -7, which
        // becomes month 5 of the previous year, and k = 11 gives month 4 of the current one. The
        // oldest month is thus first, matching the columns of the statement.
        int r = M - (11 - k), y = ano;
        if (r <= 0) {
            r += 12;
            --y;
        }
        // A chamber's month without a value counts as 0. For the executive the arrays filled
        // earlier are indexed from 0, hence r - 1.
        if (camara)
            e.rclMeses[size_t(k)] = RclDoMes(store, y, r).value_or(0.0);
        else
            e.rclMeses[size_t(k)] = y == ano ? m_rclMeses[size_t(r - 1)] : m_rclMesesAnt[size_t(r - 1)];
    }
    if (!camara)
        e.rclTotal = RclDoMes(store, ano, M);
    m_mensal = MontaQuadroMensal(e);

    TClientDataSet xml(QStringLiteral("CdsXML"));
    m_mensal.ParaDataSet(xml);
    // Saved before the test for a missing RCL, so the stored table reflects the latest calculation
    // even when the run stops there with a message and no report.
    store.save(kAnx1Mensal, xml);
    if (m_ctx.geraSigap())
        store.save(p.parteSigap() + kSufixoSigapAnx1, xml);
    if (m_mensal.faltaRcl) {
        m_ui.fechaAguarde();
        AvisaCalcularAnexo3(QStringLiteral(" para o Bimestre/Quadrimestre Desejado!!!"));
        return false;
    }

    DadosRelRGF01Mes d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    m_rotuloEntidade = m_cab.clnt1;
    d.entidade = m_rotuloEntidade;
    d.poder = m_cab.cid + (camara ? QStringLiteral(" - PODER LEGISLATIVO") : QStringLiteral(" - PODER EXECUTIVO"));
    d.demonstrativo = m_poder == Poder::Consolidado ? kNomeDemonstrativoConsolidado : kNomeDemonstrativo;
    d.rotuloPeriodo = QStringLiteral("Analise de Despesa com Pessoal - Mês Ref: ") + p.textoCombo();
    d.rotuloUnidade = RotuloUnidadeRGF(divisor());
    // The monthly report receives the amounts as computed together with the divisor, while the
    // period report is given amounts already divided. Dividing m_mensal beforehand would apply the
    // unit twice.
    d.divisor = divisor();
    d.dezembro = M == 12;
    d.resumo = c.chResumo;
    d.audesp = c.chApuracao;
    d.mostraLinhasTribunal = tce;
    d.layoutPI = c.rgVisivel && c.rg == 1;
    d.quadro = m_mensal;
    std::shared_ptr<rpt::Document> doc = MontaRelRGF01Mes(d);
    VisualizaRelatorioRGF(m_ctx, m_ui, doc, QStringLiteral("STN_RGF_ANX01_") + p.sufixoPdf());
    publica(p, *doc, QStringLiteral("STN_RGF_ANX01_") + p.sufixoPdf());
    planilha(p);
    return true;
}

// Store key of an entity's typed table: the base name in capitals, the trimmed entity code and the
// extension. An empty entity gives the name without a code, which is the default table FormShow
// creates; entity 3 gets a 3 before .XML.
QString chaveTabelaDigitada(const QString &entidade)
{
    return inputs::kBaseAnx1Rgf.toUpper() + entidade.trimmed() + QStringLiteral(".XML");
}

} // namespace rgf
