// Annex VIII: education (MDE and FUNDEB), "RREOReceitasEDespesasMDE.xml";
// annex IX: credit operations against capital expenses,
// "RREOOperacDeCreditoDespCapital.xml"; annex XI: asset sales and the use of
// their proceeds, "RREOAlienacaoAtivoAplicRecursos.xml".
#include "exports/sigap/rreo/EscritoresRREOAnexos.h"

#include "exports/sigap/FormatoSigap.h"
#include "exports/sigap/rreo/SaidaRREO.h"

namespace sigap {

// Three writers turn the stored lines of annexes VIII, IX and XI into output datasets and then
// into XML. Each declares its columns and their prefix, loads its source under a key for the
// bimester, and maps source columns to output columns by the table, part or group a line belongs
// to. The same source column can therefore mean different things from one line to the next. Fixed
// headings are added after the data, and s.gera closes the work. The education writer also
// corrects finished rows just before that call, and the asset writer holds its balances back until
// its loop is over.
ResultadoArquivo RREOreceitasedespesasmde(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOReceitasEDespesasMDE.XML"));
    // Kept apart from the other columns because the list is used twice: to declare the output and,
    // near the end, to copy the net FUNDEB result from one row to another.
    const QStringList receitas = {L("PrevisaoInicial"), L("PrevisaoAtualizada"), L("ReceitaRealnoBim"),
                                  L("ReceitaRealateBim"), L("PercReceitaRealateBim")};
    SaidaRREO s(ctx, QStringLiteral("cdsRREO08_sigap"), QStringLiteral("mde"),
                receitas + QStringList{L("DotacaoInicial"), L("DotacaoAtualizada"), L("DespLiqnoBim"), L("DespLiqateBim"),
                                       L("PercDespLiqateBim"), L("SaldoateBim"), L("RAPCancelados"), L("ValorUnico"),
                                       L("ValorFundeb"), L("ValorFundef"), L("DespInscRAPNProcessados")});
    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO08_SIGAP.XML");
    TClientDataSet fonte(QStringLiteral("cdsRREO08"));
    // The deductions from the revenues, stored as positive amounts.
    static const QStringList deducoes = {L("0110010101110500"), L("0110010101120500"), L("0110010101130500"),
                                         L("0110010101140500"), L("0110010101150500")};
    // The source arrives here empty and is read through this call, in QUADRO and SEQ order. The
    // function passed in only sets values: unlike the loops of the other two writers, it neither
    // opens nor saves a row.
    s.linhasSelecionadas(chave, fonte, QStringLiteral("QUADRO;SEQ"), "NOME", [&](const SaidaRREO::Leitor &c) {
        // Trimmed because the comparisons with fixed codes below are exact: a code stored with
        // trailing spaces would miss them and keep its sign.
        const QString aparado = c("SIGAPLRF_RO").toString().trimmed();
        // Writes one column, with the sign turned when negado is true. RetInvertido's result goes
        // out through s.texto, the plain value through s.valor.
        auto comSinal = [&](bool negado, const char *elemento, const char *coluna) {
            if (negado)
                s.texto(L(elemento), RetInvertido(c(coluna)));
            else
                s.valor(L(elemento), c(coluna));
        };
        const int quadro = c("QUADRO").toInt();
        switch (quadro) {
        case 1: case 3: case 4: case 5: {
            // A deduction changes sign in the four amounts only: 250 stored under 0110010101110500
            // goes out as -250, while its percentage below is not inverted.
            const bool negado = deducoes.contains(aparado);
            comSinal(negado, "PrevisaoInicial", "PREV_INICIAL");
            comSinal(negado, "PrevisaoAtualizada", "PREV_ATUAL");
            comSinal(negado, "ReceitaRealnoBim", "PERIODO");
            comSinal(negado, "ReceitaRealateBim", "ACUMULADO");
            // The revenue percentage goes through PercentualLimitado, while that of the expense
            // tables is passed on as it is.
            s.valor(L("PercReceitaRealateBim"), PercentualLimitado(c("PERCENTUAL")));
            break;
        }
        case 6: case 9: case 10: case 12:
            s.valor(L("DotacaoInicial"), c("PREV_INICIAL"));
            s.valor(L("DotacaoAtualizada"), c("PREV_ATUAL"));
            s.valor(L("DespLiqnoBim"), c("PERIODO"));
            s.valor(L("DespLiqateBim"), c("ACUMULADO"));
            s.valor(L("PercDespLiqateBim"), c("PERCENTUAL"));
            s.valor(L("DespInscRAPNProcessados"), c("RESTOS"));
            // In the last bimester of the year the 2014 layout also takes the paid and unpaid
            // parts as one figure: an ACUMULADO of 900 and RESTOS of 100 give a ValorUnico of
            // 1000. Both are read from fonte, which stands on the same line as c. In other cases
            // ValorUnico is not set for these tables.
            if (ctx.layout == Layout::De2014 && ctx.BimestreRREO() == 6)
                s.calculado(L("ValorUnico"), ColunaNumero(fonte, L("ACUMULADO"), chave) +
                                                 ColunaNumero(fonte, L("RESTOS"), chave));
            break;
        // These tables have a single figure, taken from the accumulated column.
        case 2: case 7: case 8: case 11: s.valor(L("ValorUnico"), c("ACUMULADO")); break;
        case 13:
            // The column names do not describe the content in table 13: PERIODO holds the balance
            // and ACUMULADO the cancelled commitments.
            s.valor(L("SaldoateBim"), c("PERIODO"));
            s.valor(L("RAPCancelados"), c("ACUMULADO"));
            break;
        case 14: {
            // Here the two columns stand for two funds, not two spans of time: ACUMULADO is FUNDEB
            // and PERIODO is FUNDEF. One line of the table is subtracted, so both of its amounts
            // change sign.
            const bool negado = aparado == L("0110144900000000");
            comSinal(negado, "ValorFundeb", "ACUMULADO");
            comSinal(negado, "ValorFundef", "PERIODO");
            break;
        }
        default: break;
        }
    });

    // The table must be added before the correction that follows, because the row that correction
    // edits, 0110020112010000, comes from here and not from the source.
    static const LinhaFixa cabecalhos[] = {
        {"0110000000000000", "DEMONSTRATIVO DAS RECEITAS E DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE"},
        {"0110010000000000", "RECEITAS DO ENSINO"},
        {"0110010100000000", "RECEITA RESULTANTE DE IMPOSTOS (caput do art. 212 da Constituição)"},
        {"0110010200000000", "RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO"},
        {"0110020000000000", "FUNDEB"},
        {"0110020100000000", "RECEITAS DO FUNDEB"},
        {"0110020112010000", "[SE RESULTADO LÍQUIDO DA TRANSFERÊNCIA (13) maior que 0]=ACRÉSCIMO RESULTANTE DAS "
                             "TRANSFERÊNCIAS DO FUNDEB"},
        {"0110020112020000", "[SE RESULTADO LÍQUIDO DA TRANSFERÊNCIA (13) menor que 0]=DECRÉSCIMO RESULTANTE DAS "
                             "TRANSFERÊNCIAS DO FUNDEB"},
        {"0110030000000000", "DESPESAS DO FUNDEB"},
        {"0110040000000000", "DEDUÇÕES PARA FINS DE LIMITE DO FUNDEB PARA PAGAMENTO DOS PROFISSIONAIS DO MAGISTÉRIO"},
        {"0110050000000000", "INDICADORES DO FUNDEB"},
        {"0110060000000000", "CONTROLE DA UTILIZAÇÃO DE RECURSOS NO EXERCÍCIO SUBSEQÜENTE"},
        {"0110070000000000", "MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - DESPESAS CUSTEADAS COM RECEITA RESULTANTE DE "
                             "IMPOSTOS E RECURSOS DO FUNDEB"},
        {"0110080100000000", "RECEITAS COM AÇÕES TÍPICAS DE MDE"},
        {"0110080200000000", "DESPESAS COM AÇÕES TÍPICAS DE MDE"},
        {"0110090000000000", "DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL"},
        {"0110100000000000", "OUTRAS INFORMAÇÕES PARA CONTROLE"},
        {"0110110000000000", "OUTRAS DESPESAS CUSTEADAS COM RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO"},
        {"0110130000000000", "RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADES FINANCEIRA DE RECURSOS DE IMPOSTOS "
                             "VINCULADOS AO ENSINO"},
        {"0110140000000000", "FLUXO FINANCEIRO DOS RECURSOS"}};
    for (const LinhaFixa &l : cabecalhos)
        s.cabecalho(L(l.conta), U(l.descricao));

    // The court's layout shows the net FUNDEB result under the "maior que 0"
    // heading, whatever its sign; the "menor que 0" heading stays at zero.
    TClientDataSet &saida = s.dataset();
    if (saida.Locate(QStringLiteral("mdeContaLRF"), {L("0110020112000000")})) {
        // The texts are set aside first because the next Locate moves the cursor away from the row
        // they come from. They are copied as already formatted, in the order of receitas. If
        // either row is absent, nothing is changed.
        QStringList textos;
        for (const QString &r : receitas)
            textos << saida.FieldByName(L("mde") + r)->AsString();
        if (saida.Locate(QStringLiteral("mdeContaLRF"), {L("0110020112010000")})) {
            saida.Edit();
            for (int i = 0; i < receitas.size(); ++i)
                saida.FieldByName(L("mde") + receitas.at(i))->SetAsString(textos.at(i));
            saida.Post();
        }
    }
    // The older layout leaves out the general total of the MDE expenses.
    if (ctx.layout == Layout::Ate2013 && saida.Locate(QStringLiteral("mdeContaLRF"), {L("0110114500000000")}))
        saida.Delete();
    return s.gera(QStringLiteral("RREOReceitasEDespesasMDE"));
}

// Writes the revenue lines, the expense lines and the three results of the golden rule. The parts
// share one source dataset, so the rows of a part have to be written before the next one is
// loaded.
ResultadoArquivo RREOoperacdecreditodespcapital(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOOperacDeCreditoDespCapital.xml"));
    SaidaRREO s(ctx, QStringLiteral("cdsRREO09_sigap"), QStringLiteral("cdc"),
                {L("PrevisaoAtual"), L("ReceitaRealateBim"), L("SaldonaoRealizado"), L("DotacaoAtual"),
                 L("DespLiqateBim"), L("DespInscRAPNProcessados"), L("SaldonaoExecutado"), L("ValorUnico")});
    // The three parts are saved together by the annex; a part missing from
    // the store fails the file rather than reuse another period's lines.
    TClientDataSet fonte(QStringLiteral("cdsRREO09"));
    int n = 0;
    // The two arrays run in parallel: slot i of colunas feeds slot i of elementos, and a null slot
    // is skipped. Every line of the part gives a row, with no selection by code.
    auto parte = [&](const char *sufixo, const char *const (&elementos)[4], const char *const (&colunas)[4]) {
        const QString chave = ChaveBimestre(ctx, sufixo);
        CarregaCopia(ctx, chave, fonte);
        for (fonte.First(); !fonte.Eof(); fonte.Next(), Progresso(ctx, ++n, 6)) {
            s.nova(Coluna(fonte, L("SIGAPLRF_RO"), chave).toString(), Coluna(fonte, L("NOME"), chave).toString());
            for (int i = 0; i < 4; ++i)
                if (elementos[i])
                    s.valor(L(elementos[i]), Coluna(fonte, L(colunas[i]), chave));
            s.grava();
        }
    };
    // Revenues have three figures, so the fourth slot is null in both arrays.
    parte("_RREO_ANEXO09_SIGAP_R.XML", {"PrevisaoAtual", "ReceitaRealateBim", "SaldonaoRealizado", nullptr},
          {"PREV_ATUAL", "ACUMULADA", "SALDO", nullptr});
    // In the expense part PERIODO holds the amount liquidated up to the bimester and ACUMULADA the
    // unpaid commitments, so the columns cannot be matched by name.
    parte("_RREO_ANEXO09_SIGAP_D.XML", {"DotacaoAtual", "DespLiqateBim", "DespInscRAPNProcessados", "SaldonaoExecutado"},
          {"PREV_ATUAL", "PERIODO", "ACUMULADA", "SALDO"});

    const QString regra = U("RESULTADO PARA APURAÇÃO DA REGRA DE OURO (III)");
    s.cabecalho(L("0111020400000000"), regra);
    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO09_SIGAP_A.XML");
    // Loaded only after both calls of parte, which use the same dataset.
    CarregaCopia(ctx, chave, fonte);
    // The court's texts, the doubled parenthesis included.
    const struct {
        const char *conta, *formula, *coluna;
    } resultados[] = {{"0111020401000000", " = (a - d)", "PREV_ATUAL"},
                      {"0111020402000000", " = (b) - (e + f)", "ACUMULADA"},
                      {"0111020403000000", " = (c - g))", "SALDO"}};
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        // Turns one line into three rows: PREV_ATUAL 10, ACUMULADA 20 and SALDO 30 become a
        // ValorUnico of 10, 20 and 30 under the codes ending in 01, 02 and 03 before the zeros.
        // Without a line in this part, the heading above stays without results.
        for (const auto &r : resultados) {
            s.nova(L(r.conta), regra + L(r.formula));
            s.valor(L("ValorUnico"), Coluna(fonte, L(r.coluna), chave));
            s.grava();
        }
    }
    // The scale is a fixed 6 and not a count of the lines read, so this call brings the progress
    // to its end however many lines the parts had.
    Progresso(ctx, 6, 6);
    s.cabecalho(L("0111000000000000"), U("DEMONSTRATIVO DAS RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"));
    s.cabecalho(L("0111010000000000"), U("RECEITAS"));
    s.cabecalho(L("0111020000000000"), U("DESPESAS"));
    return s.gera(QStringLiteral("RREOOperacDeCreditoDespCapital"));
}

// Takes one ordered copy and sorts its lines by GRUPO: 1 and 2 are revenues, 3 and 4 expenses, 5
// the balance, and higher groups are dropped. The balance becomes three rows after the loop.
ResultadoArquivo RREOalienacaoativoaplicrecursos(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOAlienacaoAtivoAplicRecursos.xml"));
    SaidaRREO s(ctx, QStringLiteral("cdsRREO11_sigap"), QStringLiteral("aar"),
                {L("PrevisaoAtual"), L("ReceitaRealizada"), L("SaldoaRealizar"), L("DotacaoAtual"), L("DespLiqateBim"),
                 L("DespInscRAPNProcessados"), L("SaldoaExecutar"), L("ValorUnico")});
    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO11_SIGAP.XML");
    TClientDataSet fonte(QStringLiteral("cdsRREO11"));
    CarregaCopia(ctx, chave, fonte, QStringLiteral("ORDEM"));
    // The extra step keeps the loop short of the end: with 10 lines it stops at 10 of 11, and the
    // last call, after the balance rows, completes it.
    const int total = fonte.RecordCount() + 1;
    int n = 0;
    bool temSaldo = false;
    // Stays null when there is no group 5 line; the three balance rows are written all the same.
    QVariant saldo[3];
    // The order matters: receita, despesa and saldos below are matched to these columns by
    // position.
    const char *const colunas[] = {"PREV_ATUAL", "ACUMULADA", "SALDO"};
    for (fonte.First(); !fonte.Eof(); fonte.Next(), Progresso(ctx, ++n, total)) {
        auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
        const int grupo = c("GRUPO").toInt();
        // Tested before the selection by code, so a balance line counts even when its code would
        // not be selected. Later ones are skipped, which makes ORDEM decide which line is used.
        if (grupo == 5) {
            // The first balance line gives the three balance rows.
            if (!temSaldo)
                for (int i = 0; i < 3; ++i)
                    saldo[i] = c(colunas[i]);
            temSaldo = true;
            continue;
        }
        if (grupo > 5)
            continue;
        const QVariant codigo = c("SIGAPLRF_RO");
        if (!LinhaSelecionada(codigo))
            continue;
        s.nova(codigo.toString(), c("NOME").toString());
        const char *const receita[] = {"PrevisaoAtual", "ReceitaRealizada", "SaldoaRealizar"};
        const char *const despesa[] = {"DotacaoAtual", "DespLiqateBim", "SaldoaExecutar"};
        // For i = 1, ACUMULADA goes to ReceitaRealizada in group 2 and to DespLiqateBim in group
        // 3. A group below 1 gets its row without values.
        if (grupo == 1 || grupo == 2 || grupo == 3 || grupo == 4)
            for (int i = 0; i < 3; ++i)
                s.valor(L(grupo <= 2 ? receita[i] : despesa[i]), c(colunas[i]));
        s.grava();
    }
    // Follows the order of colunas: PREV_ATUAL is the previous year's balance, ACUMULADA the
    // current year's and SALDO the present one.
    const LinhaFixa saldos[] = {{"0114030101000000", "Exercício anterior"},
                                {"0114030102000000", "Exercício"},
                                {"0114030103000000", "Saldo Atual"}};
    for (int i = 0; i < 3; ++i) {
        s.nova(L(saldos[i].conta), U(saldos[i].descricao));
        s.valor(L("ValorUnico"), saldo[i]);
        s.grava();
    }
    Progresso(ctx, total, total);
    s.cabecalho(L("0114000000000000"), U("DEMONSTRATIVO DA RECEITA DE ALIENAÇÃO DE ATIVOS E APLICAÇÃO DOS RECURSOS"));
    s.cabecalho(L("0114020000000000"), U("DESPESAS"));
    // The leading spaces are part of the description and indent it under its parent.
    s.cabecalho(L("0114020102010000"), U("     Regime Geral da Previdência Social"));
    return s.gera(QStringLiteral("RREOAlienacaoAtivoAplicRecursos"));
}

} // namespace sigap
