/*
 * Turns a lookup kind and the typed text into a SELECT with its bound values; nothing is executed
 * here. Each kind is a table row that gives the database table, the cuts of the code and the sort
 * order. The code and name builders both produce conditions and values in step and hand them to
 * one assembler, which joins them with AND. Column and table names come from the constant list, so
 * typed text only ever ends up in the values.
 */
#include "rreo/anexo07/Localizadespesa.h"

#include <QStringList>

#include <vector>

namespace rreo {

namespace {

struct Peca {
    const char *coluna;
    int inicio;  // 1-based; 0: the whole code
    int tamanho;
};

struct Tipo {
    const char *tabela;
    std::vector<Peca> pecas;
    const char *ordem;
};

const Tipo &tipoLocaliza(int t)
{
    // The kind is the position in this list plus one, so inserting or reordering entries renumbers
    // the kinds. Gaps between pieces skip separators: for kind 13, "3.1.90.11.00" is cut at 1, 3,
    // 5, 8 and 11 into 3, 1, 90, 11 and 00.
    static const std::vector<Tipo> tipos = {
        {"TABPODER", {{"PODER", 0, 0}}, "PODER"},
        {"TABORGAO", {{"PODER", 1, 2}, {"ORGAO", 3, 2}}, "PODER, ORGAO"},
        {"TABUNIDADE", {{"PODER", 1, 2}, {"ORGAO", 3, 2}, {"UNIDADE", 5, 2}}, "PODER, ORGAO, UNIDADE"},
        {"TABFUNCAO", {{"FUNCAO", 0, 0}}, "FUNCAO"},
        {"TABSUBFUNCAO", {{"SUBFUNCAO", 0, 0}}, "SUBFUNCAO"},
        {"TABPROGRAMA", {{"PROGRAMA", 0, 0}}, "PROGRAMA"},
        {"TABPROJATIV", {{"PROJATIV", 0, 0}}, "PROJATIV"},
        {"TABACAO", {{"PROJATIV", 1, 4}, {"ACAO", 6, 4}}, "PROJATIV, ACAO"},
        {"TABCATEGORIA", {{"CATEGORIA", 0, 0}}, "CATEGORIA"},
        {"TABGRUPO", {{"GRUPO", 0, 0}}, "GRUPO"},
        {"TABMODALIDADE", {{"MODALIDADE", 0, 0}}, "MODALIDADE"},
        {"TABELEMENTO", {{"ELEMENTO", 0, 0}}, "ELEMENTO"},
        {"TABCATEC",
         {{"CATEGORIA", 1, 1}, {"GRUPO", 3, 1}, {"MODALIDADE", 5, 2}, {"ELEMENTO", 8, 2}, {"DESDOBRO", 11, 2}},
         "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO"},
    };
    static const Tipo nenhum{"", {}, ""};
    return t >= 1 && t <= int(tipos.size()) ? tipos[size_t(t - 1)] : nenhum;
}

ConsultaLocaliza monta(const Tipo &t, const QStringList &condicoes, const QVariantList &valores)
{
    ConsultaLocaliza c;
    c.sql = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t.tabela);
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    c.sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(t.ordem);
    c.valores = valores;
    return c;
}

// Typed as long text: a column's own width must not cut the pattern.
QString marcador(int i) { return QStringLiteral("CAST(:V%1 AS VARCHAR(120))").arg(i); }

} // namespace

QString TabelaLocaliza(int tipo) { return QString::fromLatin1(tipoLocaliza(tipo).tabela); }

ConsultaLocaliza ConsultaTudo(int tipo) { return monta(tipoLocaliza(tipo), {}, {}); }

ConsultaLocaliza ConsultaPorCodigo(int tipo, const QString &digitado)
{
    const Tipo &t = tipoLocaliza(tipo);
    if (!*t.tabela)
        return {};
    QString codigo = digitado;
    codigo.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Blanks are already "_" here, so trimming cannot remove them and shift the positions the
    // pieces are cut at.
    codigo = codigo.trimmed();
    QStringList cond;
    QVariantList valores;
    for (const Peca &p : t.pecas) {
        // Past the end of a short code the piece is empty and its pattern becomes a bare "%":
        // "3.1" under kind 13 restricts only CATEGORIA and GRUPO.
        const QString peca = p.inicio == 0 ? codigo : codigo.mid(p.inicio - 1, p.tamanho);
        // The marker takes the size before the append, which keeps :Vn paired with value n.
        cond << QString::fromLatin1(p.coluna) + QStringLiteral(" LIKE ") + marcador(int(valores.size()));
        valores << peca + QStringLiteral("%");
    }
    return monta(t, cond, valores);
}

ConsultaLocaliza ConsultaPorNome(int tipo, const QString &digitado)
{
    const Tipo &t = tipoLocaliza(tipo);
    if (!*t.tabela)
        return {};
    const QStringList partes = digitado.toUpper().trimmed().split(QLatin1Char(';'));
    QStringList cond;
    QVariantList valores;
    for (int i = 0; i < partes.size(); ++i) {
        const QString p = partes[i].trimmed();
        // An empty first piece is kept and gives "%"; empty later ones would add nothing. "silva;
        // obra" yields "SILVA%" and "%OBRA%".
        if (i > 0 && p.isEmpty())
            continue;
        cond << QStringLiteral("UPPER(NOME) LIKE ") + marcador(int(valores.size()));
        valores << (i == 0 ? p + QStringLiteral("%") : QStringLiteral("%") + p + QStringLiteral("%"));
    }
    return monta(t, cond, valores);
}

} // namespace rreo
