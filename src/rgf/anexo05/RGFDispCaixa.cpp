/*
 * Builds the cash table by destination of resources: bank, commitment and deposit rows are turned
 * into a destination, given a class and a branch of government, and added to one accumulator keyed
 * by all three. Calcula works in a fixed order: lookups, bank movements, unpaid commitments, then
 * the court ledger's deposits held back from the first statement. Amounts stay in whole cents
 * until the last loop turns them into reais and the rows are sorted by name. Preenche and
 * DoDataSet carry the same rows into and out of a dataset, and GeraQuadro chains the calculation
 * to it.
 */
#include "rgf/anexo05/RGFDispCaixa.h"

#include "rgf/anexo05/ApagarExercicio.h"
#include "rgf/frame/FrameRGF.h"
#include "rgf/frame/TabelaRGF.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace rgf {

namespace {

// The cash statement: the bank movements by account attributes and entity,
// then the commitments whose application code no bank account carries
// (they give their destination a row without cash), read from `despesas`.
QString sqlCaixa(const QString &despesas)
{
    // Both branches, and the deposits' branch appended further down, share this column order
    // because Calcula reads the fields by position: 0 is the part, 1 the entity, 2 to 7 the codes,
    // 8 and 9 the allocation's group and code, 10 the amount. Bank rows carry NULL in 8 and 9,
    // cast to give the union its column types. The inner joins with TABEMPRESA drop rows of
    // entities not registered there.
    return QStringLiteral(
               "SELECT 1 AS PARTE, D.EMPRESA, D.VINGRUPO, D.VINCODIGO, D.FONINDUSO, D.FONGRUPO, D.FONCODIGO, D.FONRO, "
               "CAST(NULL AS VARCHAR(3)) AS FONGRUPO2, CAST(NULL AS VARCHAR(4)) AS FONCODIGO2, "
               "CAST(SUM(O.CREDI) - SUM(O.DEBIT) AS NUMERIC(18,2)) AS VALOR "
               "FROM ORDCAI O INNER JOIN DESCON D ON D.CONTA = O.CONTA INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA "
               "GROUP BY D.EMPRESA, D.VINGRUPO, D.VINCODIGO, D.FONINDUSO, D.FONGRUPO, D.FONCODIGO, D.FONRO "
               "UNION ALL "
               "SELECT 3, C.EMPRESA, B.VINGRUPO, B.VINCODIGO, B.FRI, B.FRG, B.FRC, B.FONRO, C.FONGRUPO, C.FONCODIGO, "
               "CAST(0 AS NUMERIC(18,2)) "
               "FROM %1 B INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
               "WHERE NOT EXISTS (SELECT Z.VINGRUPO FROM DESCON Z WHERE Z.VINGRUPO = B.VINGRUPO AND Z.VINCODIGO = B.VINCODIGO) "
               "GROUP BY C.EMPRESA, B.VINGRUPO, B.VINCODIGO, B.FRI, B.FRG, B.FRC, B.FONRO, C.FONGRUPO, C.FONCODIGO")
        .arg(despesas);
}
// As the rows record it: every commitment.
const QString kSqlCaixa = sqlCaixa(QStringLiteral("DESPES"));

// The obligations as one statement would read them, its parts joined by
// UNION ALL: the unpaid commitments at the year's end (APAGAR of the
// allocations of ledger account 3211..., PROCESSADO of the budget
// allocations, each with the number of commitments it covers), then the
// court ledger's financial deposits. The rows record it in FILTRO; the
// commitments' part is read through LeApagarExercicio (shared with annex
// VI), the deposits' with the cash.
const QString kSqlObrigacoes = QStringLiteral(
    "SELECT 1 AS PARTE, C.EMPRESA, B.VINGRUPO, B.VINCODIGO, B.FRI, B.FRG, B.FRC, B.FONRO, "
    "C.FONINDUSO AS FONINDUSO2, C.FONGRUPO AS FONGRUPO2, C.FONCODIGO AS FONCODIGO2, C.FONRO AS FONRO2, "
    "CAST(SUM(CASE WHEN C.BALCO LIKE '3211%' THEN A.APAGAR ELSE 0 END) AS NUMERIC(18,2)) AS VALOR_A, "
    "SUM(CASE WHEN C.BALCO LIKE '3211%' THEN 1 ELSE 0 END) AS QTD_A, "
    "CAST(SUM(CASE WHEN C.EXTRA = 'N' THEN A.PROCESSADO ELSE 0 END) AS NUMERIC(18,2)) AS VALOR_B, "
    "SUM(CASE WHEN C.EXTRA = 'N' THEN 1 ELSE 0 END) AS QTD_B "
    "FROM CALCULA_APAGAR(:DATA) A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
    "INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
    "GROUP BY C.EMPRESA, B.VINGRUPO, B.VINCODIGO, B.FRI, B.FRG, B.FRC, B.FONRO, C.FONINDUSO, C.FONGRUPO, C.FONCODIGO, "
    "C.FONRO "
    "UNION ALL "
    "SELECT 2, A.UG, A.VINGRUPO, A.VINCODIGO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO, NULL, NULL, NULL, NULL, "
    "CAST(COALESCE(SUM(A.CREDI) - SUM(A.DEBIT), 0) AS NUMERIC(18,2)), COUNT(*), CAST(0 AS NUMERIC(18,2)), 0 "
    "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO INNER JOIN TABEMPRESA T ON T.EMPRESA = A.UG "
    "WHERE A.UG IS NOT NULL AND A.BALCO LIKE '2188%' AND COALESCE(A.ISF, P.IDENTIFICADOR_SUP_FINAN) = 'F' "
    "GROUP BY A.UG, A.VINGRUPO, A.VINCODIGO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO");

// The cash statement as run: the cash statement, then the court ledger's
// financial deposits (PARTE 2), merged after the commitments' obligations.
// The commitments are grouped by line and codes before their line and
// entity are looked up: the same rows, in the same order.
const QString kSqlCaixaEDepositos =
    sqlCaixa(QStringLiteral("(SELECT FICHA, VINGRUPO, VINCODIGO, FRI, FRG, FRC, FONRO FROM DESPES GROUP BY 1, 2, 3, 4, 5, 6, 7)")) +
    QStringLiteral(
    " UNION ALL "
    "SELECT 2, A.UG, A.VINGRUPO, A.VINCODIGO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO, NULL, NULL, "
    "CAST(COALESCE(SUM(A.CREDI) - SUM(A.DEBIT), 0) AS NUMERIC(18,2)) "
    "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO INNER JOIN TABEMPRESA T ON T.EMPRESA = A.UG "
    "WHERE A.UG IS NOT NULL AND A.BALCO LIKE '2188%' AND COALESCE(A.ISF, P.IDENTIFICADOR_SUP_FINAN) = 'F' "
    "GROUP BY A.UG, A.VINGRUPO, A.VINCODIGO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO");

// The commitments' groups of one destination as annex V groups them: by
// entity, the commitment's code and sources and the allocation's sources.
struct ObrigacaoEmpenhos {
    // Points into the groups of the ApagarExercicio being read, so that object must outlive these
    // entries and keep its groups unchanged.
    const GrupoApagar *primeiro = nullptr;
    qint64 valorA = 0, valorB = 0; // APAGAR of 3211..., PROCESSADO of the budget allocations
    int qtdA = 0, qtdB = 0;
};

// Equal as SQL groups them: both NULL, or texts equal but for trailing blanks.
bool igualNoGrupo(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // A NULL and an empty text stay different here, although textoDe later reads both as empty;
    // two such entries then meet again in the accumulator.
    return a.has_value() == b.has_value() && (!a || ChaveTextoSql(*a) == ChaveTextoSql(*b));
}

// The conta3211 and orcamentaria marks are not compared: groups that differ only there belong to
// the same entry and feed its two amounts.
bool mesmaObrigacao(const GrupoApagar &a, const GrupoApagar &b)
{
    return a.empresa == b.empresa && igualNoGrupo(a.vingrupo, b.vingrupo) && igualNoGrupo(a.vincodigo, b.vincodigo) &&
           igualNoGrupo(a.fri, b.fri) && igualNoGrupo(a.frg, b.frg) && igualNoGrupo(a.frc, b.frc) &&
           igualNoGrupo(a.fonro, b.fonro) && igualNoGrupo(a.fonindusoDotacao, b.fonindusoDotacao) &&
           igualNoGrupo(a.fongrupoDotacao, b.fongrupoDotacao) && igualNoGrupo(a.foncodigoDotacao, b.foncodigoDotacao) &&
           igualNoGrupo(a.fonroDotacao, b.fonroDotacao);
}

// The groups come ordered by those columns: consecutive ones merge.
std::vector<ObrigacaoEmpenhos> obrigacoesDe(const ApagarExercicio &apagar)
{
    std::vector<ObrigacaoEmpenhos> r;
    for (const GrupoApagar &g : apagar.grupos) {
        // Plays the part of the statement's inner join with TABEMPRESA: a group of an unregistered
        // entity gives no entry.
        if (!g.entidadeCadastrada)
            continue;
        // Only the last entry is compared. Equal groups that were not adjacent would give two
        // entries, which the accumulator would still add up.
        if (r.empty() || !mesmaObrigacao(*r.back().primeiro, g))
            r.push_back({&g});
        ObrigacaoEmpenhos &o = r.back();
        // The two marks are tested independently. With both set, apagar 10000 and processado 2500
        // put 100.00 in the first amount and 25.00 in the second.
        if (g.conta3211) {
            o.valorA += g.apagar;
            o.qtdA += g.empenhos;
        }
        if (g.orcamentaria) {
            o.valorB += g.processado;
            o.qtdB += g.empenhos;
        }
    }
    return r;
}

QString textoDe(const std::optional<QString> &t) { return t ? t->trimmed() : QString(); }

QString texto(const TField *f) { return !f || f->IsNull() ? QString() : f->AsString().trimmed(); }

std::optional<int> empresaDe(const TField *f) { return !f || f->IsNull() ? std::nullopt : std::optional<int>(f->AsInteger()); }

// Rounds instead of truncating because a decimal amount is rarely exact in binary: 0.29 * 100
// gives 28.999999999999996, which must become 29 cents and not 28. NULL counts as zero.
qint64 centavos(const TField *f) { return !f || f->IsNull() ? 0 : qint64(std::llround(f->AsFloat() * 100.0)); }

// Empty or non-numeric text gives 0, so a missing code and code 0 are the same destination.
int inteiro(const QString &t) { return t.trimmed().toInt(); }

// Tells a source code that is blank or made of one to three zeros, the signal to use the
// allocation's code instead.
bool semValor(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("00") || s == QLatin1String("000");
}

// Pads and cuts at once: "5" becomes "05", "110" becomes "10" and an empty text "00".
QString doisUltimos(const QString &t)
{
    const QString s = QStringLiteral("00") + t;
    return s.right(2);
}

using Chave = std::tuple<QString, QString, QString, int, QString, QString, int, QString>;

struct Destino {
    QString vingrupo, vincodigo;
    int foninduso = 0;
    QString fongrupo, foncodigo;
    int fonro = 0;
};

// One row being added up, in cents; the money fields of linha stay at zero until the end of
// Calcula.
struct Acumulado {
    LinhaDispCaixa linha;
    qint64 caixa = 0, obrigacoes = 0;
};

} // namespace

// A class other than A or B takes the third prefix. For example class A with 1, "10", "1" and 0
// gives "02050101" followed by 01, 10, 01 and 00, that is "0205010101100100".
QString TRGFDispCaixa::CodigoSigap(const QString &vinculado, int foninduso, const QString &fongrupo, const QString &foncodigo,
                                   int fonro)
{
    const QString prefixo = vinculado == QLatin1String("A")   ? QStringLiteral("02050101")
                            : vinculado == QLatin1String("B") ? QStringLiteral("02050201")
                                                              : QStringLiteral("02050500");
    return prefixo + ZerosEsquerda(QString::number(foninduso), 2) + ZerosEsquerda(fongrupo, 2) +
           ZerosEsquerda(foncodigo, 2) + ZerosEsquerda(QString::number(fonro), 2);
}

// Works in passes that share one accumulator through soma. The lookups come first because the
// class, branch and name of a row depend on them, and class and branch are part of the key. The
// order of the passes also matters at the end: rows of equal name stay in the order in which they
// first appeared.
std::vector<LinhaDispCaixa> TRGFDispCaixa::Calcula(TSQLConnection &conexao, const OpcoesDispCaixa &o,
                                                   rreo::IProgresso *progresso, DispCaixaEstatisticas *est,
                                                   const ApagarExercicio *apagar)
{
    int consultas = 0;
    auto consulta = [&](const QString &sql, const std::function<void(TSQLQuery &)> &preparo,
                        const std::function<void(TSQLQuery &)> &linha) {
        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        q.SQL.SetText(sql);
        if (preparo)
            preparo(q);
        PercorreConsulta(q, &consultas, linha);
    };

    // The state, the default entity and the exercise; the entities' kinds.
    QString estado, empresaPadrao;
    int exercicio = 0;
    consulta(QStringLiteral("SELECT FIRST 1 EST, EMPRESA, MEXER FROM CADCLI"), {}, [&](TSQLQuery &q) {
        estado = texto(q.Fields()[0].get());
        empresaPadrao = texto(q.Fields()[1].get());
        exercicio = inteiro(texto(q.Fields()[2].get()));
    });
    QHash<int, int> tipoEntidade; // EMPRESA -> TIPO (-1: none)
    consulta(QStringLiteral("SELECT EMPRESA, TIPO FROM TABEMPRESA"), {}, [&](TSQLQuery &q) {
        tipoEntidade.insert(q.Fields()[0]->AsInteger(), q.Fields()[1]->IsNull() ? -1 : q.Fields()[1]->AsInteger());
    });
    QHash<QString, std::pair<QString, QString>> vincodigo; // "grupo.codigo" -> (name, TIPO)
    QHash<QString, std::pair<QString, QString>> foncodigo; // code -> (description, VINCULADO)
    QHash<QString, QString> fonro;                          // detail -> description
    if (!o.DispCaixa_PorFonte)
        consulta(QStringLiteral("SELECT VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO FROM VINCODIGO"), {}, [&](TSQLQuery &q) {
            // The dot keeps the pair apart: without it "11" with "0000" and "110" with "000" would
            // share a key.
            vincodigo.insert(texto(q.Fields()[0].get()) + QLatin1Char('.') + texto(q.Fields()[1].get()),
                             {q.Fields()[2]->IsNull() ? QString() : q.Fields()[2]->AsString().trimmed(),
                              texto(q.Fields()[3].get())});
        });
    else {
        consulta(QStringLiteral("SELECT FONCODIGO, FONCODIGODESC, VINCULADO FROM FONCODIGO"), {}, [&](TSQLQuery &q) {
            foncodigo.insert(texto(q.Fields()[0].get()), {texto(q.Fields()[1].get()), texto(q.Fields()[2].get())});
        });
        consulta(QStringLiteral("SELECT FONRO, DESCRICAO FROM FONRO"), {},
                 [&](TSQLQuery &q) { fonro.insert(texto(q.Fields()[0].get()), texto(q.Fields()[1].get())); });
    }

    // Which entities count: a chamber's module counts its own only; else the
    // entity chosen (less the one left out), or every entity but the one left out.
    const bool moduloCamara = tipoEntidade.value(empresaPadrao.toInt(), -1) == 2;
    // Both are compared below with QString::number, as plain decimal text: entity 7 matches "7"
    // but not "07".
    const QString excluida = o.DispCaixa_EmpresaExcluida.trimmed(), escolhida = o.EntidadeSelecionada.trimmed();
    // Decides whether a row of this entity counts. soPrimeira waives the left-out condition when
    // an entity is chosen; without a choice it changes nothing.
    auto aceita = [&](const std::optional<int> &empresa, bool soPrimeira) {
        const bool nulo = !empresa;
        const int e = empresa.value_or(0);
        if (moduloCamara)
            return !nulo && QString::number(e) == empresaPadrao;
        if (!escolhida.isEmpty()) {
            if (nulo || QString::number(e) != escolhida)
                return false;
            // With the same entity chosen and left out, only bank rows of the pension regime pass.
            return soPrimeira || excluida.isEmpty() || QString::number(e) != excluida;
        }
        // A row without an entity fails here, but passes when nothing is chosen or left out.
        if (!excluida.isEmpty())
            return !nulo && QString::number(e) != excluida;
        return true;
    };
    auto tipoDe = [&](const std::optional<int> &empresa) { return empresa ? tipoEntidade.value(*empresa, -1) : -1; };
    auto poderDe = [](int tipo) {
        return tipo == 2 ? QStringLiteral("L") : tipo == 8 ? QStringLiteral("P") : QStringLiteral("E");
    };
    const QString grupoPadrao = estado == QLatin1String("SP") ? QStringLiteral("110") : QStringLiteral("001");

    // The destination's class and name.
    auto completa = [&](LinhaDispCaixa &l, int tipo) {
        // Gives class, name, branch and court code from the codes already set. The two groupings
        // default in opposite ways: an application code that is unknown or has no TIPO counts as
        // "R" and becomes unlinked B, while an unknown source becomes linked A. Kind 8 wins over
        // both and gives C.
        if (!o.DispCaixa_PorFonte) {
            const auto it = vincodigo.constFind(l.vingrupo + QLatin1Char('.') + l.vincodigo);
            const QString tipoVinculo = it == vincodigo.cend() || it->second.isEmpty() ? QStringLiteral("R") : it->second;
            l.vinculado = tipo == 8 ? QStringLiteral("C") : tipoVinculo == QLatin1String("R") ? QStringLiteral("B") : QStringLiteral("A");
            l.vincodigonome = it == vincodigo.cend()
                                  ? QString()
                                  : QLatin1Char('(') + l.vingrupo + QLatin1Char('.') + l.vincodigo + QStringLiteral(") ") +
                                        it->first;
        } else {
            const auto fc = foncodigo.constFind(l.foncodigo);
            l.vinculado = tipo == 8                                                          ? QStringLiteral("C")
                          : fc != foncodigo.cend() && fc->second == QLatin1String("N") ? QStringLiteral("B")
                                                                                         : QStringLiteral("A");
            // Looked up by the plain number, so leading zeros of the detail are already gone. Its
            // description is preferred to the code's; with neither, the name stays empty and the
            // report prints the codes instead.
            const auto fr = fonro.constFind(QString::number(l.fonro));
            const bool temNome = fr != fonro.cend() || fc != foncodigo.cend();
            l.vincodigonome = temNome ? QLatin1Char('(') + doisUltimos(QString::number(l.foninduso)) + QLatin1Char('.') +
                                            doisUltimos(l.fongrupo) + QLatin1Char('.') + doisUltimos(l.foncodigo) +
                                            QLatin1Char('.') + doisUltimos(QString::number(l.fonro)) + QStringLiteral(") ") +
                                            (fr != fonro.cend() ? *fr : fc->first)
                                      : QString();
        }
        l.poder = poderDe(tipo);
        // Must follow the class, which picks the prefix.
        l.sigap = CodigoSigap(l.vinculado, l.foninduso, l.fongrupo, l.foncodigo, l.fonro);
    };
    // The name is not part of the key, but class and branch are: one code used by an executive
    // entity and by one of kind 2 gives two rows.
    auto chaveDe = [](const LinhaDispCaixa &l) {
        return Chave{l.vingrupo, l.vincodigo, l.vinculado, l.foninduso, l.fongrupo, l.foncodigo, l.fonro, l.poder};
    };
    auto destino = [&](const Destino &d, int tipo) {
        LinhaDispCaixa l;
        // The half not grouped by is set to fixed values. By application code this lets movements
        // of different sources fall on one key; by source, those of different application codes.
        if (o.DispCaixa_PorFonte) {
            l.vingrupo = l.vincodigo = QStringLiteral("000");
            l.foninduso = d.foninduso;
            l.fongrupo = d.fongrupo;
            l.foncodigo = d.foncodigo;
            l.fonro = d.fonro;
        } else {
            l.vingrupo = d.vingrupo;
            l.vincodigo = d.vincodigo;
            l.fongrupo = l.foncodigo = QStringLiteral("00");
        }
        completa(l, tipo);
        return l;
    };

    std::map<Chave, Acumulado> tabela;
    std::vector<Chave> ordem;
    auto soma = [&](const LinhaDispCaixa &l, qint64 caixa, qint64 obrigacoes, const QString &filtro) {
        const Chave k = chaveDe(l);
        auto it = tabela.find(k);
        // The first contribution fixes the descriptive fields and the recorded statement; later
        // ones add amounts only. The cut to 1024 matches the width of FILTRO in DefineCampos. A
        // contribution of zero also creates the row.
        if (it == tabela.end()) {
            it = tabela.emplace(k, Acumulado{l, 0, 0}).first;
            it->second.linha.filtro = filtro.left(1024);
            ordem.push_back(k);
        }
        it->second.caixa += caixa;
        it->second.obrigacoes += obrigacoes;
    };
    auto ou = [](const QString &t, const QString &padrao) { return t.isEmpty() ? padrao : t; };

    // Cash pass, the court ledger's deposits gathered apart (a HAVING applies
    // by fonte) and merged after the commitments.
    std::map<Chave, std::pair<LinhaDispCaixa, qint64>> tribunal;
    std::vector<Chave> ordemTribunal;
    auto deposito = [&](TSQLQuery &q, const std::optional<int> &empresa, int tipo) {
        Destino d;
        d.vingrupo = texto(q.Fields()[2].get());
        d.vincodigo = texto(q.Fields()[3].get());
        d.foninduso = inteiro(texto(q.Fields()[4].get()));
        d.fongrupo = ou(texto(q.Fields()[5].get()), QStringLiteral("00"));
        d.foncodigo = ou(texto(q.Fields()[6].get()), QStringLiteral("00"));
        d.fonro = inteiro(texto(q.Fields()[7].get()));
        if (!aceita(empresa, false))
            return;
        // Court-ledger deposits without an application code go to the default one.
        if (d.vingrupo.isEmpty())
            d.vingrupo = grupoPadrao;
        if (d.vincodigo.isEmpty())
            d.vincodigo = QStringLiteral("000");
        const LinhaDispCaixa l = destino(d, tipo);
        const Chave k = chaveDe(l);
        auto it = tribunal.find(k);
        if (it == tribunal.end()) {
            it = tribunal.emplace(k, std::make_pair(l, qint64(0))).first;
            ordemTribunal.push_back(k);
        }
        // Summed before the merge because the test for a zero total applies to the whole
        // destination, not to the row of one entity.
        it->second.second += centavos(q.Fields()[10].get());
    };
    consulta(kSqlCaixaEDepositos, {}, [&](TSQLQuery &q) {
        if (progresso)
            progresso->Avanca();
        const int parte = q.Fields()[0]->AsInteger();
        const std::optional<int> empresa = empresaDe(q.Fields()[1].get());
        const int tipo = tipoDe(empresa);
        if (parte == 2) {
            deposito(q, empresa, tipo);
            return;
        }
        // The pension regime's accounts take the first condition only.
        if (!aceita(empresa, parte == 1 && tipo == 8))
            return;
        Destino d;
        d.vingrupo = texto(q.Fields()[2].get());
        d.vincodigo = texto(q.Fields()[3].get());
        d.foninduso = inteiro(texto(q.Fields()[4].get()));
        d.fonro = inteiro(texto(q.Fields()[7].get()));
        if (parte == 1) {
            d.fongrupo = ou(texto(q.Fields()[5].get()), QStringLiteral("00"));
            d.foncodigo = ou(texto(q.Fields()[6].get()), QStringLiteral("00"));
        } else {
            // Group and code are chosen separately: a commitment with group "00" and code "110" on
            // an allocation of group "01" gives "01" and "110". If the allocation's part is blank
            // too, "00" remains.
            const QString frg = texto(q.Fields()[5].get()), frc = texto(q.Fields()[6].get());
            d.fongrupo = ou(semValor(frg) ? texto(q.Fields()[8].get()) : frg, QStringLiteral("00"));
            d.foncodigo = ou(semValor(frc) ? texto(q.Fields()[9].get()) : frc, QStringLiteral("00"));
        }
        // For commitment rows the amount is zero: the call serves to create the row, with or
        // without anything left to pay.
        soma(destino(d, tipo), centavos(q.Fields()[10].get()), 0, kSqlCaixa);
    });

    // Obligations pass: always, also without any bank movement. The
    // commitments left to pay come from the caller when it has read them for
    // the same date.
    std::optional<ApagarExercicio> lidos;
    const QDate fim = FimDoExercicioApagar(QString::number(exercicio));
    if (!apagar || apagar->data != fim) {
        lidos = LeApagarExercicio(conexao, fim);
        ++consultas;
        // lidos is declared outside this block because apagar, and the pointers to its groups used
        // in the loop, must stay valid until the loop ends.
        apagar = &*lidos;
    }
    for (const ObrigacaoEmpenhos &ob : obrigacoesDe(*apagar)) {
        const GrupoApagar &g = *ob.primeiro;
        if (!aceita(g.empresa, false))
            continue;
        const int tipo = tipoDe(g.empresa);
        Destino d;
        d.vingrupo = textoDe(g.vingrupo);
        d.vincodigo = textoDe(g.vincodigo);
        d.foninduso = inteiro(textoDe(g.fri));
        // The commitment's own group and code stand here even when they are zeros; unlike the cash
        // pass, there is no fallback to the allocation.
        d.fongrupo = ou(textoDe(g.frg), QStringLiteral("00"));
        d.foncodigo = ou(textoDe(g.frc), QStringLiteral("00"));
        d.fonro = inteiro(textoDe(g.fonro));
        // The count is tested, not the amount, so commitments that sum to zero still give their
        // destination a row.
        if (ob.qtdA > 0)
            soma(destino(d, tipo), 0, ob.valorA, kSqlObrigacoes);
        if (ob.qtdB > 0) {
            // The budget part keeps the commitment's application code but takes the allocation's
            // sources, with "01" for a blank group. By source the two amounts can therefore land
            // on different rows; by application code they meet on one, 100.00 and 25.00 giving
            // 125.00.
            Destino b = d;
            b.foninduso = inteiro(textoDe(g.fonindusoDotacao));
            b.fongrupo = ou(textoDe(g.fongrupoDotacao), QStringLiteral("01"));
            b.foncodigo = ou(textoDe(g.foncodigoDotacao), QStringLiteral("00"));
            b.fonro = inteiro(textoDe(g.fonroDotacao));
            soma(destino(b, tipo), 0, ob.valorB, kSqlObrigacoes);
        }
    }
    for (const Chave &k : ordemTribunal) {
        const auto &[l, valor] = tribunal.at(k);
        // By source, a destination whose deposits cancel out adds nothing; by application code it
        // still gets a row, at zero if nothing else fell there.
        if (o.DispCaixa_PorFonte && valor == 0)
            continue;
        soma(l, 0, valor, kSqlObrigacoes);
    }
    // Added, not assigned, so one object can gather several runs. A statement that throws leaves
    // it untouched.
    if (est)
        est->consultas += consultas;

    std::vector<LinhaDispCaixa> r;
    r.reserve(ordem.size());
    for (const Chave &k : ordem) {
        const Acumulado &a = tabela.at(k);
        LinhaDispCaixa l = a.linha;
        l.caixa = double(a.caixa) / 100.0;
        l.obrigacoes = double(a.obrigacoes) / 100.0;
        // Subtracts in cents: 30 - 10 gives 0.20, where 0.30 - 0.10 in doubles gives
        // 0.19999999999999998.
        l.liquido = double(a.caixa - a.obrigacoes) / 100.0;
        r.push_back(l);
    }
    // Stable, so rows of equal name keep their order of first appearance. This matters for unknown
    // codes, whose empty names gather at the top.
    std::stable_sort(r.begin(), r.end(),
                     [](const LinhaDispCaixa &a, const LinhaDispCaixa &b) { return a.vincodigonome < b.vincodigonome; });
    return r;
}

// Preenche and DoDataSet use these same names, so a renamed or removed column has to change in all
// three. The widths are those of the stored copy, such as 255 for the composed name.
void TRGFDispCaixa::DefineCampos(TClientDataSet &cds)
{
    DefineColunas(cds, {{"VINGRUPO", ftString, 3},
                        {"VINCODIGO", ftString, 3},
                        {"VINCODIGONOME", ftString, 255},
                        {"VINCULADO", ftString, 1},
                        {"FONINDUSO", ftInteger},
                        {"FONGRUPO", ftString, 3},
                        {"FONCODIGO", ftString, 4},
                        {"FONRO", ftInteger},
                        {"CAIXA", ftFloat},
                        {"OBRIGACOES", ftFloat},
                        {"LIQUIDO", ftFloat},
                        {"PODER", ftString, 1},
                        {"SIGAPLRF_RO", ftString, 30},
                        {"FILTRO", ftString, 1024}});
}

// The rows are appended in the order given; the index set at the end is what orders the dataset,
// and the cursor is left on the first row.
void TRGFDispCaixa::Preenche(TClientDataSet &cds, const std::vector<LinhaDispCaixa> &linhas)
{
    PreparaTabela(cds, QStringLiteral("LIQUIDO"), DefineCampos);
    for (const LinhaDispCaixa &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("VINGRUPO"))->SetAsString(l.vingrupo);
        cds.FieldByName(QStringLiteral("VINCODIGO"))->SetAsString(l.vincodigo);
        cds.FieldByName(QStringLiteral("VINCODIGONOME"))->SetAsString(l.vincodigonome);
        cds.FieldByName(QStringLiteral("VINCULADO"))->SetAsString(l.vinculado);
        cds.FieldByName(QStringLiteral("FONINDUSO"))->SetAsInteger(l.foninduso);
        cds.FieldByName(QStringLiteral("FONGRUPO"))->SetAsString(l.fongrupo);
        cds.FieldByName(QStringLiteral("FONCODIGO"))->SetAsString(l.foncodigo);
        cds.FieldByName(QStringLiteral("FONRO"))->SetAsInteger(l.fonro);
        cds.FieldByName(QStringLiteral("CAIXA"))->SetAsFloat(l.caixa);
        cds.FieldByName(QStringLiteral("OBRIGACOES"))->SetAsFloat(l.obrigacoes);
        cds.FieldByName(QStringLiteral("LIQUIDO"))->SetAsFloat(l.liquido);
        cds.FieldByName(QStringLiteral("PODER"))->SetAsString(l.poder);
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        cds.Post();
    }
    cds.SetIndexFieldNames(QStringLiteral("VINCODIGONOME"));
    cds.First();
}

// The inverse of Preenche. Rows come in the dataset's current order, and the loop leaves the
// cursor at the end, so a caller that goes on using the dataset has to move it back.
std::vector<LinhaDispCaixa> TRGFDispCaixa::DoDataSet(TClientDataSet &cds)
{
    std::vector<LinhaDispCaixa> r;
    auto txt = [&](const char *c) { return TextoColuna(cds, c); };
    auto num = [&](const char *c) { return NumeroColuna(cds, c); };
    for (cds.First(); !cds.Eof(); cds.Next()) {
        LinhaDispCaixa l;
        l.vingrupo = txt("VINGRUPO");
        l.vincodigo = txt("VINCODIGO");
        l.vincodigonome = txt("VINCODIGONOME");
        l.vinculado = txt("VINCULADO");
        l.foninduso = int(num("FONINDUSO"));
        l.fongrupo = txt("FONGRUPO");
        l.foncodigo = txt("FONCODIGO");
        l.fonro = int(num("FONRO"));
        l.caixa = num("CAIXA");
        l.obrigacoes = num("OBRIGACOES");
        l.liquido = num("LIQUIDO");
        l.poder = txt("PODER");
        l.sigap = txt("SIGAPLRF_RO");
        l.filtro = txt("FILTRO");
        r.push_back(l);
    }
    return r;
}

// Calcula finishes before Preenche touches the dataset, so an error in a statement leaves the
// previous contents in place. No commitments are handed over here, so they are read anew.
void TRGFDispCaixa::GeraQuadro(TSQLConnection &conexao, const OpcoesDispCaixa &o, TClientDataSet &CDS,
                               rreo::IProgresso *progresso, DispCaixaEstatisticas *est)
{
    Preenche(CDS, Calcula(conexao, o, progresso, est));
}

} // namespace rgf
