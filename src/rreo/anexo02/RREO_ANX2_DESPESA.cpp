#include "rreo/anexo02/RREO_ANX2_DESPESA.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

// Query plan: one statement, whatever the number of functions and
// subfunctions. DESPESA_NIVEL is called once for the period and its rows are
// grouped by section (intra-budget or not), function and subfunction; the
// function lines, the two section headings and the total are sums of those
// groups, made here. Grouping before the line conditions keeps the sums exact:
// the amounts are fixed-point and are added here in cents.
//
// The rows of a section are those of the line rules: section I takes
// MODALIDADE <> '91' AND EXTRA = 'N', section II MODALIDADE = '91', and a
// record with no modality or no EXTRA counts in neither (as in SQL). Inner
// joins with TABFUNCAO and TABSUBFUNCAO: a record whose function or
// subfunction is unknown counts nowhere, not even in the headings and total.

namespace rreo {

namespace {

using Centavos = std::int64_t;

struct Somas {
    Centavos dotac = 0, altdo = 0, empmes = 0, empatual = 0, liqmes = 0, liqatual = 0, pagoatual = 0;
    void soma(const Somas &o)
    {
        dotac += o.dotac;
        altdo += o.altdo;
        empmes += o.empmes;
        empatual += o.empatual;
        liqmes += o.liqmes;
        liqatual += o.liqatual;
        pagoatual += o.pagoatual;
    }
};

Centavos centavos(const TField *f) { return f->IsNull() ? 0 : Centavos(std::llround(f->AsFloat() * 100.0)); }
double reais(Centavos c) { return double(c) / 100.0; }

// A code as the annex sorts and prints it: the text cast to an integer.
int codigoInteiro(const QString &texto, const char *qual)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EDatabaseError(QStringLiteral("Código de %1 inválido na tabela de despesas (DESDIS): \"%2\".")
                                 .arg(QString::fromLatin1(qual), texto.trimmed()));
    return n;
}

struct Linha {
    int tipo;
    int funcao;
    QString nfuncao;
    int subfuncao;
    QString nsubfuncao;
    bool ehSubfuncao;
    Somas s;
};

double pct(double parte, double base) { return parte / base * 100.0; }

using Funcoes = std::map<std::pair<int, int>, Linha>;
using Subfuncoes = std::map<std::tuple<int, int, int>, Linha>;

const QString kDefineOpcaoRD = QStringLiteral(
    "EXECUTE BLOCK (V VARCHAR(1) = ?) AS DECLARE X INTEGER; BEGIN"
    " X = RDB$SET_CONTEXT('USER_SESSION', 'RD_DESPESANIVEL', :V); END");

void leGrupos(TSQLConnection &conexao, const TAnx2Parametros &p, Anx2Estatisticas *est, Funcoes &funcoes,
              Subfuncoes &subfuncoes, Somas (&secao)[2])
{
    TSQLQuery q(QStringLiteral("qrClasse"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(QStringLiteral(
        "SELECT CASE WHEN D.MODALIDADE = '91' THEN 3 ELSE 1 END AS TIPO, D.FUNCAO, A.NOME AS NFUNCAO,"
        " D.SUBFUNCAO, S.NOME AS NSUBFUNCAO,"
        " SUM(N.DOTAC) AS DOTAC, SUM(N.ALTDO) AS ALTDO, SUM(N.EMPMES) AS EMPMES, SUM(N.EMPATUAL) AS EMPATUAL,"
        " SUM(N.LIQMES) AS LIQMES, SUM(N.LIQATUAL) AS LIQATUAL, SUM(N.PAGOATUAL) AS PAGOATUAL"
        " FROM DESPESA_NIVEL(%1, %2) N"
        " INNER JOIN DESDIS D ON (D.FICHA = N.FICHA)"
        " INNER JOIN TABFUNCAO A ON (A.FUNCAO = D.FUNCAO)"
        " INNER JOIN TABSUBFUNCAO S ON (S.SUBFUNCAO = D.SUBFUNCAO)"
        " WHERE (D.MODALIDADE = '91') OR (D.MODALIDADE <> '91' AND D.EXTRA = 'N')"
        " GROUP BY 1, 2, 3, 4, 5")
                      .arg(p.ANX2_DataInicial, p.ANX2_DataFinal));
    q.Open();
    if (est)
        ++est->consultas;
    for (; !q.Eof(); q.Next()) {
        const int tipo = q.FieldByName(QStringLiteral("TIPO"))->AsInteger();
        const int f = codigoInteiro(q.FieldByName(QStringLiteral("FUNCAO"))->AsString(), "função");
        const int sf = codigoInteiro(q.FieldByName(QStringLiteral("SUBFUNCAO"))->AsString(), "subfunção");
        const QString nf = q.FieldByName(QStringLiteral("NFUNCAO"))->AsString();
        const QString nsf = q.FieldByName(QStringLiteral("NSUBFUNCAO"))->AsString();
        Somas s;
        s.dotac = centavos(q.FieldByName(QStringLiteral("DOTAC")));
        s.altdo = centavos(q.FieldByName(QStringLiteral("ALTDO")));
        s.empmes = centavos(q.FieldByName(QStringLiteral("EMPMES")));
        s.empatual = centavos(q.FieldByName(QStringLiteral("EMPATUAL")));
        s.liqmes = centavos(q.FieldByName(QStringLiteral("LIQMES")));
        s.liqatual = centavos(q.FieldByName(QStringLiteral("LIQATUAL")));
        s.pagoatual = centavos(q.FieldByName(QStringLiteral("PAGOATUAL")));

        auto &fl = funcoes.try_emplace({tipo, f}, Linha{tipo, f, nf, f, nf, false, {}}).first->second;
        fl.s.soma(s);
        auto &sl = subfuncoes.try_emplace({tipo, f, sf}, Linha{tipo, f, nf, sf, QStringLiteral("   ") + nsf, true, {}})
                       .first->second;
        sl.s.soma(s);
        secao[tipo == 3 ? 1 : 0].soma(s);
    }
    q.Close();
}

} // namespace

int TRREO_ANX2_DESPESA::LinhaPlanilha(int funcao)
{
    if (funcao == 22)
        return 56;
    if (funcao == 99)
        return 71;
    if (funcao >= 1 && funcao <= 28)
        return 2 * funcao + 13;
    return 0;
}

QString TRREO_ANX2_DESPESA::ContaSigapFuncao(int funcao)
{
    const int f = funcao == 99 ? 29 : funcao;
    return QStringLiteral("01020101") + QStringLiteral("%1").arg(f, 2, 10, QLatin1Char('0')) + QStringLiteral("000000");
}

std::vector<LinhaAnx2> TRREO_ANX2_DESPESA::Calcula(TSQLConnection &conexao, const TAnx2Parametros &p,
                                                   Anx2Estatisticas *est)
{
    // Groups by section (1 or 3), function and subfunction, keyed by the
    // integer codes; the texts of the codes may differ ("4", "04").
    Subfuncoes subfuncoes;
    Funcoes funcoes;
    Somas secao[2];

    // The option goes to the procedure through the session, set and cleared
    // inside the read's own transaction: the entity record that every
    // program of the family shares stays as it is, and a connection that
    // closes when idle or reconnects cannot lose the option half-way.
    TDBXTransaction *tr = nullptr;
    const bool comOpcao = !p.ANX2_OpcaoRD.isEmpty();
    auto defineOpcao = [&](const QVariant &v) {
        conexao.ExecutePositional(kDefineOpcaoRD, {v});
        if (est)
            ++est->consultas;
    };
    if (comOpcao) {
        if (!conexao.Connected())
            conexao.Open();
        tr = conexao.BeginTransaction();
        defineOpcao(p.ANX2_OpcaoRD.left(1));
    }
    try {
        leGrupos(conexao, p, est, funcoes, subfuncoes, secao);
        if (comOpcao)
            defineOpcao(QVariant());
        if (tr)
            conexao.CommitFreeAndNil(tr);
    } catch (...) {
        // The session's option outlives a rolled-back transaction.
        if (comOpcao) {
            try {
                defineOpcao(QVariant());
            } catch (...) {
            }
        }
        if (tr)
            conexao.RollbackIncompleteFreeAndNil(tr);
        throw;
    }

    // The annex's order: by TIPO, function, then the function line before
    // its subfunctions (its code is the function's, below theirs).
    std::vector<Linha> ordem;
    ordem.push_back({0, 0, kTituloSecaoI, 0, kTituloSecaoI, false, secao[0]});
    Somas total = secao[0];
    total.soma(secao[1]);
    auto secaoDe = [&](int tipo) {
        std::vector<Linha> v;
        for (const auto &[k, l] : funcoes)
            if (k.first == tipo)
                v.push_back(l);
        for (const auto &[k, l] : subfuncoes)
            if (std::get<0>(k) == tipo)
                v.push_back(l);
        std::stable_sort(v.begin(), v.end(), [](const Linha &a, const Linha &b) {
            return std::tie(a.funcao, a.subfuncao, a.ehSubfuncao) < std::tie(b.funcao, b.subfuncao, b.ehSubfuncao);
        });
        ordem.insert(ordem.end(), v.begin(), v.end());
    };
    secaoDe(1);
    ordem.push_back({2, 0, kTituloSecaoII, 0, kTituloSecaoII, false, secao[1]});
    secaoDe(3);
    ordem.push_back({4, 0, kTituloTotalAnx2, 0, kTituloTotalAnx2, false, total});

    const bool dezembro = p.ANX2_DataFinal.mid(4, 2) == QLatin1String("12");
    std::vector<LinhaAnx2> r;
    r.reserve(ordem.size());
    double baseEmp = 0, baseLiq = 0;
    int n = 0;
    for (const Linha &l : ordem) {
        const double dotAtual = reais(l.s.dotac + l.s.altdo);
        // Commitments not liquidated at the year's end enter the executed
        // columns as unprocessed unpaid commitments. They are part of the
        // committed amount already, so the committed columns take it once.
        const double nproc = dezembro ? reais(l.s.empatual - l.s.liqatual) : 0.0;
        const double emp = reais(l.s.empatual);
        const double exec = reais(l.s.liqatual) + nproc;
        if (l.tipo == 0 || l.tipo == 2 || l.tipo == 4) {
            baseEmp = emp;
            baseLiq = exec;
        }
        LinhaAnx2 a;
        a.grupo = l.tipo;
        a.ordem = ++n;
        a.funcao = l.funcao;
        a.nfuncao = l.nfuncao;
        a.codigo = l.subfuncao;
        a.nome = l.nsubfuncao;
        a.sigap = QStringLiteral("0000000000000000");
        switch (l.tipo) {
        case 0: a.linhaMA = 0; a.sigap = QStringLiteral("0102010100000000"); break;
        case 1:
            if (l.ehSubfuncao) {
                a.linhaMA = 0;
            } else {
                a.linhaMA = LinhaPlanilha(l.funcao);
                a.sigap = ContaSigapFuncao(l.funcao);
            }
            break;
        case 2: a.linhaMA = 75; a.sigap = QStringLiteral("0102010200000000"); break;
        case 3: break;
        default: a.linhaMA = 0; a.sigap = QStringLiteral("0102010300000000"); break;
        }
        a.dotInicial = reais(l.s.dotac);
        a.credAdd = reais(l.s.altdo);
        a.dotAtual = dotAtual;
        a.dempPer = reais(l.s.empmes);
        a.dempAcum = emp;
        a.dempPerc = dotAtual > 0 && emp > 0 ? pct(emp, dotAtual) : 0.0;
        a.dempTperc = emp > 0 && baseEmp > 0 ? pct(emp, baseEmp) : 0.0;
        a.saldoEmp = dotAtual - emp;
        a.rpNaoProcessado = nproc;
        if (p.ANX2_EmpenhadoLiquidado) {
            a.dliqPer = a.dempPer;
            a.dliqAcum = a.dempAcum;
            a.dliqPerc = a.dempPerc;
            a.dliqTperc = a.dempTperc;
            a.saldo = a.saldoEmp;
        } else {
            a.dliqPer = reais(l.s.liqmes);
            a.dliqAcum = reais(l.s.liqatual);
            a.dliqPerc = dotAtual > 0 && exec > 0 ? pct(exec, dotAtual) : 0.0;
            a.dliqTperc = exec > 0 && baseLiq > 0 ? pct(exec, baseLiq) : 0.0;
            a.saldo = dotAtual - exec;
        }
        r.push_back(a);
    }
    return r;
}

void TRREO_ANX2_DESPESA::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftInteger);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("FUNCAO"), ftString, 10);
    d.Add(QStringLiteral("NFUNCAO"), ftString, 80);
    d.Add(QStringLiteral("CODIGO"), ftString, 10);
    d.Add(QStringLiteral("NOME"), ftString, 80);
    for (const char *c : {"DOT_INICIAL", "CRED_ADD", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM", "DEMP_PERC", "DEMP_TPERC",
                          "DLIQ_PER", "DLIQ_ACUM", "DLIQ_PERC", "DLIQ_TPERC", "SALDO", "SALDOEMP", "RP_NAO_PROCESSADO"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

void TRREO_ANX2_DESPESA::PreencheTabela(const std::vector<LinhaAnx2> &linhas, int divisor, TClientDataSet &CDS,
                                        IProgresso *progresso)
{
    CDS.Close();
    if (CDS.FieldDefs().count() == 0)
        DefineCampos(CDS);
    CDS.CreateDataSet();
    const double div = divisor > 0 ? double(divisor) : 1.0;
    auto valor = [&](const char *campo, double v) { CDS.FieldByName(QString::fromLatin1(campo))->SetAsFloat(ARREDONDA(2, v)); };
    auto dinheiro = [&](const char *campo, double v) { valor(campo, v / div); };
    for (const LinhaAnx2 &l : linhas) {
        CDS.Append();
        CDS.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        CDS.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(l.ordem);
        if (l.linhaMA)
            CDS.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(*l.linhaMA);
        CDS.FieldByName(QStringLiteral("FUNCAO"))->SetAsString(QString::number(l.funcao));
        CDS.FieldByName(QStringLiteral("NFUNCAO"))->SetAsString(l.nfuncao.left(80));
        CDS.FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::number(l.codigo));
        CDS.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome.left(80));
        dinheiro("DOT_INICIAL", l.dotInicial);
        dinheiro("CRED_ADD", l.credAdd);
        dinheiro("DOT_ATUAL", l.dotAtual);
        dinheiro("DEMP_PER", l.dempPer);
        dinheiro("DEMP_ACUM", l.dempAcum);
        valor("DEMP_PERC", l.dempPerc);
        valor("DEMP_TPERC", l.dempTperc);
        dinheiro("DLIQ_PER", l.dliqPer);
        dinheiro("DLIQ_ACUM", l.dliqAcum);
        valor("DLIQ_PERC", l.dliqPerc);
        valor("DLIQ_TPERC", l.dliqTperc);
        dinheiro("SALDO", l.saldo);
        dinheiro("SALDOEMP", l.saldoEmp);
        dinheiro("RP_NAO_PROCESSADO", l.rpNaoProcessado);
        CDS.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        CDS.Post();
        if (progresso)
            progresso->Avanca();
    }
    CDS.SetIndexFieldNames(QStringLiteral("ORDEM"));
    CDS.First();
}

std::vector<LinhaAnx2> TRREO_ANX2_DESPESA::GeraQuadro(TSQLConnection &conexao, IStoredTables &store,
                                                      const TAnx2Parametros &p, TClientDataSet &CDS,
                                                      IProgresso *progresso, Anx2Estatisticas *est)
{
    std::vector<LinhaAnx2> linhas = Calcula(conexao, p, est);
    PreencheTabela(linhas, p.ANX2_Divisor, CDS, progresso);
    store.save(kAnx2Des, CDS);
    return linhas;
}

} // namespace rreo
