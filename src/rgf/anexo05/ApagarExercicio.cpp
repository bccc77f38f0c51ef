/*
 * Reads the year-end balances of the commitments with one grouped statement and turns each row
 * into a GrupoApagar, keeping the order the database gave. The caller passes the date, which
 * FimDoExercicioApagar derives from the exercise's text. The two text functions at the end apply
 * SQL's rule on trailing blanks in memory, where the groups' stored texts are matched and ordered.
 */
#include "rgf/anexo05/ApagarExercicio.h"

#include "rreo/anexo07/RREO_ANX7.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>

namespace rgf {

namespace {

std::optional<QString> apagarTextoOuNulo(const TField &f)
{
    return f.IsNull() ? std::nullopt : std::optional<QString>(f.AsString());
}

// Rounds instead of cutting: 0.29 * 100.0 gives 28.999999999999996 in floating point, which must
// become 29 centavos. A NULL sum counts as zero.
qint64 apagarCentavos(const TField &f) { return f.IsNull() ? 0 : qint64(std::llround(f.AsFloat() * 100.0)); }

} // namespace

QDate FimDoExercicioApagar(const QString &exercicio)
{
    // toInt gives 0 for text that is not a number, so "abc", "0" and "-5" all lead to 31 December
    // 2000, while " 2023 " gives 2023.
    const int ano = exercicio.trimmed().toInt();
    return QDate(ano > 0 ? ano : 2000, 12, 31);
}

ApagarExercicio LeApagarExercicio(TSQLConnection &conexao, const QDate &data)
{
    // Columns 1 to 16 form the group key and the last four are the totals. GROUP BY and ORDER BY
    // count from 1, but the loop below reads Fields from 0, so a new column shifts both. The LEFT
    // JOIN keeps allocations whose entity is not in TABEMPRESA.
    const QString sql =
        QStringLiteral("SELECT C.EMPRESA, B.VINGRUPO, B.VINCODIGO, B.FRI, B.FRG, B.FRC, B.FONRO, C.FONINDUSO, C.FONGRUPO, "
                       "C.FONCODIGO, C.FONRO AS FONRO_DOTACAO, T.EMPRESA AS CADASTRADA, T.TIPO, "
                       "CASE WHEN C.EXTRA = 'N' THEN 1 ELSE 0 END AS ORCAMENTARIA, "
                       "CASE WHEN C.BALCO LIKE '3211%' THEN 1 ELSE 0 END AS CONTA3211, ") +
        rreo::AnoDoEmpenho(QStringLiteral("B")) +
        QStringLiteral(" AS ANO, CAST(SUM(A.PROCESSADO) AS NUMERIC(18,2)), CAST(SUM(A.NPROCESSADO) AS NUMERIC(18,2)), "
                       "CAST(SUM(A.APAGAR) AS NUMERIC(18,2)), COUNT(*) "
                       "FROM CALCULA_APAGAR(:DATA) A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA LEFT JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
                       "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 "
                       "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16");
    ApagarExercicio r;
    r.data = data;
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(data);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        auto campo = [&q](int i) -> const TField & { return *q.Fields()[i]; };
        GrupoApagar g;
        if (!campo(0).IsNull())
            g.empresa = campo(0).AsInteger();
        g.vingrupo = apagarTextoOuNulo(campo(1));
        g.vincodigo = apagarTextoOuNulo(campo(2));
        g.fri = apagarTextoOuNulo(campo(3));
        g.frg = apagarTextoOuNulo(campo(4));
        g.frc = apagarTextoOuNulo(campo(5));
        g.fonro = apagarTextoOuNulo(campo(6));
        g.fonindusoDotacao = apagarTextoOuNulo(campo(7));
        g.fongrupoDotacao = apagarTextoOuNulo(campo(8));
        g.foncodigoDotacao = apagarTextoOuNulo(campo(9));
        g.fonroDotacao = apagarTextoOuNulo(campo(10));
        // T.EMPRESA is NULL just when the LEFT JOIN found no entity.
        g.entidadeCadastrada = !campo(11).IsNull();
        if (!campo(12).IsNull())
            g.tipoEntidade = campo(12).AsInteger();
        g.orcamentaria = campo(13).AsInteger() == 1;
        g.conta3211 = campo(14).AsInteger() == 1;
        g.ano = campo(15).AsString();
        g.processado = apagarCentavos(campo(16));
        g.naoProcessado = apagarCentavos(campo(17));
        g.apagar = apagarCentavos(campo(18));
        g.empenhos = campo(19).AsInteger();
        r.grupos.push_back(std::move(g));
    }
    q.Close();
    return r;
}

int ComparaTextoSql(const QString &a, const QString &b)
{
    // Padding both to the longer length makes "AB" and "AB  " equal. The rest compares by
    // character code, not by the rules of a language.
    const qsizetype n = std::max(a.size(), b.size());
    return QString::compare(a.leftJustified(n, QLatin1Char(' ')), b.leftJustified(n, QLatin1Char(' ')));
}

QString ChaveTextoSql(const QString &t)
{
    // Cuts only blanks, and only at the end: "AB  " gives "AB" and " AB" stays whole. Texts that
    // ComparaTextoSql finds equal get the same key, so it can serve in a map.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return t.left(n);
}

} // namespace rgf
