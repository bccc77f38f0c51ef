// Annex XII: health expenses and the constitutional minimum,
// "RREOReceitasEDespesasSaude.xml".
#include "exports/sigap/rreo/EscritoresRREOAnexos.h"

#include "exports/sigap/FormatoSigap.h"
#include "exports/sigap/rreo/SaidaRREO.h"
#include "shell/Rotinas.h"

namespace sigap {

namespace {

// A percentage of a zero base is no percentage: zero, never an infinity.
double percentual(double parte, double base) { return base == 0 ? 0.0 : parte / base * 100.0; }
} // namespace

// Turns each coded line of the copy into a row, choosing the elements by the line's group, and
// gathers the remaining subfunctions into one row afterwards. Headings and missing year rows come
// last, because some of them depend on which accounts were already written.
ResultadoArquivo RREOreceitasedespesasSaude(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOReceitasEDespesasSaude.XML"));
    const bool de2014 = ctx.layout == Layout::De2014;
    // In the last bimester of the year the unprocessed commitments count as executed, which adds
    // them to some totals of the 2014 layout.
    const bool sexto = ctx.BimestreRREO() == 6;
    // Every row has the fields of all sections of the annex; the group decides which of them are
    // filled.
    SaidaRREO s(ctx, QStringLiteral("cdsRREO12_sigap"), QStringLiteral("ass"),
                {L("PrevisaoInicial"), L("PrevisaoAtualizada"), L("ReceitaRealateBim"), L("PercReceitaRealateBim"),
                 L("DotacaoInicial"), L("DotacaoAtualizada"), L("DespEmpateBim"), L("VlrPerc01"), L("VlrPerc02"),
                 L("DespLiqateBim"), L("DespInscRAPNProcessados"), L("PercDespExecateBim"), L("RAPInscritos"),
                 L("RAPCancelados"), L("RAPPagos"), L("RAPaPagar"), L("ParcelaConsideradaNoLimite"), L("SaldoInicial"),
                 L("DespesasCusteadas"), L("SaldoFinal"), L("ValorUnico")});
    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO12_SIGAP.XML");
    TClientDataSet fonte(QStringLiteral("cdsRREO12"));
    // The sort is needed by the calculation, not just for looks: the base comes from group 2 and
    // the numerator from group 20, and both must be read before group 30 divides them.
    CarregaCopia(ctx, chave, fonte, QStringLiteral("GRUPO;ORDEM"));

    // The annex lists every other subfunction on a line of its own under one
    // code; the court takes them (and every line without a code) as one row.
    enum { PrevIni, PrevAtu, Periodo, Acumulada, NProc };
    // In the same order as the enum above, which indexes both this list and soma.
    const char *const somadas[] = {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "NPROCESSADO"};
    double soma[5] = {0, 0, 0, 0, 0};
    // Figures picked up from certain groups during the loop and used later: the first two by group
    // 30, the other two by the older layout's row of other subfunctions.
    double base = 0, numerador = 0, periodoTotal81 = 0, acumuladaTotal81 = 0;
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
        auto num = [&](const char *coluna) { return ColunaNumero(fonte, L(coluna), chave); };
        const QString codigo = c("SIGAPLRF_RO").toString();
        if (codigo == L("0000000000000000") || codigo == L("0116100700000000")) {
            for (int i = 0; i < 5; ++i)
                if (de2014 || i != NProc)
                    soma[i] += num(somadas[i]);
            // A summed line gets no row and none of the group handling below.
            continue;
        }
        s.nova(codigo, c("NOME").toString());
        // The same source columns mean different things in different sections: PREV_INICIAL is a
        // forecast, an appropriation, an inscribed amount or an opening balance. Groups between
        // the ranges below get a row without amounts.
        const int grupo = c("GRUPO").toInt();
        auto despesa = [&] {
            s.valor(L("DotacaoInicial"), c("PREV_INICIAL"));
            s.valor(L("DotacaoAtualizada"), c("PREV_ATUAL"));
            s.valor(L("DespEmpateBim"), c("PERIODO"));
            s.valor(L("VlrPerc01"), c("PERC_EMP"));
            s.valor(L("DespLiqateBim"), c("ACUMULADA"));
            s.valor(L("VlrPerc02"), c("PERC"));
            if (!de2014)
                return;
            s.valor(L("DespInscRAPNProcessados"), c("NPROCESSADO"));
            // The single value is the liquidated plus the unprocessed amount, filled at year end
            // only: 900 and 100 give 1000.
            if (sexto)
                s.calculado(L("ValorUnico"), num("ACUMULADA") + num("NPROCESSADO"));
        };
        if (grupo <= 4) {
            s.valor(L("PrevisaoInicial"), c("PREV_INICIAL"));
            s.valor(L("PrevisaoAtualizada"), c("PREV_ATUAL"));
            s.valor(L("ReceitaRealateBim"), c("ACUMULADA"));
            // Only the older layout passes the percentage through PercentualLimitado; the 2014
            // layout takes it as stored.
            s.valor(L("PercReceitaRealateBim"), de2014 ? c("PERC") : PercentualLimitado(c("PERC")));
            // Rounded to cents before it serves as the divisor. If group 2 has several lines, the
            // last in ORDEM is the one kept.
            if (grupo == 2)
                base = ARREDONDA(2, num("ACUMULADA"));
        } else if (grupo <= 20) {
            despesa();
            // Runs after despesa and replaces its percentages. The second becomes liquidated over
            // updated appropriation, so 450 of 600 gives 75; if either is not positive, the stored
            // PERC that despesa wrote remains.
            if (de2014 && (grupo == 5 || grupo == 6)) {
                s.valor(L("VlrPerc01"), c("PERC"));
                if (num("ACUMULADA") > 0 && num("PREV_ATUAL") > 0)
                    s.calculado(L("VlrPerc02"), num("ACUMULADA") / num("PREV_ATUAL") * 100.0);
            }
            // Includes the unprocessed commitments in every bimester, not just the sixth.
            if (grupo == 20)
                numerador = ARREDONDA(2, num("ACUMULADA") + num("NPROCESSADO"));
        } else if (grupo == 30) {
            // The 2014 layout recomputes the percentage applied to health from the two figures
            // kept above: 180 over a base of 1200 gives 15. Without a group 2 line the base is
            // zero and so is the result. The older layout takes the figure from the copy.
            if (de2014)
                s.calculado(L("ValorUnico"), percentual(numerador, base));
            else
                s.valor(L("ValorUnico"), c("ACUMULADA"));
        } else if (grupo == 40) {
            s.valor(L("ValorUnico"), c("ACUMULADA"));
        } else if (grupo >= 50 && grupo <= 59) {
            s.valor(L("RAPInscritos"), c("PREV_INICIAL"));
            s.valor(L("RAPCancelados"), c("PREV_ATUAL"));
            s.valor(L("RAPPagos"), c("PERIODO"));
            s.valor(L("RAPaPagar"), c("ACUMULADA"));
            s.valor(L("ParcelaConsideradaNoLimite"), c("NPROCESSADO"));
        } else if (grupo >= 60 && grupo <= 79) {
            // This section has three amounts; PERIODO and NPROCESSADO have no element in it and
            // are not written.
            s.valor(L("SaldoInicial"), c("PREV_INICIAL"));
            s.valor(L("DespesasCusteadas"), c("PREV_ATUAL"));
            s.valor(L("SaldoFinal"), c("ACUMULADA"));
        } else if (grupo >= 80) {
            despesa();
            // The total line of the expenses by subfunction, against which the older layout
            // measures the share of the other subfunctions.
            if (grupo == 81) {
                periodoTotal81 = num("PERIODO");
                acumuladaTotal81 = num("ACUMULADA");
            }
        }
        s.grava();
        Progresso(ctx, ++n, total);
    }

    // Written even when the copy had no such line, with zero sums.
    s.nova(L("0116100700000000"), U("Outras Subfunções"));
    if (de2014) {
        s.calculado(L("DotacaoInicial"), soma[PrevIni]);
        s.calculado(L("DotacaoAtualizada"), soma[PrevAtu]);
        s.calculado(L("DespEmpateBim"), soma[Periodo]);
        s.calculado(L("DespLiqateBim"), soma[Acumulada]);
        s.calculado(L("DespInscRAPNProcessados"), soma[NProc]);
        // Measured against the updated appropriation; percentual covers an appropriation of zero.
        s.calculado(L("VlrPerc01"), soma[Periodo] != 0 ? percentual(soma[Periodo], soma[PrevAtu]) : 0.0);
        const double executado = soma[Acumulada] + (sexto ? soma[NProc] : 0.0);
        // The unprocessed part enters only in the sixth bimester: with 800 liquidated, 100
        // unprocessed and 1200 appropriated the result is 75 then, and about 66.67 before. Nothing
        // liquidated gives zero, whatever is unprocessed.
        s.calculado(L("VlrPerc02"), soma[Acumulada] != 0 ? percentual(executado, soma[PrevAtu]) : 0.0);
        if (sexto)
            s.calculado(L("ValorUnico"), soma[Acumulada] + soma[NProc]);
    } else {
        // The older layout cuts its sums like stored amounts.
        s.valor(L("DotacaoInicial"), soma[PrevIni]);
        s.valor(L("DotacaoAtualizada"), soma[PrevAtu]);
        s.valor(L("DespEmpateBim"), soma[Periodo]);
        s.valor(L("DespLiqateBim"), soma[Acumulada]);
        // Here the percentages are shares of the group 81 totals, not of the appropriation: 50 out
        // of 400 gives 12.5. Without a group 81 line they are zero.
        s.valor(L("VlrPerc01"), percentual(soma[Periodo], periodoTotal81));
        s.valor(L("VlrPerc02"), percentual(soma[Acumulada], acumuladaTotal81));
    }
    s.grava();

    static const LinhaFixa cabecalhos[] = {
        {"0116000000000000", "DEMONSTRATIVO DA RECEITA DE IMPOSTOS LÍQUIDA E DAS DESPESAS PRÓPRIAS COM AÇÕES E "
                             "SERVIÇOS PÚBLICOS DE SAÚDE"},
        {"0116010000000000", "RECEITAS PARA APURAÇÃO DA APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"},
        {"0116010400000000", "RECEITAS ADICIONAIS PARA FINANCIAMENTO DA SAÚDE"},
        {"0116020000000000", "DESPESAS COM SAÚDE (Por Grupo de Natureza da Despesa)"},
        {"0116030000000000", "DESPESAS COM SAÚDE NÃO COMPUTADAS PARA FINS DE APURAÇÃO DO PERCENTUAL MÍNIMO"},
        {"0116030400000000", "OUTRAS AÇÕES E SERVIÇOS NÃO COMPUTADOS"},
        {"0116070000000000", "EXECUÇÃO DE RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADES DE CAIXA"},
        {"0116080000000000", "CONTROLE DAS DESPESAS CUSTEADAS COM DISPONIBILIDADE DE CAIXA VINCULADA AOS RESTOS A PAGAR "
                             "CANCELADOS OU PRESCRITOS CONSIDERADOS PARA FINS DE CUMPRIMENTO DO LIMITE"},
        {"0116090000000000", "CONTROLE DAS DESPESAS CUSTEADAS COM RECURSOS VINCULADOS À PARCELA DO PERCENTUAL MÍNIMO "
                             "NÃO APLICADA EM AÇÕES E SERVIÇOS DE SAÚDE EM EXERCÍCIOS ANTERIORES"},
        {"0116100000000000", "DESPESAS COM SAÚDE"}};
    // Two headings depend on the layout, and the second of them also on the copy, whose own line
    // wins over an empty heading. The others are written without asking whether the account
    // exists.
    for (const LinhaFixa &l : cabecalhos) {
        const QString conta = L(l.conta);
        if (conta == L("0116010400000000") && !de2014)
            continue;
        if (conta == L("0116030400000000") && (!de2014 || s.temConta(conta)))
            continue;
        s.cabecalho(conta, U(l.descricao));
    }

    // Every year of the unpaid commitments and of the unmet minimum has its
    // row, at zero when the annex had none. The court's texts, as they are.
    static const LinhaFixa restos[] = {
        {"0116070100000000", "Inscritos em -Exercício de Referência-"},
        {"0116070200000000", "Inscritos em -Exercício de Referência-1"},
        {"0116070300000000", "Inscritos em -Exercício de Referência-2"},
        {"0116070400000000", "Inscritos em -Exercício de Referência-3"},
        {"0116070500000000", "Inscritos em -Exercício de Referência-4"},
        {"0116080100000000", "Inscritos em -Exercício de Referência-"},
        {"0116080200000000", "Inscritos em -Exercício de Referência-1"},
        {"0116080300000000", "Inscritos em -Exercício de Referência-2"},
        {"0116080400000000", "Inscritos em -Exercício de Referência-3"},
        {"0116080500000000", "Inscritos em -Exercício de Referência-4"},
        {"0116090200000000", "Diferença de limite não cumprido em -Exercicio de Referência-1"},
        {"0116090300000000", "Diferença de limite não cumprido em -Exercicio de Referência-2"},
        {"0116090400000000", "Diferença de limite não cumprido em -Exercicio de Referência-3"}};
    // Runs after all the copy's rows are in, so temConta sees them and a year with figures is not
    // followed by a second, empty row.
    for (const LinhaFixa &l : restos)
        if (!s.temConta(L(l.conta)))
            s.cabecalho(L(l.conta), U(l.descricao));
    return s.gera(QStringLiteral("RREOReceitasEDespesasSaude"));
}

} // namespace sigap
