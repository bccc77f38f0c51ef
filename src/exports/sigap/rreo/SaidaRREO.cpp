/*
 * Holds the output dataset that the RREO writers fill, from the declaration of its fields to the
 * XML. The constructor builds the fields, nova opens a zeroed row, valor, calculado and texto set
 * elements of the current row by name, and grava posts it. linhasSelecionadas wraps that cycle
 * around the selected lines of a stored copy, and gera comes last.
 */
#include "exports/sigap/rreo/SaidaRREO.h"

#include "exports/sigap/FormatoSigap.h"

namespace sigap {

SaidaRREO::SaidaRREO(ContextoSigap &ctx, const QString &nomeDataset, const QString &prefixo, const QStringList &valores,
                     const QList<DefCampo> &extras, const QString &prefixoValores)
    : m_ctx(ctx), m_prefixo(prefixo), m_prefixoValores(prefixoValores.isEmpty() ? prefixo : prefixoValores),
      m_saida(nomeDataset)
{
    // Full field names are kept so that nova can zero exactly the value elements; extras are not
    // in this list.
    for (const QString &v : valores)
        m_valores << m_prefixoValores + v;
    QList<DefCampo> campos = CamposComunsRREO(prefixo);
    campos += extras;
    campos += CamposValor(m_prefixoValores, valores);
    PreparaSaida(m_saida, campos);
}

void SaidaRREO::nova(const QString &conta, const QString &descricao)
{
    // Zeros go in before the caller's values, so an element the writer leaves out is "0.00" and
    // not empty.
    m_saida.Append();
    ZeraValores(m_saida, m_valores);
    PreencheComunsRREO(m_saida, m_prefixo, m_ctx, conta, descricao);
}

void SaidaRREO::valor(const QString &elemento, const QVariant &armazenado)
{
    m_saida.FieldByName(m_prefixoValores + elemento)->SetAsString(RetValor(armazenado));
}

void SaidaRREO::calculado(const QString &elemento, double valor)
{
    m_saida.FieldByName(m_prefixoValores + elemento)->SetAsString(RetCalculado(valor));
}

void SaidaRREO::texto(const QString &elemento, const QString &texto)
{
    m_saida.FieldByName(m_prefixoValores + elemento)->SetAsString(texto);
}

void SaidaRREO::grava() { m_saida.Post(); }

void SaidaRREO::cabecalho(const QString &conta, const QString &descricao)
{
    nova(conta, descricao);
    grava();
}

bool SaidaRREO::temConta(const QString &conta)
{
    // The scan moves the dataset's cursor, so it must not run while a row is open between nova and
    // grava.
    TField *f = m_saida.FieldByName(m_prefixo + QStringLiteral("ContaLRF"));
    for (m_saida.First(); !m_saida.Eof(); m_saida.Next())
        if (f->AsString() == conta)
            return true;
    return false;
}

void SaidaRREO::linhasSelecionadas(const QString &chave, TClientDataSet &fonte, const QString &ordem,
                                   const char *descricao, const std::function<void(const Leitor &)> &preenche)
{
    CarregaCopia(m_ctx, chave, fonte, ordem);
    // The reader holds references to fonte and chave and follows the current line; it must not be
    // kept after this call.
    const Leitor c = [&](const char *coluna) { return Coluna(fonte, QString::fromLatin1(coluna), chave); };
    PercorreSelecionadas(m_ctx, fonte, [&](const QString &codigo) {
        nova(codigo, c(descricao).toString());
        preenche(c);
        grava();
    });
}

ResultadoArquivo SaidaRREO::gera(const QString &xml)
{
    // Sorting only now lets rows be appended in any order.
    m_saida.SetIndexFieldNames(m_prefixo + QStringLiteral("ContaLRF"));
    return GerarXML(m_ctx, xml, m_saida);
}

QString RetInvertido(const QVariant &valor)
{
    // The sign is changed on the formatted text, so the cut to cents is the same as for amounts
    // that are not negated.
    const QString r = RetValor(valor);
    if (r.startsWith(QLatin1Char('-')))
        return r.mid(1);
    return QStringLiteral("-") + r;
}

QVariant PercentualLimitado(const QVariant &percentual)
{
    // 998.99 passes unchanged, 999 becomes 0, and a null stays null for the caller's formatting.
    return (!percentual.isNull() && percentual.toDouble() >= 999.0) ? QVariant(0.0) : percentual;
}

QString ChaveBimestre(const ContextoSigap &ctx, const char *sufixo)
{
    return ctx.periodo.parte() + QString::fromLatin1(sufixo);
}

} // namespace sigap
