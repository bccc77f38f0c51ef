#include "rgf/anexo06/ClasseRGFRestosPagar.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo07/RREO_ANX7.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <algorithm>
#include <map>

namespace rgf {

namespace {

double r2(double v) { return ARREDONDA(2, v); }

struct Fragmentos {
    bool igual = false, exclui = false;
    int empresaIgual = 0, empresaExclui = 0;
};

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
    q.SQL.SetText(QStringLiteral("SELECT TABEMPRESA.TIPO, TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = "
                                 "(SELECT CADCLI.EMPRESA FROM CADCLI)"));
    q.Open();
    ++consultas;
    const bool camara = !q.Eof() && !q.Fields()[0]->IsNull() && q.Fields()[0]->AsInteger() == 2;
    const int padrao = q.Eof() ? 0 : q.Fields()[1]->AsInteger();
    q.Close();
    if (camara) {
        f.igual = true;
        f.empresaIgual = padrao;
        return f;
    }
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
        fontes = QStringLiteral("DESPES.VINGRUPO AS VG, DESPES.VINCODIGO AS VC, '0' AS FI, '00' AS FG, '00' AS FC, '0' AS FR ");
    } else {
        // The exercise's commitments take the sources of their allocation;
        // the earlier ones those recorded on the commitment, the allocation's
        // when it recorded none.
        auto porExercicio = [](const QString &anteriores, const QString &exercicio, const char *nome) {
            return QStringLiteral("CASE WHEN ") + kAnterior + QStringLiteral(" = 1 THEN ") + anteriores +
                   QStringLiteral(" ELSE ") + exercicio + QStringLiteral(" END AS ") + QLatin1String(nome);
        };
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
    return QStringLiteral("(SELECT A.PROCESSADO, A.NPROCESSADO, A.APAGAR, TABEMPRESA.TIPO AS TIPOEMP, ") + kAnterior +
           QStringLiteral(" AS ANT, ") + fontes +
           QStringLiteral("FROM CALCULA_APAGAR(CAST('31.12.' || (SELECT MEXER FROM CADCLI) AS DATE)) A "
                          "INNER JOIN DESPES ON DESPES.PKEMP = A.PKEMP "
                          "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                          "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESDIS.EMPRESA WHERE ");
}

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
QString consulta(bool porFonte, const Fragmentos &f)
{
    const QString nome =
        porFonte ? QStringLiteral("'(' || RIGHT('00' || X.FI, 2) || '.' || RIGHT('00' || X.FG, 2) || '.' || RIGHT('00' || X.FC, 2) "
                                  "|| '.' || RIGHT('00' || X.FR, 2) || ') ' || COALESCE(FONRO.DESCRICAO, FONCODIGO.FONCODIGODESC)")
                 : QStringLiteral("'(' || X.VG || '.' || X.VC || ') ' || VINCODIGO.VINCODIGONOME");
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
    const QString filtro =
        QStringLiteral("((") + kAnoEmpenho + QStringLiteral(" = ") + kExercicio + QStringLiteral(") AND (DESDIS.EXTRA = 'N')") +
        condicoesEntidade(f, true) + QStringLiteral(") OR ((DESDIS.BALCO LIKE '3211%' AND ") + kAnoEmpenho +
        QStringLiteral(" < ") + kExercicio + QStringLiteral(")") +
        condicoesEntidade(f, false) + QStringLiteral(")");
    return QStringLiteral("SELECT X.ANT AS ANTERIOR, X.VG AS VINGRUPO, X.VC AS VINCODIGO, ") + nome +
           QStringLiteral(" AS VINCODIGONOME, ") + vinculado +
           QStringLiteral(" AS VINCULADO, X.FI AS FONINDUSO, X.FG AS FONGRUPO, X.FC AS FONCODIGO, X.FR AS FONRO, ") + poder +
           QStringLiteral(" AS PODER, CAST(COALESCE(SUM(X.PROCESSADO), 0) AS NUMERIC(15,2)) AS PROCESSADO, "
                          "CAST(COALESCE(SUM(X.NPROCESSADO), 0) AS NUMERIC(15,2)) AS NPROCESSADO FROM ") +
           tabelaApagar(porFonte) + filtro + QStringLiteral(") X ") + juncoes +
           QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ORDER BY 1, 2, 3");
}

ChaveDestino chaveDe(TSQLQuery &q)
{
    ChaveDestino c;
    c.vingrupo = q.FieldByName(QStringLiteral("VINGRUPO"))->AsString().trimmed();
    c.vincodigo = q.FieldByName(QStringLiteral("VINCODIGO"))->AsString().trimmed();
    c.vinculado = q.FieldByName(QStringLiteral("VINCULADO"))->AsString().trimmed();
    c.foninduso = q.FieldByName(QStringLiteral("FONINDUSO"))->AsString().trimmed().toInt();
    c.fongrupo = q.FieldByName(QStringLiteral("FONGRUPO"))->AsString().trimmed();
    c.foncodigo = q.FieldByName(QStringLiteral("FONCODIGO"))->AsString().trimmed();
    c.fonro = q.FieldByName(QStringLiteral("FONRO"))->AsString().trimmed().toInt();
    c.poder = q.FieldByName(QStringLiteral("PODER"))->AsString().trimmed();
    return c;
}

} // namespace

QString ChaveDestino::texto() const
{
    return vingrupo + QLatin1Char('|') + vincodigo + QLatin1Char('|') + vinculado + QLatin1Char('|') +
           QString::number(foninduso) + QLatin1Char('|') + fongrupo + QLatin1Char('|') + foncodigo + QLatin1Char('|') +
           QString::number(fonro) + QLatin1Char('|') + poder;
}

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
    int n = 0;
    const Fragmentos f = fragmentos(conexao, opcoes, n);
    std::vector<LinhaRestos> linhas;
    std::map<QString, size_t> indice;
    auto linhaDe = [&](const ChaveDestino &c, const QString &nome, const QString &filtro) -> LinhaRestos & {
        const QString k = c.texto();
        auto it = indice.find(k);
        if (it != indice.end())
            return linhas[it->second];
        LinhaRestos l;
        l.chave = c;
        l.nome = nome.left(40);
        l.sigap = SigapRestos(c);
        l.filtro = filtro.left(1024);
        indice.emplace(k, linhas.size());
        linhas.push_back(std::move(l));
        return linhas.back();
    };
    {
        const QString sql = consulta(opcoes.porFonte, f);
        TSQLQuery q;
        q.SetSQLConnection(&conexao);
        q.SQL.SetText(sql);
        if (f.igual)
            q.ParamByName(QStringLiteral("EMPRESA_IGUAL")).SetAsInteger(f.empresaIgual);
        if (f.exclui)
            q.ParamByName(QStringLiteral("EMPRESA_EXCLUI")).SetAsInteger(f.empresaExclui);
        q.Open();
        ++n;
        for (; !q.Eof(); q.Next()) {
            LinhaRestos &l = linhaDe(chaveDe(q), q.FieldByName(QStringLiteral("VINCODIGONOME"))->AsString(), sql);
            const double pr = r2(q.FieldByName(QStringLiteral("PROCESSADO"))->AsFloat());
            const double np = r2(q.FieldByName(QStringLiteral("NPROCESSADO"))->AsFloat());
            if (q.FieldByName(QStringLiteral("ANTERIOR"))->AsInteger() == 1) {
                l.saldoAntPR = r2(l.saldoAntPR) + pr;
                l.saldoAntNP = r2(l.saldoAntNP) + np;
            } else {
                l.inscPR = r2(l.inscPR) + pr;
                l.inscNP = r2(l.inscNP) + np;
            }
        }
        q.Close();
    }
    if (caixa)
        for (const LinhaCaixaRestos &c : caixa(opcoes)) {
            if (c.liquido == 0)
                continue;
            LinhaRestos &l = linhaDe(c.chave, c.nome, QString());
            l.disponibilidade = r2(l.disponibilidade) + r2(c.liquido);
        }
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaRestos &a, const LinhaRestos &b) { return a.nome < b.nome; });
    if (consultas)
        *consultas = n;
    return linhas;
}

void TRGFRestosPagar::GeraQuadro(TClientDataSet &cds, const std::vector<LinhaRestos> &linhas, int unidade)
{
    cds.Close();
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
    cds.First();
}

} // namespace rgf
