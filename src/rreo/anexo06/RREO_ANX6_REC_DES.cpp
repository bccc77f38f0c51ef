/*
 * Builds the lines of annex VI from grouped database sums and puts them in a dataset. A fixed
 * table gives each line its order number, and that number ties the line to its filter and to the
 * formulas that name it. GeraQuadro first stores an empty table, then Calcula reads the sums,
 * picks the revenue variant, fills the lines by type and lets AplicaFormulas work out the totals.
 * When a divisor applies, NaUnidade divides the amounts and runs the formulas again.
 * PreencheTabela then writes the lines to the caller's dataset, where an amount without a value
 * stays null.
 */
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"

#include "rreo/anexo01/CondicaoAnx1.h" // casaLike
#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <array>
#include <map>

namespace rreo {

namespace {

// A line's condition on one code column: any of `inclui` and none of
// `exclui` (LIKE patterns). A null code never passes, as in a WHERE.
struct Condicao {
    // Exclusion wins over inclusion, whatever the order of the patterns. With an empty `inclui`
    // nothing passes.
    QStringList inclui, exclui;
    bool passa(const std::optional<QString> &codigo) const
    {
        if (!codigo)
            return false;
        bool ok = false;
        for (const QString &p : inclui)
            ok = ok || anx1::casaLike(*codigo, p);
        if (!ok)
            return false;
        for (const QString &p : exclui)
            if (anx1::casaLike(*codigo, p))
                return false;
        return true;
    }
};

// Turns code prefixes into LIKE patterns by adding a closing "%": "1112.02" becomes "1112.02%". An
// underscore in a prefix stays as the wildcard for one character. The text is read as Latin-1, so
// the prefixes must be plain codes.
QStringList prefixos(std::initializer_list<const char *> lista)
{
    QStringList r;
    for (const char *p : lista)
        r << QString::fromLatin1(p) + QLatin1Char('%');
    return r;
}

// The system's fragment for a list of prefixes, in the form of R7: the
// included codes (one, or ORed in parentheses), then one "AND (NOT ...)" per
// excluded code.
QString textoPrefixos(const QString &coluna, const QStringList &inclui, const QStringList &exclui, bool comAnd = true)
{
    // `inclui` must not be empty, since that would leave "()" in the SQL. Two prefixes, 13 and 73,
    // give " AND ((RECDIS.CODRE LIKE '13%') OR (RECDIS.CODRE LIKE '73%')) "; the outer parentheses
    // keep the OR from mixing with the exclusions that follow.
    QString inc;
    if (inclui.size() == 1) {
        inc = QStringLiteral("(%1 LIKE '%2')").arg(coluna, inclui.front());
    } else {
        QStringList partes;
        for (const QString &p : inclui)
            partes << QStringLiteral("(%1 LIKE '%2')").arg(coluna, p);
        inc = QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    QString t = (comAnd ? QStringLiteral(" AND ") : QStringLiteral(" ")) + inc + QLatin1Char(' ');
    for (const QString &p : exclui)
        t += QStringLiteral(" AND (NOT %1 LIKE '%2') ").arg(coluna, p);
    return t;
}

// The rows of kDefs are filled by position, so the field order here is the order of the values
// there. `titulo` is read as UTF-8 because of its accents, while the other texts go through
// fromLatin1 and must stay unaccented.
struct Def {
    int ordem, grupo;
    const char *natu;
    const char *titulo;
    const char *codigo;
    const char *exportar;
    int linhaMA, linhaRN;
    const char *sigap;
    TipoLinhaAnx6 tipo;
    const char *formula; // formula lines
};

using T = TipoLinhaAnx6;

const Def kDefs[] = {
    {1, 1, "C", "RECEITAS PRIMÁRIAS CORRENTES ( I )", "1000.00.00.00", "RECCORRENT", 0, 1, "0107010000000000", T::Formula, "2+10+20+30+40+"},
    {2, 1, "C", "  Receita Tributária", "1100.00.00.00", "RECTRIBUTA", 14, 2, "0107010200000000", T::Formula, "3+4+5+6+7+8+9+"},
    {3, 1, "C", "     IPTU", "1112.02.00.00", "IPTU", 0, 0, "0107010201000000", T::Receita, ""},
    {4, 1, "C", "     ISS ", "1113.05.00.00", "ISS", 0, 0, "0107010202000000", T::Receita, ""},
    {5, 1, "C", "     ITBI", "1112.08.00.00", "ITBI", 0, 0, "0107010203000000", T::Receita, ""},
    {6, 1, "C", "     IRRF", "1112.04.00.00", "IRRF", 0, 0, "0107010204000000", T::Receita, ""},
    {7, 1, "C", "     Taxas", "112          ", "", 0, 0, "0107010205000000", T::Receita, ""},
    {8, 1, "C", "     Contribuição de Melhoria", "113          ", "", 0, 0, "0107010205000000", T::Receita, ""},
    {9, 1, "C", "     Outras Receitas Tributárias", "1100.00.00.01", "", 0, 0, "0107010205000000", T::Receita, ""},
    {10, 1, "C", "  Receita de Contribuições", "1200.00.00.00", "RECCONTRIB", 0, 3, "0107010300000000", T::Formula, "11+12+"},
    {11, 1, "C", "     Receitas Previdenciárias", "1210.00.00.01", "RECPREVIDE", 16, 4, "0107010301000000", T::Receita, ""},
    {12, 1, "C", "     Outras Receitas de Contribuições", "1200.00.00.01", "", 17, 5, "0107010302000000", T::Receita, ""},
    {20, 1, "C", "  Receita Patrimonial Líquida", "1300.00.00.00", "", 0, 6, "0107010400000000", T::Formula, "21+22-"},
    {21, 1, "C", "     Receita Patrimonial", "1300.00.00.01", "RECPATRIMO", 19, 7, "0107010401000000", T::Receita, ""},
    {22, 1, "C", "     (-)Aplicações Financeiras", "1325.00.00.00", "APLICFINAN", 20, 8, "0107010402000000", T::Receita, ""},
    {30, 1, "C", "  Transferências Correntes", "1700.00.00.00", "TRANSCORRE", 0, 9, "0107010500000000", T::Formula, "31+32+33+34+35+36+37+38+"},
    {31, 1, "C", "     LC 61/89", "992          ", "", 23, 11, "0107010505000000", T::Receita, ""},
    {32, 1, "C", "     LC 87/96", "1721.36.00.00", "", 23, 11, "0107010505000000", T::Receita, ""},
    {33, 1, "C", "     Convênios", "1722.00.00.00", "TRCORRCONF", 22, 10, "0107010504000000", T::Receita, ""},
    {34, 1, "C", "     FPM", "1721.00.00.00", "FPM", 23, 11, "0107010501000000", T::Receita, ""},
    {35, 1, "C", "     ICMS", "1722.00.00.00", "ICMS", 23, 11, "0107010502000000", T::Receita, ""},
    {36, 1, "C", "     IPVA", "1722.01.02.00", "", 23, 11, "0107010503000000", T::Receita, ""},
    {37, 1, "C", "     ITR", "1721.01.05.00", "", 23, 11, "0107010505000000", T::Receita, ""},
    {38, 1, "C", "     Outras Transferências Correntes", "1700.00.00.01", "", 23, 11, "0107010505000000", T::Receita, ""},
    {40, 1, "C", "  Demais Receitas Correntes", "1900.00.00.00", "D+RECCORRE", 0, 12, "0107010600000000", T::Formula, "41+42+"},
    {41, 1, "C", "     Dívida Ativa", "1931.00.00.00", "DIVATIVA", 25, 13, "0107010601000000", T::Receita, ""},
    {42, 1, "C", "     Diversas Receitas Correntes", "1900.00.00.01", "", 26, 14, "0107010602000000", T::Receita, ""},
    {50, 1, "C", "RECEITAS DE CAPITAL (II)", "2000.00.00.00", "RECCAPITAL", 0, 15, "0107020000000000", T::Receita, ""},
    {51, 1, "C", "  Operações de Crédito (III)", "2100.00.00.00", "OPCREDITO", 28, 16, "0107020100000000", T::Receita, ""},
    {52, 1, "C", "  Amortização de Empréstimos (IV)", "2300.00.00.00", "AMORTIMPRE", 29, 17, "0107020200000000", T::Receita, ""},
    {53, 1, "C", "  Alienação de Bens (V)", "2200.00.00.00", "ALIENATIVO", 30, 18, "0107020300000000", T::Receita, ""},
    {60, 1, "C", "  Transferências de Capital", "2400.00.00.00 ", "TRANSCAPIT", 0, 19, "0107020400000000", T::Formula, "61+62+"},
    {61, 1, "C", "     Convênios", "24700.00.00.00", "CONVENIOS", 32, 20, "0107020401000000", T::Receita, ""},
    {62, 1, "C", "     Outras Transferências de Capital", "24000.00.00.01", "OUTRTRACAP", 33, 21, "0107020402000000", T::Receita, ""},
    {70, 1, "C", "  Outras Receitas de Capital", "2500.00.00.00", "OUTRECCAPI", 34, 22, "0107020500000000", T::Receita, ""},
    {80, 1, "C", "RECEITAS PRIMÁRIAS DE CAPITAL (VI)=(II-III-IV-V)", "2000.00.00.10", "", 0, 23, "0107030000000000", T::Formula, "50+51-52-53-"},
    {90, 1, "C", "RECEITA PRIMÁRIA TOTAL(VII)=(I+VI)", "RFL          ", "", 0, 24, "0107040000000000", T::Formula, "1+80+"},
    {150, 3, "D", "DESPESAS CORRENTES (VIII)", "3.0.00.00", "", 0, 25, "0107060000000000", T::Formula, "151+152+153+"},
    {151, 3, "D", "  Pessoal e Encargos Sociais", "3.1.00.00", "PESSOAL", 42, 26, "0107060100000000", T::Despesa, ""},
    {152, 3, "D", "  Juros e Encargos da Dívida (IX)", "3.2.00.00", "JUROSENCAR", 43, 27, "0107060200000000", T::Despesa, ""},
    {153, 3, "D", "  Outras Despesas Correntes", "3.3.00.00", "OUTDESPCOR", 44, 28, "0107060300000000", T::Despesa, ""},
    {154, 3, "D", "DESPESAS PRIMÁRIAS CORRENTES (X) = (VIII-IX)", "DFC      ", "", 0, 29, "0107070000000000", T::Formula, "150+152-"},
    {155, 3, "D", "DESPESAS DE CAPITAL (XI)", "4.0.00.00", "", 0, 30, "0107080000000000", T::Formula, "156+157+161+"},
    {156, 3, "D", "  Investimentos", "4.4.00.00", "INVESTIMEN", 47, 31, "0107080100000000", T::Despesa, ""},
    {157, 3, "D", "  Inversões Financeiras", "4.5.00.00", "INVERSOES", 0, 32, "0107080200000000", T::Formula, "158+159+160+"},
    {158, 3, "D", "    Concessão de Empréstimos (XII)", "4.5.00.66", "CONCEMPRES", 49, 33, "0107080201000000", T::Despesa, ""},
    {159, 3, "D", "    Aquisição de Título de Capital já Integralizado(XIII)", "4.5.00.64", "AQUISTITUL", 50, 34, "0107080202000000", T::Despesa, ""},
    {160, 3, "D", "    Demais Inversões Financeiras", "4.5.00.01", "", 51, 35, "0107080203000000", T::Despesa, ""},
    {161, 3, "D", "  Amortização da Dívida (XIV)", "4.6.00.00", "AMORTDIVID", 52, 36, "0107080300000000", T::Despesa, ""},
    {162, 3, "D", "DESPESAS PRIMÁRIAS DE CAPITAL (XV)=(XI-XII-XIII-XIV)", "4.0.00.01", "", 0, 37, "0107090000000000", T::Formula, "155+158-159-161-"},
    {163, 3, "D", "RESERVA DE CONTINGÊNCIA (XVI)", "9.9.99.00", "RESCONTING", 54, 38, "0107100000000000", T::ReservaContingencia, ""},
    {165, 3, "D", "RESERVA DO RPPS (XVII)", "9.9.99.00", "RESCONRPPS", 55, 39, "0107110000000000", T::ReservaRpps, ""},
    {170, 4, "D", "DESPESAS PRIMÁRIAS TOTAL (XVIII)=(X+XV+XVI+XVII)", "DFL      ", "", 0, 40, "0107120000000000", T::Formula, "154+162+163+165+"},
    {180, 5, "D", "RESULTADO PRIMÁRIO (XIX)=(VII-XVIII)", "RPR      ", "", 0, 41, "0107130000000000", T::Formula, "90+170-"},
    {190, 6, "D", "SALDOS DE EXERCÍCIOS ANTERIORES", "SEA      ", "", 60, 42, "0107140000000000", T::SaldosAnteriores, ""},
    {200, 7, "D", "META DE RESULTADO PRIMÁRIO FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O EXERCÍCIO DE REFERÊNCIA",
     "META     ", "", 64, 43, "0000000000000000", T::Zeros, ""},
};

// The order in which the formula lines are evaluated: each after its parts.
const int kOrdemFormulas[] = {2, 10, 20, 30, 40, 1, 60, 80, 90, 150, 154, 157, 155, 162, 170, 180};

// A line's filter: the condition the engine applies to the grouped rows and
// the fragment stored in FILTRO.
struct Filtro {
    // `cond` decides the amounts; `texto` is merely carried to the table. Changing one does not
    // change the other unless the filter was made by `receita`.
    Condicao cond;
    QString texto;
};

// Builds the condition and the stored fragment from the same two lists, so they agree by
// construction.
Filtro receita(std::initializer_list<const char *> inclui, std::initializer_list<const char *> exclui = {})
{
    Filtro f{{prefixos(inclui), prefixos(exclui)}, {}};
    f.texto = textoPrefixos(QStringLiteral("RECDIS.CODRE"), f.cond.inclui, f.cond.exclui);
    return f;
}

// The fragment is taken as written and not derived from `c`, so a change to the condition must be
// repeated by hand in the text.
Filtro literal(const Condicao &c, const char *texto) { return {c, QString::fromUtf8(texto)}; }

// Holds an entry for every line of type Receita or Despesa in kDefs. Calcula looks them up with
// `at`, which throws when the order is absent, so a new line of either type needs its filter here.
std::map<int, Filtro> filtrosVarianteA()
{
    std::map<int, Filtro> f;
    f[3] = receita({"1112.02"});
    f[4] = receita({"1113.05"});
    f[5] = receita({"1112.08"});
    f[6] = receita({"1112.04"});
    f[7] = receita({"112"});
    f[8] = receita({"113"});
    f[9] = literal({prefixos({"11"}), prefixos({"1112.02", "1112.04", "1113.05", "1112.08", "112", "113"})},
                   " AND (RECDIS.CODRE LIKE '11%')  AND (NOT RECDIS.CODRE LIKE '1112.02%')  AND (NOT RECDIS.CODRE LIKE "
                   "'1112.04%')  AND (NOT RECDIS.CODRE LIKE '1113.05%')  AND (NOT RECDIS.CODRE LIKE '1112.08%')  AND (NOT "
                   "RECDIS.CODRE LIKE '112%')  AND (NOT RECDIS.CODRE LIKE '113%') ");
    f[11] = receita({"1210.29", "1210.46", "72"});
    f[12] = literal({prefixos({"12"}), prefixos({"1210.29", "1210.46"})},
                    "AND (RECDIS.CODRE LIKE '12%') AND (NOT RECDIS.CODRE LIKE '1210.29%') AND (NOT RECDIS.CODRE LIKE "
                    "'1210.46%') ");
    f[21] = receita({"13", "73"});
    f[22] = receita({"1325", "1328"});
    f[31] = receita({"1722.01.04"});
    f[32] = receita({"1721.36"});
    f[33] = receita({"176"});
    f[34] = receita({"1721.01.02", "9721.01.02"});
    f[35] = receita({"1722.01.01", "9722.01.01"});
    f[36] = receita({"1722.01.02"});
    f[37] = receita({"1721.01.05"});
    // Every code of lines 31 to 37 stays out of "Outras", so none counts twice.
    f[38] = receita({"17", "97"}, {"1721.01.02", "1722.01.04", "9721.01.02", "1722.01.01", "9722.01.01", "1721.36",
                                   "1722.01.02", "1721.01.05", "176"});
    f[41] = receita({"193"});
    f[42] = receita({"19", "14", "15", "16", "7"}, {"193", "72", "73"});
    f[50] = receita({"2"});
    f[51] = receita({"21"});
    f[52] = receita({"23"});
    f[53] = receita({"22"});
    f[61] = receita({"247"});
    f[62] = literal({prefixos({"24"}), prefixos({"247"})},
                    " AND (RECDIS.CODRE LIKE '24%') AND (NOT RECDIS.CODRE LIKE '247%') ");
    f[70] = receita({"25"});
    // Condition and fragment are given separately here, so both must be edited together.
    auto despesa = [](std::initializer_list<const char *> inclui, std::initializer_list<const char *> exclui,
                      const char *texto) { return literal({prefixos(inclui), prefixos(exclui)}, texto); };
    f[151] = despesa({"3.1"}, {}, " AND (DESPES.CATEC LIKE '3.1%') ");
    f[152] = despesa({"3.2"}, {}, " AND (DESPES.CATEC LIKE '3.2%') ");
    f[153] = despesa({"3.3"}, {}, " AND (DESPES.CATEC LIKE '3.3%') ");
    f[156] = despesa({"4.4"}, {}, " AND (DESPES.CATEC LIKE '4.4%') ");
    f[158] = despesa({"4.5.__.66"}, {}, " AND (DESPES.CATEC LIKE '4.5.__.66%') ");
    f[159] = despesa({"4.5.__.64"}, {}, " AND (DESPES.CATEC LIKE '4.5.__.64%') ");
    f[160] = despesa({"4.5"}, {"4.5.__.66", "4.5.__.64"},
                     " AND (DESPES.CATEC LIKE '4.5%') AND ((NOT DESPES.CATEC LIKE '4.5.__.66%') AND (NOT DESPES.CATEC "
                     "LIKE '4.5.__.64%')) ");
    f[161] = despesa({"4.6"}, {}, " AND (DESPES.CATEC LIKE '4.6%') ");
    return f;
}

// Variant B: the transfers with their deductions; the fragment has no
// leading AND (it is ORed over the account and the deducted account).
std::map<int, Filtro> filtrosVarianteB()
{
    // The keys must be exactly the orders accepted by linhaVarianteB, because Linhas and Calcula
    // read this map with `at`. No 97 prefix appears, since in this variant a deduction is found
    // through the account it deducts from.
    std::map<int, Filtro> f;
    auto b = [](const char *p, const char *texto) { return literal({prefixos({p}), {}}, texto); };
    f[31] = b("1722.01.04", " (RECDIS.CODRE LIKE '1722.01.04%') ");
    f[32] = b("1721.36", " (RECDIS.CODRE LIKE '1721.36%') ");
    f[34] = b("1721.01.02", " (RECDIS.CODRE LIKE '1721.01.02%')  ");
    f[35] = b("1722.01.01", " (RECDIS.CODRE LIKE '1722.01.01%')");
    f[36] = b("1722.01.02", " (RECDIS.CODRE LIKE '1722.01.02%') ");
    f[37] = b("1721.01.05", " (RECDIS.CODRE LIKE '1721.01.05%') ");
    Filtro outras{{prefixos({"17"}),
                   prefixos({"1721.01.02", "1722.01.04", "1721.36", "1722.01.02", "1721.01.05", "1722.01.01", "176"})},
                  {}};
    // Built without the leading AND, trimmed, and wrapped in one more pair of parentheses, so that
    // the exclusions stay bound to the 17 prefix when the fragment is joined with an OR.
    outras.texto = QLatin1Char('(') + textoPrefixos(QStringLiteral("RECDIS.CODRE"), outras.cond.inclui, outras.cond.exclui, false)
                                          .trimmed() +
                   QLatin1Char(')');
    f[38] = outras;
    return f;
}

bool linhaVarianteB(int ordem) { return ordem == 31 || ordem == 32 || (ordem >= 34 && ordem <= 38); }

// Expects the date as yyyymmdd: "20231231" gives "12". A text too short for a month gives an empty
// string, which matches no month in the tests below.
QString mesFinal(const QString &dataFinal) { return dataFinal.mid(4, 2); }

// Lets a registration number typed with punctuation equal the same number without it: "12.345-6"
// becomes "123456". A text without digits gives an empty string.
QString digitos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// Grouped rows of the receipts and forecast changes: the account's code, the
// deducted account's code (none for ordinary postings) and the sums.
struct GrupoReceita {
    // Receipts fill both sums, `per` for the period and `acu` up to the end date. Forecast changes
    // use the same type with `per` at 0 and their value in `acu`.
    std::optional<QString> codre, codreT;
    double per = 0, acu = 0;
};

// The meaning of the sums depends on the list. For the execution, `a` is the period and `b` the
// amount up to the end date; for appropriations, changes and unpaid commitments the value is in
// `a` and `b` is 0. The kind is filled just for appropriations and their changes.
struct GrupoDespesa {
    std::optional<QString> catec, tipo;
    double a = 0, b = 0;
};

} // namespace

// November counts as well as December, so a period ending in November gets the two unpaid
// commitment columns. Calcula queries those commitments for December alone, so in November the
// expense lines show 0 there.
bool TRREO_ANX6_REC_DES::SextoBimestre(const QString &dataFinal)
{
    const QString m = mesFinal(dataFinal);
    return m == QLatin1String("11") || m == QLatin1String("12");
}

// Returns the lines in the order of kDefs, with texts, type and filter but no amounts. The variant
// must be the one used for the calculation, because the type set here decides which filter map and
// which rule Calcula applies.
std::vector<LinhaAnx6> TRREO_ANX6_REC_DES::Linhas(bool varianteA)
{
    const std::map<int, Filtro> fa = filtrosVarianteA();
    const std::map<int, Filtro> fb = filtrosVarianteB();
    std::vector<LinhaAnx6> r;
    for (const Def &d : kDefs) {
        LinhaAnx6 l;
        l.ordem = d.ordem;
        l.grupo = d.grupo;
        l.natu = QString::fromLatin1(d.natu);
        l.titulo = QString::fromUtf8(d.titulo);
        l.codigo = QString::fromLatin1(d.codigo);
        l.exportar = QString::fromLatin1(d.exportar);
        l.linhaMA = d.linhaMA;
        l.linhaRN = d.linhaRN;
        l.sigap = QString::fromLatin1(d.sigap);
        l.tipo = d.tipo;
        l.formula = QString::fromLatin1(d.formula);
        // Formula, reserve, balance and goal lines have no entry in the map and keep an empty
        // filter text.
        if (auto it = fa.find(d.ordem); it != fa.end())
            l.filtro = it->second.texto;
        if (!varianteA && linhaVarianteB(d.ordem)) {
            l.tipo = T::ReceitaDeducoes;
            l.filtro = fb.at(d.ordem).texto;
            if (d.ordem == 34)
                l.titulo = QStringLiteral("     FPM      ");
            if (d.ordem == 35)
                l.titulo = QStringLiteral("     ICMS     ");
            if (d.ordem == 38)
                l.exportar = QStringLiteral("OUTRTRANSF");
        }
        r.push_back(l);
    }
    return r;
}

// Reads every sum first and then fills the lines in memory, so no query runs per line. The result
// is in the printed unit, while `reais`, when given, receives the same lines before the division.
// `est`, `progresso` and `reais` may be null.
std::vector<LinhaAnx6> TRREO_ANX6_REC_DES::Calcula(TSQLConnection &c, const TAnx6Parametros &p, Anx6Estatisticas *est,
                                                   IProgresso *progresso, std::vector<LinhaAnx6> *reais)
{
    Anx6Estatisticas local;
    Anx6Estatisticas &e = est ? *est : local;
    // Starts the statistics afresh, so a structure reused by the caller carries nothing over from
    // an earlier run.
    e = {};
    const QString di = DataSql(p.ANX6_DataInicial), df = DataSql(p.ANX6_DataFinal);
    const bool dezembro = mesFinal(p.ANX6_DataFinal) == QLatin1String("12");
    const bool sexto = SextoBimestre(p.ANX6_DataFinal);

    // --- the variant, the parameters
    QString empenhadoStn, mexer, cgc;
    // RDB$DATABASE has exactly one row, so the four values come back together even when the tables
    // are empty, as nulls in that case. The first is non-null as soon as one revenue code starts
    // with 97, and that alone selects variant A.
    PercorreConsulta(c,
                     QStringLiteral("SELECT (SELECT FIRST 1 1 FROM RECDIS WHERE CODRE LIKE '97%'),"
                                    " (SELECT FIRST 1 EMPENHADOSTN FROM PARAMORC),"
                                    " (SELECT FIRST 1 MEXER FROM CADCLI), (SELECT FIRST 1 CGC FROM CADCLI) FROM RDB$DATABASE"),
                     &e, [&](TSQLQuery &q) {
                         e.varianteA = !q.Fields()[0]->IsNull();
                         empenhadoStn = q.Fields()[1]->AsString().trimmed();
                         mexer = q.Fields()[2]->AsString().trimmed();
                         cgc = q.Fields()[3]->AsString();
                     });
    // Commitments replace liquidated amounts just when the parameter is "S" and the period ends in
    // December. In any other month the parameter has no effect.
    e.empenhado = empenhadoStn == QLatin1String("S") && dezembro;
    const QString cnpjSemLimite = digitos(p.ANX6_CnpjSemLimiteDeducao);
    // An empty parameter must not match, otherwise it would equal an entity whose own number is
    // also empty and lift the deduction limit for it.
    const bool semLimiteEntidade = !cnpjSemLimite.isEmpty() && digitos(cgc) == cnpjSemLimite;

    // --- revenue, grouped by the account's and the deducted account's code
    std::map<QString, double> orc;
    PercorreConsulta(c, QStringLiteral("SELECT CODRE, SUM(TOTOR) FROM RECORC WHERE CODRE IS NOT NULL GROUP BY 1"), &e,
                     [&](TSQLQuery &q) { orc[q.Fields()[0]->AsString()] += ValorOuZero(q.Fields()[1].get()); });
    std::vector<GrupoReceita> receitas, alteracoes;
    // One pass gives both sums: rows up to the end date enter ACU, and those from the start date
    // on enter PER too. For March to April, a February receipt counts in ACU alone and an April
    // one in both. The LEFT JOIN keeps ordinary receipts, whose deducted account is null; an INNER
    // JOIN there would drop them.
    PercorreConsulta(c,
                     QStringLiteral("SELECT R.CODRE, T.CODRE, E.PER, E.ACU FROM (SELECT FICHA, FICHADEDUZ,"
                                    " SUM(CASE WHEN DTLAN >= %1 THEN VAREC ELSE 0 END) AS PER, SUM(VAREC) AS ACU"
                                    " FROM RECEIT WHERE DTLAN <= %2 GROUP BY 1, 2) E"
                                    " INNER JOIN RECDIS R ON (R.FICHA = E.FICHA)"
                                    " LEFT JOIN RECDIS T ON (T.FICHA = E.FICHADEDUZ)")
                         .arg(di, df),
                     &e, [&](TSQLQuery &q) {
                         receitas.push_back({TextoOuNulo(q.Fields()[0].get()), TextoOuNulo(q.Fields()[1].get()),
                                             ValorOuZero(q.Fields()[2].get()), ValorOuZero(q.Fields()[3].get())});
                     });
    // Changes have no lower date limit: whatever was posted up to the end date alters the updated
    // forecast, also when it came before the period.
    PercorreConsulta(c,
                     QStringLiteral("SELECT R.CODRE, T.CODRE, A.VALOR FROM (SELECT FICHA, FICHA_DEDUZ, SUM(VALOR) AS VALOR"
                                    " FROM RECALP WHERE DTLAN <= %1 GROUP BY 1, 2) A"
                                    " INNER JOIN RECDIS R ON (R.FICHA = A.FICHA)"
                                    " LEFT JOIN RECDIS T ON (T.FICHA = A.FICHA_DEDUZ)")
                         .arg(df),
                     &e, [&](TSQLQuery &q) {
                         alteracoes.push_back({TextoOuNulo(q.Fields()[0].get()), TextoOuNulo(q.Fields()[1].get()), 0,
                                               ValorOuZero(q.Fields()[2].get())});
                     });
    // `ref` is the reference code that decides, in the deduction lines, whether this forecast
    // counts for an entity under the limit.
    struct DeducaoPrevista {
        QString codre;
        std::optional<QString> ref;
        double valor;
    };
    std::vector<DeducaoPrevista> deducoesPrevistas;
    // Variant A has no line of type ReceitaDeducoes, so the list would not be read and the query
    // is spared.
    if (!e.varianteA)
        PercorreConsulta(c,
                         QStringLiteral("SELECT CODRE, CODRE_REF, SUM(VALOR) FROM RECORC_DEDUCOES"
                                        " WHERE CODRE IS NOT NULL GROUP BY 1, 2"),
                         &e, [&](TSQLQuery &q) {
                             deducoesPrevistas.push_back({q.Fields()[0]->AsString(), TextoOuNulo(q.Fields()[1].get()),
                                                          ValorOuZero(q.Fields()[2].get())});
                         });

    // --- expenses, grouped by category (and kind where a line asks for it)
    std::map<QString, double> desorc;
    // The initial appropriation comes from DESORC, by category alone. The reserves need the kind
    // as well, so they use the DESDIS sums read next.
    PercorreConsulta(c, QStringLiteral("SELECT CATEC, SUM(DOTAC) FROM DESORC WHERE CATEC IS NOT NULL GROUP BY 1"), &e,
                     [&](TSQLQuery &q) { desorc[q.Fields()[0]->AsString()] += ValorOuZero(q.Fields()[1].get()); });
    std::vector<GrupoDespesa> dotacoes, alteracoesDes, execucao, restos;
    PercorreConsulta(c, QStringLiteral("SELECT CATEC, TIPO, SUM(DOTAC) FROM DESDIS GROUP BY 1, 2"), &e, [&](TSQLQuery &q) {
        dotacoes.push_back({TextoOuNulo(q.Fields()[0].get()), TextoOuNulo(q.Fields()[1].get()), ValorOuZero(q.Fields()[2].get()), 0});
    });
    double saldosAnteriores = 0;
    PercorreConsulta(c,
                     QStringLiteral("SELECT D.CATEC, D.TIPO, SUM(A.VALOR), SUM(A.IE3) FROM (SELECT FICHA, SUM(VALOR) AS VALOR,"
                                    " SUM(CASE WHEN IE = 3 THEN VALOR ELSE 0 END) AS IE3 FROM DESALD WHERE DTLAN <= %1"
                                    " GROUP BY 1) A LEFT JOIN DESDIS D ON (D.FICHA = A.FICHA) GROUP BY 1, 2")
                         .arg(df),
                     &e, [&](TSQLQuery &q) {
                         alteracoesDes.push_back({TextoOuNulo(q.Fields()[0].get()), TextoOuNulo(q.Fields()[1].get()),
                                                  ValorOuZero(q.Fields()[2].get()), 0});
                         saldosAnteriores += ValorOuZero(q.Fields()[3].get());
                     });
    // Both statements return category, period and accumulated in the same order and take the same
    // two dates, so one reader serves them. The liquidated amounts are summed per commitment
    // before the join that brings the category. PKEMP + 0 is an expression, so a plain index on
    // PKEMP does not serve the grouping.
    const QString sqlExecucao =
        e.empenhado ? QStringLiteral("SELECT CATEC, SUM(CASE WHEN DATAE >= %1 THEN VADEM ELSE 0 END), SUM(VADEM)"
                                     " FROM DESPES WHERE DATAE <= %2 GROUP BY 1")
                    : QStringLiteral("SELECT DESPES.CATEC, SUM(L.PER), SUM(L.ACU) FROM (SELECT PKEMP + 0 AS PKEMP,"
                                     " SUM(CASE WHEN DATAE >= %1 THEN VADEM ELSE 0 END) AS PER, SUM(VADEM) AS ACU"
                                     " FROM VIEWLIQ WHERE DATAE <= %2 GROUP BY 1) L"
                                     " INNER JOIN DESPES ON (DESPES.PKEMP = L.PKEMP) GROUP BY 1");
    PercorreConsulta(c, sqlExecucao.arg(di, df), &e, [&](TSQLQuery &q) {
        execucao.push_back({TextoOuNulo(q.Fields()[0].get()), std::nullopt, ValorOuZero(q.Fields()[1].get()),
                            ValorOuZero(q.Fields()[2].get())});
    });
    // `mexer` completes the date 31.12 and so must hold the year. Outside December the list stays
    // empty and the sums made from it are 0.
    if (dezembro)
        PercorreConsulta(c,
                         QStringLiteral("SELECT D.CATEC, SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.%1') A"
                                        " INNER JOIN DESPES D ON (D.PKEMP = A.PKEMP)"
                                        " INNER JOIN DESDIS ON (DESDIS.FICHA = D.FICHA)"
                                        " WHERE (D.DATAE <= %2) GROUP BY 1")
                             .arg(mexer, df),
                         &e, [&](TSQLQuery &q) {
                             restos.push_back({TextoOuNulo(q.Fields()[0].get()), std::nullopt,
                                               ValorOuZero(q.Fields()[1].get()), 0});
                         });

    // --- the lines
    const std::map<int, Filtro> fa = filtrosVarianteA();
    const std::map<int, Filtro> fb = filtrosVarianteB();
    // Uses the variant just detected, so each line's type agrees with the map its rule reads
    // below.
    std::vector<LinhaAnx6> linhas = Linhas(e.varianteA);
    // Reais first: the import file carries them whatever unit is printed.
    auto guarda = [&](double v) { return ARREDONDA(2, v); };
    // Recognises the deduction accounts of family 9 apart from 95, 97 and 99: 9112.02 passes,
    // 9721.01.02 does not. A null code is no deduction.
    auto deducao = [](const std::optional<QString> &codre) {
        if (!codre || !codre->startsWith(u'9'))
            return false;
        return !codre->startsWith(QLatin1String("95")) && !codre->startsWith(QLatin1String("97")) &&
               !codre->startsWith(QLatin1String("99"));
    };
    // Adds the appropriation and its later changes for the groups the caller's test accepts. With
    // 500 in DESDIS and a change of -120 the reserve is 380.
    auto reserva = [&](auto &&conta) {
        double v = 0;
        for (const GrupoDespesa &g : dotacoes)
            if (conta(g))
                v += g.a;
        for (const GrupoDespesa &g : alteracoesDes)
            if (conta(g))
                v += g.a;
        return v;
    };
    auto comeca = [](const std::optional<QString> &t, const char *p) { return t && t->startsWith(QLatin1String(p)); };
    // The kind is trimmed because a fixed-width column returns it padded with spaces. A null kind
    // counts as not PR.
    auto ehPR = [](const std::optional<QString> &t) { return t && t->trimmed() == QLatin1String("PR"); };

    for (LinhaAnx6 &l : linhas) {
        const bool rp = sexto;
        switch (l.tipo) {
        // The forecast comes from RECORC and its changes from RECALP, the collected amounts from
        // the receipts. Sums are rounded once at the end, the updated forecast from the unrounded
        // total of both parts.
        case T::Receita: {
            const Condicao &cond = fa.at(l.ordem).cond;
            double pi = 0, alt = 0, per = 0, acu = 0;
            for (const auto &[codre, v] : orc)
                if (cond.passa(codre))
                    pi += v;
            for (const GrupoReceita &g : alteracoes)
                if (cond.passa(g.codre))
                    alt += g.acu;
            // Just IPTU, ISS, ITBI and IRRF take deduction receipts in through the account they
            // deduct from. The forecast columns of these lines are not touched by them.
            const bool comDeducoes = l.ordem >= 3 && l.ordem <= 6;
            for (const GrupoReceita &g : receitas) {
                if (cond.passa(g.codre)) {
                    per += g.per;
                    acu += g.acu;
                } else if (comDeducoes && deducao(g.codre) && cond.passa(g.codreT)) {
                    // Deduction receipts: their sum negated is subtracted.
                    per -= -g.per;
                    acu -= -g.acu;
                }
            }
            l.prevInicial = guarda(pi);
            l.prevAtual = guarda(pi + alt);
            l.periodo = guarda(per);
            l.acumulada = guarda(acu);
            l.acumAnter = 0;
            break;
        }
        // A row belongs to the line when either its own account or the account it deducts from
        // matches. The two tests are joined in one condition, so a row matching both is still
        // added once, with its own sign.
        case T::ReceitaDeducoes: {
            const Condicao &cond = fb.at(l.ordem).cond;
            const bool semLimite = l.ordem == 34 || semLimiteEntidade;
            double pi = 0, alt = 0, per = 0, acu = 0;
            for (const auto &[codre, v] : orc)
                if (cond.passa(codre))
                    pi += v;
            for (const DeducaoPrevista &d : deducoesPrevistas)
                if (cond.passa(d.codre) && (semLimite || comeca(d.ref, "9")))
                    pi += d.valor;
            for (const GrupoReceita &g : alteracoes)
                if (cond.passa(g.codre) || cond.passa(g.codreT))
                    alt += g.acu;
            for (const GrupoReceita &g : receitas)
                if (cond.passa(g.codre) || cond.passa(g.codreT)) {
                    per += g.per;
                    acu += g.acu;
                }
            l.prevInicial = guarda(pi);
            l.prevAtual = guarda(pi + alt);
            l.periodo = guarda(per);
            l.acumulada = guarda(acu);
            l.acumAnter = 0;
            break;
        }
        // The updated appropriation is the initial one plus the changes up to the end date: 1000
        // with changes of 200 and -50 gives 1150. Period and accumulated hold commitments or
        // liquidated amounts according to the statement chosen above.
        case T::Despesa: {
            const Condicao &cond = fa.at(l.ordem).cond;
            double pi = 0, alt = 0, per = 0, acu = 0;
            for (const auto &[catec, v] : desorc)
                if (cond.passa(catec))
                    pi += v;
            for (const GrupoDespesa &g : alteracoesDes)
                if (cond.passa(g.catec))
                    alt += g.a;
            for (const GrupoDespesa &g : execucao)
                if (cond.passa(g.catec)) {
                    per += g.a;
                    acu += g.b;
                }
            l.prevInicial = guarda(pi);
            l.prevAtual = guarda(pi + alt);
            l.periodo = guarda(per);
            l.acumulada = guarda(acu);
            l.acumAnter = 0;
            break;
        }
        // Sets just the updated forecast. The other amounts are not assigned, so they reach the
        // table as null and not as 0.
        case T::ReservaContingencia:
            // A line without a kind is no pension-regime reserve.
            l.prevAtual = guarda(reserva([&](const GrupoDespesa &g) { return comeca(g.catec, "9") && !ehPR(g.tipo); }));
            break;
        // Takes category 9 of kind PR and the whole of category 7. The contingency line refuses
        // kind PR and does not look at category 7, so no group enters both reserves.
        case T::ReservaRpps:
            l.prevInicial = 0;
            l.prevAtual = guarda(reserva([&](const GrupoDespesa &g) {
                return (comeca(g.catec, "9") && ehPR(g.tipo)) || comeca(g.catec, "7");
            }));
            l.periodo = l.acumulada = l.acumAnter = 0.0;
            break;
        // The balance goes to the accumulated column alone; the others are not assigned.
        case T::SaldosAnteriores:
            l.acumulada = guarda(saldosAnteriores);
            break;
        // Formula lines start at 0 and are overwritten by AplicaFormulas. The goal line has no
        // formula, so its zeros remain.
        case T::Formula:
        case T::Zeros:
            l.prevInicial = l.prevAtual = l.periodo = l.acumulada = l.acumAnter = 0.0;
            break;
        }
        // The two extra columns exist in the sixth bimester alone. Expense lines get the sum of
        // their categories, while revenue, RPPS reserve, goal and formula lines get 0, the last to
        // be totalled later. The contingency and prior balance lines are left without a value.
        if (rp && l.tipo != T::ReservaContingencia && l.tipo != T::SaldosAnteriores) {
            double np = 0;
            if (l.tipo == T::Despesa)
                for (const GrupoDespesa &g : restos)
                    if (fa.at(l.ordem).cond.passa(g.catec))
                        np += g.a;
            l.rpNaoProcessado = guarda(np);
            l.rpNaoProcessadoAnter = 0;
        }
        if (progresso)
            progresso->Avanca();
    }

    // The totals must exist before the copy to `reais`, otherwise the import file would carry
    // zeros in every formula line.
    AplicaFormulas(linhas, sexto, progresso);
    if (reais)
        *reais = linhas;
    // A divisor of 1 or less means the lines are already in the unit wanted.
    if (p.ANX6_Divisor > 1)
        return NaUnidade(linhas, p.ANX6_Divisor, sexto);
    return linhas;
}

// Recomputes each total from the lines' current amounts and overwrites what was there, so it can
// run again after the amounts change. `sexto` must be the value used when the lines were filled,
// as it sets the number of columns.
void TRREO_ANX6_REC_DES::AplicaFormulas(std::vector<LinhaAnx6> &linhas, bool sexto, IProgresso *progresso)
{
    // The map points into the vector, so `linhas` must not grow or shrink while it is in use.
    // Being sorted by order, it also serves the range search below.
    std::map<int, LinhaAnx6 *> porOrdem;
    for (LinhaAnx6 &l : linhas)
        porOrdem[l.ordem] = &l;
    const int colunas = sexto ? 7 : 5;
    // The column order here is the one in which the results are written back below; a new column
    // must be added in both places and to `colunas`. An absent amount counts as 0, so the
    // unassigned reserve columns do not spoil a total.
    auto valores = [&](const LinhaAnx6 &l) {
        FormulaValues v{l.prevInicial.value_or(0), l.prevAtual.value_or(0), l.periodo.value_or(0), l.acumulada.value_or(0),
                        l.acumAnter.value_or(0)};
        if (sexto) {
            v.push_back(l.rpNaoProcessado.value_or(0));
            v.push_back(l.rpNaoProcessadoAnter.value_or(0));
        }
        return v;
    };
    for (int ordem : kOrdemFormulas) {
        auto it = porOrdem.find(ordem);
        // A list without this line is accepted and the step is skipped.
        if (it == porOrdem.end())
            continue;
        LinhaAnx6 &alvo = *it->second;
        const FormulaValues r = roundFormulaResult(
            evaluateRowFormula(parseRowFormula(alvo.formula), colunas,
                               [&](qint64 a, qint64 b) {
                                   // Adds the lines from order a to order b, both included. Orders
                                   // in the gaps of the numbering have no line and add nothing,
                                   // and a range without lines gives zeros.
                                   FormulaValues s(size_t(colunas), 0.0);
                                   for (auto it = porOrdem.lower_bound(int(a)); it != porOrdem.end() && it->first <= b; ++it) {
                                       const FormulaValues v = valores(*it->second);
                                       for (int i = 0; i < colunas; ++i)
                                           s[size_t(i)] += v[size_t(i)];
                                   }
                                   return s;
                               }),
            2);
        alvo.prevInicial = r[0];
        alvo.prevAtual = r[1];
        alvo.periodo = r[2];
        alvo.acumulada = r[3];
        alvo.acumAnter = r[4];
        if (sexto) {
            alvo.rpNaoProcessado = r[5];
            alvo.rpNaoProcessadoAnter = r[6];
        }
        if (progresso)
            progresso->Avanca();
    }
}

// Takes the lines by value, so the amounts in reais held by the caller stay as they were. A
// divisor of 0 or less is treated as 1.
std::vector<LinhaAnx6> TRREO_ANX6_REC_DES::NaUnidade(std::vector<LinhaAnx6> linhas, int divisor, bool sexto)
{
    // Each line's own amounts are divided once; the totals come again from
    // their formulas over the divided amounts, as the table always had them.
    const double d = divisor <= 0 ? 1.0 : double(divisor);
    // An amount without a value stays without one instead of becoming 0.
    auto divide = [&](std::optional<double> &v) {
        if (v)
            v = ARREDONDA(2, *v / d);
    };
    for (LinhaAnx6 &l : linhas) {
        if (l.tipo == T::Formula)
            continue;
        divide(l.prevInicial);
        divide(l.prevAtual);
        divide(l.periodo);
        divide(l.acumulada);
        divide(l.acumAnter);
        divide(l.rpNaoProcessado);
        divide(l.rpNaoProcessadoAnter);
    }
    AplicaFormulas(linhas, sexto);
    return linhas;
}

// PreencheTabela finds the fields by these names, so a rename must be made in both. Earlier
// definitions are cleared first, so that calling this twice does not repeat a field.
void TRREO_ANX6_REC_DES::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("GRUPO"), ftInteger);
    d.Add(QStringLiteral("ORDEM"), ftFloat);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("NATU"), ftString, 2);
    d.Add(QStringLiteral("CODIGO"), ftString, 25);
    d.Add(QStringLiteral("TITULO"), ftString, 80);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "ACUM_ANTER", "RP_NAO_PROCESSADO",
                          "RP_NAO_PROCESSADO_ANTER"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("LINHARN"), ftInteger);
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("BIMESTRE"), ftInteger);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

void TRREO_ANX6_REC_DES::PreencheTabela(const std::vector<LinhaAnx6> &linhas, const TAnx6Parametros &p, TClientDataSet &CDS)
{
    // A dataset left open by the previous print is closed before being created anew. Field
    // definitions the caller already made are kept, and must then contain every name written
    // below.
    if (CDS.Active())
        CDS.Close();
    if (CDS.FieldDefs().count() == 0)
        DefineCampos(CDS);
    CDS.CreateDataSet();
    // Skips an amount without a value, leaving the field null, so that an empty cell can be told
    // apart from a real 0.
    auto valor = [&](const char *campo, const std::optional<double> &v) {
        if (v)
            CDS.FieldByName(QString::fromLatin1(campo))->SetAsFloat(*v);
    };
    for (const LinhaAnx6 &l : linhas) {
        CDS.Append();
        CDS.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(l.grupo);
        CDS.FieldByName(QStringLiteral("ORDEM"))->SetAsFloat(l.ordem);
        CDS.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        CDS.FieldByName(QStringLiteral("NATU"))->SetAsString(l.natu);
        CDS.FieldByName(QStringLiteral("CODIGO"))->SetAsString(l.codigo);
        CDS.FieldByName(QStringLiteral("TITULO"))->SetAsString(l.titulo);
        CDS.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        valor("PREV_INICIAL", l.prevInicial);
        valor("PREV_ATUAL", l.prevAtual);
        valor("PERIODO", l.periodo);
        valor("ACUMULADA", l.acumulada);
        valor("ACUM_ANTER", l.acumAnter);
        valor("RP_NAO_PROCESSADO", l.rpNaoProcessado);
        valor("RP_NAO_PROCESSADO_ANTER", l.rpNaoProcessadoAnter);
        CDS.FieldByName(QStringLiteral("LINHARN"))->SetAsInteger(l.linhaRN);
        // The unit and the bimester are repeated on every row, so the table says by itself how its
        // amounts are to be read.
        CDS.FieldByName(QStringLiteral("UNIDADE"))->SetAsInteger(p.ANX6_Divisor);
        CDS.FieldByName(QStringLiteral("BIMESTRE"))->SetAsInteger(p.ANX6_Bimestre);
        CDS.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro);
        CDS.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        CDS.Post();
    }
    // Leaves the cursor on the first line for whoever reads the dataset next; after the appends it
    // would stand on the last one.
    CDS.First();
}

// `CDS` and the returned lines carry the same amounts in the printed unit, while `reais`, when
// given, has them undivided. The filled dataset is not saved here: the store receives just the
// empty one.
std::vector<LinhaAnx6> TRREO_ANX6_REC_DES::GeraQuadro(TSQLConnection &conexao, IStoredTables &store,
                                                      const TAnx6Parametros &p, TClientDataSet &CDS,
                                                      IProgresso *BARRAPROGRESSO, Anx6Estatisticas *estatisticas,
                                                      std::vector<LinhaAnx6> *reais)
{
    {
        // Replaces the stored table with an empty one of the same structure before anything is
        // calculated. Should the calculation end in an exception, the store holds no lines from an
        // earlier print that could pass for this one's.
        TClientDataSet vazio(QStringLiteral("cdsREC_DES"));
        DefineCampos(vazio);
        vazio.CreateDataSet();
        store.save(kAnx6RecDes, vazio);
    }
    std::vector<LinhaAnx6> linhas = Calcula(conexao, p, estatisticas, BARRAPROGRESSO, reais);
    PreencheTabela(linhas, p, CDS);
    return linhas;
}

} // namespace rreo
