/*
 * Writes five RGF files, each by the same path: CRIAR_ARQ, an empty output dataset, the stored
 * copy of the run's period, one output row per chosen source line, fixed heading rows, a sort by
 * account code, and GerarXML. The personnel, guarantee and credit writers choose lines by SIGAP
 * code through LinhasRGF, while the simplified statement chooses them by order number in its own
 * loop. A new row starts with its figures at "0.00", and the writer then replaces those that apply
 * to that line, turning source values into text with RetValor.
 */
#include "exports/sigap/EscritoresRGF.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"

namespace sigap {

namespace {

// The personnel files' headings (accents kept, unlike the lines').
void cabecalhosPessoal(TClientDataSet &saida, const ContextoSigap &ctx, const QStringList &valores)
{
    struct Cabecalho {
        const char *conta, *descricao;
    };
    static const Cabecalho cabecalhos[] = {{"0201000000000000", "DEMONSTRATIVO DA DESPESA COM PESSOAL"},
                                           {"0201010000000000", "DESPESA COM PESSOAL"},
                                           {"0201040000000000", "APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"}};
    for (const Cabecalho &c : cabecalhos) {
        // The figures stay at "0.00" because nothing is set between the new row and its Post. The
        // account code is plain digits, but the description holds accented letters and so must be
        // read as UTF-8.
        NovaLinhaRGF(saida, QStringLiteral("dcp"), ctx, valores, QString::fromLatin1(c.conta), QString::fromUtf8(c.descricao));
        saida.Post();
    }
}

} // namespace

// SEQ decides which output field receives TOTAL. A line with SEQ 12 fills dcpDespLiquidadas from
// TOTAL and dcpDespInscRAPNProcessadas from RESTOS; one with SEQ 45 fills dcpValorUnico alone; SEQ
// 60 fills dcpValorUnicoPerc alone.
ResultadoArquivo RGFdespesacompessoal(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFDespesaComPessoal.xml"));
    const QString p = QStringLiteral("dcp");
    const QStringList valores = {QStringLiteral("dcpDespLiquidadas"), QStringLiteral("dcpDespInscRAPNProcessadas"),
                                 QStringLiteral("dcpValorUnico"), QStringLiteral("dcpValorUnicoPerc")};
    TClientDataSet saida(QStringLiteral("cdsRGF01_sigap")), fonte(QStringLiteral("cdsRGF01"));
    PreparaSaida(saida, CamposComunsRGF(p) + CamposValor(QString(), valores));
    CarregaCopia(ctx, ctx.periodo.parte() + QStringLiteral("_RGF_ANEXO01_SIGAP.XML"), fonte, QStringLiteral("SEQ"));
    // Expense lines up to 30 (the older layout: below 30), the percentage at
    // 60, the other figures (totals, revenue, limits) as single values.
    const int ultimaDespesa = ctx.layout == Layout::De2014 ? 30 : 29;
    LinhasRGF(
        ctx, fonte, saida, p, valores,
        [&] { return REMOVE_ACENTOS(fonte.FieldByName(QStringLiteral("NOCAT"))->AsString()); },
        [&] {
            const int seq = fonte.FieldByName(QStringLiteral("SEQ"))->AsInteger();
            const QVariant totalLinha = fonte.FieldByName(QStringLiteral("TOTAL"))->Value();
            // SEQ 30 is the line that moves between layouts: under De2014 its TOTAL goes to
            // dcpDespLiquidadas, otherwise the test fails and it goes to dcpValorUnico.
            if (seq <= ultimaDespesa) {
                saida.FieldByName(QStringLiteral("dcpDespLiquidadas"))->SetAsString(RetValor(totalLinha));
                saida.FieldByName(QStringLiteral("dcpDespInscRAPNProcessadas"))
                    ->SetAsString(RetValor(fonte.FieldByName(QStringLiteral("RESTOS"))->Value()));
            } else if (seq == 60) {
                saida.FieldByName(QStringLiteral("dcpValorUnicoPerc"))->SetAsString(RetValor(totalLinha));
            } else {
                saida.FieldByName(QStringLiteral("dcpValorUnico"))->SetAsString(RetValor(totalLinha));
            }
        });
    cabecalhosPessoal(saida, ctx, valores);
    // The headings were appended after the lines, so this sort is what puts them in place. The
    // codes are texts of equal length, which makes text order the same as numeric order:
    // 0201010000000000 comes before any code that starts with 02010101.
    saida.SetIndexFieldNames(QStringLiteral("dcpContaLRF"));
    return GerarXML(ctx, QStringLiteral("RGFDespesaComPessoal"), saida);
}

ResultadoArquivo RGFdespesacompessoaldetalhada(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFDespesaComPessoalDetalhada.xml"));
    const QString p = QStringLiteral("dcp");
    QStringList meses; // the twelve months ending with the reference month
    // Runs from the oldest month to the newest. The width is 2 for 11 and 10 and 1 below that, so
    // the names are dcpDespLiqMR11, dcpDespLiqMR10, dcpDespLiqMR9 and so on, with no leading zero.
    // The reference month has no number and is added last, giving twelve names.
    for (int m = 11; m >= 1; --m)
        meses << QStringLiteral("dcpDespLiqMR%1").arg(m, m >= 10 ? 2 : 1, 10, QLatin1Char('0'));
    meses << QStringLiteral("dcpDespLiqMR");
    // This list is used twice: PreparaSaida creates the fields from it and NovaLinhaRGF zeroes
    // them. Heading rows and single-figure lines therefore carry "0.00" in the month fields as
    // well.
    QStringList valores = meses;
    valores << QStringLiteral("dcpDespLiquidadas") << QStringLiteral("dcpDespInscRAPNProcessadas")
            << QStringLiteral("dcpValorUnico") << QStringLiteral("dcpValorUnicoPerc");
    TClientDataSet saida(QStringLiteral("cdsRGF01M_sigap")), fonte(QStringLiteral("cdsRGF01M"));
    PreparaSaida(saida, CamposComunsRGF(p) + CamposValor(QString(), valores));
    CarregaCopia(ctx, ctx.periodo.parte() + QStringLiteral("_RGF_ANEXO01_SIGAP.XML"), fonte, QStringLiteral("SIGAPLRF_RO"));
    LinhasRGF(
        ctx, fonte, saida, p, valores,
        [&] { return REMOVE_ACENTOS(fonte.FieldByName(QStringLiteral("DESCRICAO"))->AsString()); },
        [&] {
            const int tipo = fonte.FieldByName(QStringLiteral("TIPO"))->AsInteger();
            const QVariant totalLinha = fonte.FieldByName(QStringLiteral("TOTAL"))->Value();
            // TIPO up to 11 is a line with monthly figures, 30 is the percentage, and any other
            // number is a single value that leaves the months at "0.00".
            if (tipo <= 11) {
                // The months pair with the source columns by position, starting at VALOR02: i = 0
                // copies VALOR02 to dcpDespLiqMR11, and i = 11 copies VALOR13 to dcpDespLiqMR. A
                // change in the order of `meses` would move figures to the wrong month.
                for (int i = 0; i < meses.size(); ++i)
                    saida.FieldByName(meses.at(i))
                        ->SetAsString(RetValor(fonte.FieldByName(QStringLiteral("VALOR%1").arg(i + 2, 2, 10, QLatin1Char('0')))->Value()));
                saida.FieldByName(QStringLiteral("dcpDespLiquidadas"))->SetAsString(RetValor(totalLinha));
                // The income tax withheld (TIPO 11) carries no unpaid commitments.
                if (tipo < 11)
                    saida.FieldByName(QStringLiteral("dcpDespInscRAPNProcessadas"))
                        ->SetAsString(RetValor(fonte.FieldByName(QStringLiteral("VALORRP"))->Value()));
            } else if (tipo == 30) {
                saida.FieldByName(QStringLiteral("dcpValorUnicoPerc"))->SetAsString(RetValor(totalLinha));
            } else {
                saida.FieldByName(QStringLiteral("dcpValorUnico"))->SetAsString(RetValor(totalLinha));
            }
        });
    cabecalhosPessoal(saida, ctx, valores);
    saida.SetIndexFieldNames(QStringLiteral("dcpContaLRF"));
    return GerarXML(ctx, QStringLiteral("RGFDespesaComPessoalDetalhada"), saida);
}

// The lines keep NOME as stored, without the REMOVE_ACENTOS used by the personnel files. Only the
// De2014 layout has the dgcMedCorretivas field, and with it the fourth heading.
ResultadoArquivo RGFgarantiasecontragarantias(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFGarantiasEContragarantias.xml"));
    const QString p = QStringLiteral("dgc");
    const QStringList valores = {QStringLiteral("dgcSaldoExercAnterior"), QStringLiteral("dgcSaldoExerc1"),
                                 QStringLiteral("dgcSaldoExerc2"), QStringLiteral("dgcSaldoExerc3")};
    const bool l2014 = ctx.layout == Layout::De2014;
    // dgcMedCorretivas is added apart from `valores` because it holds text: being outside that
    // list, it is not set to "0.00" on new rows.
    QList<DefCampo> campos = CamposComunsRGF(p) + CamposValor(QString(), valores);
    if (l2014)
        campos.append({QStringLiteral("dgcMedCorretivas"), ftString, 500});
    TClientDataSet saida(QStringLiteral("cdsRGF03_sigap")), fonte(QStringLiteral("cdsRGF03"));
    PreparaSaida(saida, campos);

    // Every line carries its four balances, whatever the period.
    CarregaCopia(ctx, ctx.periodo.parte() + QStringLiteral("_RGF_ANEXO03_SIGAP.XML"), fonte, QStringLiteral("SIGAPLRF_RO"));
    const QStringList colunas = {QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                                 QStringLiteral("QUADR3")};
    LinhasRGF(
        ctx, fonte, saida, p, valores, [&] { return fonte.FieldByName(QStringLiteral("NOME"))->AsString(); },
        [&] {
            // Source and output names pair by position, EXER_ANT with dgcSaldoExercAnterior and
            // QUADR3 with dgcSaldoExerc3, so both lists must keep the same order and length.
            for (int i = 0; i < colunas.size(); ++i)
                saida.FieldByName(valores.at(i))->SetAsString(RetValor(fonte.FieldByName(colunas.at(i))->Value()));
        });
    struct Cabecalho {
        const char *conta, *descricao;
    };
    static const Cabecalho cabecalhos[] = {
        {"0203000000000000", "DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"},
        {"0203010000000000", "GARANTIAS CONCEDIDAS"},
        {"0203020000000000", "CONTRAGARANTIAS RECEBIDAS"},
        {"0203030000000000", "MEDIDAS CORRETIVAS:"}};
    for (const Cabecalho &c : cabecalhos) {
        const bool medidas = QLatin1String(c.conta) == QLatin1String("0203030000000000");
        // The skip must come before NovaLinhaRGF. In the other layout the field set below does not
        // exist, and a row already appended would be left without its Post.
        if (medidas && !l2014)
            continue;
        NovaLinhaRGF(saida, p, ctx, valores, QString::fromLatin1(c.conta), QString::fromUtf8(c.descricao));
        if (medidas)
            saida.FieldByName(QStringLiteral("dgcMedCorretivas"))->SetAsString(QStringLiteral("SEM MEDIDAS CORRETIVAS"));
        saida.Post();
    }
    saida.SetIndexFieldNames(QStringLiteral("dgcContaLRF"));
    return GerarXML(ctx, QStringLiteral("RGFGarantiasEContragarantias"), saida);
}

// ORDEM decides where PERIODO and ACUMULADO go. Below 30 they fill the pair of fields of the run's
// period kind; from 30 on, PERIODO becomes the single value and ACUMULADO its percentage, where
// the line has one.
ResultadoArquivo RGFoperacoesdecredito(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFOperacoesDeCredito.xml"));
    const QString p = QStringLiteral("opc");
    const QStringList valores = {QStringLiteral("opcValorRealQuadrimestre"), QStringLiteral("opcValorRealateQuadrimestre"),
                                 QStringLiteral("opcValorRealSemestre"),     QStringLiteral("opcValorRealateSemestre"),
                                 QStringLiteral("opcValorUnico"),            QStringLiteral("opcValorUnicoPerc")};
    QList<DefCampo> campos = CamposComunsRGF(p) + CamposValor(QString(), valores);
    campos.append({QStringLiteral("opcTipoOperacao"), ftString, 2});
    TClientDataSet saida(QStringLiteral("cdsRGF04_sigap")), fonte(QStringLiteral("cdsRGF04"));
    PreparaSaida(saida, campos);
    // opcTipoOperacao lies outside `valores`, so the shared helper does not fill it and it is set
    // here for the heading rows. The row is left open, and the caller must post it.
    auto novaLinha = [&](const QString &conta, const QString &descricao) {
        NovaLinhaRGF(saida, p, ctx, valores, conta, descricao);
        saida.FieldByName(QStringLiteral("opcTipoOperacao"))->SetAsString(QStringLiteral("05"));
    };
    auto poe = [&](const QString &campo, TField *f) { saida.FieldByName(campo)->SetAsString(RetValor(f->Value())); };

    CarregaCopia(ctx, ctx.periodo.parte() + QStringLiteral("_RGF_ANEXO04_SIGAP.XML"), fonte, QStringLiteral("ORDEM"));
    // Any period kind other than Semestre uses the Quadrimestre fields.
    const bool semestre = ctx.periodo.tipo == TipoReferencia::Semestre;
    LinhasRGF(
        ctx, fonte, saida, p, valores, [&] { return fonte.FieldByName(QStringLiteral("NOME"))->AsString(); },
        [&] {
            // LinhasRGF creates these rows without going through novaLinha, so the operation type
            // has to be set again here.
            saida.FieldByName(QStringLiteral("opcTipoOperacao"))->SetAsString(QStringLiteral("05"));
            const int ordem = fonte.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
            TField *periodo = fonte.FieldByName(QStringLiteral("PERIODO"));
            TField *acumulado = fonte.FieldByName(QStringLiteral("ACUMULADO"));
            // In a Semestre run, a line with ORDEM 12 puts PERIODO in opcValorRealSemestre and
            // ACUMULADO in opcValorRealateSemestre, while the two Quadrimestre fields stay at
            // "0.00".
            if (ordem < 30) {
                poe(semestre ? QStringLiteral("opcValorRealSemestre") : QStringLiteral("opcValorRealQuadrimestre"), periodo);
                poe(semestre ? QStringLiteral("opcValorRealateSemestre") : QStringLiteral("opcValorRealateQuadrimestre"), acumulado);
            } else {
                poe(QStringLiteral("opcValorUnico"), periodo);
                if (ordem != 30 && ordem != 40 && ordem != 100)
                    poe(QStringLiteral("opcValorUnicoPerc"), acumulado);
            }
        });
    // These three rows do not come from the copy. The sort on opcContaLRF below moves them among
    // the lines, with 0204020400000000 ahead of 0204030000000000.
    novaLinha(QStringLiteral("0204000000000000"), QString::fromUtf8("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"));
    saida.Post();
    novaLinha(QStringLiteral("0204020400000000"), QString::fromUtf8("Amparadas pelo art. 9-N da Resolução nº 2.827/01, do CMN"));
    saida.Post();
    novaLinha(QStringLiteral("0204030000000000"), QString::fromUtf8("APURAÇÃO DO CUMPRIMENTO DOS LIMITES"));
    saida.Post();
    saida.SetIndexFieldNames(QStringLiteral("opcContaLRF"));
    return GerarXML(ctx, QStringLiteral("RGFOperacoesDeCredito"), saida);
}

// The account code comes from the line's ORDEM and not from SIGAPLRF_RO, which is why this writer
// walks the copy itself instead of calling LinhasRGF.
ResultadoArquivo RGFdemonstrativosimplificado(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFDemonstrativoSimplificado.xml"));
    const QString p = QStringLiteral("rgf");
    const QStringList valores = {QStringLiteral("rgfValorUnico"), QStringLiteral("rgfValorUnicoPerc"),
                                 QStringLiteral("rgfValorRAPNPExercicio"), QStringLiteral("rgfValorLiquido")};
    QList<DefCampo> campos = CamposComunsRGF(p);
    // Relies on CamposComunsRGF listing the description last. PreencheComunsRGF accepts its
    // absence, and the rows below pass an empty description.
    campos.removeLast(); // no description in this file
    campos += CamposValor(QString(), valores);
    TClientDataSet saida(QStringLiteral("cdsRGF07_sigap")), fonte(QStringLiteral("cdsRGF07"));
    PreparaSaida(saida, campos);

    // The summary's lines by their order number; ORDEM 30 (the alert limit)
    // and any other number have no code and stay out.
    static const char *const contas[] = {"0207010100000000", "0207010200000000", "0207010300000000", "0207020100000000",
                                         "0207020200000000", "0207030100000000", "0207030200000000", "0207040100000000",
                                         "0207040200000000", "0207040300000000", "0207040400000000", "0207050100000000"};
    // The copy of the run's own period: a summary computed for another one
    // is never sent as this one.
    CarregaCopia(ctx, ctx.periodo.parte() + QStringLiteral("_RGF_ANEXO07_SIGAP.XML"), fonte, QStringLiteral("ORDEM"));
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        // Steps the bar before the test below, so that skipped lines count too and it reaches the
        // total.
        Progresso(ctx, ++n, total);
        const int ordem = fonte.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        // Keeps the index inside the twelve entries of `contas`: ORDEM 1 reads contas[0],
        // 0207010100000000, and ORDEM 12 reads contas[11], 0207050100000000. A 0 or a 13 would
        // read outside the array.
        if (ordem < 1 || ordem > 12)
            continue;
        NovaLinhaRGF(saida, p, ctx, valores, QString::fromLatin1(contas[ordem - 1]), QString());
        const QVariant v1 = fonte.FieldByName(QStringLiteral("VALOR01"))->Value();
        const QVariant v2 = fonte.FieldByName(QStringLiteral("VALOR02"))->Value();
        // Lines of GRUPO 5 hold two amounts and no percentage, so VALOR02 goes to rgfValorLiquido
        // here, while in the branches below it is the percentage.
        if (fonte.FieldByName(QStringLiteral("GRUPO"))->AsString().trimmed() == QLatin1String("5")) {
            saida.FieldByName(QStringLiteral("rgfValorRAPNPExercicio"))->SetAsString(RetValor(v1));
            saida.FieldByName(QStringLiteral("rgfValorLiquido"))->SetAsString(RetValor(v2));
        } else if (ctx.layout == Layout::De2014) {
            saida.FieldByName(QStringLiteral("rgfValorUnico"))->SetAsString(RetValor(v1));
            saida.FieldByName(QStringLiteral("rgfValorUnicoPerc"))->SetAsString(RetValor(v2));
        } else {
            // Outside De2014 the amount goes in another field. With VALOR01 at 100 and VALOR02 at
            // 5, De2014 puts the 100 in rgfValorUnico and this branch puts it in rgfValorLiquido;
            // the 5 goes to rgfValorUnicoPerc in both.
            saida.FieldByName(QStringLiteral("rgfValorUnicoPerc"))->SetAsString(RetValor(v2));
            saida.FieldByName(QStringLiteral("rgfValorLiquido"))->SetAsString(RetValor(v1));
        }
        saida.Post();
    }
    // One row for the whole statement and one for each of its five groups, with figures at "0.00".
    // After the sort, 0207010000000000 stands ahead of 0207010100000000, the code of ORDEM 1.
    for (const char *conta : {"0207000000000000", "0207010000000000", "0207020000000000", "0207030000000000",
                              "0207040000000000", "0207050000000000"}) {
        NovaLinhaRGF(saida, p, ctx, valores, QString::fromLatin1(conta), QString());
        saida.Post();
    }
    saida.SetIndexFieldNames(QStringLiteral("rgfContaLRF"));
    return GerarXML(ctx, QStringLiteral("RGFDemonstrativoSimplificado"), saida);
}

} // namespace sigap
