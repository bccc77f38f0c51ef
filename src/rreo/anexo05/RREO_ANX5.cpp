/*
 * Builds the nominal result table for one exercise and bimester, from ledger postings to a stored
 * dataset. The line definitions steer everything: the read collects balances only for lines fed by
 * an account list or by the fixed privatisation condition, and the assembly step then fills the
 * totals by formula. Balances travel in whole cents, free of any print unit, and are divided and
 * rounded only when the lines are assembled. GeraQuadro runs the steps in order (read, assemble,
 * fill, save) and hands the raw balances back, so the lines can be assembled again with another
 * divisor without a new read. The SEQ number ties the parts together: it identifies a line in the
 * definitions, the stored account lists, the formulas and the output table.
 */
#include "rreo/anexo05/RREO_ANX5.h"

#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <cmath>
#include <set>
#include <tuple>

// Query plan: two statements whatever the number of lines. The active
// accounts of the "RREO05" lists (those of the court chart) and the entities
// are read once; the ledger rows of the listed accounts (through the account
// index) and of the privatisation revenue's fixed condition are read once,
// grouped by account, entity, opening entry, month, and the history-year
// flags of São Paulo's line 8; the entity's kind (own pension regime or not)
// is applied to the groups. Each line's three
// balances are then sums of those groups: the opening entries for 31
// December, the months before the bimester, the months up to its end. The
// amounts are fixed-point and are added here in cents.
//
// An account listed twice under one line counts once, and an account listed
// under two lines counts in both, as the per-line EXISTS test of the lists
// does.

namespace rreo {

namespace {

using Centavos = std::int64_t;

// Rounds instead of truncating because the product is binary floating point: 0.29 * 100 gives
// 28.999999999999996, which a plain cast would turn into 28 cents. A null amount counts as zero.
Centavos centavos(const TField *f) { return f->IsNull() ? 0 : Centavos(std::llround(f->AsFloat() * 100.0)); }

// The month of a quoted 'dd.mm.yyyy' date: its 5th and 6th characters.
int mesDaData(const QString &dataSql, const char *qual)
{
    // The opening quote is part of the text, so the month starts at index 4: '31.08.2024' gives
    // "08". Without the quotes the same cut gives "8.", which is not a number and ends in the
    // exception.
    bool ok = false;
    const int m = dataSql.mid(4, 2).toInt(&ok);
    if (!ok || m < 1 || m > 12)
        throw std::invalid_argument(QStringLiteral("Data %1 inválida para o Anexo V: %2")
                                        .arg(QString::fromLatin1(qual), dataSql)
                                        .toStdString());
    return m;
}

// Accepts a year from 1900 to 2999, with blanks around it, and throws for other text. The callers
// put the number into SQL text and LeSaldos also derives the previous year from it.
int anoDe(const QString &ano)
{
    bool ok = false;
    const int a = ano.trimmed().toInt(&ok);
    if (!ok || a < 1900 || a > 2999)
        throw std::invalid_argument(QStringLiteral("Exercício inválido para o Anexo V: \"%1\"").arg(ano).toStdString());
    return a;
}

// Starts with AND because it is appended after condicaoEntidade has opened the WHERE. LeSaldos
// writes the same two LIKE tests with its own table alias, so a change here must be made there
// too.
const QString kCondicaoPrivatizacao =
    QStringLiteral(" AND (CONDIA_TCE.BALCO LIKE '621200000%') AND (CONDIA_TCE.CODRE LIKE '221101%') ");

// Opens the WHERE clause, so it must be the first condition appended. The NULL test is needed
// because in SQL a null TIPO satisfies neither = 8 nor <> 8; an entity without a kind belongs to
// the non-PR part, as in the CASE of LeSaldos.
QString condicaoEntidade(const QString &tipo)
{
    return tipo == QLatin1String("PR") ? QStringLiteral(" WHERE (TABEMPRESA.TIPO = 8) ")
                                       : QStringLiteral(" WHERE ((TABEMPRESA.TIPO <> 8) OR (TABEMPRESA.TIPO IS NULL)) ");
}

// The line whose postings count by the year their history names (SP).
constexpr int kLinhaPorAno = 8;

bool historicoPorAno(const DefinicaoAnx5 &d, const TAnx5Parametros &p)
{
    return d.seq == kLinhaPorAno && p.ANX5_UF.trimmed().toUpper() == QLatin1String("SP");
}

// One group of ledger rows.
struct Grupo {
    // The account code, matched against the account lists; for a privatisation group it is not
    // looked up.
    QString balco;
    // Copied from the entity's kind (TIPO = 8), and compared with the line's own kind before the
    // group is added.
    bool pr = false;
    // True for postings with IE up to 3, the ones that make up the 31 December balance.
    bool abertura = false;
    int mes = 0;
    bool privatizacao = false;
    bool historicoAnterior = false, historicoAtual = false;
    Centavos credi = 0, debit = 0;
};

double arredonda(double v) { return ARREDONDA(2, v); }

} // namespace

std::vector<DefinicaoAnx5> TRREO_ANX5::Definicoes(const QString &uf)
{
    using F = FonteAnx5;
    // C lines grow with credits and D lines with debits. N is the null character, given to lines
    // whose amounts do not come from postings.
    const QChar C(u'C'), D(u'D'), N;
    std::vector<DefinicaoAnx5> v = {
        {1, 1, 13, 1, {}, QStringLiteral("DÍVIDA CONSOLIDADA (I)"), C, QStringLiteral("DIVICONSOL"),
         QStringLiteral("0106010100000000"), F::Lista, {}},
        {2, 2, 0, 1, {}, QStringLiteral("DEDUÇÕES (II)"), N, {}, QStringLiteral("0106010200000000"), F::Formula,
         QStringLiteral("3+4+5-")},
        {3, 3, 15, 1, {}, QStringLiteral("   Disponibilidade de Caixa Bruta"), D, QStringLiteral("ATIVOFINAN"),
         QStringLiteral("0106010201000000"), F::Lista, {}},
        {4, 4, 16, 1, {}, QStringLiteral("   Demais Haveres Financeiros"), D, QStringLiteral("HAVERESFIN"),
         QStringLiteral("0106010202000000"), F::Lista, {}},
        {5, 5, 17, 1, {}, QStringLiteral("   (-) Restos a Pagar Processados (Exceto Precatórios)"), C,
         QStringLiteral("RESTOS_ANO"), QStringLiteral("0106010203000000"), F::Lista, {}},
        {6, 6, 0, 1, {}, QStringLiteral("DÍVIDA CONSOLIDADA LÍQUIDA (III)=(I-II)"), N, {},
         QStringLiteral("0106010300000000"), F::Formula, QStringLiteral("1+2-")},
        {7, 7, 19, 1, {}, QStringLiteral("RECEITA DE PRIVATIZAÇÕES (IV)"), C, QStringLiteral("RECPRIVATI"),
         QStringLiteral("0106010400000000"), F::Privatizacao, {}},
        {8, 8, 20, 1, {}, QStringLiteral("PASSIVOS RECONHECIDOS (V)"), C, QStringLiteral("PASSIRECON"),
         QStringLiteral("0106010500000000"), F::Lista, {}},
        {9, 9, 0, 1, {}, QStringLiteral("DÍVIDA FISCAL LÍQUIDA (III+IV-V)"), N, {}, QStringLiteral("0106010600000000"),
         F::Formula, QStringLiteral("6+7+8-")},
        {10, 10, 0, 2, QStringLiteral("RS"), QStringLiteral("RESULTADO NOMINAL"), N, {},
         QStringLiteral("0106020100000000"), F::Resultado, {}},
    };
    const QString PR = QStringLiteral("PR");
    if (uf.trimmed().toUpper() == QLatin1String("RO")) {
        v.push_back({20, 11, 38, 3, PR, QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (VII)"), C,
                     QStringLiteral("PASSPERMPS"), QStringLiteral("0106050100000000"), F::Lista, {}});
    } else {
        v.push_back({19, 11, 38, 3, PR, QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (VII)"), C, {},
                     QStringLiteral("0106050100000000"), F::Formula, QStringLiteral("20+21+")});
        v.push_back({20, 11, 0, 3, PR, QStringLiteral("   Passivo Atuarial"), C, QStringLiteral("PASSPERMPS"),
                     QStringLiteral("0106050101000000"), F::Lista, {}});
        v.push_back({21, 11, 0, 3, PR, QStringLiteral("   Demais Dívidas"), C, {}, QStringLiteral("0106050102000000"),
                     F::Zero, {}});
    }
    const std::vector<DefinicaoAnx5> resto = {
        {23, 14, 0, 3, PR, QStringLiteral("DEDUÇÕES (VIII)"), N, {}, QStringLiteral("0106050200000000"), F::Formula,
         QStringLiteral("24+25+26+27-")},
        {24, 15, 40, 3, PR, QStringLiteral("   Disponibilidade de Caixa Bruta"), D, QStringLiteral("ATVDISPOPS"),
         QStringLiteral("0106050201000000"), F::Lista, {}},
        {25, 16, 41, 3, PR, QStringLiteral("   Investimentos"), D, QStringLiteral("INVESTIMPS"),
         QStringLiteral("0106050202000000"), F::Lista, {}},
        {26, 17, 42, 3, PR, QStringLiteral("   Demais Haveres Financeiros"), D, QStringLiteral("HAVFINANPS"),
         QStringLiteral("0106050203000000"), F::Lista, {}},
        {27, 18, 43, 3, PR, QStringLiteral("   (-) Restos a Pagar Processados"), C, QStringLiteral("RESTOANOPS"),
         QStringLiteral("0106050204000000"), F::Lista, {}},
        {28, 19, 0, 3, PR, QStringLiteral("DÍVIDA CONSOLIDADA LÍQUIDA PREVIDENCIÁRIA (IX)=(VII-VIII)"), N, {},
         QStringLiteral("0106050300000000"), F::Formula, QStringLiteral("20+23-")},
        {29, 20, 45, 3, PR, QStringLiteral("PASSIVOS RECONHECIDOS (X)"), C, QStringLiteral("PASSRECOPS"),
         QStringLiteral("0106050400000000"), F::Lista, {}},
        {30, 21, 0, 3, PR, QStringLiteral("DÍVIDA FISCAL LÍQUIDA PREVIDENCIÁRIA (XI)=(IX-X)"), N, {},
         QStringLiteral("0106050500000000"), F::Formula, QStringLiteral("28+29-")},
    };
    v.insert(v.end(), resto.begin(), resto.end());
    return v;
}

// Writes the statement that describes one line's postings up to the final month; here it only
// becomes the line's FILTRO text, as the balances come from the grouped read in LeSaldos. Formula,
// result and zero lines get an empty string. An invalid final date throws.
QString TRREO_ANX5::ConsultaLinha(const DefinicaoAnx5 &d, const TAnx5Parametros &p)
{
    if (d.fonte != FonteAnx5::Lista && d.fonte != FonteAnx5::Privatizacao)
        return {};
    QString sql = QStringLiteral(
        "SELECT SUM(CAST(COALESCE(CONDIA_TCE.CREDI, 0) AS DOUBLE PRECISION)) AS CREDI,"
        " SUM(CAST(COALESCE(CONDIA_TCE.DEBIT, 0) AS DOUBLE PRECISION)) AS DEBIT"
        " FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON (CONPLA_TCE.BALCO = CONDIA_TCE.BALCO)"
        " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = CONDIA_TCE.UG)");
    sql += condicaoEntidade(d.tipo);
    // The outer percent signs are SQL wildcards and %1 is the marker, so for 2024 the pattern
    // becomes '%2024%'.
    if (historicoPorAno(d, p))
        sql += QStringLiteral(" AND (CONDIA_TCE.DISCRI LIKE '%%1%') ").arg(anoDe(p.ANX5_Ano));
    // Only the month is compared, not the year: a final date of '31.08.2024' gives <= 8.
    sql += QStringLiteral("  AND (EXTRACT(MONTH FROM CONDIA_TCE.DATAE) <= %1) ").arg(mesDaData(p.ANX5_DataFinal, "final"));
    sql += d.fonte == FonteAnx5::Privatizacao ? kCondicaoPrivatizacao : inputs::CondicaoListaContas(kAnexoListasAnx5, d.seq);
    return sql;
}

// Returns each line's three balances in cents, plus the list lines that have no account. Both
// dates and the year are checked before the first query, so bad parameters throw without touching
// the database. The first read fills the maps that the second one needs to place its groups.
LeituraAnx5 TRREO_ANX5::LeSaldos(TSQLConnection &conexao, const TAnx5Parametros &p, Anx5Estatisticas *est)
{
    const int mesInicial = mesDaData(p.ANX5_DataInicial, "inicial");
    const int mesFinal = mesDaData(p.ANX5_DataFinal, "final");
    const int ano = anoDe(p.ANX5_Ano);
    const bool sp = p.ANX5_UF.trimmed().toUpper() == QLatin1String("SP");
    const std::vector<DefinicaoAnx5> defs = Definicoes(p.ANX5_UF);

    // The exercise of the entity record, as the form read it.
    const QString exercicio = QStringLiteral("'%1'").arg(ano);
    // The active accounts of each list line (only accounts of the court chart
    // count: the per-line reads join it) and, in the same read, the entities
    // with their kind.
    std::map<QString, std::set<int>> linhasDaConta;
    // Lines that have at least one account, kept apart so that a list without accounts can be told
    // from one whose accounts add up to zero.
    std::set<int> comContas;
    // Entity number to "is PR". It also serves as the register of entities: a ledger group whose
    // entity is not a key here is dropped.
    std::map<int, bool> previdencia;
    // The two halves share three columns, and K tells them apart: on an 'L' row N is the line and
    // CONTA the account, on an 'E' row N is the entity and CONTA holds 'PR' or nothing.
    PercorreConsulta(conexao,
                     QStringLiteral("SELECT DISTINCT 'L' AS K, CAST(S.ITEM AS DOUBLE PRECISION) AS N, S.BALCO AS CONTA"
                                    " FROM STN_SQL S INNER JOIN CONPLA_TCE P ON (P.BALCO = S.BALCO) WHERE S.ANEXO = '%1'"
                                    " AND S.EXERCICIO = %2 AND S.TIPO IN ('U','S')"
                                    " UNION ALL SELECT 'E', CAST(EMPRESA AS DOUBLE PRECISION),"
                                    " CASE WHEN TIPO = 8 THEN 'PR' ELSE '' END FROM TABEMPRESA")
                         .arg(kAnexoListasAnx5, exercicio),
                     est, [&](TSQLQuery &q) {
                         const double n = q.FieldByName(QStringLiteral("N"))->AsFloat();
                         const QString conta = q.FieldByName(QStringLiteral("CONTA"))->AsString();
                         if (n != std::floor(n))
                             return;
                         // Entity rows must leave here, since their CONTA is a kind and would
                         // otherwise be recorded as an account.
                         if (q.FieldByName(QStringLiteral("K"))->AsString() == QLatin1String("E")) {
                             previdencia[int(n)] = conta == QLatin1String("PR");
                             return;
                         }
                         // A set of lines for each account lets one account feed several lines,
                         // while a repeated listing under the same line adds nothing.
                         linhasDaConta[conta].insert(int(n));
                         comContas.insert(int(n));
                     });

    LeituraAnx5 r;
    for (const DefinicaoAnx5 &d : defs) {
        if (d.fonte == FonteAnx5::Lista) {
            // The entry is created even when no posting follows, so a list line without movement
            // still has a zero balance.
            r.saldos[d.seq] = {};
            if (!comContas.count(d.seq))
                r.listasVazias << d.seq;
        } else if (d.fonte == FonteAnx5::Privatizacao) {
            // This line has no account list, so it gets its balance entry without being checked
            // for an empty one.
            r.saldos[d.seq] = {};
        }
    }

    // The history decides only one line's amounts, under SP (historicoPorAno):
    // it is read only for the accounts of that line's list, and the previous
    // year's mention only on the opening entries, the only ones it decides.
    auto historico = [&](const QString &daLinha8) {
        return sp ? QStringLiteral(", CASE WHEN %3 AND C.IE <= 3 AND C.DISCRI LIKE '%%1%' THEN 1 ELSE 0 END AS HANT,"
                                   " CASE WHEN %3 AND C.DISCRI LIKE '%%2%' THEN 1 ELSE 0 END AS HATU")
                        .arg(QString::number(ano - 1), QString::number(ano), daLinha8)
                  : QStringLiteral(", 0 AS HANT, 0 AS HATU");
    };
    // One grouped read: the postings of the listed accounts (found through the
    // account index) and, apart, those of the privatisation revenue. Only
    // postings of a registered entity count (the per-line reads join it), and
    // the entity's kind decides the part they count in.
    auto colunas = [&](const QString &daLinha8) {
        // The order of these columns matters, because both halves group by position: PRIV,
        // account, entity, opening flag, month, HANT and HATU are 1 to 7, and the sums must stay
        // after them. A new grouping column means changing both GROUP BY lists.
        return QStringLiteral(" C.BALCO, C.UG, CASE WHEN C.IE <= 3 THEN 1 ELSE 0 END AS ABERTURA,"
                              " EXTRACT(MONTH FROM C.DATAE) AS MES") +
               historico(daLinha8) + QStringLiteral(", SUM(C.CREDI) AS CREDI, SUM(C.DEBIT) AS DEBIT FROM CONDIA_TCE C");
    };
    const QString sql =
        QStringLiteral("SELECT 0 AS PRIV,") + colunas(QStringLiteral("L.H = 1")) +
        QStringLiteral(" INNER JOIN (SELECT S.BALCO, MAX(CASE WHEN S.ITEM = %3 THEN 1 ELSE 0 END) AS H FROM STN_SQL S"
                       " INNER JOIN CONPLA_TCE P ON (P.BALCO = S.BALCO) WHERE S.ANEXO = '%1'"
                       " AND S.EXERCICIO = %2 AND S.TIPO IN ('U','S') GROUP BY 1) L ON (L.BALCO = C.BALCO)"
                       " GROUP BY 1, 2, 3, 4, 5, 6, 7 UNION ALL SELECT 1 AS PRIV,")
            .arg(kAnexoListasAnx5, exercicio, QString::number(kLinhaPorAno)) +
        colunas(QStringLiteral("1 = 0")) +
        QStringLiteral(" INNER JOIN CONPLA_TCE P ON (P.BALCO = C.BALCO)"
                       " WHERE (C.BALCO LIKE '621200000%') AND (C.CODRE LIKE '221101%')"
                       " GROUP BY 1, 2, 3, 4, 5, 6, 7");
    std::vector<Grupo> grupos;
    PercorreConsulta(conexao, sql, est, [&](TSQLQuery &q) {
        const TField *ug = q.FieldByName(QStringLiteral("UG"));
        // A null entity is treated like an unregistered one, and its group is skipped.
        const auto entidade = ug->IsNull() ? previdencia.end() : previdencia.find(ug->AsInteger());
        if (entidade == previdencia.end())
            return;
        Grupo g;
        g.privatizacao = q.FieldByName(QStringLiteral("PRIV"))->AsInteger() == 1;
        g.balco = q.FieldByName(QStringLiteral("BALCO"))->AsString();
        g.pr = entidade->second;
        g.abertura = q.FieldByName(QStringLiteral("ABERTURA"))->AsInteger() == 1;
        g.mes = q.FieldByName(QStringLiteral("MES"))->AsInteger();
        g.historicoAnterior = q.FieldByName(QStringLiteral("HANT"))->AsInteger() == 1;
        g.historicoAtual = q.FieldByName(QStringLiteral("HATU"))->AsInteger() == 1;
        g.credi = centavos(q.FieldByName(QStringLiteral("CREDI")));
        g.debit = centavos(q.FieldByName(QStringLiteral("DEBIT")));
        grupos.push_back(g);
    });

    // Holds pointers into defs, so that vector must not change or go away while the map is in use.
    std::map<int, const DefinicaoAnx5 *> porSeq;
    for (const DefinicaoAnx5 &d : defs)
        porSeq[d.seq] = &d;
    // Adds one group to one line, after checking that the entity's kind matches the line's. The
    // three balances overlap on purpose: an opening group of January, in a run for July and
    // August, goes into all of them.
    auto acumula = [&](const DefinicaoAnx5 &d, const Grupo &g) {
        if (g.pr != (d.tipo == QLatin1String("PR")))
            return;
        // With 500.00 credited and 120.00 debited the balance is 380.00 on a C line and -380.00 on
        // a D line.
        const Centavos saldo = d.natureza == u'C' ? g.credi - g.debit : g.debit - g.credi;
        const bool porAno = historicoPorAno(d, p);
        SaldosAnx5 &s = r.saldos[d.seq];
        if (g.abertura && (!porAno || g.historicoAnterior))
            s.exerAnt += saldo;
        if (!porAno || g.historicoAtual) {
            // For July and August (7 and 8), a group of March enters both balances, one of August
            // only bimAtual, and one of September neither.
            if (g.mes < mesInicial)
                s.bimAnt += saldo;
            if (g.mes <= mesFinal)
                s.bimAtual += saldo;
        }
    };
    for (const Grupo &g : grupos) {
        if (g.privatizacao) {
            acumula(*porSeq.at(7), g);
            continue;
        }
        const auto it = linhasDaConta.find(g.balco);
        if (it == linhasDaConta.end())
            continue;
        // The stored lists may name a number that this state's layout lacks or that belongs to a
        // formula line, such as 2; the account then adds nothing there.
        for (int seq : it->second) {
            const auto d = porSeq.find(seq);
            if (d != porSeq.end() && d->second->fonte == FonteAnx5::Lista)
                acumula(*d->second, g);
        }
    }
    // The first bimester has no earlier month: its previous balance is the
    // opening one.
    if (mesInicial < 2)
        for (auto &[seq, s] : r.saldos)
            s.bimAnt = s.exerAnt;
    return r;
}

// Turns cents into lines in the chosen unit. Amounts are rounded before the formulas run, so the
// totals agree with the lines as printed: with divisor 1000, 123456789 cents become 1234.57, and
// that is the figure the totals add.
std::vector<LinhaAnx5> TRREO_ANX5::Monta(const TAnx5Parametros &p, const LeituraAnx5 &leitura, int divisor)
{
    // A zero or negative divisor means reais, which also avoids a division by zero.
    const double div = divisor > 0 ? double(divisor) : 1.0;
    std::vector<LinhaAnx5> linhas;
    for (const DefinicaoAnx5 &d : Definicoes(p.ANX5_UF)) {
        LinhaAnx5 l;
        l.def = d;
        const auto it = leitura.saldos.find(d.seq);
        if (it != leitura.saldos.end()) {
            l.exerAnt = arredonda(double(it->second.exerAnt) / 100.0 / div);
            l.bimAnt = arredonda(double(it->second.bimAnt) / 100.0 / div);
            l.bimAtual = arredonda(double(it->second.bimAtual) / 100.0 / div);
        }
        l.filtro = ConsultaLinha(d, p);
        linhas.push_back(l);
    }

    // Formula lines, each once its operands are final: an operand is every
    // line of that SEQ in any group, the target the line itself.
    auto soma = [&](qint64 primeira, qint64 ultima) {
        // Sums a range of SEQ numbers into three slots, in the order opening, previous, current;
        // the col array below must keep that order. A number with no line adds zero.
        FormulaValues v(3, 0.0);
        for (const LinhaAnx5 &l : linhas)
            if (l.def.seq >= primeira && l.def.seq <= ultima) {
                v[0] += l.exerAnt;
                v[1] += l.bimAnt;
                v[2] += l.bimAtual;
            }
        return v;
    };
    for (const int alvo : {2, 6, 9, 10, 19, 23, 28, 30}) {
        for (LinhaAnx5 &l : linhas) {
            if (l.def.seq != alvo)
                continue;
            if (l.def.fonte == FonteAnx5::Resultado) {
                // In the bimester (c-b) and from January (c-a), from line 9's
                // values already in the unit.
                double exer = 0, ant = 0, atual = 0;
                for (const LinhaAnx5 &o : linhas)
                    if (o.def.seq == 9 && o.def.grupo == 1) {
                        exer = o.exerAnt;
                        ant = o.bimAnt;
                        atual = o.bimAtual;
                    }
                l.exerAnt = 0;
                l.bimAnt = arredonda(atual - ant);
                l.bimAtual = arredonda(atual - exer);
                continue;
            }
            if (l.def.fonte != FonteAnx5::Formula)
                continue;
            const FormulaValues v = evaluateRowFormula(parseRowFormula(l.def.formula), 3, soma);
            double *col[3] = {&l.exerAnt, &l.bimAnt, &l.bimAtual};
            for (int i = 0; i < 3; ++i) {
                double x = arredonda(v[size_t(i)]);
                // The deductions of the fiscal debt never print below zero.
                if (alvo == 2 && x < 0)
                    x = 0;
                *col[i] = x;
            }
        }
    }
    return linhas;
}

// Clears first, so a second call does not add the fields twice. The text sizes here match the
// left() cuts in PreencheTabela; change them together.
void TRREO_ANX5::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("TIPO"), ftString, 2);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    d.Add(QStringLiteral("EXER_ANT"), ftFloat);
    d.Add(QStringLiteral("BIM_ANT"), ftFloat);
    d.Add(QStringLiteral("BIM_ATUAL"), ftFloat);
    d.Add(QStringLiteral("BIMESTRE"), ftString, 1);
    // Receives the divisor as given in the parameters, not the corrected one used in Monta.
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("LINHARN"), ftInteger);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
}

// Replaces the dataset's contents with the given lines and advances the progress once per line; a
// null progress is allowed.
void TRREO_ANX5::PreencheTabela(const std::vector<LinhaAnx5> &linhas, const QString &BIM, int UNID, TClientDataSet &CDS,
                                IProgresso *progresso)
{
    CDS.Close();
    // Existing field definitions are kept, so a dataset that arrives with its own must include all
    // the names looked up below.
    if (CDS.FieldDefs().count() == 0)
        DefineCampos(CDS);
    CDS.CreateDataSet();
    TField *fSeq = CDS.FieldByName(QStringLiteral("SEQ"));
    TField *fLinhaMA = CDS.FieldByName(QStringLiteral("LINHAMA"));
    TField *fGrupo = CDS.FieldByName(QStringLiteral("GRUPO"));
    TField *fTipo = CDS.FieldByName(QStringLiteral("TIPO"));
    TField *fNome = CDS.FieldByName(QStringLiteral("NOME"));
    TField *fExportar = CDS.FieldByName(QStringLiteral("EXPORTAR"));
    TField *fExer = CDS.FieldByName(QStringLiteral("EXER_ANT"));
    TField *fAnt = CDS.FieldByName(QStringLiteral("BIM_ANT"));
    TField *fAtual = CDS.FieldByName(QStringLiteral("BIM_ATUAL"));
    TField *fBim = CDS.FieldByName(QStringLiteral("BIMESTRE"));
    TField *fUnid = CDS.FieldByName(QStringLiteral("UNIDADE"));
    TField *fLinhaRN = CDS.FieldByName(QStringLiteral("LINHARN"));
    TField *fSigap = CDS.FieldByName(QStringLiteral("SIGAPLRF_RO"));
    TField *fFiltro = CDS.FieldByName(QStringLiteral("FILTRO"));
    for (const LinhaAnx5 &l : linhas) {
        CDS.Append();
        fSeq->SetAsInteger(l.def.seq);
        fLinhaMA->SetAsInteger(l.def.linhaMA);
        fGrupo->SetAsInteger(l.def.grupo);
        fTipo->SetAsString(l.def.tipo);
        fNome->SetAsString(l.def.nome.left(80));
        fExportar->SetAsString(l.def.exportar.left(10));
        fExer->SetAsFloat(l.exerAnt);
        fAnt->SetAsFloat(l.bimAnt);
        fAtual->SetAsFloat(l.bimAtual);
        fBim->SetAsString(BIM.left(1));
        fUnid->SetAsInteger(UNID);
        fLinhaRN->SetAsInteger(l.def.linhaRN);
        fSigap->SetAsString(l.def.sigap);
        // A long statement is cut at the field size, so this text may be incomplete; LinhaAnx5
        // keeps the whole one.
        fFiltro->SetAsString(l.filtro.left(1024));
        CDS.Post();
        if (progresso)
            progresso->Avanca();
    }
    // The table is then read by SEQ whatever the order of the vector, with the cursor left on the
    // first line.
    CDS.SetIndexFieldNames(QStringLiteral("SEQ"));
    CDS.First();
}

// Reading and assembling come before the dataset is closed, so an exception in either leaves CDS
// and the stored copy as they were. The progress gets one step per line and one more after the
// save.
LeituraAnx5 TRREO_ANX5::GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TAnx5Parametros &p,
                                   TClientDataSet &CDS, const QString &BIM, IProgresso *progresso,
                                   Anx5Estatisticas *est)
{
    LeituraAnx5 leitura = LeSaldos(conexao, p, est);
    const std::vector<LinhaAnx5> linhas = Monta(p, leitura, p.ANX5_Divisor);
    PreencheTabela(linhas, BIM, p.ANX5_Divisor, CDS, progresso);
    store.save(kAnx5, CDS);
    if (progresso)
        progresso->Avanca();
    return leitura;
}

QList<inputs::LinhaConfSQL> TRREO_ANX5::ItensContas(const QString &exercicio)
{
    const QString PR = QStringLiteral("PR");
    const std::tuple<int, const char *, const char *, QString> itens[] = {
        {1, "DÍVIDA CONSOLIDADA (I)", "N", {}},
        {2, "DEDUÇÕES (II)", "S", {}},
        {3, "   DISPONIBILIDADE DE CAIXA BRUTA", "N", {}},
        {4, "   DEMAIS HAVERES FINANCEIROS", "N", {}},
        {5, "   (-) RESTOS A PAGAR PROCESSADOS (EXCETO PRECATÓRIOS)", "N", {}},
        {8, "PASSIVOS RECONHECIDOS (V)", "N", {}},
        {20, "DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (VII)", "N", PR},
        {23, "DEDUÇÕES (VIII)", "S", PR},
        {24, "   DISPONIBILIDADE DE CAIXA BRUTA", "N", PR},
        {25, "   INVESTIMENTOS", "N", PR},
        {26, "   DEMAIS HAVERES FINANCEIROS", "N", PR},
        {27, "   (-) RESTOS A PAGAR PROCESSADOS", "N", PR},
        {29, "PASSIVOS RECONHECIDOS (X)", "N", PR},
    };
    QList<inputs::LinhaConfSQL> r;
    // The descriptions are narrow literals with accents, so they are decoded as UTF-8; the "N" and
    // "S" marks are plain ASCII.
    for (const auto &[item, descricao, titulo, tipo] : itens)
        r << inputs::LinhaConfSQL{kAnexoListasAnx5, exercicio, double(item), QString::fromUtf8(descricao),
                                  QString::fromLatin1(titulo), tipo};
    return r;
}

} // namespace rreo
