#include "rgf/anexo03/RGF03Quadro.h"

#include "rgf/frame/TabelaRGF.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <functional>

namespace rgf {

namespace {

double num(const TField *f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

// Returns the first line with this SEQ, or null. The pointer stays valid only while no line is
// added to or removed from the vector.
LinhaAnx3 *porSeq(std::vector<LinhaAnx3> &linhas, int seq)
{
    for (LinhaAnx3 &l : linhas)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

// Runs one query over the date range and hands each row to linha; est may be null when no count is
// wanted.
void le(TSQLConnection &c, const QString &sql, const QDate &ini, const QDate &fim, const QString &entidade,
        Anx3Estatisticas *est, const std::function<void(TSQLQuery &)> &linha)
{
    TSQLQuery q(QStringLiteral("qrAtualiza"));
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.ParamByName(QStringLiteral("INI")).SetAsDate(ini);
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(fim);
    // EMPRESA is bound under the same test that LeAnx3 uses to add its condition to the SQL. The
    // two must agree, or a parameter would lack its place in the text or its value.
    if (!entidade.trimmed().isEmpty())
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(entidade.trimmed().toInt());
    PercorreConsulta(q, est ? &est->consultas : nullptr, linha);
}

} // namespace

std::vector<LinhaAnx3> LinhasPadraoAnx3(const QString &tipoGeracao)
{
    struct Def {
        int seq;
        const char *natu;
        int grupo, linhama;
        const char *exportar, *nome, *sigap;
    };
    // The SEQ values are keys that Gera_Despesa, PercentualGarantias and the print run refer to by
    // number, so renumbering a line here means changing them as well. A linhama of 0 keeps a line
    // out of the workbook. Leading spaces in the names are the indentation of the detail lines.
    static const Def defs[] = {
        {1, "A", 1, 0, "", "EXTERNAS ( I )", "0203010100000000"},
        {2, "A", 1, 13, "EXTERN-G", "   Aval ou fiança em Operações de Crédito", "0203010101000000"},
        {3, "A", 1, 14, "EXTERN-GO", "   Outras Garantias nos Termos da LRF", "0203010102000000"},
        {4, "A", 1, 0, "", "INTERNAS ( II )", "0203010200000000"},
        {5, "A", 1, 16, "INTERN-G", "   Aval ou fiança em Operações de Crédito", "0203010201000000"},
        {6, "A", 1, 17, "INTERN-GO", "   Outras garantias nos Termos da LRF", "0203010202000000"},
        {7, "A", 2, 0, "", "TOTAL GARANTIAS CONCEDIDAS ( III ) = ( I + II )", "0203010300000000"},
        {8, "A", 3, 19, "", "RECEITA CORRENTE LÍQUIDA - RCL ( IV )", "0203010400000000"},
        {9, "A", 4, 0, "", "% do TOTAL DAS GARANTIAS sobre a RCL", "0203010500000000"},
        {10, "A", 5, 21, "", "LIMITE DEFINIDO POR RESOL. DO SENADO FEDERAL", "0203010600000000"},
        {11, "A", 6, 0, "", "LIMITE DE ALERTA (inciso III do §1º do art. 59 da LRF)", "0000000000000000"},
        {12, "B", 7, 0, "", "EXTERNAS ( V )", "0203020100000000"},
        {13, "B", 7, 27, "EXTERN-C", "   Aval ou fiança em Operações de Crédito", "0203020101000000"},
        {14, "B", 7, 28, "EXTERN-CO", "   Outras Garantias nos Termos da LRF", "0203020102000000"},
        {15, "B", 7, 0, "", "INTERNAS ( VI )", "0203020200000000"},
        {16, "B", 7, 30, "INTERN-C", "   Aval ou fiança em Operações de Crédito", "0203020201000000"},
        {17, "B", 7, 31, "INTERN-CO", "   Outras garantias nos Termos da LRF", "0203020202000000"},
        {18, "B", 8, 0, "", "TOTAL CONTRAGARANTIAS RECEBIDAS ( VII ) = ( V + VI )", "0203020301000000"},
    };
    std::vector<LinhaAnx3> r;
    for (const Def &d : defs) {
        LinhaAnx3 l;
        l.seq = d.seq;
        l.natu = QString::fromLatin1(d.natu);
        l.grupo = d.grupo;
        l.linhama = d.linhama;
        l.exportar = QString::fromLatin1(d.exportar);
        // The names hold accented letters and are decoded as UTF-8; the other texts are plain
        // ASCII.
        l.nome = QString::fromUtf8(d.nome);
        l.sigap = QString::fromLatin1(d.sigap);
        l.tipoGeracao = tipoGeracao;
        r.push_back(l);
    }
    return r;
}

// LeQuadroAnx3 reads these columns back by name, so a renamed column must be changed there too.
// FILTRO is much wider than the others because Gera_Despesa puts the text of a SELECT in it.
void DefineCamposAnx3(TClientDataSet &cds)
{
    DefineColunas(cds, {{"NATU", ftString, 1},
                        {"GRUPO", ftInteger},
                        {"SEQ", ftInteger},
                        {"NOME", ftString, 70},
                        {"EXPORTAR", ftString, 10},
                        {"EXER_ANT", ftFloat},
                        {"QUADR1", ftFloat},
                        {"QUADR2", ftFloat},
                        {"QUADR3", ftFloat},
                        {"LINHAMA", ftInteger},
                        {"SIGAPLRF_RO", ftString, 30},
                        {"TIPOGERACAO", ftString, 1},
                        {"FILTRO", ftString, 1024}});
}

void PreencheAnx3(TClientDataSet &cds, const std::vector<LinhaAnx3> &linhas)
{
    // Rows are added to whatever the dataset already holds; nothing is cleared here. The fields
    // must be set between Append and Post.
    for (const LinhaAnx3 &l : linhas) {
        cds.Append();
        EscreveLinhaPeriodo(cds, l);
        cds.FieldByName(QStringLiteral("NATU"))->SetAsString(l.natu);
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        cds.FieldByName(QStringLiteral("TIPOGERACAO"))->SetAsString(l.tipoGeracao);
        cds.Post();
    }
}

std::vector<LinhaAnx3> LeQuadroAnx3(TClientDataSet &cds)
{
    std::vector<LinhaAnx3> r;
    auto s = [&](const char *c) { return TextoColuna(cds, c); };
    auto i = [&](const char *c) { return InteiroColuna(cds, c); };
    for (cds.First(); !cds.Eof(); cds.Next()) {
        LinhaAnx3 l;
        l.natu = s("NATU").trimmed();
        l.grupo = i("GRUPO");
        l.seq = i("SEQ");
        l.linhama = i("LINHAMA");
        // Not trimmed, unlike the codes, because the leading spaces indent the line in print.
        l.nome = s("NOME");
        l.exportar = s("EXPORTAR").trimmed();
        l.sigap = s("SIGAPLRF_RO").trimmed();
        l.tipoGeracao = s("TIPOGERACAO").trimmed();
        l.filtro = s("FILTRO");
        for (size_t k = 0; k < 4; ++k)
            l.v[k] = NumeroColuna(cds, kColunasPeriodoRGF[k]);
        r.push_back(l);
    }
    return r;
}

// Creates the table only when it is missing, so values already stored survive. To start again from
// the defaults, the caller has to remove it first, as FormShow does.
void Cria_Tabela_Anx3_P632(rreo::IStoredTables &store, const QString &tipoGeracao)
{
    if (store.exists(kAnx3Quadro))
        return;
    TClientDataSet cds(QStringLiteral("cdsDGC"));
    DefineCamposAnx3(cds);
    PreencheAnx3(cds, LinhasPadraoAnx3(tipoGeracao));
    store.save(kAnx3Quadro, cds);
}

// Reads two tables into two lists: CONDIA_TCE grouped by account prefix and month, and CONDIA by
// month alone. Amounts come back undivided, so one reading serves statements in different units.
LeituraAnx3 LeAnx3(TSQLConnection &conexao, int exercicio, const QDate &dataFinal, const QString &entidade,
                   Anx3Estatisticas *est)
{
    LeituraAnx3 r;
    const QDate ini(exercicio, 1, 1);
    const bool comEntidade = !entidade.trimmed().isEmpty();
    // By month, not by day: the columns are whole months, and a group per
    // day fetched several times the rows the columns need.
    QString sql = QStringLiteral(
        "SELECT SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 7) AS PREFIXO, "
        "CASE WHEN CONDIA_TCE.DATAE = :INI THEN 0 ELSE EXTRACT(MONTH FROM CONDIA_TCE.DATAE) END AS MES, "
        "CAST(COALESCE(SUM(CONDIA_TCE.CREDI), 0) AS DOUBLE PRECISION) AS CREDI, "
        "CAST(COALESCE(SUM(CONDIA_TCE.DEBIT), 0) AS DOUBLE PRECISION) AS DEBIT FROM CONDIA_TCE "
        "WHERE ((CONDIA_TCE.BALCO LIKE '8111%') OR (CONDIA_TCE.BALCO LIKE '71213%') OR (CONDIA_TCE.BALCO LIKE '71214%')) "
        "AND (CONDIA_TCE.DATAE BETWEEN :INI AND :FIM) ");
    if (comEntidade)
        sql += QStringLiteral(" AND (CONDIA_TCE.EMPRESA = :EMPRESA) ");
    sql += QStringLiteral(" GROUP BY 1, 2");
    le(conexao, sql, ini, dataFinal, entidade, est, [&](TSQLQuery &q) {
        r.tce.push_back({q.Fields()[0]->AsString().trimmed(), q.Fields()[1]->AsInteger(), num(q.Fields()[2].get()),
                         num(q.Fields()[3].get())});
    });
    sql = QStringLiteral("SELECT CASE WHEN CONDIA.DATAE = :INI THEN 0 ELSE EXTRACT(MONTH FROM CONDIA.DATAE) END, "
                         "CAST(COALESCE(SUM(CONDIA.CREDI), 0) AS DOUBLE PRECISION), "
                         "CAST(COALESCE(SUM(CONDIA.DEBIT), 0) AS DOUBLE PRECISION) FROM CONDIA "
                         "WHERE (CONDIA.BALCO LIKE '812%') AND (CONDIA.DATAE BETWEEN :INI AND :FIM) ");
    if (comEntidade)
        sql += QStringLiteral(" AND (CONDIA.EMPRESA = :EMPRESA) ");
    sql += QStringLiteral(" GROUP BY 1");
    le(conexao, sql, ini, dataFinal, entidade, est, [&](TSQLQuery &q) {
        // The prefix stays empty because the query already limits the accounts and Gera_Despesa
        // does not test it for these groups.
        r.propria.push_back({QString(), q.Fields()[0]->AsInteger(), num(q.Fields()[1].get()), num(q.Fields()[2].get())});
    });
    return r;
}

// Fills the ledger lines, then their totals, for the opening day and each period up to the chosen
// one. Credits less debits are the balance. The reading is not changed, so the function can run
// again on another statement with a different divisor.
void Gera_Despesa(std::vector<LinhaAnx3> &linhas, const LeituraAnx3 &l, const PeriodoRGF &p, int divisor)
{
    struct Razao {
        int seq;
        bool propria;
        QStringList mascaras;
    };
    const std::vector<std::pair<std::vector<Razao>, std::vector<int>>> blocos = {
        {{{5, false, {QStringLiteral("8111")}}, {6, true, {}}}, {4, 7}},
        {{{13, false, {QStringLiteral("7121401"), QStringLiteral("7121402")}},
          {14, false, {QStringLiteral("7121499"), QStringLiteral("7121403")}}},
         {12}},
        {{{16, false, {QStringLiteral("7121301"), QStringLiteral("7121302")}},
          {17, false, {QStringLiteral("7121399"), QStringLiteral("7121303")}}},
         {15}},
    };
    // A divisor of 0 counts as 1, which avoids a division by zero.
    const double d = divisor == 0 ? 1.0 : double(divisor);
    const QDate janeiro(p.exercicio, 1, 1);
    // The dates of each column: the opening day, then each period shown; and
    // the groups' months they take in (0 is 1 January).
    std::vector<std::pair<QDate, QDate>> datas = {{janeiro, janeiro}};
    std::vector<std::pair<int, int>> meses = {{0, 0}};
    // indice counts from 0: the second four-month period has 1, so k runs over 1 and 2 and three
    // columns are filled with the opening one. The third gives four, the size of the value array.
    for (int k = 1; k <= p.indice + 1; ++k) {
        const PeriodoRGF pk = p.semestral() ? PeriodoRGF::semestre(k, p.exercicio) : PeriodoRGF::quadrimestre(k, p.exercicio);
        datas.push_back({pk.dataInicial(), pk.dataFinal()});
        // A period that starts on 1 January reaches down to month 0, so it also takes the opening
        // entries; the first four-month period becomes 0 to 4. Otherwise its first month is used
        // as it is.
        meses.push_back({pk.dataInicial() == janeiro ? 0 : pk.dataInicial().month(), pk.dataFinal().month()});
    }
    auto fmt = [](const QDate &x) { return x.toString(QStringLiteral("MM/dd/yyyy")); };
    for (const auto &[razoes, totais] : blocos) {
        std::array<double, 4> soma{};
        for (const Razao &rz : razoes) {
            LinhaAnx3 *x = porSeq(linhas, rz.seq);
            if (!x)
                continue;
            for (size_t k = 0; k < datas.size(); ++k) {
                double cr = 0, db = 0;
                for (const GrupoGarantia &g : rz.propria ? l.propria : l.tce) {
                    if (g.mes < meses[k].first || g.mes > meses[k].second)
                        continue;
                    // Groups from CONDIA count at once; those from CONDIA_TCE need a prefix that
                    // starts with one of the masks. The || keeps a group that fits two masks from
                    // being added twice.
                    bool conta = rz.propria;
                    for (const QString &m : rz.mascaras)
                        conta = conta || g.prefixo.startsWith(m);
                    if (conta) {
                        cr += g.credi;
                        db += g.debit;
                    }
                }
                // Credits of 1,500,000 and debits of 300,000 with a divisor of 1000 give 1200.
                // Rounding comes before the addition to soma, so a total matches the sum of the
                // lines as they are shown.
                x->v[k] = ARREDONDA(4, (cr - db) / d);
                soma[k] += x->v[k];
            }
            QStringList cond;
            for (const QString &m : rz.mascaras)
                cond << QStringLiteral("(CONDIA_TCE.BALCO LIKE '%1%')").arg(m);
            const auto &[ini, fim] = datas.back();
            // Records a SELECT for the last column filled, with its dates written month first. The
            // arg call with several arguments fills the places in one pass, so the % signs of the
            // LIKE masks inside cond are not taken for places.
            x->filtro = rz.propria
                            ? QStringLiteral("SELECT SUM(CREDI)-SUM(DEBIT) AS TOTAL FROM CONDIA WHERE (BALCO LIKE '812%') AND "
                                             "(DATAE BETWEEN '%1' AND '%2')\n")
                                  .arg(fmt(ini), fmt(fim))
                            : QStringLiteral("SELECT (COALESCE(SUM(CONDIA_TCE.CREDI),0)- COALESCE(SUM(CONDIA_TCE.DEBIT),0)) AS "
                                             "\"TOTAL\" FROM CONDIA_TCE WHERE (%1) AND (CONDIA_TCE.DATAE BETWEEN '%2' AND '%3')\n")
                                  .arg(cond.join(QStringLiteral(" OR ")), fmt(ini), fmt(fim));
        }
        // The whole array is assigned, so the totals become 0 in the columns after the chosen
        // period.
        for (int t : totais)
            if (LinhaAnx3 *x = porSeq(linhas, t))
                x->v = soma;
    }
    // Line 18 = line 12 + line 15.
    if (LinhaAnx3 *t = porSeq(linhas, 18)) {
        // Needs the totals set by the loop above. A missing line counts as zero.
        const LinhaAnx3 *a = porSeq(linhas, 12), *b = porSeq(linhas, 15);
        for (size_t k = 0; k < 4; ++k)
            t->v[k] = ARREDONDA(4, (a ? a->v[k] : 0.0) + (b ? b->v[k] : 0.0));
    }
}

void PercentualGarantias(std::vector<LinhaAnx3> &linhas)
{
    LinhaAnx3 *pc = porSeq(linhas, 9);
    const LinhaAnx3 *g = porSeq(linhas, 7), *rcl = porSeq(linhas, 8);
    if (!pc || !g || !rcl)
        return;
    for (size_t k = 0; k < 4; ++k)
        pc->v[k] = rcl->v[k] > 0 ? ARREDONDA(4, g->v[k] / rcl->v[k] * 100.0) : 0.0;
}

} // namespace rgf
