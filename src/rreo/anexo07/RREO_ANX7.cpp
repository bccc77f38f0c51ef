#include "rreo/anexo07/RREO_ANX7.h"

#include "rreo/frame/ConsultaSql.h"

#include "platform/data/ClientDataSet.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace rreo {

QString AnoDoEmpenho(const QString &alias)
{
    return QStringLiteral("CASE WHEN %1.PKEMPA IS NULL AND TRIM(COALESCE(%1.ANO_RESTO, '')) <> '' "
                          "THEN CAST(TRIM(%1.ANO_RESTO) AS VARCHAR(4)) "
                          "ELSE CAST(EXTRACT(YEAR FROM %1.DATAE) AS VARCHAR(4)) END")
        .arg(alias);
}


const std::array<const char *, kValoresAnx7> kCamposValorAnx7 = {
    "RP_ANT", "RP_EXER", "RP_CANC", "RP_PAGO", "RP_APAGAR", "RPN_ANT",
    "RPN_EXER", "RPN_LIQUIDADO", "RPN_PAGO", "RPN_CANC", "RPN_APAGAR"};

namespace {

// A carried commitment is one with its previous-exercise unit: the exercise's
// own commitments have no previous-exercise codes, so the code is what marks
// a carried one, whatever its allocation's balance account.
const QString kRestos = QStringLiteral("E.CODLO_ANT IS NOT NULL");
// The block: "9" for an intra-budget commitment (modality 91), else "0"
// (a commitment without category counts outside the intra-budget block).
const QString kBloco = QStringLiteral("CASE WHEN SUBSTRING(E.CATEC_ANT FROM 5 FOR 2) = '91' THEN '9' ELSE '0' END");
const QString kOrgao = QStringLiteral("CAST(SUBSTRING(E.CODLO_ANT FROM 1 FOR 4) AS VARCHAR(4))");

// A grouped read with bound values (":NAME" -> value).
template <typename F>
void Percorre(TSQLConnection &conexao, const QString &sql, const std::vector<std::pair<QString, QVariant>> &valores,
              Anx7Estatisticas *est, F &&linha)
{
    TSQLQuery q(QStringLiteral("qrClasse"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    for (const auto &[nome, valor] : valores)
        q.ParamByName(nome).SetValue(valor);
    q.Open();
    if (est)
        ++est->consultas;
    for (; !q.Eof(); q.Next())
        linha(q);
    q.Close();
}

QString texto(TSQLQuery &q, int i) { return q.Fields()[i]->IsNull() ? QString() : q.Fields()[i]->AsString().trimmed(); }
double valor(TSQLQuery &q, int i) { return ValorOuZero(q.Fields()[i].get()); }

// Sums by (block, processed flag, code), the code being the power (2
// characters) and, outside the intra-budget block, also the organ (4).
using Chave = std::tuple<QString, QString, QString>;
struct Somas {
    std::map<Chave, std::array<double, 6>> m;
    void soma(const QString &bloco, const QString &proc, const QString &org, int i, double v)
    {
        m[{bloco, proc, org.left(2)}][size_t(i)] += v;
        if (bloco == QLatin1String("0") && org.size() > 2)
            m[{bloco, proc, org}][size_t(i)] += v;
    }
    double de(const QString &bloco, const QString &proc, const QString &codigo, int i) const
    {
        const auto it = m.find({bloco, proc, codigo});
        return it == m.end() ? 0.0 : it->second[size_t(i)];
    }
};

bool contem(const QString &nome, const char *parte) { return nome.toUpper().contains(QLatin1String(parte)); }

} // namespace

QString TRREO_ANX7::VerificaRestos(TSQLConnection &conexao, Anx7Estatisticas *est)
{
    int semOrgao = 0, semModalidade = 0;
    Percorre(conexao,
             QStringLiteral("SELECT"
                            " SUM(CASE WHEN E.CODLO_ANT IS NULL OR TRIM(SUBSTRING(E.CODLO_ANT FROM 5 FOR 2)) = '' THEN 1 ELSE 0 END),"
                            " SUM(CASE WHEN E.CATEC_ANT IS NULL OR TRIM(SUBSTRING(E.CATEC_ANT FROM 5 FOR 2)) = '' THEN 1 ELSE 0 END)"
                            " FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA JOIN DESFOR F ON F.CODIF = E.CODIF"
                            " WHERE D.BALCO LIKE '3211%' AND E.VADEM >= 0"),
             {}, est, [&](TSQLQuery &q) {
                 semOrgao = q.Fields()[0]->IsNull() ? 0 : q.Fields()[0]->AsInteger();
                 semModalidade = q.Fields()[1]->IsNull() ? 0 : q.Fields()[1]->AsInteger();
             });
    if (semOrgao > 0)
        return kRestosSemPoderOrgao;
    if (semModalidade > 0)
        return kRestosSemModalidade;
    return {};
}

std::vector<LinhaAnx7> TRREO_ANX7::Calcula(TSQLConnection &conexao, const TAnx7Parametros &p, Anx7Estatisticas *est,
                                           IProgresso *progresso)
{
    const QString anoAnterior = QString::number(p.dataAnterior.year());

    // --- the row list: powers and organs named by the carried commitments
    struct ItemLista {
        int ordem, grupo;
        QString poder, orgao, nome;
    };
    std::vector<ItemLista> lista;
    Percorre(conexao,
             QStringLiteral(
                 "SELECT 1, 1, P.PODER, P.PODER, CAST(P.NOME AS VARCHAR(80)) FROM TABPODER P"
                 " WHERE P.PODER IN (SELECT SUBSTRING(E.CODLO_ANT FROM 1 FOR 2) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                 " WHERE %1)"
                 " UNION SELECT 1, 2, O.PODER, O.PODER || O.ORGAO, CAST(O.NOME AS VARCHAR(80)) FROM TABORGAO O"
                 " WHERE O.PODER || O.ORGAO IN (SELECT SUBSTRING(E.CODLO_ANT FROM 1 FOR 4) FROM DESPES E"
                 " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE %1)"
                 " UNION SELECT 9, 9, '99', P.PODER, CAST(P.NOME AS VARCHAR(80)) FROM TABPODER P"
                 " WHERE P.PODER IN (SELECT SUBSTRING(E.CODLO_ANT FROM 1 FOR 2) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                 " WHERE %1)"
                 " ORDER BY 1, 3, 4")
                 .arg(kRestos),
             {}, est, [&](TSQLQuery &q) {
                 lista.push_back({q.Fields()[0]->AsInteger(), q.Fields()[1]->AsInteger(), texto(q, 2).left(2),
                                  texto(q, 3).left(7), q.Fields()[4]->IsNull() ? QString() : q.Fields()[4]->AsString()});
             });

    // --- the accounts: each one's organ (when the exercise has it) and the
    // kind of its entity; the entity kind of a power is its first account's
    struct Conta {
        QString orgao;
        QString tipo; // "L" chamber, "E" other
    };
    std::map<int, Conta> contas;
    std::map<QString, QString> tipoPoder;
    Percorre(conexao,
             QStringLiteral("SELECT D.FICHA, D.PODER, CASE WHEN O.PODER IS NULL THEN NULL ELSE O.PODER || O.ORGAO END,"
                            " CASE WHEN T.TIPO = 2 THEN 'L' ELSE 'E' END FROM DESDIS D"
                            " JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA"
                            " LEFT JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO ORDER BY D.PODER, D.FICHA"),
             {}, est, [&](TSQLQuery &q) {
                 const QString tipo = texto(q, 3);
                 if (!q.Fields()[1]->IsNull())
                     tipoPoder.emplace(texto(q, 1), tipo == QLatin1String("L") ? QStringLiteral("02") : QStringLiteral("01"));
                 if (!q.Fields()[2]->IsNull())
                     contas[q.Fields()[0]->AsInteger()] = {texto(q, 2), tipo};
             });
    // --- the kind of each organ: of the distinct (organ, kind) pairs over the
    // organ's accounts and their commitments — the entity's kind for an
    // account with a commitment outside the intra-budget block or with none,
    // "I" for one with an intra-budget commitment — the first in order.
    // Every account's commitments are grouped by account first.
    std::map<QString, QString> tipoOrgao;
    Percorre(conexao,
             QStringLiteral("SELECT D.FICHA, MIN(CASE WHEN E.CATEC_ANT LIKE '_._.91%' THEN 1 ELSE 0 END),"
                            " MAX(CASE WHEN E.CATEC_ANT LIKE '_._.91%' THEN 1 ELSE 0 END)"
                            " FROM DESDIS D LEFT JOIN DESPES E ON E.FICHA = D.FICHA GROUP BY D.FICHA"),
             {}, est, [&](TSQLQuery &q) {
                 const auto conta = contas.find(q.Fields()[0]->AsInteger());
                 if (conta == contas.end())
                     return;
                 QStringList tipos;
                 if (q.Fields()[1]->AsInteger() == 0)
                     tipos << conta->second.tipo;
                 if (q.Fields()[2]->AsInteger() == 1)
                     tipos << QStringLiteral("I");
                 for (const QString &t : tipos) {
                     auto it = tipoOrgao.find(conta->second.orgao);
                     if (it == tipoOrgao.end() || t < it->second)
                         tipoOrgao[conta->second.orgao] = t;
                 }
             });

    // --- the amounts, grouped once per source
    // The exercise a carried commitment was inscribed in: ANO_RESTO, which the
    // commitment keeps while it is dated on the first day of the exercise that
    // carries it; a cancellation counts in the year it was made.
    const QString ano = AnoDoEmpenho(QStringLiteral("E"));
    // One pass over the carried commitments: their own amounts by year and
    // sign, and per commitment its payments, liquidations and what is left to
    // pay at the period's end (the balance CALCULA_APAGAR gives: amount and
    // cancellations up to the date less the payments), each read through the
    // commitment's index, so the exercise's other postings are never scanned.
    const QString pago = QStringLiteral("COALESCE((SELECT SUM(P.VAPAG) FROM VIEWVAPAG P WHERE P.PKEMP = E.PKEMP"
                                        " AND P.DTPAG <= :FIM), 0)");
    Somas somas;
    Percorre(conexao,
             QStringLiteral("SELECT %1, D.RPROC, %2,"
                            " SUM(CASE WHEN %3 < :ANO THEN E.VADEM ELSE 0 END),"
                            " SUM(CASE WHEN %3 = :ANO THEN E.VADEM ELSE 0 END),"
                            " SUM(CASE WHEN E.VADEM < 0 AND E.DATAE <= :FIM THEN E.VADEM ELSE 0 END),"
                            " SUM(%4),"
                            " SUM(CASE WHEN D.RPROC = 'N' THEN COALESCE((SELECT SUM(L.VADEM) FROM VIEWLIQ L"
                            " WHERE L.PKEMP = E.PKEMP AND L.DATAE <= :FIM), 0) ELSE 0 END),"
                            " SUM(CASE WHEN E.PKEMPA IS NULL AND E.DATAE <= :FIM THEN E.VADEM"
                            " + COALESCE((SELECT SUM(A.VADEM) FROM DESPES A WHERE A.PKEMPA = E.PKEMP AND A.DATAE <= :FIM), 0)"
                            " ELSE 0 END)"
                            " FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA WHERE %5 GROUP BY 1, 2, 3")
                 .arg(kBloco, kOrgao, ano, pago, kRestos),
             {{QStringLiteral("ANO"), anoAnterior}, {QStringLiteral("FIM"), p.dataFinal}}, est, [&](TSQLQuery &q) {
                 for (int i = 0; i < 5; ++i)
                     somas.soma(texto(q, 0), texto(q, 1), texto(q, 2), i, valor(q, 3 + i));
                 // Still to pay: committed net of cancellations, less what was
                 // paid (payments are made only on commitments of that date).
                 somas.soma(texto(q, 0), texto(q, 1), texto(q, 2), 5, valor(q, 8) - valor(q, 6));
             });
    enum { kAnt, kExer, kCanc, kPago, kLiq, kApagar };

    // --- the rows, in the list's order
    std::vector<LinhaAnx7> linhas;
    linhas.reserve(lista.size() + 3);
    for (const ItemLista &it : lista) {
        LinhaAnx7 l;
        l.ordem = it.ordem;
        l.grupo = it.grupo;
        l.poder = it.poder;
        l.orgao = it.orgao;
        const auto tipo = tipoOrgao.find(it.orgao);
        if (tipo != tipoOrgao.end())
            l.tipoEntidade = tipo->second;
        QString bloco = QStringLiteral("0");
        if (it.grupo == 1) {
            l.nome = it.nome + QStringLiteral("(exceto Intra-Orçam.)-(I)");
        } else if (it.grupo == 9) {
            l.nome = it.nome + QStringLiteral("(Intra-Orçam.)-(II)");
            bloco = QStringLiteral("9");
        } else {
            l.nome = QStringLiteral("  ") + it.nome;
        }
        if (it.grupo != 9) {
            if (contem(it.nome, "EXEC"))
                l.linhaMA = 18;
            if (contem(it.nome, "LEGIS"))
                l.linhaMA = 20;
        }
        if (bloco == QLatin1String("9")) {
            l.sigapRO = l.sigapRONproc = QStringLiteral("0000000000000000");
        } else {
            const QString tipoEnt = tipoPoder.count(it.poder) ? tipoPoder.at(it.poder) : QString();
            const QString resto = it.orgao.size() > 2 ? it.orgao : QStringLiteral("0000");
            l.sigapRO = QStringLiteral("0109010101") + tipoEnt + resto;
            l.sigapRONproc = QStringLiteral("0109010201") + tipoEnt + resto;
        }
        for (const auto &[flag, base] : {std::pair{QStringLiteral("S"), 0}, std::pair{QStringLiteral("N"), 5}}) {
            const bool proc = base == 0;
            l.v[size_t(proc ? RP_ANT : RPN_ANT)] = somas.de(bloco, flag, it.orgao, kAnt);
            l.v[size_t(proc ? RP_EXER : RPN_EXER)] = somas.de(bloco, flag, it.orgao, kExer);
            l.v[size_t(proc ? RP_CANC : RPN_CANC)] = somas.de(bloco, flag, it.orgao, kCanc);
            l.v[size_t(proc ? RP_PAGO : RPN_PAGO)] = somas.de(bloco, flag, it.orgao, kPago);
            l.v[size_t(proc ? RP_APAGAR : RPN_APAGAR)] = somas.de(bloco, flag, it.orgao, kApagar);
        }
        l.v[RPN_LIQUIDADO] = somas.de(bloco, QStringLiteral("N"), it.orgao, kLiq);
        // Sums of cents: whole cents again, whatever the order they were added in.
        for (double &v : l.v)
            v = std::round(v * 100.0) / 100.0;
        linhas.push_back(std::move(l));
        if (progresso)
            progresso->Avanca();
    }

    // --- the totals: (I) the powers outside, (II) the powers inside, (III) both
    auto total = [&](int ordem, int grupo, const QString &poder, const QString &nome, const QString &exportar, int linhaMA,
                     const char *ro, const char *nproc, std::initializer_list<int> grupos) {
        LinhaAnx7 t;
        t.ordem = ordem;
        t.grupo = grupo;
        t.poder = poder;
        t.nome = nome;
        t.total = true;
        t.exportar = exportar;
        t.linhaMA = linhaMA;
        t.sigapRO = QString::fromLatin1(ro);
        t.sigapRONproc = QString::fromLatin1(nproc);
        for (const LinhaAnx7 &l : linhas)
            if (!l.total && std::find(grupos.begin(), grupos.end(), l.grupo) != grupos.end())
                for (size_t i = 0; i < kValoresAnx7; ++i)
                    t.v[i] += l.v[i];
        for (double &v : t.v)
            v = std::round(v * 100.0) / 100.0;
        return t;
    };
    LinhaAnx7 t1 = total(1, 0, QStringLiteral("00"), kTotalAnx7I, QStringLiteral("ORCAM"), 0, "0109010101000000",
                         "0109010201000000", {1});
    LinhaAnx7 t2 = total(9, 0, QStringLiteral("00"), kTotalAnx7II, QStringLiteral("INTRA"), 26, "0109010102000000",
                         "0109010202000000", {9});
    LinhaAnx7 t3 = total(99, 99, QStringLiteral("99"), kTotalAnx7III, QString(), 0, "0109010103000000",
                         "0109010203060000", {1, 9});
    linhas.push_back(std::move(t1));
    linhas.push_back(std::move(t2));
    linhas.push_back(std::move(t3));
    if (progresso)
        progresso->Avanca();
    return linhas;
}

void TRREO_ANX7::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("PODER"), ftString, 2);
    d.Add(QStringLiteral("ORGAO"), ftString, 7);
    d.Add(QStringLiteral("NOME"), ftString, 255);
    for (const char *c : kCamposValorAnx7)
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("BIM"), ftString, 2);
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("TIPOENTIDADE"), ftString, 1);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    d.Add(QStringLiteral("SIGAPLRF_RO_NPROC"), ftString, 30);
}

void TRREO_ANX7::PreencheTabela(const std::vector<LinhaAnx7> &linhas, const TAnx7Parametros &p, TClientDataSet &CDS)
{
    CDS.Close();
    if (CDS.FieldDefs().count() == 0)
        DefineCampos(CDS);
    CDS.CreateDataSet();
    const double div = p.divisor > 0 ? double(p.divisor) : 1.0;
    // The totals add the divided values of their rows, as the rows hold them
    // (whatever the order the rows are written in).
    std::array<double, kValoresAnx7> somaI{}, somaII{};
    for (const LinhaAnx7 &l : linhas)
        for (size_t i = 0; i < kValoresAnx7 && !l.total; ++i) {
            if (l.grupo == 1)
                somaI[i] += l.v[i] / div;
            else if (l.grupo == 9)
                somaII[i] += l.v[i] / div;
        }
    for (const LinhaAnx7 &l : linhas) {
        CDS.Append();
        CDS.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        CDS.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        CDS.FieldByName(QStringLiteral("PODER"))->SetAsString(l.poder);
        CDS.FieldByName(QStringLiteral("ORGAO"))->SetAsString(l.orgao);
        CDS.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome.left(255));
        for (size_t i = 0; i < kValoresAnx7; ++i) {
            double v = l.v[i] / div;
            if (l.total)
                v = l.ordem == 1 ? somaI[i] : l.ordem == 9 ? somaII[i] : somaI[i] + somaII[i];
            CDS.FieldByName(QString::fromLatin1(kCamposValorAnx7[i]))->SetAsFloat(v);
        }
        CDS.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        if (!l.total) {
            CDS.FieldByName(QStringLiteral("BIM"))->SetAsString(p.bimestre);
            CDS.FieldByName(QStringLiteral("UNIDADE"))->SetAsInteger(p.divisor == 1000 ? 1000 : 1);
            if (!l.tipoEntidade.isEmpty())
                CDS.FieldByName(QStringLiteral("TIPOENTIDADE"))->SetAsString(l.tipoEntidade);
        }
        if (!l.exportar.isEmpty())
            CDS.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        CDS.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigapRO);
        CDS.FieldByName(QStringLiteral("SIGAPLRF_RO_NPROC"))->SetAsString(l.sigapRONproc);
        CDS.Post();
    }
    CDS.First();
}

std::vector<LinhaAnx7> TRREO_ANX7::OrdemRelatorio(std::vector<LinhaAnx7> linhas)
{
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaAnx7 &a, const LinhaAnx7 &b) {
        return std::tie(a.ordem, a.poder, a.orgao) < std::tie(b.ordem, b.poder, b.orgao);
    });
    return linhas;
}

std::vector<LinhaAnx7> TRREO_ANX7::GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TAnx7Parametros &p,
                                              bool sigap, TClientDataSet &CDS, IProgresso *progresso,
                                              Anx7Estatisticas *est)
{
    std::vector<LinhaAnx7> linhas = Calcula(conexao, p, est, progresso);
    PreencheTabela(linhas, p, CDS);
    store.save(kAnx7, CDS);
    if (sigap)
        store.save(QStringLiteral("BIM") + p.bimestre + kSufixoSigapAnx7, CDS);
    // The same table in the report's order, which the report reads from CDS.
    PreencheTabela(OrdemRelatorio(linhas), p, CDS);
    store.save(kAnx7Aux, CDS);
    return linhas;
}

} // namespace rreo
