#include "exports/sigap/EscritoresRGF.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"

namespace sigap {

ResultadoArquivo RGFdemonstrativosimplificado(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RGFDemonstrativoSimplificado.xml"));
    const QString p = QStringLiteral("rgf");
    const QStringList valores = {QStringLiteral("rgfValorUnico"), QStringLiteral("rgfValorUnicoPerc"),
                                 QStringLiteral("rgfValorRAPNPExercicio"), QStringLiteral("rgfValorLiquido")};
    QList<DefCampo> campos = CamposComunsRGF(p);
    campos.removeLast(); // no description in this file
    campos += CamposValor(QString(), valores);
    TClientDataSet saida(QStringLiteral("cdsRGF07_sigap")), fonte(QStringLiteral("cdsRGF07"));
    PreparaSaida(saida, campos);

    // The summary's lines by their order number; ORDEM 30 (the alert limit)
    // and any other number have no code and stay out.
    static const char *const contas[] = {"0207010100000000", "0207010200000000", "0207010300000000", "0207020100000000",
                                         "0207020200000000", "0207030100000000", "0207030200000000", "0207040100000000",
                                         "0207040200000000", "0207040300000000", "0207040400000000", "0207050100000000"};
    CarregaCopia(ctx, QStringLiteral("RGF_ANEXO07_SIGAP.XML"), fonte, QStringLiteral("ORDEM"));
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        Progresso(ctx, ++n, total);
        const int ordem = fonte.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        if (ordem < 1 || ordem > 12)
            continue;
        saida.Append();
        ZeraValores(saida, valores);
        PreencheComunsRGF(saida, p, ctx, QString::fromLatin1(contas[ordem - 1]), QString());
        const QVariant v1 = fonte.FieldByName(QStringLiteral("VALOR01"))->Value();
        const QVariant v2 = fonte.FieldByName(QStringLiteral("VALOR02"))->Value();
        if (fonte.FieldByName(QStringLiteral("GRUPO"))->AsString().trimmed() == QLatin1String("5")) {
            saida.FieldByName(QStringLiteral("rgfValorRAPNPExercicio"))->SetAsString(RetValor(v1));
            saida.FieldByName(QStringLiteral("rgfValorLiquido"))->SetAsString(RetValor(v2));
        } else if (ctx.layout == Layout::De2014) {
            saida.FieldByName(QStringLiteral("rgfValorUnico"))->SetAsString(RetValor(v1));
            saida.FieldByName(QStringLiteral("rgfValorUnicoPerc"))->SetAsString(RetValor(v2));
        } else {
            saida.FieldByName(QStringLiteral("rgfValorUnicoPerc"))->SetAsString(RetValor(v2));
            saida.FieldByName(QStringLiteral("rgfValorLiquido"))->SetAsString(RetValor(v1));
        }
        saida.Post();
    }
    for (const char *conta : {"0207000000000000", "0207010000000000", "0207020000000000", "0207030000000000",
                              "0207040000000000", "0207050000000000"}) {
        saida.Append();
        ZeraValores(saida, valores);
        PreencheComunsRGF(saida, p, ctx, QString::fromLatin1(conta), QString());
        saida.Post();
    }
    saida.SetIndexFieldNames(QStringLiteral("rgfContaLRF"));
    return GerarXML(ctx, QStringLiteral("RGFDemonstrativoSimplificado"), saida);
}

} // namespace sigap
