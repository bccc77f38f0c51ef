/*
 * Completes the annex VII summary with limits and shares of the net current revenue, prints it and
 * stores the copies for the exports. BtnImprimirClick drives the run: it settles the period, stops
 * when stored figures belong to another one, and obtains the revenue. CALCULO_LIMITES_RCL must
 * then come before Perc_RCL, because the shares of the limit lines are taken from the amounts it
 * writes. Both change the table through AlteraAnexo7, so their results pass through the store and
 * not through memory. The lines as printed are kept in m_linhas, which feeds both the report and
 * the Maranhão workbook.
 */
#include "rgf/anexo07/RGF07Impressao.h"

#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/anexo07/RelRGF07.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rreo/frame/FimImpressao.h"
#include "rgf/frame/PlanilhaRGF.h"
#include "rgf/frame/PublicacaoRGF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"


#include <cmath>
#include <stdexcept>

namespace rgf {

namespace {

using w284::ui::MessageKind;

// Halves round away from zero: 12.34567 becomes 123456.7, then 123457, and returns 12.3457.
double arredonda4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Loads the summary (made with its default rows when missing), lets `altera`
// change the lines, and stores it back also when `altera` throws.
void AlteraAnexo7(rreo::IStoredTables &store, const std::function<void(TClientDataSet &)> &altera)
{
    TClientDataSet t(QStringLiteral("cdsAnexo7"));
    CarregaAnexo7(store, t);
    try {
        altera(t);
    } catch (...) {
        // An error between Edit and Post leaves a line half changed. Cancel drops that line, while
        // the lines posted before it stay and are saved.
        if (t.State() != dsBrowse)
            t.Cancel();
        store.save(kAnexo7, t);
        throw;
    }
    store.save(kAnexo7, t);
}

// Keeps an empty amount apart from a real 0; a field that does not exist counts as empty too.
std::optional<double> valorOpcional(const TField *f)
{
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsFloat();
}

} // namespace

void CALCULO_LIMITES_RCL(rreo::IStoredTables &store, double rcl)
{
    AlteraAnexo7(store, [rcl](TClientDataSet &t) {
        for (t.First(); !t.Eof(); t.Next()) {
            const int ordem = t.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
            double perc = 0;
            // With a revenue of 1,000,000 the four lines get 1,200,000, 220,000, 160,000 and
            // 70,000.
            switch (ordem) {
            case 5: perc = 120; break;
            case 7: perc = 22; break;
            case 10: perc = 16; break;
            case 11: perc = 7; break;
            // This continue belongs to the for loop, not the switch: it moves on to the next line
            // and leaves the current one unedited.
            default: continue;
            }
            t.Edit();
            if (rcl > 0)
                t.FieldByName(QStringLiteral("VALOR01"))->SetAsFloat(arredonda4(rcl * perc / 100.0));
            t.Post();
        }
    });
}

void Perc_RCL(rreo::IStoredTables &store, double rcl)
{
    if (rcl <= 0) {
        // The empty change still loads and saves the table, so it is in the store afterwards even
        // though no share was computed.
        AlteraAnexo7(store, [](TClientDataSet &) {});
        return;
    }
    AlteraAnexo7(store, [rcl](TClientDataSet &t) {
        for (t.First(); !t.Eof(); t.Next()) {
            const int ordem = t.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
            if (ordem > 11 && ordem != 30)
                continue;
            const double valor = t.FieldByName(QStringLiteral("VALOR01"))->AsFloat();
            t.Edit();
            // An amount of 48,000,000 against a revenue of 100,000,000 gives 48, a percentage and
            // not a fraction. The early return above keeps the divisor positive.
            t.FieldByName(QStringLiteral("VALOR02"))->SetAsFloat(arredonda4(valor / rcl * 100.0));
            t.Post();
        }
    });
}

bool Entidade_Legislativa(TSQLConnection &conexao, const QString &entidadeSelecionada)
{
    return EhCamara(conexao, entidadeSelecionada);
}

std::vector<LinhaAnx7> LinhasAnexo7(TClientDataSet &tabela)
{
    std::vector<LinhaAnx7> r;
    for (tabela.First(); !tabela.Eof(); tabela.Next()) {
        LinhaAnx7 l;
        l.grupo = tabela.FieldByName(QStringLiteral("GRUPO"))->AsInteger();
        l.ordem = tabela.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        l.linhama = tabela.FieldByName(QStringLiteral("LINHAMA"))->AsInteger();
        l.discricao = tabela.FieldByName(QStringLiteral("DISCRICAO"))->AsString();
        l.valor01 = valorOpcional(tabela.FieldByName(QStringLiteral("VALOR01")));
        l.valor02 = valorOpcional(tabela.FieldByName(QStringLiteral("VALOR02")));
        r.push_back(std::move(l));
    }
    // Lines with the same GRUPO and ORDEM keep their table order. As (GRUPO, ORDEM) pairs, (5,12),
    // (1,7), (1,5) come out as (1,5), (1,7), (5,12).
    std::stable_sort(r.begin(), r.end(), [](const LinhaAnx7 &a, const LinhaAnx7 &b) {
        return a.grupo != b.grupo ? a.grupo < b.grupo : a.ordem < b.ordem;
    });
    return r;
}

// The exercise comes from m_cab, so the header must have been loaded first, by FormCreate or by
// BtnImprimirClick.
std::optional<PeriodoRGF> TRGF07Impressao::periodoEscolhido() const
{
    return PeriodoEscolhido(c, m_cab.exercicio.toInt());
}

void TRGF07Impressao::FormCreate()
{
    m_cab = m_ctx.cabecalho();
    // The layout choice is offered only to entities of Piauí, and starts on the first option.
    c.rgVisivel = m_cab.est == QLatin1String("PI");
    c.rg = 0;
}

// Reads the caller's request, which therefore has to be filled in before FormShow.
void TRGF07Impressao::aplicaModo() { AplicaModoExportacao(c, m_ctx.geraSigap(), chamada()); }

void TRGF07Impressao::FormShow() { aplicaModo(); }

void TRGF07Impressao::OPClick()
{
    // A TCE-MS semester or SIGAP run keeps the period kind it was given.
}

// The period's revenue as RREO annex III stored it; nothing (the user told)
// when the table is missing or the revenue is not positive.
std::optional<double> TRGF07Impressao::RCL(const PeriodoRGF &p)
{
    m_ui.progresso(15, 30);
    return RclCalculadaDoPeriodo(m_ctx.tabelas(), p, abreFormulario);
}

bool TRGF07Impressao::BtnImprimirClick()
{
    // The header is read again at each print, and before periodoEscolhido, which takes the
    // exercise from it.
    m_cab = m_ctx.cabecalho();
    const std::optional<PeriodoRGF> periodo = ExigePeriodo(periodoEscolhido(), c.op, m_ui);
    if (!periodo)
        return false;
    const PeriodoRGF &p = *periodo;
    m_ui.cursorOcupado(true);
    // The last run's results are cleared, so a run that stops early does not leave its PDF name
    // and lines on show.
    m_pdf.clear();
    m_linhas.clear();
    return rreo::ExecutaImpressao(m_ctx, m_ui, Tag, 30, [&] {
        // Stays false unless the run gets past its last copy; figures of another period and a
        // missing revenue both end with false.
        bool concluido = false;
        rreo::IStoredTables &store = m_ctx.tabelas();
        TSQLConnection &con = m_ctx.conexao();
        const QString exercicio = m_cab.exercicio;
        const QString entidade = m_ctx.entidadeSelecionada().trimmed();
        // The client's name is the fallback: it stays when no entity is chosen, when the code is
        // not a number or when TABEMPRESA has no such row.
        QString rotuloEntidade = m_cab.clnt1;
        if (!entidade.isEmpty()) {
            bool ok = false;
            const int codigo = entidade.toInt(&ok);
            if (ok) {
                TSQLQuery q;
                q.SetSQLConnection(&con);
                q.SQL.SetText(QStringLiteral("SELECT TABEMPRESA.NOME, TABEMPRESA.TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
                q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
                q.Open();
                if (!q.Eof())
                    rotuloEntidade = q.Fields()[0]->AsString().trimmed();
                q.Close();
            }
        }
        m_ui.progresso(10, 30);
        // Figures the other annexes left for another period would print as
        // this period's: the user recomputes that annex first.
        m_legislativo = Entidade_Legislativa(con, entidade);
        {
            TClientDataSet origens(QStringLiteral("cdsOrigens"));
            CarregaAnexo7(store, origens);
            const QString outro =
                VerificaOrigensAnexo7(origens, {p.nomeMensagem().trimmed(), p.exercicio}, m_legislativo);
            if (!outro.isEmpty()) {
                w284::ui::message(MessageKind::Atencao, outro, w284::ui::mbOK, QStringLiteral("Atenção"));
                // Leaves before the revenue step, so the limits and shares in the stored summary
                // are not touched.
                return false;
            }
        }
        const std::optional<double> rcl = RCL(p);
        if (rcl) {
            m_rcl = *rcl;
            m_ui.progresso(20, 30);
            CALCULO_LIMITES_RCL(store, m_rcl);
            Perc_RCL(store, m_rcl);
            m_ui.progresso(25, 30);

            // Loaded afresh because the two calls above changed the stored table through datasets
            // of their own.
            TClientDataSet print(QStringLiteral("cdsPrint"));
            CarregaAnexo7(store, print);
            // A chamber has no debt, guarantees or credit operations of its own.
            if (m_legislativo)
                for (print.First(); !print.Eof(); print.Next()) {
                    const int ordem = print.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
                    if (ordem < 4 || ordem > 11)
                        continue;
                    print.Edit();
                    print.FieldByName(QStringLiteral("VALOR01"))->SetAsFloat(0);
                    print.FieldByName(QStringLiteral("VALOR02"))->SetAsFloat(0);
                    print.Post();
                }
            // Must be saved before copiaMS runs, since that method starts by loading this copy.
            store.save(kAnexo7MA, print);
            m_linhas = LinhasAnexo7(print);

            const QString numero = QString::number(p.numeroCombo());
            DadosRelRGF07 d;
            d.cabecalho = m_cab;
            d.assinaturas = m_ctx.assinaturas();
            d.entidade = rotuloEntidade;
            d.titulo = c.opConsolidado ? kNomeDemonstrativo7Consolidado : kNomeDemonstrativo7;
            // The semester index counts from 0, so index 1 prints as "2º SEMESTRE".
            d.periodo = (p.semestral() ? QStringLiteral("PERIODO: ATÉ O %1º SEMESTRE DE ").arg(p.indice + 1)
                                       : QStringLiteral("PERIODO: ATÉ O %1º QUADRIMESTRE DE ").arg(numero)) +
                        exercicio;
            // The choice counts only while it is visible, so a leftover rg value cannot switch the
            // layout for another state.
            d.layoutPI = c.rgVisivel && c.rg == 1;
            // The month list is indexed from 0 and mesFinal from 1: a period ending in month 8
            // reads entry 7.
            d.referenciaPI = QStringLiteral("Referência: JANEIRO A ") +
                             rreo::kMesesNome.at(p.mesFinal() - 1).toUpper() + QLatin1Char('/') + exercicio;
            d.rotuloUnidade = RotuloUnidadeRGF(divisor());
            // The lines go over in reais together with the divisor, 1000 or 1; m_linhas itself is
            // not scaled.
            d.divisor = divisor();
            d.dezembro = p.terminaEmDezembro();
            d.linhas = m_linhas;
            std::shared_ptr<rpt::Document> doc = MontaRelRGF07(d);
            VisualizaRelatorioRGF(m_ctx, m_ui, doc, QStringLiteral("STN_RGF_ANX07_") + p.sufixoPdf());
            rreo::PublicaPdf(m_ctx, m_cab, *doc, QStringLiteral("STN_RGF_ANX07_") + p.sufixoPdf(),
                             {QStringLiteral("RGF_ANX7"),
                              QStringLiteral("Anexo 07 - Demonstr. Simplificado do Relatório de Gestão Fiscal"), p.textoCombo()},
                             m_pdf);

            // The SIGAP copy carries its period, so an export of another
            // period never sends this summary as its own.
            if (m_ctx.geraSigap())
                store.save(p.parteSigap() + kSufixoSigapAnx7, print);
            if (c.ckms)
                store.save(kAnexo7Sigap, print);
            planilha(rotuloEntidade, d.periodo);
            // Assigned in both cases, so a run without the box also takes back the mark left by an
            // earlier one.
            FazAnexoRGF[7] = c.ckms;
            if (c.ckms)
                copiaMS(print);
            concluido = true;
        }
        return concluido;
    });
}

// Maranhão court workbook: the sheet by the default entity's kind, each line
// in its row (amount in B, share in C).
void TRGF07Impressao::planilha(const QString &entidade, const QString &periodo)
{
    // Without a workbook to fill, the rest of the run goes on as usual.
    const PlanilhaMaranhao pm = EscolhePlanilhaMaranhao(m_cab, m_ui);
    if (!pm)
        return;
    rreo::IWorkbookFiller *w = pm.w;
    const QString &local = pm.arquivo;
    QString tipo;
    {
        TSQLQuery q;
        q.SetSQLConnection(&m_ctx.conexao());
        q.SQL.SetText(QStringLiteral("SELECT TABEMPRESA.TIPO FROM TABEMPRESA WHERE EMPRESA = (SELECT EMPRESA FROM CADCLI)"));
        q.Open();
        if (!q.Eof() && !q.Fields()[0]->IsNull())
            tipo = q.Fields()[0]->AsString().trimmed();
        q.Close();
    }
    w->abre(local);
    // A missing row or a null TIPO leaves the kind empty, which selects sheet 14 like every kind
    // other than "2".
    w->selecionaPlanilha(tipo == QLatin1String("2") ? 6 : 14);
    w->escreve(QStringLiteral("A3"), entidade);
    w->escreve(QStringLiteral("A8"), periodo);
    // When the callback is unset the lines are written. When it answers true, only the entity, the
    // period and the source note go into the sheet.
    if (!(populacaoAcima50Mil && populacaoAcima50Mil())) {
        for (const LinhaAnx7 &l : m_linhas) {
            // A LINHAMA of 0 or less means the line has no row in the sheet. A line with 12 goes
            // to B12 and C12, with 0 written for an empty amount.
            if (l.linhama <= 0)
                continue;
            w->escreve(QStringLiteral("B%1").arg(l.linhama), l.valor01.value_or(0.0));
            w->escreve(QStringLiteral("C%1").arg(l.linhama), l.valor02.value_or(0.0));
        }
    }
    w->escreve(QStringLiteral("A33"), m_cab.fonteRel);
    w->conclui(m_ctx);
}

// The TCE-MS copy's line 12: the unprocessed commitments carried into the
// exercise and the banks' opening balances, of the entity or of all.
void TRGF07Impressao::copiaMS(TClientDataSet &print)
{
    rreo::IStoredTables &store = m_ctx.tabelas();
    // Replaces the contents of `print` with the copy saved earlier in the run. m_linhas was built
    // before this, so the printed lines do not change.
    store.load(kAnexo7MA, print);
    if (!print.Locate(QStringLiteral("ORDEM"), {12})) {
        print.Append();
    } else {
        print.Edit();
    }
    // By entity, both sums are limited to the EMPRESA held in CADCLI; in a consolidated run they
    // cover all entities.
    const bool entidade = !c.opConsolidado;
    auto valor = [&](const QString &sql) {
        TSQLQuery q;
        q.SetSQLConnection(&m_ctx.conexao());
        q.SQL.SetText(sql);
        q.Open();
        // A SUM over no rows gives NULL, and the balance query has no COALESCE, so NULL is turned
        // into 0 here.
        const double v = q.Eof() || q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
        q.Close();
        return v;
    };
    // A null RPROC counts as unprocessed, like 'N'. Only positive amounts enter the sum: 500, -200
    // and 300 give 800.
    const double restos =
        valor(QStringLiteral("SELECT CAST(COALESCE(SUM(A.VADEM),0) AS NUMERIC(14,2)) AS VALOR FROM DESPES A INNER JOIN DESDIS B "
                             "ON B.FICHA = A.FICHA WHERE B.BALCO LIKE '3211%' AND (B.RPROC = 'N' OR B.RPROC IS NULL)  AND "
                             "A.VADEM > 0 ") +
              (entidade ? QStringLiteral("AND B.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI) ") : QStringLiteral(" ")));
    const double saldo = valor(entidade ? QStringLiteral("select sum(saldoinicial) as valor from descon where empresa = (select "
                                                         "cadcli.empresa from cadcli) ")
                                        : QStringLiteral("select sum(saldoinicial) as valor from descon"));
    print.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(5);
    print.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(12);
    print.FieldByName(QStringLiteral("DISCRICAO"))->SetAsString(QStringLiteral("VALOR TOTAL"));
    print.FieldByName(QStringLiteral("VALOR01"))->SetAsFloat(restos);
    // On this line VALOR02 holds an amount of money, the opening balances, and not a percentage as
    // on the lines that Perc_RCL fills.
    print.FieldByName(QStringLiteral("VALOR02"))->SetAsFloat(saldo);
    print.Post();
    store.remove(kAnexo7MA);
    store.save(kAnexo7MA, print);
}

} // namespace rgf
