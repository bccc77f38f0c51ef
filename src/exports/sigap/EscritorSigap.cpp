/*
 * Supplies the steps that the SIGAP file writers share. A writer builds its empty output with
 * PreparaSaida, loads a stored copy with CarregaCopia and walks it with LinhasRGF, which appends,
 * fills and posts a row for each selected line. Problems that must stop a file are thrown as
 * ErroArquivoSigap, with a message naming the table, column or entity code. The generation steps
 * of each annex sit in one map for the whole process, filled by RegistraEtapas and read by
 * EtapasDoAnexo.
 */
#include "exports/sigap/EscritorSigap.h"

#include "exports/sigap/FormatoSigap.h"
#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"

#include <QMap>

namespace sigap {

// Writers whose names already carry their prefix, like those of the RGF, pass an empty one here.
QList<DefCampo> CamposValor(const QString &prefixo, const QStringList &nomes)
{
    QList<DefCampo> r;
    for (const QString &n : nomes)
        r.append({prefixo + n, ftString, 30});
    return r;
}

QList<DefCampo> CamposComunsRREO(const QString &prefixo)
{
    return {{prefixo + QStringLiteral("CodigoEntidade"), ftInteger, 0},
            {prefixo + QStringLiteral("Bimestre"), ftInteger, 0},
            {prefixo + QStringLiteral("MesAnoMovimento"), ftString, 15},
            {prefixo + QStringLiteral("ContaLRF"), ftString, 20},
            {prefixo + QStringLiteral("DescricaoContaLRF"), ftString, 255}};
}

QList<DefCampo> CamposComunsRGF(const QString &prefixo)
{
    // The description has to stay last: RGFdemonstrativosimplificado drops it with removeLast().
    return {{prefixo + QStringLiteral("CodigoEntidade"), ftInteger, 0},
            {prefixo + QStringLiteral("Quadrimestre"), ftInteger, 0},
            {prefixo + QStringLiteral("Semestre"), ftInteger, 0},
            {prefixo + QStringLiteral("MesAnoMovimento"), ftString, 15},
            {prefixo + QStringLiteral("ContaLRF"), ftString, 20},
            {prefixo + QStringLiteral("DescricaoContaLRF"), ftString, 255}};
}

void PreparaSaida(TClientDataSet &cds, const QList<DefCampo> &campos)
{
    cds.Close();
    cds.FieldDefs().clear();
    for (const DefCampo &c : campos)
        cds.FieldDefs().Add(c.nome, c.tipo, c.tamanho);
    cds.CreateDataSet();
    // Opens the dataset only if CreateDataSet left it inactive, so that the writers' first Append
    // finds it open.
    if (!cds.Active())
        cds.Open();
    cds.EmptyDataSet();
}

qint64 CodigoEntidadeInteiro(const ContextoSigap &ctx)
{
    const QString codigo = Retorna(QStringLiteral("N"), ctx.CodEntidade, 4).trimmed();
    bool ok = false;
    const qint64 n = codigo.toLongLong(&ok);
    // Text that is still not a number after Retorna stops the file instead of sending a wrong
    // entity. The message quotes the code as the context holds it, not the form Retorna produced.
    if (!ok)
        throw ErroArquivoSigap(
            QStringLiteral("O código da entidade no TCE \"%1\" não é um número.").arg(ctx.CodEntidade).toStdString());
    return n;
}

void PreencheComunsRREO(TClientDataSet &cds, const QString &prefixo, const ContextoSigap &ctx, const QString &conta,
                        const QString &descricao)
{
    cds.FieldByName(prefixo + QStringLiteral("CodigoEntidade"))->SetAsInteger(CodigoEntidadeInteiro(ctx));
    cds.FieldByName(prefixo + QStringLiteral("Bimestre"))->SetAsInteger(ctx.BimestreRREO());
    cds.FieldByName(prefixo + QStringLiteral("MesAnoMovimento"))->SetAsString(ctx.DataReferencia);
    cds.FieldByName(prefixo + QStringLiteral("ContaLRF"))->SetAsString(conta);
    cds.FieldByName(prefixo + QStringLiteral("DescricaoContaLRF"))->SetAsString(descricao);
}

void PreencheComunsRGF(TClientDataSet &cds, const QString &prefixo, const ContextoSigap &ctx, const QString &conta,
                       const QString &descricao)
{
    cds.FieldByName(prefixo + QStringLiteral("CodigoEntidade"))->SetAsInteger(CodigoEntidadeInteiro(ctx));
    // Only the field of the run's own period kind is set. A Semestre run leaves Quadrimestre
    // unset, and a kind that is neither leaves both unset.
    if (ctx.periodo.tipo == TipoReferencia::Quadrimestre)
        cds.FieldByName(prefixo + QStringLiteral("Quadrimestre"))->SetAsInteger(ctx.PeriodoRGF());
    else if (ctx.periodo.tipo == TipoReferencia::Semestre)
        cds.FieldByName(prefixo + QStringLiteral("Semestre"))->SetAsInteger(ctx.PeriodoRGF());
    cds.FieldByName(prefixo + QStringLiteral("MesAnoMovimento"))->SetAsString(ctx.DataReferencia);
    cds.FieldByName(prefixo + QStringLiteral("ContaLRF"))->SetAsString(conta);
    // FindField rather than FieldByName, because the simplified statement has no description
    // column and must still be able to use this method.
    if (TField *d = cds.FindField(prefixo + QStringLiteral("DescricaoContaLRF")))
        d->SetAsString(descricao);
}

void ZeraValores(TClientDataSet &cds, const QStringList &campos)
{
    // Writers overwrite only the figures a line really has; the rest stay at this text, so a
    // heading row carries "0.00" and not an empty value.
    for (const QString &c : campos)
        cds.FieldByName(c)->SetAsString(QStringLiteral("0.00"));
}

void NovaLinhaRGF(TClientDataSet &saida, const QString &prefixo, const ContextoSigap &ctx, const QStringList &valores,
                  const QString &conta, const QString &descricao)
{
    // Append comes first because it puts the dataset in insert state, which the field writes below
    // depend on.
    saida.Append();
    ZeraValores(saida, valores);
    PreencheComunsRGF(saida, prefixo, ctx, conta, descricao);
}

bool LinhaSelecionada(const QVariant &codigo)
{
    // A null code becomes empty text and is left out. The zeros are compared as a whole text of
    // sixteen, so a shorter run of zeros would still be selected.
    const QString c = codigo.toString().trimmed();
    return !c.isEmpty() && c != QLatin1String("0000000000000000");
}

bool CarregaFonte(const ContextoSigap &ctx, const QString &chave, TClientDataSet &fonte, const QString &ordem)
{
    // Rows, fields, filter and sort of an earlier load are dropped before the new one is tried,
    // because the same dataset may be loaded more than once.
    fonte.Close();
    fonte.FieldDefs().clear();
    fonte.SetFiltered(false);
    fonte.SetFilter(QString());
    fonte.SetIndexFieldNames(QString());
    if (!ctx.armazem().load(chave, fonte))
        return false;
    fonte.Name = chave;
    if (!fonte.Active())
        fonte.Open();
    // The sort is set once the dataset is open, and First then moves to the first row in that
    // order.
    if (!ordem.isEmpty())
        fonte.SetIndexFieldNames(ordem);
    fonte.First();
    return true;
}

void CarregaCopia(const ContextoSigap &ctx, const QString &chave, TClientDataSet &fonte, const QString &ordem)
{
    if (!CarregaFonte(ctx, chave, fonte, ordem))
        throw ErroArquivoSigap(QStringLiteral("A tabela \"%1\" não foi encontrada. Visualize o anexo novamente pela "
                                              "exportação do SIGAP.")
                                   .arg(chave)
                                   .toStdString());
}

QVariant Coluna(TClientDataSet &fonte, const QString &coluna, const QString &chave)
{
    TField *f = fonte.FindField(coluna);
    if (!f)
        throw ErroArquivoSigap(QStringLiteral("A tabela \"%1\" está danificada: falta a coluna %2. Visualize o anexo "
                                              "novamente pela exportação do SIGAP.")
                                   .arg(chave, coluna)
                                   .toStdString());
    return f->Value();
}

double ColunaNumero(TClientDataSet &fonte, const QString &coluna, const QString &chave)
{
    // Coluna goes first so that a missing column is reported with the table's name; FieldByName
    // below then works on a field known to exist. A null counts as 0.0.
    const QVariant v = Coluna(fonte, coluna, chave);
    return v.isNull() ? 0.0 : fonte.FieldByName(coluna)->AsFloat();
}

void PercorreSelecionadas(const ContextoSigap &ctx, TClientDataSet &fonte,
                          const std::function<void(const QString &codigo)> &linha)
{
    // The total covers unselected rows too: with 40 rows of which 25 are selected, the bar still
    // ends at 40 of 40. The callback must leave the cursor of `fonte` where it is, since the loop
    // moves it with Next.
    const int total = fonte.RecordCount();
    int n = 0;
    for (fonte.First(); !fonte.Eof(); fonte.Next()) {
        const QVariant codigo = Coluna(fonte, QStringLiteral("SIGAPLRF_RO"), fonte.Name);
        if (LinhaSelecionada(codigo))
            linha(codigo.toString());
        Progresso(ctx, ++n, total);
    }
}

void LinhasRGF(const ContextoSigap &ctx, TClientDataSet &fonte, TClientDataSet &saida, const QString &prefixo,
               const QStringList &valores, const std::function<QString()> &descricao, const std::function<void()> &preenche)
{
    // Both callbacks take no row and read the current record of `fonte`. The description is
    // fetched before the output row is appended, and `preenche` runs between the zeroing and the
    // Post, so what it sets replaces the "0.00".
    PercorreSelecionadas(ctx, fonte, [&](const QString &codigo) {
        NovaLinhaRGF(saida, prefixo, ctx, valores, codigo, descricao());
        preenche();
        saida.Post();
    });
}

void Progresso(const ContextoSigap &ctx, int posicao, int total)
{
    if (ctx.progresso)
        ctx.progresso(posicao, total);
}

namespace {
QMap<int, QList<EtapaGeracao>> &registro()
{
    // Being local to the function, the map is built on first use, so steps can be registered even
    // while other static objects are still being set up.
    static QMap<int, QList<EtapaGeracao>> r;
    return r;
}
} // namespace

void RegistraEtapas(Anexo anexo, QList<EtapaGeracao> etapas) { registro()[int(anexo)] = std::move(etapas); }

// value() gives an empty list for an annex that was never registered, without adding an entry to
// the map.
QList<EtapaGeracao> EtapasDoAnexo(Anexo anexo) { return registro().value(int(anexo)); }

} // namespace sigap
