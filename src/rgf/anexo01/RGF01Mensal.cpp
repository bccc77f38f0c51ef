/*
 * Builds the twelve-month personnel expense table and copies it into a dataset. Rows are found by
 * tipo, their number in this table, while engine lines are found by ordem, and one list inside the
 * builder maps the two. The builder works in a fixed order: monthly values, typed replacements,
 * the two sums, the row totals, then the net expense, shares and limits, each read from rows
 * finished before it. If the stored RCL total is needed and missing, it returns early with
 * faltaRcl set, so that flag must be checked before the closing rows are used.
 */
#include "rgf/anexo01/RGF01Mensal.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"

#include <algorithm>

namespace rgf {

// The pointer goes into the vector itself, so it holds only until linhas grows or is sorted. A
// built table has one row per tipo; with duplicates the first would win.
LinhaMensal *QuadroMensal::linha(int tipo)
{
    for (LinhaMensal &l : linhas)
        if (l.tipo == tipo)
            return &l;
    return nullptr;
}

const LinhaMensal *QuadroMensal::linha(int tipo) const
{
    for (const LinhaMensal &l : linhas)
        if (l.tipo == tipo)
            return &l;
    return nullptr;
}

// A row left out for this branch or state counts as zero, so callers need no test for it.
double QuadroMensal::total(int tipo) const
{
    const LinhaMensal *l = linha(tipo);
    return l ? l->total : 0.0;
}

QString Mes_Abreviado(int n, const QString &atual)
{
    static const char *const nomes[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                        "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    return n >= 1 && n <= 12 ? QString::fromLatin1(nomes[n - 1]) : atual;
}

// Drops whatever the dataset held and defines its fields anew. Amounts go out just as the rows
// hold them, in reais, with no divisor applied here.
void QuadroMensal::ParaDataSet(TClientDataSet &cds) const
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("Descricao"), ftString, 150);
    for (int c = 2; c <= 13; ++c)
        d.Add(QStringLiteral("valor%1").arg(c, 2, 10, QLatin1Char('0')), ftFloat);
    d.Add(QStringLiteral("valorRP"), ftFloat);
    d.Add(QStringLiteral("Total"), ftFloat);
    d.Add(QStringLiteral("grupo"), ftInteger);
    d.Add(QStringLiteral("Tipo"), ftInteger);
    d.Add(QStringLiteral("pagina"), ftInteger);
    d.Add(QStringLiteral("sigaplrf_ro"), ftString, 30);
    d.Add(QStringLiteral("linhama"), ftInteger);
    cds.CreateDataSet();
    for (const LinhaMensal &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("Descricao"))->SetAsString(l.descricao);
        // Index 0 goes to valor02 and index 11 to valor13, matching the field names defined above.
        for (int c = 0; c < 12; ++c)
            cds.FieldByName(QStringLiteral("valor%1").arg(c + 2, 2, 10, QLatin1Char('0')))->SetAsFloat(l.valores[size_t(c)]);
        cds.FieldByName(QStringLiteral("valorRP"))->SetAsFloat(l.valorRP);
        cds.FieldByName(QStringLiteral("Total"))->SetAsFloat(l.total);
        cds.FieldByName(QStringLiteral("grupo"))->SetAsInteger(l.grupo);
        cds.FieldByName(QStringLiteral("Tipo"))->SetAsInteger(l.tipo);
        cds.FieldByName(QStringLiteral("pagina"))->SetAsInteger(l.pagina);
        cds.FieldByName(QStringLiteral("sigaplrf_ro"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("linhama"))->SetAsInteger(l.linhama);
        cds.Post();
    }
    cds.SetIndexFieldNames(QStringLiteral("Tipo;grupo"));
}

QuadroMensal MontaQuadroMensal(const EntradaMensal &e)
{
    QuadroMensal q;
    const int M = e.mes, Y = e.exercicio;
    // Column k (0 = valor02) holds month r of year y.
    auto mesDaColuna = [&](int k) {
        // Column 11 is the chosen month and each step to the left goes one month back. With M = 4,
        // column 0 gives 4 - 11 = -7, which wraps to 5, May of the year before; column 8 gives 1,
        // January of the chosen year. One wrap is enough because r never falls below -10.
        int r = M - (11 - k), y = Y;
        if (r <= 0) {
            r += 12;
            --y;
        }
        return std::pair{r, y};
    };
    for (int k = 0; k < 12; ++k) {
        const auto [r, y] = mesDaColuna(k);
        q.titulos << Mes_Abreviado(r) + QLatin1Char('/') + QString::number(y);
    }
    // Returns nullptr both when an exercise has no engine result and when the engine gave no such
    // line; the months concerned then stay zero.
    auto motor = [](const std::vector<LinhaAnx1> *v, int ordem) -> const LinhaAnx1 * {
        if (v)
            for (const LinhaAnx1 &l : *v)
                if (l.ordem == ordem)
                    return &l;
        return nullptr;
    };
    QString nome4 = QStringLiteral("     Outras desp. pessoal decorrentes de contratos de terceirização ");
    if (const LinhaAnx1 *l4 = motor(e.atual, 4); l4 && l4->nome.endsWith(QLatin1String("(PASEP)")))
        nome4 += QStringLiteral(" (PASEP)");

    struct Def {
        int tipo, ordem, linhama;
        QString descricao, sigap;
        bool presente;
    };
    const std::vector<Def> defs = {
        {2, 2, 19, QStringLiteral("     Pessoal Ativo"), QStringLiteral("0201010101000000"), true},
        {3, 3, 20, QStringLiteral("     Pessoal Inativo e Pensionistas"), QStringLiteral("0201010102000000"), true},
        {4, 4, 21, nome4, QStringLiteral("0201010103000000"), true},
        {6, 6, 23, QStringLiteral("     Indenizações por Demissão e Incentivos à Demissão Voluntária"),
         QStringLiteral("0201010201000000"), true},
        {7, 7, 24, QStringLiteral("     Decorrentes Decisão Judiciais"), QStringLiteral("0201010202000000"), true},
        {8, 8, 25, QStringLiteral("     Despesas de Exercícios Anteriores"), QStringLiteral("0201010203000000"), true},
        {9, 9, 26, QStringLiteral("     Inativos e Pensionistas com Recursos Vinculados"), QStringLiteral("0201010204000000"),
         true},
        {10, 10, 0, QStringLiteral("     Convocação Extraordinária (inciso II, § 6º, art. 57 da CF)"),
         QStringLiteral("0000000000000000"), e.camara},
        {11, 13, 0, QStringLiteral("     IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)"),
         QStringLiteral("0201010205000000"), e.linhasRO},
        {12, 14, 0, e.nomePACS, QStringLiteral("0201010206000000"), e.linhasRO || e.linhaPACS},
        {13, 19, 0, QStringLiteral("     Verbas Indenizadoras (Subs, abono, férias, licençam 1/3 de férias)"),
         QStringLiteral("0201010207000000"), e.linhasRO},
    };

    auto acrescenta = [&](int tipo, int grupo, int pagina, int linhama, const QString &descricao, const QString &sigap) {
        LinhaMensal l;
        l.tipo = tipo;
        l.grupo = grupo;
        l.pagina = pagina;
        l.linhama = linhama;
        l.descricao = descricao;
        l.sigap = sigap;
        q.linhas.push_back(l);
        return &q.linhas.back();
    };
    // acrescenta hands out pointers into the vector, and several are still used after more rows
    // are added. At most 22 rows are made, so reserving 32 keeps the vector from moving them;
    // raise it if the table grows past that.
    q.linhas.reserve(32);
    acrescenta(1, 1, 1, 0, QStringLiteral("DESPESA BRUTA COM PESSOAL (I)"), QStringLiteral("0201010100000000"));
    for (const Def &d : defs) {
        // Row 5 has no engine line of its own, so it is added just ahead of its first detail row
        // and gets its figures from somaLinhas.
        if (d.tipo == 6)
            acrescenta(5, 1, 1, 0, QStringLiteral("DESPESAS NÃO COMPUTADAS (art. 19, § 1º da LRF) (II)"),
                       QStringLiteral("0201010200000000"));
        if (!d.presente)
            continue;
        LinhaMensal *l = acrescenta(d.tipo, 1, 1, d.linhama, d.descricao, d.sigap);
        const LinhaAnx1 *ant = motor(e.anterior, d.ordem);
        const LinhaAnx1 *atu = motor(e.atual, d.ordem);
        for (int k = 0; k < 12; ++k) {
            const auto [r, y] = mesDaColuna(k);
            // The column's year picks the exercise and its month picks the value. In December each
            // of the twelve columns falls in the chosen year, so the previous exercise is not
            // read.
            const LinhaAnx1 *fonte = y == Y ? atu : ant;
            if (fonte)
                l->valores[size_t(k)] = fonte->valores[size_t(r - 1)];
        }
        // The unpaid commitments of the December in the window.
        if (d.tipo != 11 && d.tipo != 12) {
            // A window ending in December holds the chosen year's December, and one ending earlier
            // holds the previous year's. Rows 11 and 12 keep zero unpaid commitments.
            const LinhaAnx1 *dez = M == 12 ? atu : ant;
            l->valorRP = dez ? dez->restos : 0.0;
        }
    }
    // Typed months of the previous exercise replace the computed ones.
    if (e.digitado) {
        // With M = 4 the first eight columns belong to the previous year: column 0 takes typed
        // month 5 and column 7 typed month 12. With M = 12 the loop does not run, and valorRP is
        // left as computed in either case.
        const int g = M;
        for (LinhaMensal &l : q.linhas) {
            // Rows 1 and 5 are skipped because they are summed again below from their detail rows,
            // which by then hold the typed values.
            if (l.tipo == 1 || l.tipo == 5 || l.tipo > e.seqMaximoDigitado)
                continue;
            const LinhaQuadro *t = e.digitado->linha(l.tipo);
            if (!t)
                continue;
            for (int qd = 1; qd <= 12 - g; ++qd)
                l.valores[size_t(qd - 1)] = t->valores[size_t(g + qd - 1)];
        }
    }
    // Clears the target row and adds up the page 1 rows whose tipo lies in the range, rounding
    // only after the whole sum. The target must already exist, since its pointer is not tested.
    auto somaLinhas = [&](int alvo, int de, int ate) {
        LinhaMensal *t = q.linha(alvo);
        t->valores = {};
        t->valorRP = 0;
        for (const LinhaMensal &l : q.linhas)
            if (l.tipo >= de && l.tipo <= ate && l.pagina == 1 && l.tipo != alvo) {
                for (size_t k = 0; k < 12; ++k)
                    t->valores[k] += l.valores[k];
                t->valorRP += l.valorRP;
            }
        for (double &v : t->valores)
            v = ARREDONDA(2, v);
        t->valorRP = ARREDONDA(2, t->valorRP);
    };
    somaLinhas(1, 2, 4);
    somaLinhas(5, 6, 13);
    LinhaMensal *rcl = acrescenta(80, 40, 3, 0, QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL"), QStringLiteral("0000000000000000"));
    rcl->valores = e.rclMeses;

    // The total covers the twelve months only and leaves valorRP out. Rows 18 and 19 do not exist
    // yet and set their own totals below.
    for (LinhaMensal &l : q.linhas) {
        double t = 0;
        for (double v : l.valores)
            t += v;
        l.total = ARREDONDA(4, t);
    }
    const double o = q.linha(1)->valorRP, m = q.linha(5)->valorRP;
    LinhaMensal *l18 = acrescenta(18, 5, 1, 0, QStringLiteral("DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)"),
                                  QStringLiteral("0201020000000000"));
    for (size_t k = 0; k < 12; ++k)
        l18->valores[k] = ARREDONDA(2, q.linha(1)->valores[k] - q.linha(5)->valores[k]);
    l18->total = ARREDONDA(4, q.total(1) - q.total(5));
    l18->valorRP = o - m;
    LinhaMensal *l90 = acrescenta(90, 50, 3, 0, QStringLiteral("% DA DESPESA SOBRE A RCL"), QStringLiteral("0000000000000000"));
    double C = 0;
    for (size_t k = 0; k < 12; ++k) {
        const double l = q.linha(18)->valores[k], h = q.linha(80)->valores[k];
        // A month with no net expense or no RCL shows 0 instead of dividing. For example, 540 over
        // 1000 gives 54.
        l90->valores[k] = l != 0 && h != 0 ? ARREDONDA(4, l / h * 100.0) : 0.0;
        C += h;
    }
    LinhaMensal *l19 = acrescenta(19, 6, 1, 0, QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (IV) = (IIIa+IIIb)"),
                                  QStringLiteral("0201030000000000"));
    // Unpaid commitments enter the total expense only when the window ends in December: a net 1000
    // with 50 unpaid gives 1050 then, and 1000 in other months.
    l19->total = ARREDONDA(4, q.total(18) + (M == 12 ? o - m : 0.0));
    // A chamber uses the sum of the monthly RCL values gathered above, while the others need the
    // stored total. Without it the table goes back unsorted and lacks rows 20 to 60.
    if (!e.camara) {
        if (!e.rclTotal) {
            q.faltaRcl = true;
            return q;
        }
        C = *e.rclTotal;
    }
    acrescenta(20, 10, 2, 31, QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (V)"), QStringLiteral("0201050000000000"))->total =
        ARREDONDA(4, C);
    acrescenta(30, 15, 2, 0, QStringLiteral("% DA DESPESA SOBRE A RCL (VI) = (IV/V) * 100"),
               QStringLiteral("0201060000000000"))
        ->total = C != 0 ? ARREDONDA(4, q.total(19) / C * 100.0) : 0.0;
    // The limit in reais is the percentage applied to the RCL: 54 on 1000 gives 540. The label
    // closes with the percentage's own text, so text and number must agree in LimitesPoder.
    auto limite = [&](int tipo, int grupo, const QString &inicio, const QString &texto, double perc, const char *sigap) {
        acrescenta(tipo, grupo, 2, 0, inicio + texto + QStringLiteral("%>"), QString::fromLatin1(sigap))->total =
            ARREDONDA(4, C * perc / 100.0);
    };
    limite(40, 20, QStringLiteral("LIMITE MÁXIMO (incisos I,II e III, art.20 da LRF) - <"), e.limites.textoMaximo,
           e.limites.maximo, "0201070000000000");
    limite(50, 25, QStringLiteral("LIMITE PRUDENCIAL (parágrafo único, art.22 da LRF) - <"), e.limites.textoPrudencial,
           e.limites.prudencial, "0201080000000000");
    limite(60, 30, QStringLiteral("LIMITE DE ALERTA (inciso II do §1º do art.59 da LRF) - <"), e.limites.textoAlerta,
           e.limites.alerta, "0201090000000000");
    // Rows 80 and 90 were added early for the calculations and move to the end here. Sorting
    // shifts the elements, so pointers taken earlier must not be used afterwards.
    std::stable_sort(q.linhas.begin(), q.linhas.end(), [](const LinhaMensal &a, const LinhaMensal &b) {
        return a.tipo != b.tipo ? a.tipo < b.tipo : a.grupo < b.grupo;
    });
    return q;
}

} // namespace rgf
