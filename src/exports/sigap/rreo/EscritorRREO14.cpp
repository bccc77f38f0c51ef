// Annex XIV: the simplified summary of the bimester's statements,
// "RREODemonstrativoSimplificado.xml", from the annex's three copies and the
// summary of unpaid commitments that the annex VII file stored.
#include "exports/sigap/rreo/EscritoresRREOAnexos.h"

#include "exports/sigap/FormatoSigap.h"
#include "exports/sigap/rreo/SaidaRREO.h"

namespace sigap {

// Builds one output dataset from four stored sources and turns it into the XML. The sources are
// loaded first and the period of the unpaid commitments is checked, so a failure stops the run
// before the first row is made. Copy 1 feeds several sections and is walked again from the top for
// each, with its cursor shared by the loops and the small functions that read the current line. A
// row is opened, filled and then saved with s.grava. Fixed heading rows follow the data, and
// s.gera comes last.
ResultadoArquivo RREOdemonstrativosimplificado(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREODemonstrativoSimplificado.xml"));
    const bool de2014 = ctx.layout == Layout::De2014;
    // The third argument lists the value columns, and "reo" is the prefix of the field names in
    // the dataset, as in reoBimestre. Calls on s name a column without the prefix, while direct
    // access through saida needs it.
    SaidaRREO s(ctx, QStringLiteral("cdsRREO14_sigap"), QStringLiteral("reo"),
                {L("RealizadoNoBim"), L("RealizadaAteBim"), L("MetaFixada"), L("Resultadoatebimestre"),
                 L("PercRelacaMeta"), L("InscritosaoFinalExercAnterior"), L("Cancelados"), L("Pagos"), L("Saldo"),
                 L("ValorApurateBim"), L("PercAplicateBim"), L("SaldoNaoRealiz"), L("SaldoARealizar"),
                 L("ValorProjAtExercAnterior"), L("ValorDecExerProj"), L("ValorVigExerProj"),
                 L("ValorTriQuiExerProj"), L("PercMinimoExerc"), L("ValorUnico")});
    // Section 3 needs the dataset itself, because it fills the identification fields from its
    // source.
    TClientDataSet &saida = s.dataset();

    // Every source is read before anything is written: a missing one fails
    // the file, never leaving rows of another bimester in it.
    const QString chave1 = ChaveBimestre(ctx, "_RREO_ANEXO14_SIGAP1.XML");
    const QString chave2 = ChaveBimestre(ctx, "_RREO_ANEXO14_SIGAP2.XML");
    const QString chave3 = ChaveBimestre(ctx, "_RREO_ANEXO14_SIGAP3.XML");
    const QString chaveRP = ChaveResumoRP(ctx);
    TClientDataSet copia1(QStringLiteral("cdsRREO14p1")), copia2(QStringLiteral("cdsRREO14p2")),
        copia3(QStringLiteral("cdsRREO14p3")), resumo(QStringLiteral("cdsRREO14"));
    // Only copy 1 is loaded with an order. Section 6 depends on it, since a line there can take
    // over the suffix set by the line before it.
    CarregaCopia(ctx, chave1, copia1, QStringLiteral("ORDEM"));
    CarregaCopia(ctx, chave2, copia2);
    CarregaCopia(ctx, chave3, copia3);
    // The result is tested here so that the message can tell the user which other annex has to be
    // generated first.
    if (!CarregaFonte(ctx, chaveRP, resumo))
        throw ErroArquivoSigap(QStringLiteral("O resumo dos restos a pagar \"%1\" não foi encontrado: gere o arquivo do "
                                              "Anexo VII deste bimestre junto com o do Anexo XIV.")
                                   .arg(chaveRP)
                                   .toStdString());
    // Every line is checked, and both fields must match: a bimester number such as 2 comes back
    // each year, so it cannot tell the years apart without DataReferencia. An empty summary passes
    // and gives section 3 nothing to write.
    for (resumo.First(); !resumo.Eof(); resumo.Next())
        if (Coluna(resumo, L("rapBimestre"), chaveRP).toInt() != ctx.BimestreRREO() ||
            Coluna(resumo, L("rapMesAnoMovimento"), chaveRP).toString() != ctx.DataReferencia)
            throw ErroArquivoSigap(QStringLiteral("O resumo dos restos a pagar \"%1\" é de outro período (%2): gere o "
                                                  "arquivo do Anexo VII deste bimestre junto com o do Anexo XIV.")
                                       .arg(chaveRP, resumo.FieldByName(L("rapMesAnoMovimento"))->AsString())
                                       .toStdString());

    const int total = copia1.RecordCount() * 2 + copia2.RecordCount() + copia3.RecordCount() + resumo.RecordCount();
    // One counter runs through the sections, so the progress goes on from one to the next instead
    // of starting again.
    int n = 0;
    // Reads the line on which copia1 now stands. The fill functions passed to linhasCopia1 use it,
    // so they must not move that cursor.
    auto c1 = [&](const char *coluna) { return Coluna(copia1, L(coluna), chave1); };
    // The selected lines of copy 1 in some groups, in ORDEM order.
    auto linhasCopia1 = [&](const std::function<bool(int)> &doGrupo, const std::function<void(int)> &preenche) {
        for (copia1.First(); !copia1.Eof(); copia1.Next()) {
            const int grupo = c1("GRUPO").toInt();
            if (!doGrupo(grupo))
                continue;
            // Counted before the selection test, so lines of the group that give no row still move
            // the progress on.
            Progresso(ctx, ++n, total);
            const QVariant codigo = c1("SIGAPLRF_RO");
            if (!LinhaSelecionada(codigo))
                continue;
            // The row is open only between nova and grava, and preenche has to set its values
            // there. It receives the group because the first section treats one group differently.
            s.nova(codigo.toString(), c1("DISCRICAO").toString());
            preenche(grupo);
            s.grava();
        }
    };

    // 1: budget balance, expenses by function, net current revenue, pensions.
    linhasCopia1([](int g) { return g <= 4; }, [&](int grupo) {
        // In the 2014 layout a group 3 line carries a single figure: an ACUMULADA of 1500 goes to
        // both RealizadaAteBim and ValorUnico, and PERIODO is not used. The other groups, and
        // group 3 in any other layout, take the two columns below.
        if (de2014 && grupo == 3) {
            s.valor(L("RealizadaAteBim"), c1("ACUMULADA"));
            s.valor(L("ValorUnico"), c1("ACUMULADA"));
        } else {
            s.valor(L("RealizadoNoBim"), c1("PERIODO"));
            s.valor(L("RealizadaAteBim"), c1("ACUMULADA"));
        }
    });
    // 2: nominal and primary results against their goals.
    linhasCopia1([](int g) { return g == 5; }, [&](int) {
        // For group 5 the PREV_INICIAL column supplies the goal, not a budget forecast.
        s.valor(L("MetaFixada"), c1("PREV_INICIAL"));
        s.valor(L("Resultadoatebimestre"), c1("ACUMULADA"));
        s.valor(L("PercAplicateBim"), c1("PERC"));
    });
    // 3: unpaid commitments by branch, as the annex VII file wrote them.
    for (resumo.First(); !resumo.Eof(); resumo.Next(), Progresso(ctx, ++n, total)) {
        auto r = [&](const char *coluna) { return Coluna(resumo, L(coluna), chaveRP); };
        // The row is opened on the dataset and not through s.nova, because entity, bimester and
        // period are taken from the summary. That leaves the filling of all its fields to this
        // loop; s.grava still closes it.
        saida.Append();
        // These 15 columns and the four filled from the summary below make up the 19 declared for
        // the output. A column added to the declaration needs a place in one of the two sets.
        for (const char *v : {"RealizadoNoBim", "RealizadaAteBim", "MetaFixada", "Resultadoatebimestre",
                              "PercRelacaMeta", "ValorApurateBim", "PercAplicateBim", "SaldoNaoRealiz",
                              "SaldoARealizar", "ValorProjAtExercAnterior", "ValorDecExerProj", "ValorVigExerProj",
                              "ValorTriQuiExerProj", "PercMinimoExerc", "ValorUnico"})
            s.texto(L(v), QStringLiteral("0.00"));
        saida.FieldByName(QStringLiteral("reoCodigoEntidade"))->SetValue(r("rapCodigoEntidade"));
        saida.FieldByName(QStringLiteral("reoBimestre"))->SetValue(r("rapBimestre"));
        saida.FieldByName(QStringLiteral("reoMesAnoMovimento"))->SetAsString(r("rapMesAnoMovimento").toString());
        saida.FieldByName(QStringLiteral("reoContaLRF"))->SetAsString(r("rapContaLRF").toString());
        saida.FieldByName(QStringLiteral("reoDescricaoContaLRF"))->SetAsString(r("rapDescricaoContaLRF").toString());
        // The amounts are copied as text, without passing through s.valor, so they match the annex
        // VII file character for character.
        s.texto(L("InscritosaoFinalExercAnterior"), r("rapInscricao").toString());
        s.texto(L("Cancelados"), r("rapCancelamento").toString());
        s.texto(L("Pagos"), r("rapPagamento").toString());
        s.texto(L("Saldo"), r("rapSaldo").toString());
        s.grava();
    }
    // 4: education minimums. The court's text cannot carry "<" or ">".
    for (copia2.First(); !copia2.Eof(); copia2.Next(), Progresso(ctx, ++n, total)) {
        auto c = [&](const char *coluna) { return Coluna(copia2, L(coluna), chave2); };
        const int seq = c("SEQ").toInt();
        QString nome = c("NOME").toString();
        nome.replace(QLatin1Char('<'), QLatin1Char('[')).replace(QLatin1Char('>'), QLatin1Char(']'));
        // SEQ 1 and 2 have codes of their own. A line with another SEQ still gives a row, with its
        // name and figures but an empty code.
        s.nova(seq == 1 ? L("0118070100000000") : seq == 2 ? L("0118070300000000") : QString(), nome);
        s.valor(L("ValorApurateBim"), c("ACUMULADO"));
        s.valor(L("PercAplicateBim"), c("APLICADO"));
        s.grava();
    }
    // 5: credit operations against the net capital expense.
    for (copia3.First(); !copia3.Eof(); copia3.Next(), Progresso(ctx, ++n, total)) {
        auto c = [&](const char *coluna) { return Coluna(copia3, L(coluna), chave3); };
        const int seq = c("SEQ").toInt();
        // Code and description depend on SEQ alone, and the source's own description is not read.
        // Lines other than 1 and 5 keep their two figures under an empty code and description.
        if (seq == 1)
            s.nova(L("0118080100000000"), U("Receita de Operação de Crédito"));
        else if (seq == 5)
            s.nova(L("0118080200000000"), U("Despesa de Capital Líquida"));
        else
            s.nova(QString(), QString());
        s.valor(L("ValorApurateBim"), c("ACUMULADA"));
        s.valor(L("SaldoNaoRealiz"), c("SALDO"));
        s.grava();
    }
    // 6: the actuarial projection, written under each of the four horizons'
    // codes with the same figures, as the court's layout asks.
    for (int passo = 1; passo <= 4; ++passo) {
        QString sufixo;
        for (copia1.First(); !copia1.Eof(); copia1.Next()) {
            // ORDEM is compared as a decimal number, so a line at 27.5 stays out instead of being
            // rounded up to 28.
            if (c1("GRUPO").toInt() != 13 || c1("ORDEM").toDouble() < 28)
                continue;
            const int ordem = c1("ORDEM").toInt();
            if (ordem == 28)
                sufixo = L("000000");
            else if (ordem == 30)
                sufixo = L("010000");
            else if (ordem == 31)
                sufixo = L("020000");
            else if (ordem == 32)
                sufixo = L("030000");
            // The code has 16 digits: with passo 2 and ORDEM 30, "011809", "02", "01" and "010000"
            // join into 0118090201010000, which belongs under the heading 0118090200000000 below.
            s.nova(L("011809") + QStringLiteral("%1").arg(passo, 2, 10, QLatin1Char('0')) + L("01") + sufixo,
                   c1("DISCRICAO").toString());
            // Each of these four lines keeps its figure in a different source column and sends it
            // to a different output column. Lines with another ORDEM get a row without a figure
            // set here.
            if (ordem == 28)
                s.valor(L("ValorProjAtExercAnterior"), c1("PREV_INICIAL"));
            else if (ordem == 30)
                s.valor(L("ValorDecExerProj"), c1("PREV_ATUAL"));
            else if (ordem == 31)
                s.valor(L("ValorVigExerProj"), c1("PERIODO"));
            else if (ordem == 32)
                s.valor(L("ValorTriQuiExerProj"), c1("ACUMULADA"));
            s.grava();
        }
    }
    // 7: asset sales; 8: health.
    linhasCopia1([](int g) { return g == 14; }, [&](int) {
        s.valor(L("ValorApurateBim"), c1("ACUMULADA"));
        s.valor(L("SaldoNaoRealiz"), c1("SALDO"));
    });
    // SALDO changes its meaning with the group: a balance still to be realized in group 14, the
    // percentage applied in group 15.
    linhasCopia1([](int g) { return g == 15; }, [&](int) {
        s.valor(L("ValorApurateBim"), c1("ACUMULADA"));
        s.valor(L("PercAplicateBim"), c1("SALDO"));
    });

    // Some of these codes complete a series begun above: section 4 writes 0118070100000000 and
    // 0118070300000000, and the rows ending the same way with 02 and 04 come from here. A code
    // already written by a section should not be repeated in this table.
    static const LinhaFixa cabecalhos[] = {
        {"0118000000000000", "DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA"},
        {"0118010000000000", "BALANÇO ORÇAMENTÁRIO"},
        {"0118010100000000", "RECEITAS"},
        {"0118010200000000", "DESPESAS"},
        {"0118020000000000", "DESPESAS POR FUNÇÃO/SUBFUNÇÃO"},
        {"0118030000000000", "RECEITA CORRENTE LÍQUIDA - RCL"},
        {"0118040000000000", "RECEITASE DESPESAS DOS REGIMES DE PREVIDÊNCIA"},
        {"0118050000000000", "RESULTADOS NOMINAL E PRIMÁRIO"},
        {"0118060000000000", "RESTOS A PAGAR POR PODER E ÓRGÃO"},
        {"0118060100000000", "RESTOS A PAGAR PROCESSADOS"},
        {"0118060103000000", "Poder Judiciário"},
        {"0118060104000000", "Ministério Público"},
        {"0118060200000000", "RESTOS A PAGAR NÃO-PROCESSADOS"},
        {"0118060203000000", "Poder Judiciário"},
        {"0118060204000000", "Ministério Público"},
        {"0118070000000000", "DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO"},
        {"0118070200000000", "Mínimo Anual de 60% do FUNDEB na Remuneração do Magistério com Ensino Fundamental e Médio"},
        {"0118070400000000", "Complementação da União ao FUNDEB"},
        {"0118080000000000", "RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"},
        {"0118090000000000", "PROJEÇÃO ATUARIAL DOS REGIMES DE PREVIDÊNCIA"},
        {"0118090100000000", "Exercício"},
        {"0118090200000000", "10º Exercício"},
        {"0118090300000000", "20º Exercício"},
        {"0118090400000000", "35º Exercício"},
        {"0118100000000000", "RECEITA DA ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS"},
        {"0118110000000000", "DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"},
        {"0118120000000000", "DESPESAS DE CARÁTER CONTINUADO DERIVADAS DE PPP"},
        {"0118120100000000", "Valor Apuração no Exercício Corrente"},
        {"0118120200000000", "Total das Despesas / RCL (%)"}};
    // The headings must be in the dataset before s.gera is called, as it is the last step.
    for (const LinhaFixa &l : cabecalhos)
        s.cabecalho(L(l.conta), U(l.descricao));
    return s.gera(QStringLiteral("RREODemonstrativoSimplificado"));
}

} // namespace sigap
