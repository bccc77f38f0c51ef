/*
 * Writes three side files of the SIGAP export from tables of typed-in data: publications, the
 * actuarial projection and the chamber's spending. They follow one path: prepare an output data
 * set, pick the source rows of the run's entity and reference date, copy them field by field with
 * the conversions the output needs, and hand the result to GerarXML. The source is moved by record
 * number while the output is appended to, and progress is reported after each row. They differ in
 * what happens when the source cannot be loaded.
 */
#include "exports/sigap/ArquivosLaterais.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"
#include "shell/TextoFixo.h"

#include <QDate>

namespace sigap {

// Publicidade reads the source by these names, so a name changed here must change there too,
// pubTipoRelatorioFical included.
QList<DefCampo> CamposPublicacao()
{
    return {{QStringLiteral("pubCodigoEntidade"), ftInteger, 0},    {QStringLiteral("pubMesAnoMovimento"), ftDate, 0},
            {QStringLiteral("pubDescricao"), ftString, 255},        {QStringLiteral("pubExercicio"), ftString, 4},
            {QStringLiteral("pubDataPublicacao"), ftDate, 0},       {QStringLiteral("pubTipoMeioComunicacao"), ftString, 10},
            {QStringLiteral("pubTipoRelatorioFical"), ftString, 10}, {QStringLiteral("pubPeriodo"), ftString, 10},
            {QStringLiteral("pubLinkTransparencia"), ftString, 300}};
}

QList<DefCampo> CamposProjecao()
{
    return {{QStringLiteral("prtCodigoEntidade"), ftInteger, 0},   {QStringLiteral("prtMesAnoMovimento"), ftDate, 0},
            {QStringLiteral("prtPeriodo"), ftString, 10},          {QStringLiteral("prtDataAvaliacao"), ftDate, 0},
            {QStringLiteral("prtDataEnvioaoMPS"), ftDate, 0},      {QStringLiteral("prtProfResponsavel"), ftString, 150},
            {QStringLiteral("prtRegProfissional"), ftString, 6},   {QStringLiteral("prtHipotese"), ftString, 200},
            {QStringLiteral("prtValor"), ftFloat, 0}};
}

// incQuadrimestre and incSemestre are dates in this table but integers in the output. ArqContCM
// fills them from the run's period and does not copy them.
QList<DefCampo> CamposGastosCamara()
{
    return {{QStringLiteral("incCodigoEntidade"), ftInteger, 0}, {QStringLiteral("incQuadrimestre"), ftDate, 0},
            {QStringLiteral("incSemestre"), ftDate, 0},          {QStringLiteral("incMesAnoMovimento"), ftDate, 0},
            {QStringLiteral("incDotFinal"), ftFloat, 0},         {QStringLiteral("incRecDevolvidos"), ftFloat, 0},
            {QStringLiteral("incGastFoPag"), ftFloat, 0},        {QStringLiteral("incDespInativos"), ftFloat, 0}};
}

// The reference date as a QDate, so that rows are compared by date and not by text. The pattern
// must match the form DataReferencia returns, or the date would be invalid and the rows of the
// period would not be found.
QDate DataDoPeriodo(const ContextoSigap &ctx)
{
    return QDate::fromString(DataReferencia(ctx.Exercicio, ctx.periodo), QStringLiteral("yyyy-MM-dd"));
}

namespace {

// The rows of the run's entity and period, in the stored order.
QList<int> linhasDoPeriodo(const ContextoSigap &ctx, TClientDataSet &fonte, const QString &campoEntidade,
                           const QString &campoData)
{
    QList<int> r;
    const qint64 entidade = CodigoEntidadeInteiro(ctx);
    const QDate data = DataDoPeriodo(ctx);
    // The fields are fetched once before the loop; they give the value of whichever row the data
    // set stands on.
    TField *e = fonte.FieldByName(campoEntidade);
    TField *d = fonte.FieldByName(campoData);
    // A row with a null entity or date belongs to no period and is skipped. The scan leaves the
    // source at its end, so callers go to each row with SetRecNo. The record numbers hold only
    // while the source is neither changed nor reordered.
    for (fonte.First(); !fonte.Eof(); fonte.Next())
        if (!e->IsNull() && e->AsLargeInt() == entidade && !d->IsNull() && d->AsDate() == data)
            r.append(fonte.RecNo());
    return r;
}

QString texto(TClientDataSet &fonte, const QString &campo) { return fonte.FieldByName(campo)->AsString(); }

void copiaData(TClientDataSet &fonte, TClientDataSet &saida, const QString &campo)
{
    TField *f = fonte.FieldByName(campo);
    // A missing date stays missing in the output; read through AsDate it would turn into some date
    // value. The field must have the same name in both data sets.
    if (f->IsNull())
        saida.FieldByName(campo)->Clear();
    else
        saida.FieldByName(campo)->SetAsDate(f->AsDate());
}

} // namespace

ResultadoArquivo Publicidade(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("Publicidade.xml"));
    Progresso(ctx, 0, 0);
    TClientDataSet fonte(QStringLiteral("cdsPublicacao")), saida(QStringLiteral("cdsPublicidade_sigap"));
    // The entity code is written whole (a court code of five digits is not cut).
    PreparaSaida(saida, {{QStringLiteral("pubCodigoEntidade"), ftString, 10},
                         {QStringLiteral("pubMesAnoMovimento"), ftDate, 0},
                         {QStringLiteral("pubDescricao"), ftString, 255},
                         {QStringLiteral("pubExercicio"), ftString, 4},
                         {QStringLiteral("pubDataPublicacao"), ftTimeStamp, 0},
                         {QStringLiteral("pubTipoMeioComunicacao"), ftString, 2},
                         {QStringLiteral("pubTipoRelatorioFiscal"), ftString, 2},
                         {QStringLiteral("pubPeriodo"), ftString, 10},
                         {QStringLiteral("pubLinkTransparencia"), ftString, 300}});
    CarregaCopia(ctx, kTabelaPublicacao, fonte);
    // The rows are collected before the copying starts, so their number is known as the total for
    // the progress.
    const QList<int> linhas = linhasDoPeriodo(ctx, fonte, QStringLiteral("pubCodigoEntidade"),
                                              QStringLiteral("pubMesAnoMovimento"));
    int n = 0;
    for (const int linha : linhas) {
        fonte.SetRecNo(linha);
        saida.Append();
        // The source holds the code as an integer and the output as text, so it is turned into
        // digits without padding or cutting.
        saida.FieldByName(QStringLiteral("pubCodigoEntidade"))->SetAsString(QString::number(fonte.FieldByName(QStringLiteral("pubCodigoEntidade"))->AsLargeInt()));
        copiaData(fonte, saida, QStringLiteral("pubMesAnoMovimento"));
        saida.FieldByName(QStringLiteral("pubDescricao"))->SetAsString(texto(fonte, QStringLiteral("pubDescricao")));
        saida.FieldByName(QStringLiteral("pubExercicio"))->SetAsString(texto(fonte, QStringLiteral("pubExercicio")));
        copiaData(fonte, saida, QStringLiteral("pubDataPublicacao"));
        const auto n2 = [&](const QString &campo) { return Retorna(QStringLiteral("N"), texto(fonte, campo), 2); };
        saida.FieldByName(QStringLiteral("pubTipoMeioComunicacao"))->SetAsString(n2(QStringLiteral("pubTipoMeioComunicacao")));
        // The two names differ by one letter: the source field is read as it is spelled there and
        // the output field is the one declared above. Making them alike on one side alone would
        // break the look-up by name.
        saida.FieldByName(QStringLiteral("pubTipoRelatorioFiscal"))->SetAsString(n2(QStringLiteral("pubTipoRelatorioFical")));
        saida.FieldByName(QStringLiteral("pubPeriodo"))->SetAsString(n2(QStringLiteral("pubPeriodo")));
        saida.FieldByName(QStringLiteral("pubLinkTransparencia"))->SetAsString(texto(fonte, QStringLiteral("pubLinkTransparencia")));
        saida.Post();
        // With three rows this reports 1, 2 and 3 of 3. Without rows the 0 of 0 from the start is
        // the last report.
        Progresso(ctx, ++n, int(linhas.size()));
    }
    return GerarXML(ctx, QStringLiteral("Publicidade"), saida);
}

ResultadoArquivo ProjecaoAtuarial(ContextoSigap &ctx)
{
    TClientDataSet fonte(QStringLiteral("cdsProjecao")), saida(QStringLiteral("cdsProjecaoAtuarial_sigap"));
    // The source is loaded before CRIAR_ARQ, so an entity without it returns here with no file
    // started. The result carries the file's name and dispensado, which lets the caller tell this
    // case from a file that was produced. A source that loads but has no row for the period goes
    // on and reaches GerarXML with no rows.
    if (!CarregaFonte(ctx, kTabelaProjecao, fonte)) {
        ResultadoArquivo r;
        r.nome = QStringLiteral("ProjecaoAtuarial.xml");
        r.dispensado = true;
        return r;
    }
    CRIAR_ARQ(ctx, QStringLiteral("ProjecaoAtuarial.xml"));
    Progresso(ctx, 0, 0);
    // All three dates are plain dates in the source, but two are declared here with a time part.
    // copiaData treats them alike, so the difference lies in these declarations alone.
    PreparaSaida(saida, {{QStringLiteral("prtCodigoEntidade"), ftString, 10},
                         {QStringLiteral("prtMesAnoMovimento"), ftDateTime, 0},
                         {QStringLiteral("prtPeriodo"), ftString, 10},
                         {QStringLiteral("prtDataAvaliacao"), ftDateTime, 0},
                         {QStringLiteral("prtDataEnvioaoMPS"), ftDate, 0},
                         {QStringLiteral("prtProfResponsavel"), ftString, 150},
                         {QStringLiteral("prtRegProfissional"), ftString, 6},
                         {QStringLiteral("prtHipotese"), ftString, 200},
                         {QStringLiteral("prtValor"), ftString, 30}});
    const QList<int> linhas = linhasDoPeriodo(ctx, fonte, QStringLiteral("prtCodigoEntidade"),
                                              QStringLiteral("prtMesAnoMovimento"));
    int n = 0;
    for (const int linha : linhas) {
        fonte.SetRecNo(linha);
        saida.Append();
        saida.FieldByName(QStringLiteral("prtCodigoEntidade"))->SetAsString(QString::number(fonte.FieldByName(QStringLiteral("prtCodigoEntidade"))->AsLargeInt()));
        copiaData(fonte, saida, QStringLiteral("prtMesAnoMovimento"));
        saida.FieldByName(QStringLiteral("prtPeriodo"))->SetAsString(texto(fonte, QStringLiteral("prtPeriodo")));
        copiaData(fonte, saida, QStringLiteral("prtDataAvaliacao"));
        copiaData(fonte, saida, QStringLiteral("prtDataEnvioaoMPS"));
        saida.FieldByName(QStringLiteral("prtProfResponsavel"))->SetAsString(texto(fonte, QStringLiteral("prtProfResponsavel")));
        // SoNumeros goes first, so the filling by ZerosEsquerda works on what it leaves. The
        // length 6 is also the width of the output field and the two should change together.
        saida.FieldByName(QStringLiteral("prtRegProfissional"))
            ->SetAsString(ZerosEsquerda(SoNumeros(texto(fonte, QStringLiteral("prtRegProfissional"))), 6));
        saida.FieldByName(QStringLiteral("prtHipotese"))->SetAsString(texto(fonte, QStringLiteral("prtHipotese")));
        // The amount is a float in the source and text in the output, in the form RetValor gives
        // it.
        saida.FieldByName(QStringLiteral("prtValor"))->SetAsString(RetValor(fonte.FieldByName(QStringLiteral("prtValor"))->Value()));
        saida.Post();
        Progresso(ctx, ++n, int(linhas.size()));
    }
    return GerarXML(ctx, QStringLiteral("ProjecaoAtuarial"), saida);
}

ResultadoArquivo ArqContCM(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("ArqContCM.xml"));
    Progresso(ctx, 0, 0);
    // This list drives both the output columns and the copying below. A further amount is added
    // here and in CamposGastosCamara, under the same name.
    const QStringList valores = {QStringLiteral("incDotFinal"), QStringLiteral("incRecDevolvidos"),
                                 QStringLiteral("incGastFoPag"), QStringLiteral("incDespInativos")};
    TClientDataSet fonte(QStringLiteral("cdsGastosCamara")), saida(QStringLiteral("cdsArqContCM_sigap"));
    QList<DefCampo> campos = {{QStringLiteral("incCodigoEntidade"), ftInteger, 0},
                              {QStringLiteral("incQuadrimestre"), ftInteger, 0},
                              {QStringLiteral("incSemestre"), ftInteger, 0},
                              {QStringLiteral("incMesAnoMovimento"), ftString, 15}};
    campos += CamposValor(QString(), valores);
    // Done before the source is loaded, so GerarXML gets a data set with its columns even when
    // there is nothing to copy.
    PreparaSaida(saida, campos);
    // A chamber that never typed its figures sends a file without rows.
    if (CarregaFonte(ctx, kTabelaGastosCamara, fonte)) {
        const QList<int> linhas = linhasDoPeriodo(ctx, fonte, QStringLiteral("incCodigoEntidade"),
                                                  QStringLiteral("incMesAnoMovimento"));
        int n = 0;
        for (const int linha : linhas) {
            fonte.SetRecNo(linha);
            saida.Append();
            saida.FieldByName(QStringLiteral("incCodigoEntidade"))
                ->SetAsInteger(fonte.FieldByName(QStringLiteral("incCodigoEntidade"))->AsLargeInt());
            // The period number goes into the column of its own kind and the other gets 0: where
            // PeriodoRGF gives 2, a four-month run writes 2 and 0, a semester run 0 and 2.
            if (ctx.periodo.tipo == TipoReferencia::Quadrimestre) {
                saida.FieldByName(QStringLiteral("incQuadrimestre"))->SetAsInteger(ctx.PeriodoRGF());
                saida.FieldByName(QStringLiteral("incSemestre"))->SetAsInteger(0);
            } else if (ctx.periodo.tipo == TipoReferencia::Semestre) {
                saida.FieldByName(QStringLiteral("incQuadrimestre"))->SetAsInteger(0);
                saida.FieldByName(QStringLiteral("incSemestre"))->SetAsInteger(ctx.PeriodoRGF());
            }
            // The column is text here and takes the context's own reference date. The row's date
            // is not needed, as the rows were chosen for matching the period.
            saida.FieldByName(QStringLiteral("incMesAnoMovimento"))->SetAsString(ctx.DataReferencia);
            for (const QString &v : valores)
                saida.FieldByName(v)->SetAsString(RetValor(fonte.FieldByName(v)->Value()));
            saida.Post();
            Progresso(ctx, ++n, int(linhas.size()));
        }
    }
    return GerarXML(ctx, QStringLiteral("ArqContCM"), saida);
}

} // namespace sigap
