#include "rgf/ldo/AnexosLDO.h"

#include <QRegularExpression>

namespace rgf {

namespace {

using T = TipoColunaLDO;

CelulaCabecalhoLDO cel(int de, int ate, int linha, int linhaFim, const QString &texto, const QString &nome = {})
{
    return {de, ate, linha, linhaFim, texto, nome};
}
// One column, one heading row.
CelulaCabecalhoLDO cel(int coluna, int linha, const QString &texto, const QString &nome = {})
{
    return {coluna, coluna, linha, linha, texto, nome};
}

QVector<ColunaLDO> colunas(const QString &texto, double pesoTexto, const QList<QPair<QString, T>> &valores)
{
    QVector<ColunaLDO> r{{texto, T::Texto, pesoTexto}};
    for (const auto &[campo, tipo] : valores)
        r.push_back({campo, tipo, 1});
    return r;
}

// AMF III: the description column and the six years with their variations.
CabecalhoColunasLDO cabecalhoComparadas(const QString &precos, const QString &sufixo)
{
    CabecalhoColunasLDO c;
    c.linhas = 2;
    c.celulas = {cel(0, 0, 0, 1, QStringLiteral("ESPECIFICAÇÃO")), cel(1, 11, 0, 0, precos)};
    const QStringList anos = {QStringLiteral("{N-3}"), QStringLiteral("{N-2}"), QStringLiteral("{N-1}"),
                              QStringLiteral("{N}"),   QStringLiteral("{N+1}"), QStringLiteral("{N+2}")};
    const QStringList nomes = {QStringLiteral("ppANOm3"), QStringLiteral("ppANOm2"), QStringLiteral("ppANOm1"),
                               QStringLiteral("ppANO"),   QStringLiteral("ppANO1"),  QStringLiteral("ppANO2")};
    int coluna = 1;
    for (int i = 0; i < anos.size(); ++i) {
        c.celulas.push_back(cel(coluna++, 1, anos.at(i), nomes.at(i) + sufixo));
        if (i > 0)
            c.celulas.push_back(cel(coluna++, 1, QStringLiteral("%")));
    }
    return c;
}

// AMF IV to VI: the first column's heading and three years (with their
// shares in AMF IV), optionally under a title row.
CabecalhoColunasLDO cabecalhoTresAnos(const QString &primeira, const QStringList &anos, bool percentuais,
                                      const QString &sufixo, const QString &tituloAcima = {})
{
    CabecalhoColunasLDO c;
    const int linha = tituloAcima.isEmpty() ? 0 : 1;
    c.linhas = linha + 1;
    const int ultima = percentuais ? 6 : 3;
    if (!tituloAcima.isEmpty())
        c.celulas.push_back(cel(0, ultima, 0, 0, tituloAcima));
    c.celulas.push_back(cel(0, linha, primeira));
    const QStringList nomes = {QStringLiteral("ppANO"), QStringLiteral("ppANO1"), QStringLiteral("ppANO2")};
    int coluna = 1;
    for (int i = 0; i < 3; ++i) {
        c.celulas.push_back(cel(coluna++, linha, anos.at(i), nomes.at(i) + sufixo));
        if (percentuais)
            c.celulas.push_back(cel(coluna++, linha, QStringLiteral("%")));
    }
    return c;
}

QVector<DescricaoLDO> monta()
{
    QVector<DescricaoLDO> v;
    const QString metas = QStringLiteral("ANEXO DE METAS FISCAIS");
    const QString riscos = QStringLiteral("ANEXO DE RISCOS FISCAIS");
    const QStringList anosPassados = {QStringLiteral("{N-2}"), QStringLiteral("{N-3}"), QStringLiteral("{N-4}")};

    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF1");
        d.legenda = QStringLiteral("AMF - Anexo I");
        d.titulo = QStringLiteral("Metas Anuais");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Metas Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDOMETAS.XML");
        d.tituloAnexo = metas;
        d.subtitulo = QStringLiteral("METAS ANUAIS");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 1 (LRF, art. 4º, § 1)");
        d.paisagem = true;
        d.colunas = colunas(QStringLiteral("ESP"), 2.6,
                            {{QStringLiteral("VCRRA"), T::Valor}, {QStringLiteral("VCSTA"), T::Valor}, {QStringLiteral("VPIBA"), T::Percentual},
                             {QStringLiteral("VCRRB"), T::Valor}, {QStringLiteral("VCSTB"), T::Valor}, {QStringLiteral("VPIBB"), T::Percentual},
                             {QStringLiteral("VCRRC"), T::Valor}, {QStringLiteral("VCSTC"), T::Valor}, {QStringLiteral("VPIBC"), T::Percentual}});
        d.cabecalho.linhas = 2;
        d.cabecalho.celulas = {cel(0, 0, 0, 1, QStringLiteral("PASSIVOS CONTIGENTES")),
                               cel(1, 3, 0, 0, QStringLiteral("{N}"), QStringLiteral("ppANO")),
                               cel(4, 6, 0, 0, QStringLiteral("{N+1}"), QStringLiteral("ppANO1")),
                               cel(7, 9, 0, 0, QStringLiteral("{N+2}"), QStringLiteral("ppANO2"))};
        const QStringList letras = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        for (int i = 0; i < 3; ++i) {
            d.cabecalho.celulas.push_back(cel(1 + 3 * i, 1, QStringLiteral("Valor Corrente (%1)").arg(letras.at(i))));
            d.cabecalho.celulas.push_back(cel(2 + 3 * i, 1, QStringLiteral("Valor Constante")));
            d.cabecalho.celulas.push_back(cel(3 + 3 * i, 1, QStringLiteral("% PIB (%1/PIB)x100").arg(letras.at(i))));
        }
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF2");
        d.legenda = QStringLiteral("AMF - Anexo II");
        d.titulo = QStringLiteral("Avaliação do Cumprimento das Metas Fiscais");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Avaliação Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDOAVA.XML");
        d.tituloAnexo = riscos;
        d.subtitulo = QStringLiteral("AVALIAÇÃO DO CUMPRIMENTO DAS METAS FISCAIS DO EXERCÍCIO ANTERIOR");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 2 (LRF, art. 4º, § 2º, inciso I)");
        d.colunas = colunas(QStringLiteral("ESP"), 2.4,
                            {{QStringLiteral("VPREA"), T::Valor}, {QStringLiteral("VPIBA"), T::Percentual},
                             {QStringLiteral("VMREB"), T::Valor}, {QStringLiteral("VPIBB"), T::Percentual},
                             {QStringLiteral("VCBAC"), T::Valor}, {QStringLiteral("VCA1C"), T::Percentual}});
        d.cabecalho.linhas = 2;
        d.cabecalho.celulas = {cel(0, 0, 0, 1, QStringLiteral("ESPECIFICAÇÃO")),
                               cel(1, 0, QStringLiteral("Metas Realizadas")),
                               cel(1, 1, QStringLiteral("{N-2}"), QStringLiteral("ppANOa")),
                               cel(2, 2, 0, 1, QStringLiteral("% PIB")),
                               cel(3, 0, QStringLiteral("Metas Realizadas")),
                               cel(3, 1, QStringLiteral("{N-2}"), QStringLiteral("ppANOb")),
                               cel(4, 4, 0, 1, QStringLiteral("% PIB")),
                               cel(5, 6, 0, 0, QStringLiteral("Variação")),
                               cel(5, 1, QStringLiteral("Valor (c)=(b-a)")),
                               cel(6, 1, QStringLiteral("% (c/a)x100"))};
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF3");
        d.legenda = QStringLiteral("AMF - Anexo III");
        d.titulo = QStringLiteral("Metas Fiscais Atuais Comparadas");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Comparadas Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDOCOMPARA.XML");
        d.corteCod = 8;
        d.tituloAnexo = metas;
        d.subtitulo = QStringLiteral("METAS FISCAIS ATUAIS COMPARADAS COM AS FIXADAS NOS TRÊS EXERCÍCIOS ANTERIORES");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 3 (LRF, art. 4º, § 2º, inciso II)");
        d.paisagem = true;
        d.colunas = colunas(QStringLiteral("ESP"), 2.6,
                            {{QStringLiteral("VANO1"), T::Valor}, {QStringLiteral("VANO2"), T::Valor},
                             {QStringLiteral("VPER1"), T::Percentual}, {QStringLiteral("VANO3"), T::Valor},
                             {QStringLiteral("VPER2"), T::Percentual}, {QStringLiteral("VANO4"), T::Valor},
                             {QStringLiteral("VPER3"), T::Percentual}, {QStringLiteral("VANO5"), T::Valor},
                             {QStringLiteral("VPER4"), T::Percentual}, {QStringLiteral("VANO6"), T::Valor},
                             {QStringLiteral("VPER5"), T::Percentual}});
        d.cabecalho = cabecalhoComparadas(QStringLiteral("VALORES A PREÇOS CORRENTES"), {});
        d.cabecalhoParte2 = cabecalhoComparadas(QStringLiteral("VALORES A PREÇOS CONSTANTES"), QStringLiteral("B"));
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF4");
        d.legenda = QStringLiteral("AMF - Anexo IV");
        d.titulo = QStringLiteral("Evolução do Patrimônio Líquido");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Patrimônio Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDOPATR.XML");
        d.corteCod = 3;
        d.tituloAnexo = metas;
        d.subtitulo = QStringLiteral("EVOLUÇÃO DO PATRIMÔNIO LÍQUIDO");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 4 (LRF, art. 4º, § 2º, inciso III)");
        d.colunas = colunas(QStringLiteral("ESP"), 2.6,
                            {{QStringLiteral("VANO1"), T::Valor}, {QStringLiteral("VPER1"), T::Percentual},
                             {QStringLiteral("VANO2"), T::Valor}, {QStringLiteral("VPER2"), T::Percentual},
                             {QStringLiteral("VANO3"), T::Valor}, {QStringLiteral("VPER3"), T::Percentual}});
        d.cabecalho = cabecalhoTresAnos(QStringLiteral("PATRIMÔNIO LÍQUIDO"), anosPassados, true, {});
        d.cabecalhoParte2 = cabecalhoTresAnos(QStringLiteral("PATRIMÔNIO LÍQUIDO"), anosPassados, true, QStringLiteral("b"),
                                              QStringLiteral("REGIME PREVIDENCIÁRIO"));
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF5");
        d.legenda = QStringLiteral("AMF - Anexo V");
        d.titulo = QStringLiteral("Alienação de Ativos");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Alienação de Ativos Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDOATIVOS.XML");
        d.corteCod = 4;
        d.tituloAnexo = metas;
        d.subtitulo = QStringLiteral("ORIGEM E APLICAÇÃO DOS RECURSOS OBTIDOS COM A ALIENAÇÃO DE ATIVOS");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 5 (LRF, art. 4º, § 2º, inciso III)");
        d.colunas = colunas(QStringLiteral("ESP"), 3,
                            {{QStringLiteral("VANO1"), T::Valor}, {QStringLiteral("VANO2"), T::Valor}, {QStringLiteral("VANO3"), T::Valor}});
        d.cabecalho = cabecalhoTresAnos(QStringLiteral("PATRIMÔNIO LÍQUIDO"), anosPassados, false, {});
        d.cabecalhoParte2 = cabecalhoTresAnos(QStringLiteral("PATRIMÔNIO LÍQUIDO"), anosPassados, false, QStringLiteral("b"));
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF6");
        d.legenda = QStringLiteral("AMF - Anexo VI");
        d.titulo = QStringLiteral("Receitas e Despesas do RPPS");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO RPPS Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDORPPS.XML");
        d.corteCod = 19;
        d.tituloAnexo = metas;
        d.subtitulo = QStringLiteral("RECEITAS E DESPESAS PREVIDENCIÁRIAS DO REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 6 (LRF, art. 4º, § 2º, inciso IV, alínea \"a\")");
        d.colunas = colunas(QStringLiteral("ESP"), 3,
                            {{QStringLiteral("VANO1"), T::Valor}, {QStringLiteral("VANO2"), T::Valor}, {QStringLiteral("VANO3"), T::Valor}});
        const QStringList anos = {QStringLiteral("{N-4}"), QStringLiteral("{N-3}"), QStringLiteral("{N-2}")};
        d.cabecalho = cabecalhoTresAnos(QStringLiteral("RECEITAS"), anos, false, {});
        d.cabecalhoParte2 = cabecalhoTresAnos(QStringLiteral("DESPESAS"), anos, false, QStringLiteral("b"));
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF7");
        d.legenda = QStringLiteral("AMF - Anexo VII");
        d.titulo = QStringLiteral("Renúncia de Receita");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Renúncia Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDORENUNCIA.XML");
        d.tituloAnexo = metas;
        d.subtitulo = QStringLiteral("ESTIMATIVA E COMPENSAÇÃO DA RENÚNCIA DE RECEITA");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 7 (LRF, art. 4º, § 2º, inciso V)");
        d.paisagem = true;
        d.colunas = {{QStringLiteral("TRIBUTO"), T::Texto, 1.6},
                     {QString(), T::Texto, 1.1},
                     {QStringLiteral("SETOR"), T::Texto, 2},
                     {QStringLiteral("VANO1"), T::Valor, 1},
                     {QStringLiteral("VANO2"), T::Valor, 1},
                     {QStringLiteral("VANO3"), T::Valor, 1},
                     {QStringLiteral("COMPE"), T::Texto, 1.2}};
        d.cabecalho.linhas = 2;
        d.cabecalho.celulas = {cel(0, 0, 0, 1, QStringLiteral("TRIBUTOS")),
                               cel(1, 1, 0, 1, QStringLiteral("MODALIDADE")),
                               cel(2, 0, QStringLiteral("SETOR / PROGRAMAS")),
                               cel(2, 1, QStringLiteral("BENEFICIÁRIO")),
                               cel(3, 5, 0, 0, QStringLiteral("RENÚNCIA DE RECEITA PREVISTA")),
                               cel(3, 1, QStringLiteral("{N}"), QStringLiteral("ppANO")),
                               cel(4, 1, QStringLiteral("{N+1}"), QStringLiteral("ppANO1")),
                               cel(5, 1, QStringLiteral("{N+2}"), QStringLiteral("ppANO2")),
                               cel(6, 6, 0, 1, QStringLiteral("COMPENSAÇÃO"))};
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("AMF8");
        d.legenda = QStringLiteral("AMF - Anexo VIII");
        d.titulo = QStringLiteral("Margem de Expansão");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Margem Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDOMARGEM.XML");
        d.tituloAnexo = riscos;
        d.subtitulo = QStringLiteral("MARGEM DE EXPANSÃO DAS DESPESAS OBRIGATÓRIAS DE CARÁTER CONTINUADO");
        d.rotuloDemonstrativo = QStringLiteral("AMF – Demonstrativo 8 (LRF, art. 4º, § 2º, inciso V)");
        d.colunas = {{QStringLiteral("EVENTO"), T::Texto, 3}, {QStringLiteral("VANO1"), T::Valor, 1.2}};
        d.cabecalho.celulas = {cel(0, 0, QStringLiteral("EVENTOS")),
                               cel(1, 0, QStringLiteral("Valor Previsto para {N}"), QStringLiteral("ppANO"))};
        v.push_back(d);
    }
    {
        DescricaoLDO d;
        d.codigo = QStringLiteral("ARF1");
        d.legenda = QStringLiteral("ARF - Anexo I");
        d.titulo = QStringLiteral("Ricos Fiscais e Providências");
        d.mensagemSemTabela = QStringLiteral("Arquivo LDO Risco Não Encontrado, Digitar no Módulo LDO!");
        d.tabela = QStringLiteral("LDORISCO.XML");
        d.ordemArmazenada = true;
        d.publica = true;
        d.tituloAnexo = riscos;
        d.subtitulo = QStringLiteral("DEMONSTRATIVO DE RISCOS FISCAIS E PROVIDÊNCIAS");
        d.rotuloDemonstrativo = QStringLiteral("ARF – (LRF, art. 4º, § 3º)");
        d.colunas = {{QStringLiteral("DESC1"), T::Texto, 2.4},
                     {QStringLiteral("VANO1"), T::Valor, 1},
                     {QStringLiteral("DESC2"), T::Texto, 2.4},
                     {QStringLiteral("VANO2"), T::Valor, 1}};
        d.cabecalho.linhas = 2;
        d.cabecalho.celulas = {cel(0, 1, 0, 0, QStringLiteral("PASSIVOS CONTIGENTES")),
                               cel(0, 1, QStringLiteral("Descrição")),
                               cel(1, 1, QStringLiteral("Valor")),
                               cel(2, 3, 0, 0, QStringLiteral("PROVIDÊNCIAS")),
                               cel(2, 1, QStringLiteral("Descrição")),
                               cel(3, 1, QStringLiteral("Valor"))};
        d.camposTotal = {QStringLiteral("VANO1"), QStringLiteral("VANO2")};
        v.push_back(d);
    }
    for (DescricaoLDO &d : v) {
        const bool amf = d.codigo.startsWith(QLatin1String("AMF"));
        d.formulario = (amf ? QStringLiteral("FrmAMF%1") : QStringLiteral("FrmARF%1")).arg(d.codigo.mid(3).toInt(), 2, 10, QLatin1Char('0'));
    }
    return v;
}

} // namespace

QStringList DescricaoLDO::camposImpressos() const
{
    QStringList r;
    for (const ColunaLDO &c : colunas)
        if (!c.campo.isEmpty())
            r << c.campo;
    return r;
}

const QVector<DescricaoLDO> &AnexosLDO()
{
    static const QVector<DescricaoLDO> v = monta();
    return v;
}

const DescricaoLDO *ProcuraAnexoLDO(const QString &codigoOuFormulario)
{
    const QString c = codigoOuFormulario.trimmed();
    for (const DescricaoLDO &d : AnexosLDO())
        if (d.codigo.compare(c, Qt::CaseInsensitive) == 0 || d.formulario.compare(c, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QString TextoComAnos(const QString &texto, int exercicio)
{
    static const QRegularExpression re(QStringLiteral("\\{N([+-][0-9]+)?\\}"));
    QString r;
    qsizetype de = 0;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += texto.mid(de, m.capturedStart() - de);
        r += QString::number(exercicio + (m.capturedLength(1) ? m.captured(1).toInt() : 0));
        de = m.capturedEnd();
    }
    return r + texto.mid(de);
}

} // namespace rgf
