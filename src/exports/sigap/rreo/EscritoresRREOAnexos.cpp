#include "exports/sigap/rreo/EscritoresRREOAnexos.h"

#include "exports/sigap/FormatoSigap.h"
#include "exports/sigap/rreo/SaidaRREO.h"

#include <QSet>

namespace sigap {

namespace {

// The sixth two-month period closes the year. The writers test it together with the 2014 layout
// before adding unprocessed commitments to liquidated expenses in a single-value element; in the
// other bimesters that element keeps the "0.00" set by nova.
bool sextoBimestre(const ContextoSigap &ctx) { return ctx.BimestreRREO() == 6; }

} // namespace

// ------------------------------------------------------------------ annex I
ResultadoArquivo RREObalancoorcamentario(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOBalancoOrcamentario.xml"));
    // The names listed here become dataset fields with the prefix "boo" in front, and valor finds
    // a field by that same joined name. An element filled further down must therefore appear in
    // this list with identical spelling. Revenue and expense elements share the list, so a revenue
    // row carries the expense elements at "0.00" and the other way round.
    SaidaRREO s(ctx, QStringLiteral("cdsRREO01_sigap"), QStringLiteral("boo"),
                {L("PrevisaoInicial"), L("PrevisaoAtualizada"), L("ReceitaRealnoBim"), L("PercReceitaRealnoBim"),
                 L("ReceitaRealateBim"), L("PercReceitaRealateBim"), L("SaldoaRealizar"), L("DotacaoInicial"),
                 L("CreditosAdicionais"), L("DotacaoAtualizada"), L("DespEmpnoBim"), L("DespEmpateBim"),
                 L("DespLiqnoBim"), L("DespLiqateBim"), L("PercDespLiqateBim"), L("SaldoaLiquidar"),
                 L("DespInscRAPNProcessados"), L("ValorUnico")});
    s.cabecalho(L("0101000000000000"), U("BALANÇO ORÇAMENTÁRIO"));
    s.cabecalho(L("0101010000000000"), U("RECEITAS"));
    s.cabecalho(L("0101020000000000"), U("DESPESAS"));

    // Each balancing line sits on one side of the statement: the deficit code starts with the
    // revenue heading's digits 010101, the surplus code with the expense heading's 010102. That is
    // why each of the two calls of linhas below gets one of them.
    const QString deficit = L("0101010600000000");
    const QString superavit = L("0101020600000000");
    TClientDataSet fonte(QStringLiteral("cdsRREO01_REC"));

    // Lines of one copy; the single-value line (deficit or surplus) gives one
    // row from its first occurrence, with only the single value. A copy
    // without that line gives no such row (an empty code would reach the court).
    auto linhas = [&](const char *sufixo, const QString &unico, const QString &colunaUnico,
                      const std::function<void(const QString &)> &mapeia) {
        // The key names the copy to load and is also handed to every column read, so both must
        // come from the same suffix. For bimester 3 the revenue copy is
        // "BIM3_RREO_ANEXO01_REC_SIGAP.XML". The dataset fonte is shared by both calls, so the
        // revenue lines must be finished before the expense copy is loaded over them.
        const QString chave = ChaveBimestre(ctx, sufixo);
        CarregaCopia(ctx, chave, fonte, QStringLiteral("ORDEM"));
        bool unicoFeito = false;
        PercorreSelecionadas(ctx, fonte, [&](const QString &codigo) {
            // The balancing line leaves through the return below, so mapeia never fills its
            // ordinary columns. If its code comes twice, with 500 and then 700 in the value
            // column, the file gets one row with ValorUnico 500.00 and the second line is dropped.
            // The flag is local to the call, so each copy starts afresh.
            if (codigo == unico) {
                if (!unicoFeito) {
                    s.nova(codigo, Coluna(fonte, QStringLiteral("NOME"), chave).toString());
                    s.valor(L("ValorUnico"), Coluna(fonte, colunaUnico, chave));
                    s.grava();
                    unicoFeito = true;
                }
                return;
            }
            s.nova(codigo, Coluna(fonte, QStringLiteral("NOME"), chave).toString());
            // The mapping has to run between nova and grava: it writes to the row that nova has
            // just opened, and elements it does not name keep their zero.
            mapeia(chave);
            s.grava();
        });
    };

    linhas("_RREO_ANEXO01_REC_SIGAP.XML", deficit, L("ACUMULADA"), [&](const QString &chave) {
        auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
        s.valor(L("PrevisaoInicial"), c("PREV_INICIAL"));
        s.valor(L("PrevisaoAtualizada"), c("PREV_ATUAL"));
        s.valor(L("ReceitaRealnoBim"), c("PERIODO"));
        // Percentages pass through the limiter before they are formatted: 87.5 goes out as it is,
        // while 1250 becomes zero. The amounts around them are written without any ceiling.
        s.valor(L("PercReceitaRealnoBim"), PercentualLimitado(c("PERC1")));
        s.valor(L("ReceitaRealateBim"), c("ACUMULADA"));
        s.valor(L("PercReceitaRealateBim"), PercentualLimitado(c("PERC2")));
        s.valor(L("SaldoaRealizar"), c("AREALIZAR"));
    });
    linhas("_RREO_ANEXO01_DES_SIGAP.XML", superavit, L("DLIQ_ACUM"), [&](const QString &chave) {
        auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
        s.valor(L("DotacaoInicial"), c("DOT_INICIAL"));
        s.valor(L("CreditosAdicionais"), c("CRED_ADD"));
        s.valor(L("DotacaoAtualizada"), c("DOT_ATUAL"));
        s.valor(L("DespEmpnoBim"), c("DEMP_PER"));
        s.valor(L("DespEmpateBim"), c("DEMP_ACUM"));
        s.valor(L("DespLiqnoBim"), c("DLIQ_PER"));
        s.valor(L("DespLiqateBim"), c("DLIQ_ACUM"));
        s.valor(L("PercDespLiqateBim"), c("DLIQ_PERC"));
        s.valor(L("SaldoaLiquidar"), c("SALDO"));
        s.valor(L("DespInscRAPNProcessados"), c("RP_NAO_PROCESSADO"));
        // Adds two numbers read with ColunaNumero and goes through calculado, because the sum is
        // worked out here and not stored: 1000.50 liquidated and 200.25 unprocessed give 1200.75.
        // The surplus line does not come this way; its ValorUnico is DLIQ_ACUM alone.
        if (ctx.layout == Layout::De2014 && sextoBimestre(ctx))
            s.calculado(L("ValorUnico"), ColunaNumero(fonte, L("DLIQ_ACUM"), chave) +
                                             ColunaNumero(fonte, L("RP_NAO_PROCESSADO"), chave));
    });
    return s.gera(QStringLiteral("RREOBalancoOrcamentario"));
}

// ----------------------------------------------------------------- annex II
ResultadoArquivo RREObalancofuncao(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOBalancoFuncao.xml"));
    // Decides both whether the field ValorUnico exists and whether it is filled. The two uses must
    // stay in step, as filling an element that was not declared would look up a field the dataset
    // lacks.
    const bool comUnico = ctx.layout == Layout::De2014;
    QStringList valores = {L("DotacaoInicial"), L("DotacaoAtualizada"), L("DespEmpnoBim"), L("DespEmpateBim"),
                           L("DespLiqnoBim"), L("DespLiqateBim"), L("Perc1DespLiqateBim"), L("Perc2DespLiqateBim"),
                           L("SaldoaLiquidar"), L("RAPNaoProcessados")};
    if (comUnico)
        valores << L("ValorUnico");
    SaidaRREO s(ctx, QStringLiteral("cdsRREO02_sigap"), QStringLiteral("bfu"), valores);
    s.cabecalho(L("0102000000000000"), U("DEMONSTRATIVO DA EXECUÇÃO DAS DESPESAS POR FUNÇÃO/SUBFUNÇÃO"));
    s.cabecalho(L("0102010000000000"), U("FUNÇÃO/SUBFUNÇÃO"));

    TClientDataSet fonte(QStringLiteral("cdsRREO02"));
    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO02_SIGAP.XML");
    const auto num = [&](const char *coluna) { return ColunaNumero(fonte, L(coluna), chave); };
    // The reader c returns the column as stored, for valor to cut to cents, while num returns a
    // number for the sum at the end. Both look at the current line of fonte, so they give the
    // right line only while this callback runs.
    s.linhasSelecionadas(chave, fonte, QStringLiteral("ORDEM"), "NFUNCAO",
                         [&](const SaidaRREO::Leitor &c) {
        s.valor(L("DotacaoInicial"), c("DOT_INICIAL"));
        s.valor(L("DotacaoAtualizada"), c("DOT_ATUAL"));
        s.valor(L("DespEmpnoBim"), c("DEMP_PER"));
        s.valor(L("DespEmpateBim"), c("DEMP_ACUM"));
        s.valor(L("DespLiqnoBim"), c("DLIQ_PER"));
        s.valor(L("DespLiqateBim"), c("DLIQ_ACUM"));
        s.valor(L("Perc1DespLiqateBim"), c("DLIQ_TPERC"));
        s.valor(L("Perc2DespLiqateBim"), c("DLIQ_PERC"));
        s.valor(L("SaldoaLiquidar"), c("SALDO"));
        s.valor(L("RAPNaoProcessados"), c("RP_NAO_PROCESSADO"));
        // With DLIQ_ACUM 300.10 and RP_NAO_PROCESSADO 49.90 the element gets 350.00, in the sixth
        // bimester only. In earlier bimesters of the 2014 layout the element is still present, at
        // "0.00".
        if (comUnico && sextoBimestre(ctx))
            s.calculado(L("ValorUnico"), num("DLIQ_ACUM") + num("RP_NAO_PROCESSADO"));
    });

    // Every government function has its row, at zero when the annex did not
    // report it. The court's list spells function 05 this way.
    static const char *const funcoes[] = {
        "Legislativa", "Judiciária", "Essencial a Justiça", "Administração", "Aefesa Aacional",
        "Segurança Pública", "Relações Exteriores", "Assistência Social", "Previdência Social", "Saúde",
        "Trabalho", "Educação", "Cultura", "Direitos da Cidadania", "Urbanismo",
        "Habitação", "Saneamento", "Gestão Ambiental", "Ciência e Tecnologia", "Agricultura",
        "Organização Agrária", "Indústria", "Comércio e Serviços", "Comunicações", "Energia",
        "Transporte", "Desporto Lazer", "Encargos Especiais", "Reserva de Contingência", "Reserva do RPPS"};
    // The position in the table gives the two digits after 01020101, so the order of the names
    // matters: index 0 makes 0102010101000000 and index 29 makes 0102010130000000. The limit 30
    // must equal the number of names. This loop has to follow the reading of the copy, because
    // temConta only sees rows already posted; run earlier, it would add a zero row beside each
    // reported function.
    for (int i = 0; i < 30; ++i) {
        const QString conta = L("01020101") + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')) + L("000000");
        if (!s.temConta(conta))
            s.cabecalho(conta, U(funcoes[i]));
    }
    return s.gera(QStringLiteral("RREOBalancoFuncao"));
}

// ---------------------------------------------------------------- annex III
ResultadoArquivo RREOreccorrenteliquida(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREORecCorrenteLiquida.xml"));
    QStringList valores;
    // The order of this list is used as an index below. Positions 0 to 10 hold VMR11 down to VMR01
    // and position 11 holds VMR, the reference month; a name inserted among these twelve would
    // shift months into the wrong elements.
    for (int k = 11; k >= 1; --k)
        valores << QStringLiteral("VMR%1").arg(k, 2, 10, QLatin1Char('0'));
    valores << L("VMR") << L("Total") << L("PrevisaoAtualizada");
    SaidaRREO s(ctx, QStringLiteral("cdsRREO03_sigap"), QStringLiteral("rcl"), valores);
    s.cabecalho(L("0103000000000000"), U("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"));
    s.cabecalho(L("0103010000000000"), U("ESPECIFICAÇÃO"));

    TClientDataSet fonte(QStringLiteral("cdsRREO03"));
    // The copy holds 24 months (previous exercise, then this one); the file
    // takes the twelve that end with the bimester's last month.
    const int referencia = 12 + 2 * ctx.BimestreRREO();
    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO03_SIGAP.XML");
    s.linhasSelecionadas(chave, fonte, QStringLiteral("SEQ"), "NOCAT",
                         [&](const SaidaRREO::Leitor &c) {
        double soma = 0;
        // Walks back from the reference month: k is the number of months before it, so k = 0 is
        // the bimester's last month and k = 11 the oldest of the twelve.
        for (int k = 0; k < 12; ++k) {
            // In bimester 3 the reference is 18, so the columns run from VALOR18 back to VALOR07;
            // in bimester 1 it is 14 and they run from VALOR14 to VALOR03, ten of them in the
            // previous exercise. Bimester 6 gives 24 to 13, this exercise alone. The number is
            // padded to two digits to match the column names.
            const QString coluna = QStringLiteral("VALOR%1").arg(referencia - k, 2, 10, QLatin1Char('0'));
            // For k = 0 the index is 11, which is VMR; for k = 11 it is 0, which is VMR11. In
            // bimester 3 VALOR18 thus goes to VMR and VALOR07 to VMR11.
            s.valor(valores.at(11 - k), Coluna(fonte, coluna, chave));
            // Sums the numbers of the source columns, not the texts just written, so cutting each
            // month to cents does not carry over into the total.
            soma += ColunaNumero(fonte, coluna, chave);
        }
        // The total is cut like a stored amount, not rounded.
        s.valor(L("Total"), soma);
        s.valor(L("PrevisaoAtualizada"), c("PREV_ATUAL"));
    });
    return s.gera(QStringLiteral("RREORecCorrenteLiquida"));
}

// ----------------------------------------------------------------- annex IV
ResultadoArquivo RREOdespesareceitarpps(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREODespesaReceitaRPPS.xml"));
    SaidaRREO s(ctx, QStringLiteral("cdsRREO04_sigap"), QStringLiteral("rpps"),
                {L("PrevisaoInicial"), L("PrevisaoAtualizada"), L("ReceitaRealnoBim"), L("ReceitaRealateBim"),
                 L("ReceitaRealateBimExecAnterior"), L("DotacaoInicial"), L("DotacaoAtualizada"), L("DespLiqnoBim"),
                 L("DespLiqateBim"), L("DespLiqateBimExercAnterior"), L("RAPNaoProcessados"), L("ValorUnico"),
                 L("ValorMesAnterior"), L("ValorExercicio"), L("ValorExercicioAnterior")});
    // Section titles with no amounts of their own. They are posted before the copy is read, but
    // their place in the file comes from the account code.
    static const LinhaFixa cabecalhos[] = {
        {"0104000000000000",
         "DEMONSTRATIVO DAS RECEITAS E DESPESAS PREVIDENCIÁRIAS DO REGIME DE PREVIDENCIA  DOS SERVIDORES"},
        {"0104010000000000", "RECEITAS"},
        {"0104020000000000", "DESPESAS"},
        {"0104040000000000", "APORTES DE RECURSOS PARA O REGIME PRÓPRIO DE PREVIDÊNCIA DO SERVIDOR"},
        {"0104050000000000", "RESERVA ORÇAMENTÁRIA DO RPPS"},
        {"0104060000000000", "PREVISÃO ORÇAMENTÁRIA"},
        {"0104060100000000", "VALOR"},
        {"0104070000000000", "BENS E DIREITOS DO RPPS"},
        {"0104080000000000", "RECEITAS INTRA-ORÇAMENTÁRIAS - RPPS"},
        {"0104090000000000", "DESPESAS INTRA-ORÇAMENTÁRIAS - RPPS"}};
    for (const LinhaFixa &l : cabecalhos)
        s.cabecalho(L(l.conta), U(l.descricao));

    TClientDataSet fonte(QStringLiteral("cdsRREO04"));
    s.linhasSelecionadas(ChaveBimestre(ctx, "_RREO_ANEXO04_SIGAP.XML"), fonte, QStringLiteral("SEQ"), "NOME",
                         [&](const SaidaRREO::Leitor &c) {
        // QUADRO tells which part of the statement a line belongs to and so which elements its
        // columns mean: PREV_ATUAL is a revenue forecast in one part, an appropriation in another
        // and a previous month's balance in a third. A number without a case still gives a row
        // with its code and description and all values at "0.00".
        switch (c("QUADRO").toInt()) {
        case 1: case 4: case 7: // revenues
            s.valor(L("PrevisaoInicial"), c("PREV_INICIAL"));
            s.valor(L("PrevisaoAtualizada"), c("PREV_ATUAL"));
            s.valor(L("ReceitaRealnoBim"), c("PERIODO"));
            s.valor(L("ReceitaRealateBim"), c("ACUMULADO"));
            s.valor(L("ReceitaRealateBimExecAnterior"), c("ACUMULADO_ANT"));
            break;
        case 2: case 3: case 8: // expenses and the pension result
            s.valor(L("DotacaoInicial"), c("PREV_INICIAL"));
            s.valor(L("DotacaoAtualizada"), c("PREV_ATUAL"));
            s.valor(L("DespLiqnoBim"), c("PERIODO"));
            s.valor(L("DespLiqateBim"), c("ACUMULADO"));
            s.valor(L("DespLiqateBimExercAnterior"), c("ACUMULADO_ANT"));
            // Intra-budget expenses carry no unpaid commitments in the file.
            if (c("QUADRO").toInt() != 8)
                s.valor(L("RAPNaoProcessados"), c("RP_NAO_PROCESSADO"));
            break;
        case 5: s.valor(L("ValorUnico"), c("ACUMULADO")); break;
        // The source columns are reused here under another meaning: PREV_ATUAL supplies the
        // previous month, ACUMULADO the exercise and ACUMULADO_ANT the previous exercise. The
        // forecast elements of the row stay at zero.
        case 6:
            s.valor(L("ValorMesAnterior"), c("PREV_ATUAL"));
            s.valor(L("ValorExercicio"), c("ACUMULADO"));
            s.valor(L("ValorExercicioAnterior"), c("ACUMULADO_ANT"));
            break;
        default: break;
        }
    });
    return s.gera(QStringLiteral("RREODespesaReceitaRPPS"));
}

// ------------------------------------------------------------------ annex V
ResultadoArquivo RREOresultadonominal(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOResultadoNominal.XML"));
    SaidaRREO s(ctx, QStringLiteral("cdsRREO05_sigap"), QStringLiteral("rn"),
                {L("SaldoExercAnterior"), L("SaldoBimAnterior"), L("SaldoBimAtual"), L("ValorBimestre"),
                 L("ValorAteBimestre"), L("ValorUnico")});
    static const LinhaFixa cabecalhos[] = {{"0106000000000000", "DEMONSTRATIVO DO RESULTADO NOMINAL"},
                                           {"0106010000000000", "DÍVIDA FISCAL LÍQUIDA"},
                                           {"0106020000000000", "RESULTADO NOMINAL"},
                                           {"0106030000000000", "DISCRIMINAÇÃO DA META FISCAL"},
                                           {"0106040000000000", "REGIME PREVIDENCIÁRIO"},
                                           {"0106050000000000", "DÍVIDA FISCAL LÍQUIDA PREVIDENCIÁRIA"}};
    for (const LinhaFixa &l : cabecalhos)
        s.cabecalho(L(l.conta), U(l.descricao));

    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO05_SIGAP.XML");
    TClientDataSet fonte(QStringLiteral("cdsRREO05"));
    CarregaCopia(ctx, chave, fonte, QStringLiteral("GRUPO;SEQ"));
    // One step more than there are lines, kept for the goal row written after the loop. With 10
    // lines the loop moves the progress to 10 of 11 and the last call completes it; with an empty
    // copy the total is 1 instead of 0.
    const int total = fonte.RecordCount() + 1;
    int n = 0;
    // Every line of the copy is written, coded or not: the annex exports them all.
    for (fonte.First(); !fonte.Eof(); fonte.Next(), Progresso(ctx, ++n, total)) {
        auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
        const QString conta = c("SIGAPLRF_RO").toString();
        s.nova(conta, c("NOME").toString());
        // The two deductions of the statement go to the court negated.
        const bool negado = conta == L("0106010203000000") || conta == L("0106050204000000");
        // Picks the route by sign. RetInvertido already returns finished text such as "-1500.00",
        // so it is stored through texto; the other amounts still need the formatting done by
        // valor.
        auto v = [&](const char *elemento, const char *coluna) {
            if (negado)
                s.texto(L(elemento), RetInvertido(c(coluna)));
            else
                s.valor(L(elemento), c(coluna));
        };
        // Groups 1 and 3 hold balances at three dates. Group 2 holds results, so the same columns
        // change meaning: BIM_ANT is the bimester's value and BIM_ATUAL the value up to the
        // bimester. Lines of another group keep zeros beside their code and description.
        switch (c("GRUPO").toInt()) {
        case 1: case 3:
            v("SaldoExercAnterior", "EXER_ANT");
            v("SaldoBimAnterior", "BIM_ANT");
            v("SaldoBimAtual", "BIM_ATUAL");
            break;
        case 2:
            v("ValorBimestre", "BIM_ANT");
            v("ValorAteBimestre", "BIM_ATUAL");
            break;
        default: break;
        }
        s.grava();
    }

    // The goal typed on the annex form; a table without rows is a goal of zero.
    s.nova(L("0106030100000000"), U("META DE RESULTADO NOMINAL FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O "
                                     "EXERCÍCIO DE REFERÊNCIA"));
    TClientDataSet meta(QStringLiteral("cdsRREO05_META"));
    // The row is already open with ValorUnico at "0.00", so a failed load or an empty table needs
    // no branch of its own. Eof is tested only after a successful load, and just the first row of
    // the table is read.
    if (CarregaFonte(ctx, QStringLiteral("RREO_ANEXO05_METAFISCAL.XML"), meta) && !meta.Eof())
        s.valor(L("ValorUnico"), Coluna(meta, L("VALOR"), QStringLiteral("RREO_ANEXO05_METAFISCAL.XML")));
    s.grava();
    Progresso(ctx, total, total);
    return s.gera(QStringLiteral("RREOResultadoNominal"));
}

// ----------------------------------------------------------------- annex VI
ResultadoArquivo RREOresultadoprimario(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOResultadoPrimario.xml"));
    const bool de2014 = ctx.layout == Layout::De2014;
    QStringList valores = {L("PrevisaoAtualizada"), L("ReceitaRealnoBim"), L("ReceitaRealateBim"),
                           L("ReceitaRealateBimExecAnterior"), L("DotacaoAtualizada"), L("DespLiqnoBim"),
                           L("DespLiqateBim"), L("DespLiqateBimExercAnterior"), L("ValorUnico")};
    // ValorUnicoExcAnt exists only in the 2014 layout, while ValorUnico is declared in both
    // because the goal row uses it. It is added at this point so that it stands right after
    // ValorUnico and before the two commitment elements.
    if (de2014)
        valores << L("ValorUnicoExcAnt");
    valores << L("DespInscRAPNProcessados") << L("DespInscRAPNProcessadosExecAnt");
    SaidaRREO s(ctx, QStringLiteral("cdsRREO06_sigap"), QStringLiteral("rp"), valores);
    s.cabecalho(L("0107000000000000"), U("DEMONSTRATIVO DO RESULTADO PRIMÁRIO"));
    s.cabecalho(L("0107050000000000"), U("DESPESAS PRIMÁRIAS"));
    s.cabecalho(L("0107150000000000"), U("DISCRIMINAÇÃO DA META FISCAL"));

    const QString chave = ChaveBimestre(ctx, "_RREO_ANEXO06_SIGAP.XML");
    TClientDataSet fonte(QStringLiteral("cdsRREO06"));
    CarregaCopia(ctx, chave, fonte, QStringLiteral("ORDEM"));
    // The annex spreads these codes over several lines; the court has one
    // row each, with the revenues summed and a fixed description.
    struct Mesclado {
        QString conta, descricao;
        double soma[4] = {0, 0, 0, 0};
    };
    Mesclado mesclados[] = {{L("0107010205000000"), U("     Outras Receitas Tributárias")},
                            {L("0107010505000000"), U("     Outras Transferências Correntes")}};
    // These four columns, the four elements below and the four sums in Mesclado are matched by
    // index: position 1, for example, is PERIODO, ReceitaRealnoBim and soma[1]. A change to one of
    // them must be made in all three.
    const char *const receitas[] = {"PREV_ATUAL", "PERIODO", "ACUMULADA", "ACUM_ANTER"};
    const char *const elementosReceita[] = {"PrevisaoAtualizada", "ReceitaRealnoBim", "ReceitaRealateBim",
                                            "ReceitaRealateBimExecAnterior"};
    // Codes that already have a row, kept trimmed so that trailing blanks do not produce a second
    // row for the same account.
    QSet<QString> escritas;
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next(), Progresso(ctx, ++n, total)) {
        auto c = [&](const char *coluna) { return Coluna(fonte, L(coluna), chave); };
        const QString codigo = c("SIGAPLRF_RO").toString();
        // Adds before the duplicate test below, which skips the later lines of a code. With
        // PERIODO 100, 50 and 25 on three lines of a merged code, the first line makes a row
        // showing 100, the other two only add, and soma[1] ends at 175 for the correction after
        // the loop.
        for (Mesclado &m : mesclados)
            if (codigo == m.conta)
                for (int i = 0; i < 4; ++i)
                    m.soma[i] += ColunaNumero(fonte, L(receitas[i]), chave);
        // The first line of a code makes its row.
        if (!LinhaSelecionada(codigo) || escritas.contains(codigo.trimmed()))
            continue;
        escritas.insert(codigo.trimmed());
        s.nova(codigo, c("TITULO").toString());
        // Group 1 is revenue and groups 3 to 6 are expenses. A selected line of another group is
        // still written, with its code and title and every value at "0.00".
        const int grupo = c("GRUPO").toInt();
        if (grupo == 1) {
            for (int i = 0; i < 4; ++i)
                s.valor(L(elementosReceita[i]), c(receitas[i]));
        } else if (grupo >= 3 && grupo <= 6) {
            s.valor(L("DotacaoAtualizada"), c("PREV_ATUAL"));
            s.valor(L("DespLiqnoBim"), c("PERIODO"));
            s.valor(L("DespLiqateBim"), c("ACUMULADA"));
            s.valor(L("DespLiqateBimExercAnterior"), c("ACUM_ANTER"));
            s.valor(L("DespInscRAPNProcessados"), c("RP_NAO_PROCESSADO"));
            s.valor(L("DespInscRAPNProcessadosExecAnt"), c("RP_NAO_PROCESSADO_ANTER"));
            // The layout test protects ValorUnicoExcAnt, which is declared for 2014 only. Both
            // exercises are added up the same way: 800 accumulated and 150 unprocessed give
            // 950.00, and the previous exercise uses its own two columns.
            if (de2014 && sextoBimestre(ctx)) {
                auto num = [&](const char *coluna) { return ColunaNumero(fonte, L(coluna), chave); };
                s.calculado(L("ValorUnico"), num("ACUMULADA") + num("RP_NAO_PROCESSADO"));
                s.calculado(L("ValorUnicoExcAnt"), num("ACUM_ANTER") + num("RP_NAO_PROCESSADO_ANTER"));
            }
        }
        s.grava();
    }

    // The goal typed on the annex form (its line "META"); none is a goal of zero.
    s.nova(L("0107160000000000"), U("META DE RESULTADO PRIMÁRIO FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O "
                                     "EXERCÍCIO DE REFERÊNCIA"));
    const QString chaveDig = QStringLiteral("RREO_ANEXO06_DIG.XML");
    TClientDataSet dig(QStringLiteral("cdsRREO06_DIG"));
    // The search starts at the row where the load leaves the dataset and stops at the first one
    // whose trimmed CODRE is META, so a second such line has no effect. If none is found,
    // ValorUnico keeps its zero.
    if (CarregaFonte(ctx, chaveDig, dig)) {
        for (; !dig.Eof(); dig.Next())
            if (Coluna(dig, L("CODRE"), chaveDig).toString().trimmed() == L("META")) {
                s.valor(L("ValorUnico"), Coluna(dig, L("VALOR01"), chaveDig));
                break;
            }
    }
    s.grava();

    // Merged sums are cut like stored amounts, not rounded.
    TClientDataSet &saida = s.dataset();
    // Runs once all rows are posted, because it moves the dataset to another row and reopens it. A
    // merged code that made no row is skipped, not created.
    for (const Mesclado &m : mesclados) {
        if (!saida.Locate(QStringLiteral("rpContaLRF"), {m.conta}))
            continue;
        saida.Edit();
        saida.FieldByName(QStringLiteral("rpDescricaoContaLRF"))->SetAsString(m.descricao);
        // The same valor used for new rows works here, since it writes to the dataset's current
        // row, now the one found by Locate. The first line's four amounts are replaced by the
        // sums; the other elements of the row stay untouched.
        for (int i = 0; i < 4; ++i)
            s.valor(L(elementosReceita[i]), m.soma[i]);
        saida.Post();
    }
    return s.gera(QStringLiteral("RREOResultadoPrimario"));
}

void RegistraEscritoresRREOAnexos()
{
    // Each call ties an annex to a single step: the text shown while it runs and the writer to
    // call. Nothing is generated here; the writers are passed as function pointers, so a new annex
    // needs its own entry to take part in a run.
    RegistraEtapas(Anexo::RREO1, {{QStringLiteral("Gerando Anexo I"), {}, RREObalancoorcamentario, true}});
    RegistraEtapas(Anexo::RREO2, {{QStringLiteral("Gerando Anexo II"), {}, RREObalancofuncao, true}});
    RegistraEtapas(Anexo::RREO3, {{QStringLiteral("Gerando Anexo III"), {}, RREOreccorrenteliquida, true}});
    RegistraEtapas(Anexo::RREO4, {{QStringLiteral("Gerando Anexo IV"), {}, RREOdespesareceitarpps, true}});
    RegistraEtapas(Anexo::RREO5, {{QStringLiteral("Gerando Anexo V"), {}, RREOresultadonominal, true}});
    RegistraEtapas(Anexo::RREO6, {{QStringLiteral("Gerando Anexo VI"), {}, RREOresultadoprimario, true}});
    RegistraEtapas(Anexo::RREO7, {{QStringLiteral("Gerando Anexo VII"), {}, RREOrestosapagar, true}});
    RegistraEtapas(Anexo::RREO8, {{QStringLiteral("Gerando Anexo VIII"), {}, RREOreceitasedespesasmde, true}});
    RegistraEtapas(Anexo::RREO9, {{QStringLiteral("Gerando Anexo IX"), {}, RREOoperacdecreditodespcapital, true}});
    RegistraEtapas(Anexo::RREO11, {{QStringLiteral("Gerando Anexo XI"), {}, RREOalienacaoativoaplicrecursos, true}});
    RegistraEtapas(Anexo::RREO12, {{QStringLiteral("Gerando Anexo XII"), {}, RREOreceitasedespesasSaude, true}});
    RegistraEtapas(Anexo::RREO14, {{QStringLiteral("Gerando Anexo XIV"), {}, RREOdemonstrativosimplificado, true}});
}

} // namespace sigap
