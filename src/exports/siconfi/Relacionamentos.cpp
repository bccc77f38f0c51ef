/*
 * Relates the entity's own codes to SICONFI accounts and checks, before an export, that the codes
 * in use have one. TRelacionamentos works on rows in memory: Prepara completes the tables, Carrega
 * reads a page, the editing methods and RelacionaAutomatico change the account held in a row, and
 * the database gets the accounts when Grava runs. A row is pending while its account differs from
 * the one last read or saved. VerificaRelacionamentos reads the database directly, so unsaved
 * edits do not count for it. Both take the codes in use from the same helpers.
 */
#include "exports/siconfi/Relacionamentos.h"

#include "exports/siconfi/ConsultaSiconfi.h"

#include "rreo/frame/ConsultaSql.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <stdexcept>

namespace siconfi {

namespace {

using rreo::PercorreConsulta;

// The unpaid commitments carried into the exercise (accounts 3211...), as a FROM clause.
QString restosDoAno(int ano)
{
    // The account filter is not part of the clause: callers add D.BALCO LIKE '3211%' themselves
    // and reach the tables through the aliases S, E and D.
    return QStringLiteral(" FROM CALCULA_SITUACAO_COM_ANULACAO(%1) S JOIN DESPES E ON E.PKEMP = S.PKEMP"
                          " JOIN DESDIS D ON D.FICHA = E.FICHA").arg(DataSql(31, 12, ano));
}

struct ParFuncao {
    QString funcao, subfuncao, nomeFuncao, nomeSubfuncao;
};

// The classifications of the unpaid commitments carried into the exercise,
// read once: natures (CATEC_ANT known to TABCATEC) and function/subfunction
// codes ("ff.sss").
struct UsoRestos {
    QSet<QString> naturezas, pares;
};
UsoRestos usoRestos(TSQLConnection &c, int ano)
{
    UsoRestos u;
    // The third column counts the nature's rows in TABCATEC, so an unknown nature still comes
    // back, with 0, and its function pair is not lost with it.
    PercorreConsulta(c, QStringLiteral("SELECT DISTINCT E.CATEC_ANT, E.CFPRO_ANT, (SELECT COUNT(*) FROM TABCATEC T WHERE T.CATEC = E.CATEC_ANT)") +
                            restosDoAno(ano) + QStringLiteral(" WHERE D.BALCO LIKE '3211%'"),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                         if (q.Fields().at(2)->AsInteger() > 0)
                             u.naturezas.insert(TextoColuna(q, 0));
                         const QString cf = TextoColuna(q, 1);
                         // The code is cut by position, two characters and then three from index
                         // 3, so whatever stands between them becomes a dot: "12.361" and "12/361"
                         // both give "12.361".
                         if (!cf.isEmpty())
                             u.pares.insert(cf.mid(0, 2) + u'.' + cf.mid(3, 3));
                     });
    return u;
}

// The function and subfunction pairs in use (budget and unpaid commitments)
// with their names, function 99 left out.
std::vector<ParFuncao> paresEmUso(TSQLConnection &c, const UsoRestos &restos)
{
    QHash<QString, QString> funcoes, subfuncoes;
    PercorreConsulta(c, QStringLiteral("SELECT FUNCAO, NOME FROM TABFUNCAO"), static_cast<int *>(nullptr),
                     [&](TSQLQuery &q) { funcoes.insert(TextoColuna(q, 0), TextoColuna(q, 1)); });
    PercorreConsulta(c, QStringLiteral("SELECT SUBFUNCAO, NOME FROM TABSUBFUNCAO"), static_cast<int *>(nullptr),
                     [&](TSQLQuery &q) { subfuncoes.insert(TextoColuna(q, 0), TextoColuna(q, 1)); });
    QSet<QString> chaves = restos.pares;
    PercorreConsulta(c, QStringLiteral("SELECT DISTINCT FUNCAO, SUBFUNCAO FROM DESDIS WHERE FUNCAO IS NOT NULL"),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) { chaves.insert(TextoColuna(q, 0) + u'.' + TextoColuna(q, 1)); });
    // A QSet has no fixed order, so the keys are sorted to give the pairs in code order from run
    // to run.
    QStringList ordem(chaves.begin(), chaves.end());
    ordem.sort();
    std::vector<ParFuncao> out;
    for (const QString &k : ordem) {
        const QString f = k.section(u'.', 0, 0), s = k.section(u'.', 1);
        // Pairs whose function or subfunction has no name drop out, as in a join.
        if (f == u"99" || !funcoes.contains(f) || !subfuncoes.contains(s))
            continue;
        out.push_back({f, s, funcoes.value(f), subfuncoes.value(s)});
    }
    return out;
}

// The table whose CONTA_SICONFI a page edits. Grava chooses the key condition separately, and both
// choices must speak of the same table. I-AB and I-HI fall to the default, the court chart.
const char *tabela(AnexoLista p)
{
    switch (p) {
    case AnexoLista::C: return "RECTAB";
    case AnexoLista::DF: return "TABCATEC";
    case AnexoLista::EG: return "TABFUNCAOSUBFUNCAO";
    default: return "CONPLA_TCE";
    }
}

} // namespace

// Joins three conditions: the classes of the page, a row of month 14 in CONPLA_TCE_MES, and the
// level. An account enters when its characters 6-7 are '00', or one level lower when it has one of
// the page's prefixes. On I-AB, 231110000 enters by the first rule and 231110100 by the second,
// through prefix 23; 111110100 meets neither and stays out.
QString CondicaoContasTce(AnexoLista pagina)
{
    const QString nivel = QStringLiteral("SUBSTRING(T.BALCO FROM 6 FOR 2) = '00'");
    const QString abaixo = QStringLiteral("SUBSTRING(T.BALCO FROM 6 FOR 2) <> '00' AND SUBSTRING(T.BALCO FROM 8 FOR 2) = '00'");
    QString classes, prefixos;
    if (pagina == AnexoLista::HI) {
        classes = QStringLiteral("(T.BALCO LIKE '3%' OR T.BALCO LIKE '4%')");
        prefixos = QStringLiteral("T.BALCO LIKE '42111%'");
    } else {
        classes = QStringLiteral("(T.BALCO LIKE '1%' OR T.BALCO LIKE '2%')");
        QStringList p;
        // Here %1 is Qt's placeholder and the last % the SQL wildcard, so "23" becomes T.BALCO
        // LIKE '23%'.
        for (const char *x : {"23", "2272", "1248", "1249", "1238", "1239", "1229", "1228", "1221", "1219", "1214", "1213",
                              "1212", "1211"})
            p << QStringLiteral("T.BALCO LIKE '%1%'").arg(QLatin1String(x));
        prefixos = QLatin1Char('(') + p.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return classes + QStringLiteral(" AND EXISTS (SELECT 1 FROM CONPLA_TCE_MES M WHERE M.BALCO = T.BALCO AND M.MES = 14)") +
           QStringLiteral(" AND (") + nivel + QStringLiteral(" OR (") + prefixos + QStringLiteral(" AND ") + abaixo +
           QStringLiteral("))");
}

namespace {

// Takes the commitments already read, so a caller that also needs their pairs reads them once.
// Their natures are joined with those of the year's expense.
QSet<QString> naturezasEmUso(TSQLConnection &c, int ano, const UsoRestos &restos)
{
    QSet<QString> s = restos.naturezas;
    PercorreConsulta(c, QStringLiteral("SELECT DISTINCT P.CATEC FROM DESPESA_NIVEL(%1, %2) P WHERE P.CATEC NOT LIKE '9%'")
                            .arg(DataSql(1, 1, ano), DataSql(31, 12, ano)),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) { s.insert(TextoColuna(q, 0)); });
    // Qt compares a null and an empty string as equal, so this one call drops a blank nature from
    // either source.
    s.remove(QString());
    return s;
}

} // namespace

QSet<QString> NaturezasEmUso(TSQLConnection &c, int ano) { return naturezasEmUso(c, ano, usoRestos(c, ano)); }

QSet<QString> ReceitasEmUso(TSQLConnection &c, int ano)
{
    // The annual statement's revenue lines stop at level 6: a deeper code is
    // read at its nearest code of level 6 or above, which must carry the account.
    QSet<QString> s;
    // COALESCE looks from N6 back to N1 and takes the first filled level: with N6 null and N5
    // filled, the code is N5. The EXISTS leaves out entries without a row in RECEIT.
    PercorreConsulta(c, QStringLiteral("SELECT DISTINCT COALESCE(N.N6, N.N5, N.N4, N.N3, N.N2, N.N1) FROM RECEITA_NIVEL(%1, %2) N"
                                       " JOIN RECDIS D ON D.FICHA = N.FICHA WHERE D.EXTRA = 'N'"
                                       " AND EXISTS (SELECT 1 FROM RECEIT E WHERE E.FICHA = D.FICHA)")
                            .arg(DataSql(1, 1, ano), DataSql(31, 12, ano)),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                         const QString codigo = TextoColuna(q, 0);
                         if (!codigo.isEmpty() && !codigo.startsWith(u'9'))
                             s.insert(codigo);
                     });
    return s;
}

// Reads nothing yet. The connection is held by reference and must outlive the object.
TRelacionamentos::TRelacionamentos(TSQLConnection &conexao, int exercicio) : m_c(conexao), m_ano(exercicio) {}

void TRelacionamentos::Prepara()
{
    const std::vector<ParFuncao> pares = paresEmUso(m_c, usoRestos(m_c, m_ano));
    m_c.RunInTransaction([&] {
        // The marking runs while no code outside those beginning with 9 is analytic, so later
        // choices of TIPO and VALIDO are not overwritten at the next opening. The natures below
        // follow the same idea.
        if (ContaSql(m_c, QStringLiteral("SELECT COUNT(*) TOT_CODRE FROM RECTAB WHERE TIPO = 'A'  AND NOT CODRE LIKE '9%'")) == 0)
            m_c.ExecuteDirect(QStringLiteral("UPDATE RECTAB SET TIPO = 'A', VALIDO = 'S' WHERE CODRE IN (SELECT CODRE FROM RECDIS) OR NIVEL = 7"));
        if (ContaSql(m_c, QStringLiteral("SELECT COUNT(*) TOT_CATEC FROM TABCATEC WHERE VALIDO = 'S'")) == 0)
            m_c.ExecuteDirect(QStringLiteral("UPDATE TABCATEC SET VALIDO = 'S' WHERE CATEC IN (SELECT CATEC FROM DESDIS)"));
        // New pairs come in without an account; a pair already there keeps its account.
        TSQLQuery q(QStringLiteral("qrPares"));
        q.SetSQLConnection(&m_c);
        // CONTA_SICONFI is not among the columns written, which is what protects an account
        // already chosen; the names are refreshed. MATCHING makes a second run update the pair
        // instead of adding a duplicate.
        q.SQL.SetText(QStringLiteral("UPDATE OR INSERT INTO TABFUNCAOSUBFUNCAO (FUNCAO, SUBFUNCAO, NOMEFUNCAO, NOMESUBFUNCAO)"
                                     " VALUES (:F, :S, :NF, :NS) MATCHING (FUNCAO, SUBFUNCAO)"));
        for (const ParFuncao &p : pares) {
            q.ParamByName(QStringLiteral("F")).SetAsString(p.funcao);
            q.ParamByName(QStringLiteral("S")).SetAsString(p.subfuncao);
            q.ParamByName(QStringLiteral("NF")).SetAsString(p.nomeFuncao.left(60));
            q.ParamByName(QStringLiteral("NS")).SetAsString(p.nomeSubfuncao.left(60));
            q.ExecSQL();
        }
    });
}

// Rows are gathered in a local vector and moved into the page at the end, so a read that throws
// leaves the former rows and edits in place. They come in code order, which decides the row
// RelacionaAutomatico finds first.
void TRelacionamentos::Carrega(AnexoLista pagina)
{
    std::vector<LinhaRelacao> linhas;
    auto le = [&](const QString &sql, auto &&preenche) {
        PercorreConsulta(m_c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
            LinhaRelacao l;
            preenche(q, l);
            // Equal copies at load time make alterada() false, so a page just read has nothing
            // pending.
            l.contaGravada = l.conta;
            linhas.push_back(std::move(l));
        });
    };
    // Code, description, type and account, in that order.
    const auto codigoNomeTipoConta = [](TSQLQuery &q, LinhaRelacao &l) {
        l.codigo = TextoColuna(q, 0);
        l.descricao = TextoColuna(q, 1);
        l.tipo = TextoColuna(q, 2);
        l.conta = TextoColuna(q, 3);
    };
    switch (pagina) {
    case AnexoLista::AB:
    case AnexoLista::HI:
        le(QStringLiteral("SELECT T.BALCO, T.TITCO, T.TIPO, T.CONTA_SICONFI FROM CONPLA_TCE T WHERE ") +
               CondicaoContasTce(pagina) + QStringLiteral(" ORDER BY T.BALCO"),
           codigoNomeTipoConta);
        break;
    case AnexoLista::C: {
        // The codes the revenue lines carry the accounts of, as the export checks them.
        const QSet<QString> emUso = ReceitasEmUso(m_c, m_ano);
        le(QStringLiteral("SELECT CODRE, NOMRE, TIPO, CONTA_SICONFI FROM RECTAB WHERE VALIDO = 'S' ORDER BY CODRE"),
           codigoNomeTipoConta);
        std::erase_if(linhas, [&](const LinhaRelacao &l) { return !emUso.contains(l.codigo); });
        break;
    }
    case AnexoLista::DF: {
        const QSet<QString> emUso = NaturezasEmUso(m_c, m_ano);
        le(QStringLiteral("SELECT CATEC, NOME, TIPO_CAT, CONTA_SICONFI FROM TABCATEC WHERE VALIDO = 'S' ORDER BY CATEC"),
           codigoNomeTipoConta);
        std::erase_if(linhas, [&](const LinhaRelacao &l) { return !emUso.contains(l.codigo); });
        break;
    }
    case AnexoLista::EG:
        // These rows come from the table alone, so Prepara has to run first for pairs newly in use
        // to appear.
        le(QStringLiteral("SELECT FUNCAO, SUBFUNCAO, NOMEFUNCAO, NOMESUBFUNCAO, CONTA_SICONFI FROM TABFUNCAOSUBFUNCAO"
                          " WHERE FUNCAO <> '99' ORDER BY FUNCAO, SUBFUNCAO"),
           [](TSQLQuery &q, LinhaRelacao &l) {
               l.codigo = TextoColuna(q, 0);
               l.subfuncao = TextoColuna(q, 1);
               l.descricao = TextoColuna(q, 2);
               l.descricao2 = TextoColuna(q, 3);
               l.conta = TextoColuna(q, 4);
           });
        break;
    }
    m_linhas[size_t(pagina)] = std::move(linhas);
    m_carregada[size_t(pagina)] = true;
}

// Changes the row in memory. An index outside the page is ignored, and so is any index on a page
// not loaded, which has no rows.
void TRelacionamentos::DefineConta(AnexoLista pagina, int linha, const QString &conta)
{
    auto &v = m_linhas[size_t(pagina)];
    if (linha < 0 || linha >= int(v.size()))
        return;
    // I-E/G keeps the account without surrounding blanks, the other pages keep the text as it
    // comes; RelacionaAutomatico follows the same rule.
    v[size_t(linha)].conta = pagina == AnexoLista::EG ? conta.trimmed() : conta;
}

// Goes through DefineConta for its bounds check; Grava later saves the empty account as NULL.
void TRelacionamentos::Limpa(AnexoLista pagina, int linha) { DefineConta(pagina, linha, QString()); }

void TRelacionamentos::LimpaTodas(AnexoLista pagina)
{
    for (LinhaRelacao &l : m_linhas[size_t(pagina)])
        l.conta.clear();
}

// Turns a list code into the prefix sought in the entity's codes. On I-C the dots between the
// first four digits go: "1.1.1.2.01.01" gives "1112.01.01". On I-D/F the first 12 characters stay:
// "3.1.90.11.01.00" gives "3.1.90.11.01". On I-E/G function and subfunction are cut by position.
QString TRelacionamentos::ChaveAutomatica(AnexoLista pagina, const QString &c)
{
    switch (pagina) {
    case AnexoLista::C:
        return c.mid(0, 1) + c.mid(2, 1) + c.mid(4, 1) + c.mid(6, 1) + u'.' + c.mid(8, 8);
    case AnexoLista::DF:
        return c.left(12);
    case AnexoLista::EG:
        return c.left(2) + u'.' + c.mid(3, 3);
    default:
        return SoNumeros(c);
    }
}

// A filled row is not overwritten. When two list codes share a key, the first fills the row and
// the second finds it filled and stops there, without going on to the next row with that prefix.
int TRelacionamentos::RelacionaAutomatico(AnexoLista pagina, const std::vector<ContaSiconfi> &lista)
{
    auto &linhas = m_linhas[size_t(pagina)];
    int feitos = 0;
    for (const ContaSiconfi &conta : lista) {
        if (pagina == AnexoLista::C && conta.tipo.trimmed() != u"A")
            continue;
        const QString chave = ChaveAutomatica(pagina, conta.codigo);
        auto casa = [&](const LinhaRelacao &l) {
            // Function and subfunction are separate fields of the row, so the key is split at its
            // dot: "12.361" needs both 12 and 361 to match.
            if (pagina == AnexoLista::EG)
                return l.codigo.startsWith(chave.section(u'.', 0, 0)) && l.subfuncao.startsWith(chave.section(u'.', 1, 1));
            return l.codigo.startsWith(chave);
        };
        for (LinhaRelacao &l : linhas) {
            if (!casa(l))
                continue;
            if (l.conta.isEmpty()) {
                l.conta = pagina == AnexoLista::EG ? conta.codigo.trimmed() : conta.codigo;
                ++feitos;
            }
            break;  // the first row with the prefix only
        }
    }
    return feitos;
}

bool TRelacionamentos::Pendente(AnexoLista pagina) const
{
    for (const LinhaRelacao &l : m_linhas[size_t(pagina)])
        if (l.alterada())
            return true;
    return false;
}

bool TRelacionamentos::AlgumaPendente() const
{
    for (const DefinicaoLista &d : Definicoes())
        if (Pendente(d.anexo))
            return true;
    return false;
}

void TRelacionamentos::Grava(const std::vector<AnexoLista> &paginas)
{
    m_c.RunInTransaction([&] {
        for (AnexoLista p : paginas) {
            TSQLQuery q(QStringLiteral("qrGrava"));
            q.SetSQLConnection(&m_c);
            // The key columns must belong to the table that tabela(p) returns. I-E/G needs two,
            // since a function alone would also hit the rows of its other subfunctions.
            const QString chave = p == AnexoLista::C    ? QStringLiteral("CODRE = :K")
                                  : p == AnexoLista::DF ? QStringLiteral("CATEC = :K")
                                  : p == AnexoLista::EG ? QStringLiteral("FUNCAO = :K AND SUBFUNCAO = :S")
                                                        : QStringLiteral("BALCO = :K");
            q.SQL.SetText(QStringLiteral("UPDATE %1 SET CONTA_SICONFI = :C WHERE ").arg(QLatin1String(tabela(p))) + chave);
            for (const LinhaRelacao &l : m_linhas[size_t(p)]) {
                if (!l.alterada())
                    continue;
                // No account is written as NULL, not as empty text: the D/F check of
                // VerificaRelacionamentos looks for IS NULL.
                if (l.conta.isEmpty())
                    q.ParamByName(QStringLiteral("C")).Clear();
                else
                    q.ParamByName(QStringLiteral("C")).SetAsString(l.conta.left(25));
                q.ParamByName(QStringLiteral("K")).SetAsString(l.codigo);
                if (p == AnexoLista::EG)
                    q.ParamByName(QStringLiteral("S")).SetAsString(l.subfuncao);
                q.ExecSQL();
            }
        }
    });
    // Runs after the transaction has returned; an exception there skips it, and the changed rows
    // stay pending for another try.
    for (AnexoLista p : paginas)
        for (LinhaRelacao &l : m_linhas[size_t(p)])
            l.contaGravada = l.conta;
}

void TRelacionamentos::GravaTodas()
{
    std::vector<AnexoLista> p;
    for (const DefinicaoLista &d : Definicoes())
        if (Pendente(d.anexo))
            p.push_back(d.anexo);
    Grava(p);
}

TRelacionamentos::Consulta TRelacionamentos::ConsultaDe(AnexoLista pagina, const LinhaRelacao &l)
{
    auto pontuado = [](const QString &s, int n) {
        QStringList p;
        for (int i = 0; i < n && i < s.size(); ++i)
            p << QString(s[i]);
        return p.join(u'.');
    };
    switch (pagina) {
    case AnexoLista::C:
        return {pontuado(l.codigo, 4), 8, l.tipo, l.codigo + QStringLiteral(" - ") + l.descricao + QStringLiteral(" [") + l.tipo + u']'};
    case AnexoLista::DF:
        return {l.codigo.left(9), 10, l.tipo, l.codigo + QStringLiteral(" - ") + l.descricao + QStringLiteral(" [") + l.tipo + u']'};
    case AnexoLista::EG:
        return {l.codigo, 3, QString(), l.codigo + u'.' + l.subfuncao + QStringLiteral(" - ") + l.descricao2};
    default:
        return {pontuado(l.codigo, 5), 10, QString(), l.codigo + QStringLiteral(" - ") + l.descricao};
    }
}

// Returns at the first group that fails, so the message names one annex at a time, even if later
// ones have gaps too.
ResultadoVerificacao VerificaRelacionamentos(TSQLConnection &c, int ano, bool pcasp)
{
    auto falha = [](const char *anexo) {
        return ResultadoVerificacao{false, QStringLiteral("Existem Contas sem Relacionamento no Anexo 1-%1, Exportação Cancelada!")
                                               .arg(QLatin1String(anexo))};
    };
    const QString semConta = QStringLiteral(" AND (T.CONTA_SICONFI IS NULL OR TRIM(T.CONTA_SICONFI) = '')");
    if (pcasp) {
        if (ContaSql(c, QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE T WHERE ") + CondicaoContasTce(AnexoLista::AB) + semConta) > 0)
            return falha("AB");
        if (ContaSql(c, QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE T WHERE ") + CondicaoContasTce(AnexoLista::HI) + semConta) > 0)
            return falha("HI");
    }
    // Each revenue collected in the year needs the account of the code its line
    // is read at, or its receipts would drop out of the sheet unseen.
    const QSet<QString> receitas = ReceitasEmUso(c, ano);
    bool semReceita = false;
    PercorreConsulta(c, QStringLiteral("SELECT CODRE FROM RECTAB T WHERE T.VALIDO = 'S'") + semConta,
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) { semReceita = semReceita || receitas.contains(TextoColuna(q, 0)); });
    if (semReceita)
        return falha("C");
    // The natures in use, matched in memory: a year without any passes.
    const UsoRestos restos = usoRestos(c, ano);
    const QSet<QString> naturezas = naturezasEmUso(c, ano, restos);
    bool semNatureza = false;
    PercorreConsulta(c, QStringLiteral("SELECT CATEC FROM TABCATEC WHERE VALIDO = 'S' AND CONTA_SICONFI IS NULL"),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) { semNatureza = semNatureza || naturezas.contains(TextoColuna(q, 0)); });
    if (semNatureza)
        return falha("D/F");
    // Every pair in use needs its account, or its lines would drop out of I-E
    // and I-G unseen; a pair missing from the table altogether is unrelated as well.
    QSet<QString> semPar, existentes;
    // Two sets are needed: semPar holds the pairs with a blank account, existentes the pairs
    // present, so that a pair absent from the table can be told from a related one.
    PercorreConsulta(c, QStringLiteral("SELECT FUNCAO, SUBFUNCAO, CASE WHEN CONTA_SICONFI IS NULL"
                                       " OR TRIM(CONTA_SICONFI) = '' THEN 1 ELSE 0 END FROM TABFUNCAOSUBFUNCAO"),
                     static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                         const QString par = TextoColuna(q, 0) + u'.' + TextoColuna(q, 1);
                         existentes.insert(par);
                         if (q.Fields().at(2)->AsInteger() != 0)
                             semPar.insert(par);
                     });
    // paresEmUso leaves out function 99 and pairs without names, so these do not stop the export.
    for (const ParFuncao &p : paresEmUso(c, restos)) {
        const QString par = p.funcao + u'.' + p.subfuncao;
        if (semPar.contains(par) || !existentes.contains(par))
            return falha("E/G");
    }
    // The default result has ok = true and no message.
    return {};
}

} // namespace siconfi
