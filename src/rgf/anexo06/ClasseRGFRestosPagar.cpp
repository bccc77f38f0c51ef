/*
 * Builds annex VI's rows, one per destination, with unpaid commitments beside net cash. Calcula
 * reads the entity conditions and the exercise, loads the year-end balances once and has agrupa
 * group them in memory; the groups, and then the cash source's amounts, are added to rows found by
 * their key. The SQL made by consulta is not run here, only recorded in the rows, so a change to
 * the grouping has to be made both there and in agrupa. GeraQuadro copies the finished rows to a
 * dataset, divided by the unit.
 */
#include "rgf/anexo06/ClasseRGFRestosPagar.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo05/ApagarExercicio.h"
#include "rreo/anexo07/RREO_ANX7.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace rgf {

namespace {

double r2(double v) { return ARREDONDA(2, v); }

// Each number counts only while its flag is true; a zero in it does not mean "no condition".
struct Fragmentos {
    bool igual = false, exclui = false;
    int empresaIgual = 0, empresaExclui = 0;
    QString exercicio; // CADCLI.MEXER as stored
};

// toInt leaves 0 in v when the text is empty or not a whole number, so callers must go by the
// result and not by v.
bool inteiro(const QString &t, int &v)
{
    bool ok = false;
    v = t.trimmed().toInt(&ok);
    return ok && !t.trimmed().isEmpty();
}

// The entity conditions: a chamber module reports only its own entity; else
// the chosen entity, and the excluded one left out.
Fragmentos fragmentos(TSQLConnection &con, const OpcoesRestos &o, int &consultas)
{
    Fragmentos f;
    TSQLQuery q;
    q.SetSQLConnection(&con);
    // The left join keeps the exercise available when the entity has no TABEMPRESA row; type and
    // entity are null then.
    q.SQL.SetText(QStringLiteral("SELECT FIRST 1 TABEMPRESA.TIPO, TABEMPRESA.EMPRESA, CADCLI.MEXER FROM CADCLI "
                                 "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    q.Open();
    ++consultas;
    const bool camara = !q.Eof() && !q.Fields()[0]->IsNull() && q.Fields()[0]->AsInteger() == 2;
    const int padrao = q.Eof() || q.Fields()[1]->IsNull() ? 0 : q.Fields()[1]->AsInteger();
    f.exercicio = q.Eof() ? QString() : q.Fields()[2]->AsString();
    q.Close();
    // A chamber ignores both options: its own entity is forced and the exclusion flag stays false.
    if (camara) {
        f.igual = true;
        f.empresaIgual = padrao;
        return f;
    }
    // The two conditions are independent and can hold together. A text that is not a number, such
    // as an empty one, switches its condition off.
    f.igual = inteiro(o.entidadeSelecionada, f.empresaIgual);
    f.exclui = inteiro(o.empresaExcluida, f.empresaExclui);
    return f;
}

// The exercise of a commitment against the connected one, by the rule RREO
// annex VII uses for the same question (a carried commitment belongs to the
// exercise it was inscribed in).
const QString kAnoEmpenho = rreo::AnoDoEmpenho(QStringLiteral("DESPES"));
const QString kExercicio = QStringLiteral("CAST((SELECT MEXER FROM CADCLI) AS VARCHAR(4))");

// A commitment of an earlier exercise (ANT 1 in the derived table X); those
// of the exercise have ANT 0.
const QString kAnterior = QStringLiteral("CASE WHEN ") + kAnoEmpenho + QStringLiteral(" < ") + kExercicio +
                          QStringLiteral(" THEN 1 ELSE 0 END");

// The unpaid commitments at the exercise's end with the columns each variant
// keys on, as a derived table X (the pension regime's entity kind in TIPOEMP,
// ANT for the earlier exercises). Both exercises' commitments come from one
// reading of the year-end balances: the procedure is the costly part.
QString tabelaApagar(bool porFonte)
{
    QString fontes;
    if (!porFonte) {
        // Constants fill the source columns, as they fill the application code in the other
        // variant, so X has the same columns in both and consulta can group by one fixed list.
        fontes = QStringLiteral("DESPES.VINGRUPO AS VG, DESPES.VINCODIGO AS VC, '0' AS FI, '00' AS FG, '00' AS FC, '0' AS FR ");
    } else {
        // The exercise's commitments take the sources of their allocation;
        // the earlier ones those recorded on the commitment, the allocation's
        // when it recorded none.
        auto porExercicio = [](const QString &anteriores, const QString &exercicio, const char *nome) {
            return QStringLiteral("CASE WHEN ") + kAnterior + QStringLiteral(" = 1 THEN ") + anteriores +
                   QStringLiteral(" ELSE ") + exercicio + QStringLiteral(" END AS ") + QLatin1String(nome);
        };
        // With the application code constant, commitments of one source fall together whatever
        // their code. A recorded group or code that is blank or just zeros counts as not recorded
        // and gives way to the allocation's.
        fontes = QStringLiteral("'000' AS VG, '000' AS VC, ") +
                 porExercicio(QStringLiteral("COALESCE(DESPES.FRI, '0')"), QStringLiteral("COALESCE(DESDIS.FONINDUSO, '0')"),
                              "FI") +
                 QStringLiteral(", ") +
                 porExercicio(QStringLiteral("CASE WHEN COALESCE(TRIM(DESPES.FRG), '') IN ('', '0', '00', '000') "
                                             "THEN COALESCE(DESDIS.FONGRUPO, '00') ELSE DESPES.FRG END"),
                              QStringLiteral("COALESCE(DESDIS.FONGRUPO, '01')"), "FG") +
                 QStringLiteral(", ") +
                 porExercicio(QStringLiteral("CASE WHEN COALESCE(TRIM(DESPES.FRC), '') IN ('', '0', '00', '000') "
                                             "THEN COALESCE(DESDIS.FONCODIGO, '00') ELSE DESPES.FRC END"),
                              QStringLiteral("COALESCE(DESDIS.FONCODIGO, '00')"), "FC") +
                 QStringLiteral(", ") +
                 porExercicio(QStringLiteral("COALESCE(DESPES.FONRO, '0')"), QStringLiteral("COALESCE(DESDIS.FONRO, '0')"),
                              "FR") +
                 QStringLiteral(" ");
    }
    // The text ends at an open WHERE: the caller must append a condition and the closing
    // parenthesis.
    return QStringLiteral("(SELECT A.PROCESSADO, A.NPROCESSADO, A.APAGAR, TABEMPRESA.TIPO AS TIPOEMP, ") + kAnterior +
           QStringLiteral(" AS ANT, ") + fontes +
           QStringLiteral("FROM CALCULA_APAGAR(CAST('31.12.' || (SELECT MEXER FROM CADCLI) AS DATE)) A "
                          "INNER JOIN DESPES ON DESPES.PKEMP = A.PKEMP "
                          "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                          "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESDIS.EMPRESA WHERE ");
}

// The result is empty or starts with AND, so it has to follow another condition. With
// previdenciaSemExclusao, entities of type 8 pass although their entity is the excluded one.
QString condicoesEntidade(const Fragmentos &f, bool previdenciaSemExclusao)
{
    QString s;
    if (f.igual)
        s += QStringLiteral(" AND (DESDIS.EMPRESA = :EMPRESA_IGUAL) ");
    if (f.exclui)
        s += previdenciaSemExclusao ? QStringLiteral(" AND ((TABEMPRESA.TIPO = 8) OR (DESDIS.EMPRESA <> :EMPRESA_EXCLUI)) ")
                                    : QStringLiteral(" AND (DESDIS.EMPRESA <> :EMPRESA_EXCLUI) ");
    return s;
}

// The grouped read over X: key columns, name, class and branch, the
// exercise's commitments (ANTERIOR 0) before the earlier exercises' (1).
// The rows record it in FILTRO; Calcula computes the same groups in memory
// from the year-end balances it shares with annex V's cash engine.
QString consulta(bool porFonte, const Fragmentos &f)
{
    // In SQL a null part makes the whole concatenation null, so a code without a registered name
    // gives a null name; agrupa leaves its name empty in that case.
    const QString nome =
        porFonte ? QStringLiteral("'(' || RIGHT('00' || X.FI, 2) || '.' || RIGHT('00' || X.FG, 2) || '.' || RIGHT('00' || X.FC, 2) "
                                  "|| '.' || RIGHT('00' || X.FR, 2) || ') ' || COALESCE(FONRO.DESCRICAO, FONCODIGO.FONCODIGODESC)")
                 : QStringLiteral("'(' || X.VG || '.' || X.VC || ') ' || VINCODIGO.VINCODIGONOME");
    // These are tails of a CASE that vinculado opens below; on their own they are not valid SQL.
    const QString classe = porFonte ? QStringLiteral("WHEN FONCODIGO.VINCULADO = 'N' THEN 'B' ELSE 'A' END")
                                    : QStringLiteral("WHEN COALESCE(VINCODIGO.TIPO, 'R') = 'R' THEN 'B' ELSE 'A' END");
    // The exercise's pension-regime commitments form class "C" of the
    // pension branch; the earlier exercises' stay with the executive, class
    // "C" only when grouping by source of funds.
    const QString vinculado = porFonte ? QStringLiteral("CASE WHEN X.TIPOEMP = 8 THEN 'C' ") + classe
                                       : QStringLiteral("CASE WHEN X.ANT = 0 AND X.TIPOEMP = 8 THEN 'C' ") + classe;
    const QString poder =
        QStringLiteral("CASE WHEN X.ANT = 0 AND X.TIPOEMP = 8 THEN 'P' WHEN X.TIPOEMP = 2 THEN 'L' ELSE 'E' END");
    const QString juncoes =
        porFonte ? QStringLiteral("LEFT JOIN FONCODIGO ON FONCODIGO.FONCODIGO = X.FC LEFT JOIN FONRO ON FONRO.FONRO = X.FR ")
                 : QStringLiteral("LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO = X.VG AND VINCODIGO.VINCODIGO = X.VC ");
    // The two sides differ on purpose: the exercise's commitments exclude EXTRA ones and spare the
    // pension regime from the exclusion, while the earlier ones need account 3211 and spare
    // nobody.
    const QString filtro =
        QStringLiteral("((") + kAnoEmpenho + QStringLiteral(" = ") + kExercicio + QStringLiteral(") AND (DESDIS.EXTRA = 'N')") +
        condicoesEntidade(f, true) + QStringLiteral(") OR ((DESDIS.BALCO LIKE '3211%' AND ") + kAnoEmpenho +
        QStringLiteral(" < ") + kExercicio + QStringLiteral(")") +
        condicoesEntidade(f, false) + QStringLiteral(")");
    // GROUP BY goes by position: 1 to 10 are the columns ahead of the two sums, so a column added
    // before them changes the grouping.
    return QStringLiteral("SELECT X.ANT AS ANTERIOR, X.VG AS VINGRUPO, X.VC AS VINCODIGO, ") + nome +
           QStringLiteral(" AS VINCODIGONOME, ") + vinculado +
           QStringLiteral(" AS VINCULADO, X.FI AS FONINDUSO, X.FG AS FONGRUPO, X.FC AS FONCODIGO, X.FR AS FONRO, ") + poder +
           QStringLiteral(" AS PODER, CAST(COALESCE(SUM(X.PROCESSADO), 0) AS NUMERIC(15,2)) AS PROCESSADO, "
                          "CAST(COALESCE(SUM(X.NPROCESSADO), 0) AS NUMERIC(15,2)) AS NPROCESSADO FROM ") +
           tabelaApagar(porFonte) + filtro + QStringLiteral(") X ") + juncoes +
           QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ORDER BY 1, 2, 3");
}

using TextoSql = std::optional<QString>;

// Works as COALESCE does: the default replaces a null, while an empty text stays as it is.
TextoSql ouPadrao(const TextoSql &t, const char *padrao) { return t ? t : TextoSql(QString::fromLatin1(padrao)); }

// Equal to one of the texts that mean "no value" once trimmed.
bool restosSemValor(const TextoSql &t)
{
    // A null counts as empty. "01" is a value, and so is "0000", which is not in the list.
    const QString s = t ? t->trimmed() : QString();
    return s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("00") || s == QLatin1String("000");
}

// "5" gives "05" and an empty text "00"; a longer code loses its front, so "100" gives "00".
QString restosDoisUltimos(const QString &t) { return (QStringLiteral("00") + t).right(2); }

// The names and classes the grouped read joins: VINCODIGO by application
// code, or FONCODIGO and FONRO by source, keyed as SQL compares them.
struct NomesRestos {
    struct Vinculo {
        TextoSql nome, tipo;
    };
    struct Fonte {
        TextoSql descricao, vinculado;
    };
    QHash<QString, Vinculo> vincodigo; // "grupo" '\x1f' "codigo"
    QHash<QString, Fonte> foncodigo;
    QHash<QString, TextoSql> fonro;
};

// The separator keeps pairs apart that would otherwise join alike, such as "1" with "23" and "12"
// with "3".
QString chaveVinculo(const QString &grupo, const QString &codigo)
{
    return ChaveTextoSql(grupo) + QChar(0x1f) + ChaveTextoSql(codigo);
}

// Loads the whole name tables in one query, so agrupa needs no query per group. By source, the
// first column tells the two tables of the union apart: "C" for FONCODIGO, "R" for FONRO.
NomesRestos leNomes(TSQLConnection &con, bool porFonte, int &consultas)
{
    NomesRestos n;
    TSQLQuery q;
    q.SetSQLConnection(&con);
    q.SQL.SetText(porFonte ? QStringLiteral("SELECT 'C', FONCODIGO, FONCODIGODESC, VINCULADO FROM FONCODIGO UNION ALL "
                                            "SELECT 'R', FONRO, DESCRICAO, NULL FROM FONRO")
                           : QStringLiteral("SELECT VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO FROM VINCODIGO"));
    q.Open();
    ++consultas;
    // Null and empty text are kept apart, because a null name voids the printed name and an empty
    // one does not.
    auto campo = [&q](int i) { return q.Fields()[i]->IsNull() ? TextoSql() : TextoSql(q.Fields()[i]->AsString()); };
    for (; !q.Eof(); q.Next()) {
        // insert replaces an existing entry, so of two rows with equal keys the last one read
        // stands.
        if (!porFonte)
            n.vincodigo.insert(chaveVinculo(q.Fields()[0]->AsString(), q.Fields()[1]->AsString()), {campo(2), campo(3)});
        else if (q.Fields()[0]->AsString() == QLatin1String("C"))
            n.foncodigo.insert(ChaveTextoSql(q.Fields()[1]->AsString()), {campo(2), campo(3)});
        else
            n.fonro.insert(ChaveTextoSql(q.Fields()[1]->AsString()), campo(2));
    }
    q.Close();
    return n;
}

// One group of the grouped read: ANTERIOR, VINGRUPO, VINCODIGO,
// VINCODIGONOME, VINCULADO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, PODER.
using GrupoRestos = std::tuple<int, TextoSql, TextoSql, QString, QString, TextoSql, TextoSql, TextoSql, TextoSql, QString>;

// Whole cents keep the sums exact; Calcula turns them into reais once a group is complete.
struct SomaRestos {
    qint64 processado = 0, naoProcessado = 0; // centavos
};

// The unpaid commitments that annex VI counts, by its groups in the read's
// order: the exercise's budget commitments and the earlier exercises' of
// ledger account 3211..., under the entity conditions.
std::map<GrupoRestos, SomaRestos> agrupa(const ApagarExercicio &apagar, const NomesRestos &nomes, const Fragmentos &f,
                                         bool porFonte)
{
    std::map<GrupoRestos, SomaRestos> r;
    for (const GrupoApagar &g : apagar.grupos) {
        // Negative means an earlier year, zero the exercise itself. A later year gives a positive
        // result, meets neither test below and is left out.
        const int ano = ComparaTextoSql(g.ano, f.exercicio);
        const bool previdencia = g.tipoEntidade == 8;
        auto daEntidade = [&](bool previdenciaSemExclusao) {
            // A group without an entity differs from any chosen number and is dropped, as a null
            // comparison would drop it in SQL.
            if (f.igual && g.empresa != f.empresaIgual)
                return false;
            // With entity 3 excluded, a pension group of entity 3 still counts among the
            // exercise's commitments but not among the earlier ones. A group without an entity
            // fails too, unless the pension exception covers it.
            if (f.exclui && !(previdenciaSemExclusao && previdencia) && !(g.empresa && *g.empresa != f.empresaExclui))
                return false;
            return true;
        };
        const bool doExercicio = ano == 0 && g.orcamentaria && daEntidade(true);
        const bool anterior = ano < 0;
        if (!doExercicio && !(g.conta3211 && anterior && daEntidade(false)))
            continue;

        TextoSql vg, vc, fi, fg, fc, fr;
        QString nome, vinculado;
        if (!porFonte) {
            vg = g.vingrupo;
            vc = g.vincodigo;
            fi = fr = QStringLiteral("0");
            fg = fc = QStringLiteral("00");
            // A null group or code cannot match a registered one, so it is treated like a code
            // missing from the table.
            const auto v = vg && vc ? nomes.vincodigo.constFind(chaveVinculo(*vg, *vc)) : nomes.vincodigo.cend();
            if (v != nomes.vincodigo.cend() && v->nome)
                nome = QLatin1Char('(') + *vg + QLatin1Char('.') + *vc + QStringLiteral(") ") + *v->nome;
            // An unregistered code, or one without a type, counts as "R" and so falls in class B.
            // The pension regime's class C is tested first, and only for the exercise's
            // commitments.
            const QString tipo = v != nomes.vincodigo.cend() && v->tipo ? ChaveTextoSql(*v->tipo) : QStringLiteral("R");
            vinculado = !anterior && previdencia ? QStringLiteral("C")
                        : tipo == QLatin1String("R") ? QStringLiteral("B")
                                                     : QStringLiteral("A");
        } else {
            // The exercise's commitments take the sources of their
            // allocation; the earlier ones those recorded on the commitment,
            // the allocation's when it recorded none.
            vg = vc = QStringLiteral("000");
            if (anterior) {
                fi = ouPadrao(g.fri, "0");
                fg = restosSemValor(g.frg) ? ouPadrao(g.fongrupoDotacao, "00") : g.frg;
                fc = restosSemValor(g.frc) ? ouPadrao(g.foncodigoDotacao, "00") : g.frc;
                fr = ouPadrao(g.fonro, "0");
            } else {
                fi = ouPadrao(g.fonindusoDotacao, "0");
                fg = ouPadrao(g.fongrupoDotacao, "01");
                fc = ouPadrao(g.foncodigoDotacao, "00");
                fr = ouPadrao(g.fonroDotacao, "0");
            }
            // In this variant fi, fg, fc and fr hold a value by now, either recorded or by
            // default, so they can be dereferenced without a test.
            const auto c = nomes.foncodigo.constFind(ChaveTextoSql(*fc));
            const auto d = nomes.fonro.constFind(ChaveTextoSql(*fr));
            // The FONRO description wins; FONCODIGO's serves when the first is missing or null.
            // With neither, the name stays empty.
            const TextoSql descricao = d != nomes.fonro.cend() && *d ? *d
                                       : c != nomes.foncodigo.cend() ? c->descricao
                                                                     : TextoSql();
            if (descricao)
                nome = QLatin1Char('(') + restosDoisUltimos(*fi) + QLatin1Char('.') + restosDoisUltimos(*fg) +
                       QLatin1Char('.') + restosDoisUltimos(*fc) + QLatin1Char('.') + restosDoisUltimos(*fr) +
                       QStringLiteral(") ") + *descricao;
            // A source missing from FONCODIGO counts as linked, class A, whereas an unregistered
            // application code goes to class B.
            const bool naoVinculada = c != nomes.foncodigo.cend() && c->vinculado && ChaveTextoSql(*c->vinculado) == QLatin1String("N");
            // By source, pension commitments of both kinds are class C. The branch below still
            // separates them: "P" for the exercise's, and never "P" for the earlier ones.
            vinculado = previdencia ? QStringLiteral("C") : naoVinculada ? QStringLiteral("B") : QStringLiteral("A");
        }
        const QString poder = !anterior && previdencia ? QStringLiteral("P")
                              : g.tipoEntidade == 2    ? QStringLiteral("L")
                                                       : QStringLiteral("E");
        // Texts that SQL compares as equal must give the same key, or one destination would split
        // into several groups. A null stays null.
        auto semBrancos = [](const TextoSql &t) { return t ? TextoSql(ChaveTextoSql(*t)) : t; };
        // A group met for the first time starts with both sums at zero.
        SomaRestos &s = r[GrupoRestos{anterior ? 1 : 0, semBrancos(vg), semBrancos(vc), nome, vinculado, semBrancos(fi),
                                      semBrancos(fg), semBrancos(fc), semBrancos(fr), poder}];
        s.processado += g.processado;
        s.naoProcessado += g.naoProcessado;
    }
    return r;
}

} // namespace

// The text identifies a row in Calcula, so it carries every field of the key. An example is
// "000|000|A|0|01|00|0|E".
QString ChaveDestino::texto() const
{
    return vingrupo + QLatin1Char('|') + vincodigo + QLatin1Char('|') + vinculado + QLatin1Char('|') +
           QString::number(foninduso) + QLatin1Char('|') + fongrupo + QLatin1Char('|') + foncodigo + QLatin1Char('|') +
           QString::number(fonro) + QLatin1Char('|') + poder;
}

// Any class other than A and B takes the third prefix. The application code and the branch do not
// enter, so keys that differ only in those get the same text.
QString SigapRestos(const ChaveDestino &c)
{
    const QString prefixo = c.vinculado == QLatin1String("A")   ? QStringLiteral("02060101")
                            : c.vinculado == QLatin1String("B") ? QStringLiteral("02060201")
                                                                : QStringLiteral("02060500");
    return prefixo + ZerosEsquerda(QString::number(c.foninduso), 2) + ZerosEsquerda(c.fongrupo, 2) +
           ZerosEsquerda(c.foncodigo, 2) + ZerosEsquerda(QString::number(c.fonro), 2);
}

std::vector<LinhaRestos> TRGFRestosPagar::Calcula(TSQLConnection &conexao, const OpcoesRestos &opcoes,
                                                  const FonteCaixaRestos &caixa, int *consultas)
{
    // Counts the reads made here: the entity conditions, the names and the year-end balances.
    // Those of the cash source are not included.
    int n = 0;
    const Fragmentos f = fragmentos(conexao, opcoes, n);
    std::vector<LinhaRestos> linhas;
    std::map<QString, size_t> indice;
    // Finds the row of a key or adds it; name and filter come from whoever creates the row and
    // later calls do not change them. The index holds positions, not pointers, because push_back
    // may move the rows. For the same reason the returned reference is good only until the next
    // call.
    auto linhaDe = [&](const ChaveDestino &c, const QString &nome, const QString &filtro) -> LinhaRestos & {
        const QString k = c.texto();
        auto it = indice.find(k);
        if (it != indice.end())
            return linhas[it->second];
        LinhaRestos l;
        l.chave = c;
        // The name is cut to 40 characters and the filter to 1024, the field sizes GeraQuadro
        // declares.
        l.nome = nome.left(40);
        l.sigap = SigapRestos(c);
        l.filtro = filtro.left(1024);
        indice.emplace(k, linhas.size());
        linhas.push_back(std::move(l));
        return linhas.back();
    };
    // The year-end balances are read once, here, and handed to annex V's
    // cash engine.
    const ApagarExercicio apagar = LeApagarExercicio(conexao, FimDoExercicioApagar(f.exercicio));
    ++n;
    const QString sql = consulta(opcoes.porFonte, f);
    for (const auto &[grupo, soma] : agrupa(apagar, leNomes(conexao, opcoes.porFonte, n), f, opcoes.porFonte)) {
        const auto &[anterior, vg, vc, nome, vinculado, fi, fg, fc, fr, poder] = grupo;
        auto texto = [](const TextoSql &t) { return t ? t->trimmed() : QString(); };
        // A null becomes an empty text, or 0 for the two numbers. The key leaves out the ANTERIOR
        // flag, so an exercise group and an earlier one of the same destination meet in one row.
        const ChaveDestino c{texto(vg), texto(vc), vinculado, texto(fi).toInt(), texto(fg), texto(fc), texto(fr).toInt(), poder};
        LinhaRestos &l = linhaDe(c, nome, sql);
        // Cents become reais here: 12345 gives 123.45.
        const double pr = r2(double(soma.processado) / 100.0);
        const double np = r2(double(soma.naoProcessado) / 100.0);
        if (anterior == 1) {
            // Adds instead of assigning, since groups that differ in name, or in null against
            // empty, can share a key.
            l.saldoAntPR = r2(l.saldoAntPR) + pr;
            l.saldoAntNP = r2(l.saldoAntNP) + np;
        } else {
            l.inscPR = r2(l.inscPR) + pr;
            l.inscNP = r2(l.inscNP) + np;
        }
    }
    // The cash source may be empty; the rows then carry commitments alone.
    if (caixa)
        for (const LinhaCaixaRestos &c : caixa(opcoes, apagar)) {
            // A zero amount would otherwise open a row with nothing in it.
            if (c.liquido == 0)
                continue;
            // Cash for a destination that already has commitments joins that row and keeps its
            // name. A row opened here has no filter text, as no commitment stands behind it.
            LinhaRestos &l = linhaDe(c.chave, c.nome, QString());
            l.disponibilidade = r2(l.disponibilidade) + r2(c.liquido);
        }
    // Rows of equal name keep the order they were created in, with cash-only rows last. Sorting
    // moves the rows, so the positions in indice no longer hold and linhaDe must not be called
    // after this.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaRestos &a, const LinhaRestos &b) { return a.nome < b.nome; });
    if (consultas)
        *consultas = n;
    return linhas;
}

void TRGFRestosPagar::GeraQuadro(TClientDataSet &cds, const std::vector<LinhaRestos> &linhas, int unidade)
{
    cds.Close();
    // The fields are defined once; a later call on the same dataset finds them and only creates
    // the data anew.
    if (cds.FieldDefs().empty()) {
        TFieldDefs &d = cds.FieldDefs();
        d.Add(QStringLiteral("VINGRUPO"), ftString, 3);
        d.Add(QStringLiteral("VINCODIGO"), ftString, 3);
        d.Add(QStringLiteral("VINCODIGONOME"), ftString, 40);
        d.Add(QStringLiteral("VINCULADO"), ftString, 1);
        for (const char *c : {"APAGAR", "PROCESSADO", "NPROCESSADO", "SALDO_ANT_FINAL_PR", "SALDO_ANT_FINAL_NP",
                              "SALDO_ANT_FINAL_TOTAL", "SALDO_ANT_PR", "SALDO_ANT_NP", "SALDO_ANT_TOTAL", "INSC_PR", "INSC_NP",
                              "PAGO", "PAGO_ANT_PR", "PAGO_ANT_NP", "ANULADO", "DISPONIBILIDADE"})
            d.Add(QString::fromLatin1(c), ftFloat);
        d.Add(QStringLiteral("PODER"), ftString, 1);
        d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
        d.Add(QStringLiteral("FILTRO"), ftString, 1024);
        d.Add(QStringLiteral("FONINDUSO"), ftInteger);
        d.Add(QStringLiteral("FONGRUPO"), ftString, 3);
        d.Add(QStringLiteral("FONCODIGO"), ftString, 4);
        d.Add(QStringLiteral("FONRO"), ftInteger);
    }
    cds.CreateDataSet();
    // A unit of zero or less counts as 1, which avoids a division by zero. The quotient is not
    // rounded: 1234567.89 with unit 1000 is stored as 1234.56789.
    const double u = unidade > 0 ? unidade : 1;
    for (const LinhaRestos &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("VINGRUPO"))->SetAsString(l.chave.vingrupo);
        cds.FieldByName(QStringLiteral("VINCODIGO"))->SetAsString(l.chave.vincodigo);
        cds.FieldByName(QStringLiteral("VINCODIGONOME"))->SetAsString(l.nome);
        cds.FieldByName(QStringLiteral("VINCULADO"))->SetAsString(l.chave.vinculado);
        cds.FieldByName(QStringLiteral("SALDO_ANT_FINAL_PR"))->SetAsFloat(l.saldoAntPR / u);
        cds.FieldByName(QStringLiteral("SALDO_ANT_FINAL_NP"))->SetAsFloat(l.saldoAntNP / u);
        cds.FieldByName(QStringLiteral("INSC_PR"))->SetAsFloat(l.inscPR / u);
        cds.FieldByName(QStringLiteral("INSC_NP"))->SetAsFloat(l.inscNP / u);
        cds.FieldByName(QStringLiteral("DISPONIBILIDADE"))->SetAsFloat(l.disponibilidade / u);
        cds.FieldByName(QStringLiteral("PODER"))->SetAsString(l.chave.poder);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        cds.FieldByName(QStringLiteral("FONINDUSO"))->SetAsInteger(l.chave.foninduso);
        cds.FieldByName(QStringLiteral("FONGRUPO"))->SetAsString(l.chave.fongrupo);
        cds.FieldByName(QStringLiteral("FONCODIGO"))->SetAsString(l.chave.foncodigo);
        cds.FieldByName(QStringLiteral("FONRO"))->SetAsInteger(l.chave.fonro);
        cds.Post();
    }
    // Appending leaves the cursor on the last row; whoever reads the dataset next starts from the
    // first.
    cds.First();
}

} // namespace rgf
