/*
 * Builds two RREO tables in memory and hands each to GerarXML to be written. Both writers follow
 * the same path: list the value elements, define the fields from that list, prepare the output
 * set, fill it row by row and write it. Amounts come from the printed annex copies that
 * CarregaCopia loads, formatted through RetValor, or are zeroed by ZeraValores for heading lines.
 * Source columns and output elements are paired by position in two lists, so the order of those
 * lists decides which figure lands in which element.
 */
#include "exports/sigap/EscritoresRREO.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"

namespace sigap {

namespace {

// A heading line known in advance. The account code is plain digits and is read as Latin-1, while
// the description has accented letters and must be read with fromUtf8 or it comes out garbled.
struct LinhaFixa {
    const char *conta;
    const char *descricao;
};

} // namespace

// Two layouts share the file name and the root name but not the fields. Up to 2013 the rows are
// the fixed headings below and no annex copy is read; afterwards there is one row for each year in
// the annex copy, with no account code or description.
ResultadoArquivo RREOprojecaoatuarial(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOProjecaoAtuarial.xml"));
    TClientDataSet saida(QStringLiteral("cdsRREO10_sigap"));
    const QString xml = QStringLiteral("RREOProjecaoAtuarial");
    if (ctx.layout == Layout::Ate2013) {
        // The older layout carries only the statement's headings, at zero.
        QList<DefCampo> campos = CamposComunsRREO(QStringLiteral("pro"));
        campos.append({QStringLiteral("proExercicio"), ftString, 15});
        // Three value elements here against four in the later layout, which adds
        // proResultadoPrevidenciario. The same list defines the fields and is zeroed on each row,
        // so the two uses cannot drift apart.
        const QStringList valores = {QStringLiteral("proRecPrevidenciaria"), QStringLiteral("proDespPrevidenciaria"),
                                     QStringLiteral("proSaldoFinExercicio")};
        campos += CamposValor(QString(), valores);
        PreparaSaida(saida, campos);
        static const LinhaFixa linhas[] = {
            {"0113000000000000", "DEMONSTRATIVO DA PROJEÇÃO ATUARIAL DO REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES"},
            {"0113010100000000", "RECEITAS PREVIDENCIÁRIAS (a)"},
            {"0113010200000000", "DESPESAS PREVIDENCIÁRIAS (b)"},
            {"0113010300000000", "RESULTADO PREVIDENCIÁRIO (c)=(a-b)"},
            {"0113010400000000", "SALDO FINANCEIRO DO EXERCÍCIO (d)= \"d\" do exercício anterior + c"}};
        for (const LinhaFixa &l : linhas) {
            saida.Append();
            PreencheComunsRREO(saida, QStringLiteral("pro"), ctx, QString::fromLatin1(l.conta), QString::fromUtf8(l.descricao));
            saida.FieldByName(QStringLiteral("proExercicio"))->SetAsString(ctx.Exercicio);
            ZeraValores(saida, valores);
            saida.Post();
        }
        return GerarXML(ctx, xml, saida);
    }

    // This list and colunas below are read with one index. An element added or moved here needs
    // the same change there, for instance RECALCULADO at position 2 feeds
    // proResultadoPrevidenciario.
    const QStringList valores = {QStringLiteral("proRecPrevidenciaria"), QStringLiteral("proDespPrevidenciaria"),
                                 QStringLiteral("proResultadoPrevidenciario"), QStringLiteral("proSaldoFinExercicio")};
    QList<DefCampo> campos = {{QStringLiteral("proCodigoEntidade"), ftInteger, 0},
                              {QStringLiteral("proBimestre"), ftInteger, 0},
                              {QStringLiteral("proMesAnoMovimento"), ftString, 15},
                              {QStringLiteral("proExercicio"), ftString, 15}};
    campos += CamposValor(QString(), valores);
    PreparaSaida(saida, campos);
    TClientDataSet fonte(QStringLiteral("cdsRREO10"));
    CarregaCopia(ctx, QStringLiteral("RREO_ANEXO10.XML"), fonte, QStringLiteral("ANO"));
    const QStringList colunas = {QStringLiteral("RECEITA"), QStringLiteral("DESPESA"), QStringLiteral("RECALCULADO"),
                                 QStringLiteral("SALDO")};
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        saida.Append();
        saida.FieldByName(QStringLiteral("proCodigoEntidade"))->SetAsInteger(CodigoEntidadeInteiro(ctx));
        saida.FieldByName(QStringLiteral("proBimestre"))->SetAsInteger(ctx.BimestreRREO());
        saida.FieldByName(QStringLiteral("proMesAnoMovimento"))->SetAsString(ctx.DataReferencia);
        // The year is the row's own ANO, not the year being exported, because the projection has a
        // row for each year it covers.
        saida.FieldByName(QStringLiteral("proExercicio"))->SetAsString(fonte.FieldByName(QStringLiteral("ANO"))->AsString());
        for (int i = 0; i < valores.size(); ++i) {
            // FindField lets a copy lack a column: the null pointer becomes an empty QVariant,
            // which RetValor turns into "0.00".
            TField *f = fonte.FindField(colunas.at(i));
            saida.FieldByName(valores.at(i))->SetAsString(RetValor(f ? f->Value() : QVariant()));
        }
        saida.Post();
        // The counter is raised before the call, so the first row reports 1 and the last one
        // reports the total.
        Progresso(ctx, ++n, total);
    }
    // The field is text, so the order is alphabetical, which matches year order as long as the
    // years all have four digits.
    saida.SetIndexFieldNames(QStringLiteral("proExercicio"));
    return GerarXML(ctx, xml, saida);
}

// Collects rows from two annex copies and then the fixed headings in a single output set. All rows
// have the same fifteen value elements, and each copy fills only its own stretch of them.
ResultadoArquivo RREOparcpublicprivada(ContextoSigap &ctx)
{
    CRIAR_ARQ(ctx, QStringLiteral("RREOParcPublicPrivada.xml"));
    const QString p = QStringLiteral("ppp");
    // Positions matter: 0 to 3 belong to the ESP copy and 4 to 14 to the DES copy, counting the
    // nine pppEC elements added by the loop below.
    QStringList valores = {QStringLiteral("pppExercAnterior"),    QStringLiteral("pppRegBimestre"),
                           QStringLiteral("pppRegateBimestre"),   QStringLiteral("pppSaldoTotal"),
                           QStringLiteral("pppDepExercAnterior"), QStringLiteral("pppDepExercCorrente")};
    for (int i = 1; i <= 9; ++i)
        valores << QStringLiteral("pppEC%1").arg(i);
    QList<DefCampo> campos = CamposComunsRREO(p);
    campos.append({QStringLiteral("pppExercicio"), ftString, 30});
    campos += CamposValor(QString(), valores);
    TClientDataSet saida(QStringLiteral("cdsRREO13_sigap")), fonte(QStringLiteral("cdsRREO13"));
    PreparaSaida(saida, campos);

    // Starts a row with every value at zero and leaves it open, so the caller can overwrite some
    // values and must then call Post. The zeros are what a row shows in the elements its copy does
    // not supply.
    auto novaLinha = [&](const QString &conta, const QString &descricao) {
        saida.Append();
        ZeraValores(saida, valores);
        PreencheComunsRREO(saida, p, ctx, conta, descricao);
        saida.FieldByName(QStringLiteral("pppExercicio"))->SetAsString(ctx.Exercicio);
    };
    // Each table's lines in SEQ order, each value column into its element.
    auto linhasDe = [&](const QString &chave, const QStringList &colunas, int primeiroValor) {
        // Both calls load into the same fonte, so a copy's rows must be fully consumed before the
        // next one is loaded.
        CarregaCopia(ctx, chave, fonte, QStringLiteral("SEQ"));
        PercorreSelecionadas(ctx, fonte, [&](const QString &codigo) {
            novaLinha(codigo, fonte.FieldByName(QStringLiteral("TITULO"))->AsString());
            for (int i = 0; i < colunas.size(); ++i)
                saida.FieldByName(valores.at(primeiroValor + i))->SetAsString(RetValor(fonte.FieldByName(colunas.at(i))->Value()));
            saida.Post();
        });
    };
    linhasDe(QStringLiteral("RREO_ANEXO13_ESP.XML"),
             {QStringLiteral("SALDO_INICIAL"), QStringLiteral("BIMESTRE"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")}, 0);
    // Gives COLUNA00 to COLUNA10, eleven names with two digits. Starting at position 4, COLUNA00
    // goes to pppDepExercAnterior, COLUNA01 to pppDepExercCorrente, COLUNA02 to pppEC1 and
    // COLUNA10 to pppEC9, the last element of the list.
    QStringList colunasDes;
    for (int i = 0; i <= 10; ++i)
        colunasDes << QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0'));
    linhasDe(QStringLiteral("RREO_ANEXO13_DES.XML"), colunasDes, 4);

    static const LinhaFixa cabecalhos[] = {{"0117000000000000", "DEMONSTRATIVO DAS PARCERIAS PÚBLICAS-PRIVADAS"},
                                           {"0117010000000000", "ESPECIFICAÇÃO"},
                                           {"0117020100000000", "DESPESAS DE PPP"}};
    // The headings are appended after the rows of both copies and are posted as novaLinha leaves
    // them, with all values at zero.
    for (const LinhaFixa &l : cabecalhos) {
        novaLinha(QString::fromLatin1(l.conta), QString::fromUtf8(l.descricao));
        saida.Post();
    }
    return GerarXML(ctx, QStringLiteral("RREOParcPublicPrivada"), saida);
}

} // namespace sigap
