/*
 * Describes the LDO statements as data: their texts, source table, columns and headings. The
 * kTextos rows are turned into descriptions by descricao, then monta adds each statement's layout.
 * AnexosLDO builds that list once and ProcuraAnexoLDO hands out pointers into it. Heading cells
 * refer to columns by their position in `colunas`, counted from 0, so the two must be changed
 * together. Years stay as tokens in the shared descriptions, and TextoComAnos replaces them for a
 * given exercise.
 */
#include "rgf/ldo/AnexosLDO.h"

#include <QRegularExpression>

#include <algorithm>

namespace rgf {

namespace {

using T = TipoColunaLDO;

// Both ranges include their ends. Four leading integers choose this overload, two choose the
// single-cell one below: cel(1, 3, 0, 0, t) spans columns 1 to 3 of row 0, while cel(1, 0, t) is
// column 1, row 0.
CelulaCabecalhoLDO cel(int de, int ate, int linha, int linhaFim, const QString &texto, const QString &nome = {})
{
    return {de, ate, linha, linhaFim, texto, nome};
}
// One column, one heading row.
CelulaCabecalhoLDO cel(int coluna, int linha, const QString &texto, const QString &nome = {})
{
    return {coluna, coluna, linha, linha, texto, nome};
}

// The description column, then a column a field: a value, or a percentage
// where the field ends in "%" ("VPIBA%").
QVector<ColunaLDO> colunas(const QString &texto, double pesoTexto, const QString &campos)
{
    // The description takes position 0, so the first field is column 1, the number the heading
    // cells count on. Weights are relative: in AMF I, 2.6 beside nine fields of 1 gives the
    // description 2.6 / 11.6, about 22% of the width.
    QVector<ColunaLDO> r{{texto, T::Texto, pesoTexto}};
    for (const QString &campo : campos.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The mark only chooses the type and is chopped off, so `campo` holds the table's field
        // name without it.
        if (campo.endsWith(QLatin1Char('%')))
            r.push_back({campo.chopped(1), T::Percentual, 1});
        else
            r.push_back({campo, T::Valor, 1});
    }
    return r;
}

// AMF III: the description column and the six years with their variations.
CabecalhoColunasLDO cabecalhoComparadas(const QString &precos, const QString &sufixo)
{
    CabecalhoColunasLDO c;
    c.linhas = 2;
    // Eleven columns follow the description: six years and five variations.
    c.celulas = {cel(0, 0, 0, 1, QStringLiteral("ESPECIFICAÇÃO")), cel(1, 11, 0, 0, precos)};
    const QStringList anos = {QStringLiteral("{N-3}"), QStringLiteral("{N-2}"), QStringLiteral("{N-1}"),
                              QStringLiteral("{N}"),   QStringLiteral("{N+1}"), QStringLiteral("{N+2}")};
    const QStringList nomes = {QStringLiteral("ppANOm3"), QStringLiteral("ppANOm2"), QStringLiteral("ppANOm1"),
                               QStringLiteral("ppANO"),   QStringLiteral("ppANO1"),  QStringLiteral("ppANO2")};
    // Years and variations alternate after the first year: {N-3} takes column 1, {N-2} column 2
    // with its % in 3, {N-1} column 4 with its % in 5, and so on to {N+2} in 10 and its % in 11.
    // This must match the field order given for AMF3 in monta.
    int coluna = 1;
    for (int i = 0; i < anos.size(); ++i) {
        // The suffix keeps the year labels of the two parts apart: ppANOm3 in the first, ppANOm3B
        // in the second.
        c.celulas.push_back(cel(coluna++, 1, anos.at(i), nomes.at(i) + sufixo));
        // The first year has no earlier one in the table to be compared with, so it gets no
        // variation column.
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
    // A title takes row 0 and pushes the other headings to row 1; without one they stay in row 0
    // and the heading is a single row high.
    const int linha = tituloAcima.isEmpty() ? 0 : 1;
    c.linhas = linha + 1;
    // The last column the title must reach: three years with their shares make 6, three years
    // alone make 3.
    const int ultima = percentuais ? 6 : 3;
    if (!tituloAcima.isEmpty())
        c.celulas.push_back(cel(0, ultima, 0, 0, tituloAcima));
    c.celulas.push_back(cel(0, linha, primeira));
    const QStringList nomes = {QStringLiteral("ppANO"), QStringLiteral("ppANO1"), QStringLiteral("ppANO2")};
    int coluna = 1;
    // `anos` must hold three entries. With percentages the years land in columns 1, 3 and 5 and
    // their shares in 2, 4 and 6; without them the years take 1, 2 and 3.
    for (int i = 0; i < 3; ++i) {
        c.celulas.push_back(cel(coluna++, linha, anos.at(i), nomes.at(i) + sufixo));
        if (percentuais)
            c.celulas.push_back(cel(coluna++, linha, QStringLiteral("%")));
    }
    return c;
}

// AMF IV to VI: two parts of three years each, told apart by their first
// column's heading (and, in AMF IV, a title above the second part's).
void tresAnosEmDuasPartes(DescricaoLDO &d, int corteCod, const QStringList &anos, bool percentuais, const QString &primeira,
                          const QString &segunda, const QString &tituloParte2 = {})
{
    // Rows with COD up to this number belong to the first part and the rest to the second, so 3
    // puts COD 3 in the first and COD 4 in the second.
    d.corteCod = corteCod;
    // One column list serves both parts. With percentages, value and share alternate just as
    // cabecalhoTresAnos places its headings.
    d.colunas = percentuais ? colunas(QStringLiteral("ESP"), 2.6, QStringLiteral("VANO1 VPER1% VANO2 VPER2% VANO3 VPER3%"))
                            : colunas(QStringLiteral("ESP"), 3, QStringLiteral("VANO1 VANO2 VANO3"));
    d.cabecalho = cabecalhoTresAnos(primeira, anos, percentuais, {});
    // The suffix "b" names the second part's labels, such as ppANO1b. An empty title leaves this
    // heading one row high, like the first part's.
    d.cabecalhoParte2 = cabecalhoTresAnos(segunda, anos, percentuais, QStringLiteral("b"), tituloParte2);
}

// What the forms and the report headings say, a statement a row.
struct TextosLDO {
    // Three letters of family and then a number, a form descricao relies on when it cuts the code
    // apart. The texts are plain pointers so that the table can be constexpr.
    const char *codigo;
    const char *titulo;    // the form's title panel
    const char *arquivo;   // how the message of a missing table names it
    const char *tabela;
    const char *anexo;     // the report's annex title
    const char *subtitulo;
    const char *rotulo;
};

constexpr const char *kMetas = "ANEXO DE METAS FISCAIS";
constexpr const char *kRiscos = "ANEXO DE RISCOS FISCAIS";

// The order of the rows is the order of the list AnexosLDO returns. A row supplies texts only; a
// new one also needs a block in monta, or its description has no columns.
constexpr TextosLDO kTextos[] = {
    {"AMF1", "Metas Anuais", "Metas", "LDOMETAS.XML", kMetas, "METAS ANUAIS",
     "AMF – Demonstrativo 1 (LRF, art. 4º, § 1)"},
    {"AMF2", "Avaliação do Cumprimento das Metas Fiscais", "Avaliação", "LDOAVA.XML", kRiscos,
     "AVALIAÇÃO DO CUMPRIMENTO DAS METAS FISCAIS DO EXERCÍCIO ANTERIOR",
     "AMF – Demonstrativo 2 (LRF, art. 4º, § 2º, inciso I)"},
    {"AMF3", "Metas Fiscais Atuais Comparadas", "Comparadas", "LDOCOMPARA.XML", kMetas,
     "METAS FISCAIS ATUAIS COMPARADAS COM AS FIXADAS NOS TRÊS EXERCÍCIOS ANTERIORES",
     "AMF – Demonstrativo 3 (LRF, art. 4º, § 2º, inciso II)"},
    {"AMF4", "Evolução do Patrimônio Líquido", "Patrimônio", "LDOPATR.XML", kMetas, "EVOLUÇÃO DO PATRIMÔNIO LÍQUIDO",
     "AMF – Demonstrativo 4 (LRF, art. 4º, § 2º, inciso III)"},
    {"AMF5", "Alienação de Ativos", "Alienação de Ativos", "LDOATIVOS.XML", kMetas,
     "ORIGEM E APLICAÇÃO DOS RECURSOS OBTIDOS COM A ALIENAÇÃO DE ATIVOS",
     "AMF – Demonstrativo 5 (LRF, art. 4º, § 2º, inciso III)"},
    {"AMF6", "Receitas e Despesas do RPPS", "RPPS", "LDORPPS.XML", kMetas,
     "RECEITAS E DESPESAS PREVIDENCIÁRIAS DO REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES",
     "AMF – Demonstrativo 6 (LRF, art. 4º, § 2º, inciso IV, alínea \"a\")"},
    {"AMF7", "Renúncia de Receita", "Renúncia", "LDORENUNCIA.XML", kMetas, "ESTIMATIVA E COMPENSAÇÃO DA RENÚNCIA DE RECEITA",
     "AMF – Demonstrativo 7 (LRF, art. 4º, § 2º, inciso V)"},
    {"AMF8", "Margem de Expansão", "Margem", "LDOMARGEM.XML", kRiscos,
     "MARGEM DE EXPANSÃO DAS DESPESAS OBRIGATÓRIAS DE CARÁTER CONTINUADO",
     "AMF – Demonstrativo 8 (LRF, art. 4º, § 2º, inciso V)"},
    {"ARF1", "Ricos Fiscais e Providências", "Risco", "LDORISCO.XML", kRiscos, "DEMONSTRATIVO DE RISCOS FISCAIS E PROVIDÊNCIAS",
     "ARF – (LRF, art. 4º, § 3º)"},
};

DescricaoLDO descricao(const TextosLDO &t)
{
    static const QStringList romanos = {QStringLiteral("I"),  QStringLiteral("II"),  QStringLiteral("III"),
                                        QStringLiteral("IV"), QStringLiteral("V"),   QStringLiteral("VI"),
                                        QStringLiteral("VII"), QStringLiteral("VIII")};
    DescricaoLDO d;
    d.codigo = QString::fromUtf8(t.codigo);
    // "AMF3" splits into "AMF" and 3.
    const QString familia = d.codigo.left(3); // AMF, ARF
    const int numero = d.codigo.mid(3).toInt();
    // The number is padded to two digits, so AMF3 becomes FrmAMF03, a name ProcuraAnexoLDO also
    // accepts.
    d.formulario = QStringLiteral("Frm%1%2").arg(familia).arg(numero, 2, 10, QLatin1Char('0'));
    // The number must lie between 1 and 8, the range of `romanos`; 3 reads index 2 and gives "AMF
    // - Anexo III".
    d.legenda = QStringLiteral("%1 - Anexo %2").arg(familia, romanos.at(numero - 1));
    // The literals hold accented letters, so they are read as UTF-8 rather than Latin-1.
    d.titulo = QString::fromUtf8(t.titulo);
    d.mensagemSemTabela = QStringLiteral("Arquivo LDO %1 Não Encontrado, Digitar no Módulo LDO!").arg(QString::fromUtf8(t.arquivo));
    d.tabela = QString::fromUtf8(t.tabela);
    d.tituloAnexo = QString::fromUtf8(t.anexo);
    d.subtitulo = QString::fromUtf8(t.subtitulo);
    d.rotuloDemonstrativo = QString::fromUtf8(t.rotulo);
    return d;
}

QVector<DescricaoLDO> monta()
{
    QVector<DescricaoLDO> v;
    for (const TextosLDO &t : kTextos)
        v.push_back(descricao(t));
    // The code must be one of those in kTextos, since the search result is dereferenced directly.
    // The reference points into `v`, so nothing may be added to `v` while a block still uses it.
    const auto anexo = [&v](const char *codigo) -> DescricaoLDO & {
        return *std::find_if(v.begin(), v.end(), [codigo](const DescricaoLDO &d) { return d.codigo == QLatin1String(codigo); });
    };
    // Newest year first, for AMF IV and V: exercise 2014 gives 2012, 2011 and 2010.
    const QStringList anosPassados = {QStringLiteral("{N-2}"), QStringLiteral("{N-3}"), QStringLiteral("{N-4}")};

    {
        DescricaoLDO &d = anexo("AMF1");
        d.paisagem = true;
        // The nine fields form three groups, current value, constant value and share of GDP, one
        // group a year, under the headings over columns 1-3, 4-6 and 7-9.
        d.colunas = colunas(QStringLiteral("ESP"), 2.6,
                            QStringLiteral("VCRRA VCSTA VPIBA% VCRRB VCSTB VPIBB% VCRRC VCSTC VPIBC%"));
        d.cabecalho.linhas = 2;
        d.cabecalho.celulas = {cel(0, 0, 0, 1, QStringLiteral("PASSIVOS CONTIGENTES")),
                               cel(1, 3, 0, 0, QStringLiteral("{N}"), QStringLiteral("ppANO")),
                               cel(4, 6, 0, 0, QStringLiteral("{N+1}"), QStringLiteral("ppANO1")),
                               cel(7, 9, 0, 0, QStringLiteral("{N+2}"), QStringLiteral("ppANO2"))};
        const QStringList letras = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Each pass fills the second heading row for one year: i = 1 writes columns 4, 5 and 6
        // with the letter b.
        for (int i = 0; i < 3; ++i) {
            d.cabecalho.celulas.push_back(cel(1 + 3 * i, 1, QStringLiteral("Valor Corrente (%1)").arg(letras.at(i))));
            d.cabecalho.celulas.push_back(cel(2 + 3 * i, 1, QStringLiteral("Valor Constante")));
            // Only "%1" is a place marker; the leading "% " has no digit after it and stays as
            // text, so the first pass gives "% PIB (a/PIB)x100".
            d.cabecalho.celulas.push_back(cel(3 + 3 * i, 1, QStringLiteral("% PIB (%1/PIB)x100").arg(letras.at(i))));
        }
    }
    {
        DescricaoLDO &d = anexo("AMF2");
        d.colunas = colunas(QStringLiteral("ESP"), 2.4, QStringLiteral("VPREA VPIBA% VMREB VPIBB% VCBAC VCA1C%"));
        d.cabecalho.linhas = 2;
        // Columns 1 and 3 stack a heading over a year label, the % PIB cells span both rows, and
        // the last two columns share "Variação". The formulas are heading text only; the values
        // come from the table's fields.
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
    }
    {
        DescricaoLDO &d = anexo("AMF3");
        // COD up to 8 prints under current prices, and from 9 on under constant prices.
        d.corteCod = 8;
        d.paisagem = true;
        // VPER1 belongs to the second year, so it follows VANO2, and VPER5 follows VANO6. These
        // eleven fields must keep the order in which cabecalhoComparadas lays out its cells.
        d.colunas = colunas(QStringLiteral("ESP"), 2.6,
                            QStringLiteral("VANO1 VANO2 VPER1% VANO3 VPER2% VANO4 VPER3% VANO5 VPER4% VANO6 VPER5%"));
        d.cabecalho = cabecalhoComparadas(QStringLiteral("VALORES A PREÇOS CORRENTES"), {});
        d.cabecalhoParte2 = cabecalhoComparadas(QStringLiteral("VALORES A PREÇOS CONSTANTES"), QStringLiteral("B"));
    }
    // The only one of these three with shares and with a title over its second part; both parts
    // repeat the same first heading, so that title is what tells them apart.
    tresAnosEmDuasPartes(anexo("AMF4"), 3, anosPassados, true, QStringLiteral("PATRIMÔNIO LÍQUIDO"),
                         QStringLiteral("PATRIMÔNIO LÍQUIDO"), QStringLiteral("REGIME PREVIDENCIÁRIO"));
    tresAnosEmDuasPartes(anexo("AMF5"), 4, anosPassados, false, QStringLiteral("PATRIMÔNIO LÍQUIDO"),
                         QStringLiteral("PATRIMÔNIO LÍQUIDO"));
    // The years run oldest first here, the reverse of anosPassados, so VANO1 stands under {N-4}:
    // 2010 for exercise 2014. Revenue rows end at COD 19 and expenses follow.
    tresAnosEmDuasPartes(anexo("AMF6"), 19, {QStringLiteral("{N-4}"), QStringLiteral("{N-3}"), QStringLiteral("{N-2}")}, false,
                         QStringLiteral("RECEITAS"), QStringLiteral("DESPESAS"));
    {
        DescricaoLDO &d = anexo("AMF7");
        d.paisagem = true;
        // Written out rather than made by colunas(), which allows just one text column with a
        // weight of its own. The entry without a field keeps position 1 for "MODALIDADE"; removing
        // it would shift the later columns away from their headings.
        d.colunas = {{QStringLiteral("TRIBUTO"), T::Texto, 1.6},
                     {QString(), T::Texto, 1.1},
                     {QStringLiteral("SETOR"), T::Texto, 2},
                     {QStringLiteral("VANO1"), T::Valor, 1},
                     {QStringLiteral("VANO2"), T::Valor, 1},
                     {QStringLiteral("VANO3"), T::Valor, 1},
                     {QStringLiteral("COMPE"), T::Texto, 1.2}};
        d.cabecalho.linhas = 2;
        // Column 2 has a separate cell in each row, while columns 0, 1 and 6 use one cell over
        // both. The heading for the planned waiver spans the three year columns, 3 to 5.
        d.cabecalho.celulas = {cel(0, 0, 0, 1, QStringLiteral("TRIBUTOS")),
                               cel(1, 1, 0, 1, QStringLiteral("MODALIDADE")),
                               cel(2, 0, QStringLiteral("SETOR / PROGRAMAS")),
                               cel(2, 1, QStringLiteral("BENEFICIÁRIO")),
                               cel(3, 5, 0, 0, QStringLiteral("RENÚNCIA DE RECEITA PREVISTA")),
                               cel(3, 1, QStringLiteral("{N}"), QStringLiteral("ppANO")),
                               cel(4, 1, QStringLiteral("{N+1}"), QStringLiteral("ppANO1")),
                               cel(5, 1, QStringLiteral("{N+2}"), QStringLiteral("ppANO2")),
                               cel(6, 6, 0, 1, QStringLiteral("COMPENSAÇÃO"))};
    }
    {
        DescricaoLDO &d = anexo("AMF8");
        d.colunas = {{QStringLiteral("EVENTO"), T::Texto, 3}, {QStringLiteral("VANO1"), T::Valor, 1.2}};
        // The heading keeps its default of one row, so both cells sit in row 0.
        d.cabecalho.celulas = {cel(0, 0, QStringLiteral("EVENTOS")),
                               cel(1, 0, QStringLiteral("Valor Previsto para {N}"), QStringLiteral("ppANO"))};
    }
    {
        DescricaoLDO &d = anexo("ARF1");
        d.ordemArmazenada = true;
        d.publica = true;
        d.colunas = {{QStringLiteral("DESC1"), T::Texto, 2.4},
                     {QStringLiteral("VANO1"), T::Valor, 1},
                     {QStringLiteral("DESC2"), T::Texto, 2.4},
                     {QStringLiteral("VANO2"), T::Valor, 1}};
        d.cabecalho.linhas = 2;
        // Mind the two overloads: cel(0, 1, 0, 0, ...) spans columns 0 and 1 in the top row, while
        // cel(0, 1, ...) is column 0 in the second row.
        d.cabecalho.celulas = {cel(0, 1, 0, 0, QStringLiteral("PASSIVOS CONTIGENTES")),
                               cel(0, 1, QStringLiteral("Descrição")),
                               cel(1, 1, QStringLiteral("Valor")),
                               cel(2, 3, 0, 0, QStringLiteral("PROVIDÊNCIAS")),
                               cel(2, 1, QStringLiteral("Descrição")),
                               cel(3, 1, QStringLiteral("Valor"))};
        // Each name must also be a field in `colunas`, because a total is placed under its field's
        // column.
        d.camposTotal = {QStringLiteral("VANO1"), QStringLiteral("VANO2")};
    }
    return v;
}

} // namespace

// Columns without a field are left out, so AMF VII gives six names for its seven columns. COD is
// not among the names, although rows are ordered and split by it.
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
    // Built on the first call and kept until the program ends, so the pointers ProcuraAnexoLDO
    // returns stay valid; the list is const and never grows afterwards.
    static const QVector<DescricaoLDO> v = monta();
    return v;
}

const DescricaoLDO *ProcuraAnexoLDO(const QString &codigoOuFormulario)
{
    // Outer spaces and letter case do not matter: " frmamf03 " finds AMF3. An empty text matches
    // nothing, as each statement has a code and a form name.
    const QString c = codigoOuFormulario.trimmed();
    for (const DescricaoLDO &d : AnexosLDO())
        if (d.codigo.compare(c, Qt::CaseInsensitive) == 0 || d.formulario.compare(c, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QString TextoComAnos(const QString &texto, int exercicio)
{
    // The signed offset is optional, so "{N}" matches as well as "{N-2}"; anything else in braces,
    // such as "{N-}", stays as it is.
    static const QRegularExpression re(QStringLiteral("\\{N([+-][0-9]+)?\\}"));
    QString r;
    // Marks where the text not yet copied begins: each pass copies the stretch before its token
    // and then moves this past the token.
    qsizetype de = 0;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += texto.mid(de, m.capturedStart() - de);
        // A bare "{N}" captures no offset and counts as 0. With exercise 2014, "{N+1}" adds 1 and
        // gives 2015, and "{N-2}" gives 2012.
        r += QString::number(exercicio + (m.capturedLength(1) ? m.captured(1).toInt() : 0));
        de = m.capturedEnd();
    }
    // Adds what follows the last token; a text without tokens comes back unchanged, since nothing
    // has been copied yet.
    return r + texto.mid(de);
}

} // namespace rgf
