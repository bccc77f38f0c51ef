/*
 * Computes the statement's rows and moves them between memory and client datasets. Calcula first
 * decides how the regime's records are recognised and which execution basis applies, then runs
 * grouped queries on the current database and, if given, on the previous one in parallel. The row
 * table drives the rest: a detail row sums the groups its code prefixes select, in memory, while
 * the reserve row has a statement of its own. Totals come last, from formulas over a matrix keyed
 * by row number. CarregaDigitado must run beforehand where typed figures replace the previous
 * database; PreencheTabela turns the finished rows into the stored table.
 */
#include "rreo/anexo04/RREO_ANX4.h"

#include "rreo/frame/AmbosExercicios.h"

#include "rreo/anexo01/CondicaoAnx1.h"
#include "rreo/frame/ConsultaSql.h"
#include "rreo/frame/Formulas.h"

#include "platform/data/ClientDataSet.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDate>

#include <cmath>
#include <map>
#include <optional>

namespace rreo {

namespace {

using anx1::Condicao;
using anx1::Registro;

// What computes a row's amounts.
enum class Regra {
    Nenhuma,      // a total row, or a row that stays zero
    Receita,      // block 1
    Despesa,      // block 2
    Ativo,        // block 6: cash and bank balances
    ReceitaIntra, // block 7
    DespesaIntra, // block 8 (also with no condition)
    Reserva       // row 70
};

// One statement row as data. seq identifies it in the formulas, the typed figures and the stored
// table, so changing a number means changing it in those places too. linhaMA is the row's line in
// the workbook, with 0 for none. intra matters to the rules of blocks 1 and 2; the rules of blocks
// 7 and 8 select intra-budget records whatever the flag says.
struct DefLinha {
    int quadro;
    int seq;
    const char *nome;
    const char *exportar;
    int linhaMA;
    const char *sigap;
    bool intra;       // kind "IN"; otherwise the records outside the intra-budget ones
    Regra regra;
    QStringList inclui; // prefixes ('_' stands for any character)
    QStringList exclui;
};

// The order here is the order of the result and of the stored table. A residual row takes a wide
// prefix and excludes what its neighbours claim: row 24 takes codes starting with 2 but leaves out
// 2219 and 2229, which belong to row 22, and 2300, which belongs to row 23. A new specific row
// therefore needs its prefixes added to the exclusions of the residual row beside it, or the same
// revenue would be counted twice.
const std::vector<DefLinha> &linhas()
{
    using R = Regra;
    static const std::vector<DefLinha> v = {
        // ---- block 1, pension revenues (RECDIS.CODRE)
        {1, 1, "RECEITAS PREVIDENCÍARIAS - RPPS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)", "RecPrevide", 0, "0104010100000000", false, R::Nenhuma, {}, {}},
        {1, 2, "   RECEITAS CORRENTES", "RecCorrent", 0, "0104010101000000", false, R::Nenhuma, {}, {}},
        {1, 3, "      Receita de Contribuição dos Segurados", "RecContrib", 0, "0104010101010000", false, R::Nenhuma, {}, {}},
        {1, 4, "         Pessoal Civil", "Pess Civil", 0, "0104010101010100", false, R::Nenhuma, {}, {}},
        {1, 5, "            Ativo", "AtivoCivil", 17, "0104010101010101", false, R::Receita, {"1210.29.07", "1210.29.15"}, {}},
        {1, 6, "            Inativo", "InatiCivil", 18, "0104010101010102", false, R::Receita, {"1210.29.09"}, {}},
        {1, 7, "            Pensionista", "PensiCivil", 19, "0104010101010103", false, R::Receita, {"1210.29.11"}, {}},
        {1, 8, "         Pessoal Militar", "Pess Milit", 0, "0104010101010200", false, R::Nenhuma, {}, {}},
        {1, 9, "            Ativo", "AtivoMilit", 21, "0104010101010201", false, R::Receita, {"1210.29.08"}, {}},
        {1, 10, "            Inativo", "InatiMilit", 22, "0104010101010202", false, R::Receita, {"1210.29.10"}, {}},
        {1, 11, "            Pensionista", "PensiMilit", 23, "0104010101010203", false, R::Receita, {"1210.29.12"}, {}},
        {1, 12, "      Outras Receitas de Contribuições", "D+Contribu", 24, "0104010101020000", false, R::Receita,
         {"1210.99", "1210.29.99", "1210.29.01"}, {}},
        {1, 13, "      Receita Patrimonial", "RecPatrimo", 0, "0104010101030000", false, R::Nenhuma, {}, {}},
        {1, 14, "         Receitas Imobiliárias", "RecImobil", 26, "0104010101030100", false, R::Receita, {"1311", "1319", "1314"}, {}},
        {1, 15, "         Receitas de Valores Mobiliários", "RecVIMobil", 27, "0104010101030200", false, R::Receita,
         {"1322", "1325", "1329", "1321", "1328"}, {}},
        {1, 16, "         Outras Receitas Patrimoniais", "D+RecPatri", 28, "0104010101030300", false, R::Receita, {"1390"}, {}},
        {1, 17, "      Receita de Serviços", "RecServico", 29, "0104010101040000", false, R::Receita,
         {"1600.02", "1600.13", "1600.99"}, {}},
        {1, 18, "      Outras Receitas Correntes", "", 0, "0104010101050000", false, R::Nenhuma, {}, {}},
        {1, 19, "         Compensação Previdenciária do RGPS para o RPPS", "CpRgpsRpps", 31, "0104010101050100", false, R::Receita,
         {"1922.10"}, {}},
        {1, 20, "         Demais Receitas Correntes", "D+RecCorre", 32, "0104010101050200", false, R::Receita,
         {"1914", "1912", "1915", "1918", "1919", "1921", "1922.99", "1932", "1990"}, {}},
        {1, 21, "   RECEITAS DE CAPITAL", "RecCapital", 0, "0104010102000000", false, R::Nenhuma, {}, {}},
        {1, 22, "      Alienação de Bens, Direitos e Ativos", "AlienaBens", 34, "0104010102010000", false, R::Receita, {"2219", "2229"}, {}},
        {1, 23, "      Amortização de Empréstimo", "AmortizEmp", 35, "0104010102020000", false, R::Receita, {"2300"}, {}},
        {1, 24, "      Outras Receitas de Capital", "D+RecCapit", 36, "0104010102030000", false, R::Receita, {"2"},
         {"2300", "2219", "2229"}},
        {1, 25, "   (-) DEDUÇÕES DA RECEITA", "Deducoes", 37, "0104010103000000", false, R::Receita, {"95", "97", "91"}, {}},
        {1, 26, "RECEITAS PREVIDENCÍARIAS - RPPS (INTRA-ORÇAMENTÁRIAS) (II)", "", 28, "0104010104000000", true, R::Receita,
         {"7", "8"}, {}},
        {1, 27, "TOTAL DAS RECEITAS PREVIDENCÍARIAS - RPPS (III) = (I+II)", "", 0, "0104010105000000", false, R::Nenhuma, {}, {}},
        // ---- block 2, pension expenses (DESPES.CATEC), and block 3
        {2, 30, "DESPESAS PREVIDENCÍARIAS - RPPS (EXCETO INTRA-ORÇAMENTÁRIAS) (IV)", "", 0, "0104020100000000", false, R::Nenhuma, {}, {}},
        {2, 31, "   ADMINISTRAÇÃO", "AdmGeral", 0, "0104020101000000", false, R::Nenhuma, {}, {}},
        {2, 32, "      Despesas Correntes", "AdmGerDCor", 46, "0104020101010000", false, R::Despesa, {"3"},
         {"3._.90.01", "3._.90.03", "3._.90.05", "3._.90.08", "3._.90.09", "3.3.20.01.01", "3.3.20.25.01"}},
        {2, 33, "      Despesas de Capital", "AdmGerDCap", 47, "0104020101020000", false, R::Despesa, {"4.4", "4.5", "4.6"}, {}},
        {2, 34, "   PREVIDÊNCIA", "PrevSocial", 0, "0104020102000000", false, R::Nenhuma, {}, {}},
        {2, 35, "      Pessoal Civil", "PC", 0, "0104020102010000", false, R::Nenhuma, {}, {}},
        {2, 36, "         Aposentados", "PC Aposent", 50, "0104020102010100", false, R::Despesa, {"3._.90.01"}, {}},
        {2, 37, "         Pensões", "PC Pensoes", 51, "0104020102010200", false, R::Despesa, {"3._.90.03"}, {}},
        {2, 38, "         Outros Benefícios Previdencíarios", "PC D+Benef", 52, "0104020102010300", false, R::Despesa,
         {"3._.90.05", "3._.90.08", "3._.90.09"}, {}},
        {2, 39, "      Pessoal Militar", "", 0, "0104020102020000", false, R::Nenhuma, {}, {}},
        {2, 40, "         Reformas", "", 54, "0104020102020100", false, R::Nenhuma, {}, {}},
        {2, 41, "         Pensões", "", 55, "0104020102020200", false, R::Nenhuma, {}, {}},
        {2, 42, "         Outros Benefícios Previdencíarios", "", 56, "0104020102020300", false, R::Nenhuma, {}, {}},
        {2, 43, "      Outras Despesas Previdencíarias", "D+DesCorre", 0, "0104020102030000", false, R::Nenhuma, {}, {}},
        {2, 44, "         Compensação Previdencíaria do RPPS para o RGPS", "CPAposenta", 58, "0104020102030100", false, R::Despesa,
         {"3.3.20.01.01", "3.3.20.25.01"}, {}},
        {2, 45, "         Demais Despesas Previdencíarias", "D+DesPrevi", 59, "0104020102030200", false, R::Despesa, {"3.3.20.03.01"}, {}},
        {2, 46, "DESPESAS PREVIDENCIÁRIAS - RPPS (INTRA-ORÇAMENTÁRIAS) (V)", "", 60, "0104020200000000", true, R::Despesa, {""}, {}},
        {2, 47, "TOTAL DAS DESPESAS PRECIDENCIÁRIAS - RPPS (VI) = (IV+V)", "", 0, "0104020300000000", false, R::Nenhuma, {}, {}},
        {3, 50, "RESULTADO PREVIDENCÍARIO (VII) = (III-VI)", "ResConRPPS", 0, "0104030000000000", false, R::Nenhuma, {}, {}},
        // ---- block 4, contributions to the regime: typed nowhere, stored as zero
        {4, 60, "TOTAL DOS APORTES PARA O EPPS", "", 0, "0104040100000000", false, R::Nenhuma, {}, {}},
        {4, 61, "   Plano Financeiro", "", 0, "0104040101000000", false, R::Nenhuma, {}, {}},
        {4, 62, "      Recursos para Cobertura de Insufuciências Financeiras", "PFInsFinan", 70, "0104040101010000", false, R::Nenhuma, {}, {}},
        {4, 63, "      Recursos para Formatação de Reserva", "PFFormRese", 71, "0104040101020000", false, R::Nenhuma, {}, {}},
        {4, 64, "      Outros Aportes para o RPPS", "PFOutAport", 72, "0104040101030000", false, R::Nenhuma, {}, {}},
        {4, 65, "   Plano Previdenciário", "", 0, "0104040102000000", false, R::Nenhuma, {}, {}},
        {4, 66, "      Recursos para Cobertura de Déficit Financeiro", "PPDefFinan", 74, "0104040102010000", false, R::Nenhuma, {}, {}},
        {4, 67, "      Recursos para Cobertura de Déficit Atuarial", "PPDefAtuar", 75, "0104040102020000", false, R::Nenhuma, {}, {}},
        {4, 68, "      Outros Aportes para o RPPS", "PPOutAport", 76, "0104040102030000", false, R::Nenhuma, {}, {}},
        // ---- block 5, the regime's budget reserve
        {5, 70, "VALOR", "", 79, "0104050100000000", false, R::Reserva, {}, {}},
        // ---- block 6, assets and rights (DESCON.BALCO)
        {6, 75, "CAIXA", "Caixa", 83, "0104070100000000", false, R::Ativo, {"3111"}, {}},
        {6, 76, "BANCOS CONTA MOVIMENTO", "Cta Movto", 84, "0104070200000000", false, R::Ativo, {"3112", "3113", "3115", "3121"}, {}},
        {6, 77, "INVESTIMENTOS", "Investimen", 85, "0104070300000000", false, R::Ativo, {"3114"}, {}},
        {6, 78, "OUTROS BENS E DIREITOS", "OutBensDir", 86, "0104070400000000", false, R::Nenhuma, {}, {}},
        // ---- block 7, intra-budget revenues (CODRE)
        {7, 80, "RECEITAS CORRENTES (VIII)", "RecCorrent", 0, "0104080100000000", true, R::Nenhuma, {}, {}},
        {7, 81, "   Receitas de Contribuições", "", 0, "0104080101000000", true, R::Nenhuma, {}, {}},
        {7, 82, "      Patronal", "CPE", 0, "0104080101010000", true, R::Nenhuma, {}, {}},
        {7, 83, "         Pessoal Civil", "CPEC", 0, "0104080101010100", true, R::Nenhuma, {}, {}},
        {7, 84, "            Ativo", "", 95, "0104080101010101", true, R::ReceitaIntra, {"7210.29.01"}, {}},
        {7, 85, "            Inativo", "", 96, "0104080101010102", true, R::ReceitaIntra, {"7210.29.03"}, {}},
        {7, 86, "            Pensionista", "", 97, "0104080101010103", true, R::ReceitaIntra, {"7210.29.05"}, {}},
        {7, 87, "         Pessoal Militar", "CPEM", 0, "0104080101010200", true, R::Nenhuma, {}, {}},
        {7, 88, "            Ativo", "", 99, "0104080101010201", true, R::ReceitaIntra, {"7210.29.02"}, {}},
        {7, 89, "            Inativo", "", 100, "0104080101010202", true, R::ReceitaIntra, {"7210.29.04"}, {}},
        {7, 90, "            Pensionista", "", 101, "0104080101010203", true, R::ReceitaIntra, {"7210.29.06"}, {}},
        {7, 91, "      Para Cobertura de Déficit Atuarial", "", 102, "0104080101020000", true, R::ReceitaIntra, {"7210.29.13"}, {}},
        {7, 92, "      Em Regime de Débitos e Parcelamentos", "", 103, "0104080101030000", true, R::ReceitaIntra, {"7210.29.15"}, {}},
        {7, 93, "   Receita Patrimonial", "RecPatrimo", 104, "0104080102000000", true, R::ReceitaIntra, {"731", "732"}, {}},
        {7, 94, "   Receita de Serviços", "RecServico", 105, "0104080103000000", true, R::ReceitaIntra, {"7600"}, {}},
        {7, 95, "   Outras Receitas Correntes", "D+RecCorre", 106, "0104080104000000", true, R::ReceitaIntra, {"7"},
         {"7210.29.01", "7210.29.03", "7210.29.05", "7210.29.02", "7210.29.04", "7210.29.06", "7210.29.13", "7210.29.15",
          "731", "732", "7600"}},
        {7, 96, "RECEITAS DE CAPITAL (IX)", "RecCapital", 0, "0104080200000000", true, R::Nenhuma, {}, {}},
        {7, 97, "   Alienação de Bens", "AlienaBens", 108, "0104080201000000", true, R::ReceitaIntra, {"82"}, {}},
        {7, 98, "   Amortização de Empréstimos", "AmortizEmp", 109, "0104080202000000", true, R::ReceitaIntra, {"8300"}, {}},
        {7, 99, "   Outras Receitas de Capital", "D+RecCapit", 110, "0104080203000000", true, R::ReceitaIntra, {"8"}, {"82", "8300"}},
        {7, 100, "DEDUÇÕES DA RECEITA (X)", "DeducoesIO", 111, "0104080304000000", true, R::Nenhuma, {}, {}},
        {7, 101, "TOTAL DAS RECEITAS PREVIDENCIÁRIAS INTRA-ORÇAMENTÁRIAS (XI) = (VIII+IX-X)", "ReceitasIn", 0, "0104080400000000",
         true, R::Nenhuma, {}, {}},
        // ---- block 8, intra-budget expenses (DESPES.CATEC); 110 and 113 run
        // with no condition and their formulas replace the amounts
        {8, 110, "ADMINISTRAÇÃO (XII)", "AdmGeral", 0, "0104090100000000", true, R::DespesaIntra, {}, {}},
        {8, 111, "   Despesas Correntes", "AdmGerDCor", 118, "0104090101000000", true, R::DespesaIntra, {"3"}, {}},
        {8, 112, "   Despesas de Capital", "AdmGerCap", 119, "0104090102000000", true, R::DespesaIntra, {"34"}, {}},
        {8, 113, "TOTAL DAS DESPESAS PREVIDENCIÁRIAS INTRA-ORÇAMENTÁRIAS (XIII) = (XII)", "PrevSocial", 0, "0104090200000000",
         true, R::DespesaIntra, {}, {}},
    };
    return v;
}

// The total rows, in the order they are evaluated, each after the rows of
// its block.
struct DefFormula {
    // The sign stands after the row number it applies to, so "27+47-" means row 27 less row 47.
    int seq;
    const char *formula;
};
// Evaluation order matters because a total may read an earlier one: row 47 reads row 30, and row
// 50 reads rows 27 and 47, so those must already be in the matrix. Most totals list detail rows
// instead of subtotals, which keeps an amount from entering twice; row 1, for example, names rows
// 5, 6 and 7 and not their subtotal, row 4.
const std::vector<DefFormula> &formulas()
{
    static const std::vector<DefFormula> v = {
        {1, "5+6+7+9+10+11+12+14+15+16+17+19+20+22+23+24+25-"},
        {2, "5+6+7+9+10+11+12+14+15+16+17+19+20+"},
        {3, "5+6+7+9+10+11+"},
        {4, "5+6+7+"},
        {8, "9+10+11+"},
        {13, "14+15+16+"},
        {18, "19+20+"},
        {21, "22+23+24+"},
        {27, "5+6+7+9+10+11+12+14+15+16+17+19+20+22+23+24+25-26+"},
        {30, "32+33+36+37+38+40+41+42+44+45+"},
        {31, "32+33+"},
        {34, "36+37+38+40+41+42+44+45+"},
        {35, "36+37+38+"},
        {39, "40+41+42+"},
        {43, "44+45+"},
        {47, "30+46+"},
        {50, "27+47-"},
        {60, "62+63+64+66+67+68+"},
        {61, "62+63+64+"},
        {65, "66+67+68+"},
        {80, "84+85+86+88+89+90+91+92+93+94+95+"},
        {81, "84+85+86+88+89+90+91+92+"},
        {82, "84+85+86+88+89+90+"},
        {83, "84+85+86+"},
        {87, "88+89+90+"},
        {96, "97+98+99+"},
        {101, "84+85+86+88+89+90+91+92+93+94+95+97+98+99+100-"},
        {110, "111+112+"},
        {113, "111+112+"},
    };
    return v;
}

// Qt's date format turns each doubled quote into one literal quote, so 28 February 2023 becomes
// '28.02.2023' with the quotes included, ready to be put into a statement.
QString dataSql(const QDate &d) { return d.toString(QStringLiteral("''dd.MM.yyyy''")); }

// Lets two registration numbers be compared whatever their punctuation: "12.345/6-7" and "1234567"
// both give 1234567. Text without digits gives an empty string, which Calcula checks for before
// comparing.
QString digitos(const QString &s)
{
    QString r;
    for (const QChar c : s)
        if (c.isDigit())
            r += c;
    return r;
}

// The records of the regime: the entity condition, or the "PR" marks.
struct Selecao {
    // Decides the condition for every read: either the entity is of type 8, or the record itself
    // carries the mark "PR". The entity condition names TABEMPRESA, so a statement using it has to
    // join that table.
    SelecaoRPPS tipo;
    QString recorc() const { return pr() ? QStringLiteral("(RECORC.TIPO LIKE 'PR')") : entidade(); }
    QString recdis() const { return pr() ? QStringLiteral("(RECDIS.TIPO LIKE 'PR')") : entidade(); }
    QString desdis() const { return pr() ? QStringLiteral("(DESDIS.TIPO LIKE 'PR')") : entidade(); }
    QString descon() const { return pr() ? QStringLiteral("(DESCON.TIPO = 'PR')") : entidade(); }
    bool pr() const { return tipo == SelecaoRPPS::MarcaPR; }
    static QString entidade() { return QStringLiteral("(TABEMPRESA.TIPO = 8)"); }
};

// ---------------------------------------------------------------- grouped rows

struct GrupoReceita {
    // Kept optional so that a missing code stays distinct from an empty one; the selectors below
    // treat a missing code as SQL treats NULL.
    std::optional<QString> codre, deduzida; // own code, code of the deducted revenue
    double a = 0, b = 0;                    // amounts (see each read)
};

struct GrupoDespesa {
    std::optional<QString> catec, modalidade;
    double a = 0, b = 0;
};

// Accounts are grouped by BALCO alone, with no second code, which is why leContas finds its
// amounts one column earlier than the other two readers.
struct GrupoConta {
    std::optional<QString> balco;
    double a = 0, b = 0;
};

// What the reads of one database give.
struct Leituras {
    // Groups that were not read stay empty and so add zero to the sums. This is what lets the
    // rules loop over them without asking whether the read took place, for example naoProcessado
    // outside the sixth bimester.
    std::vector<GrupoReceita> previsao;   // a: TOTOR
    std::vector<GrupoReceita> alteracoes; // a: changes up to the last day
    std::vector<GrupoReceita> receitas;   // a: in the bimester, b: up to the last day
    std::vector<GrupoDespesa> dotacao;    // a: DOTAC (by DESDIS.CATEC)
    std::vector<GrupoDespesa> creditos;   // a: changes up to the last day (by DESDIS.CATEC)
    std::vector<GrupoDespesa> empenhado;  // a: bimester, b: up to the last day (by DESPES.CATEC)
    std::vector<GrupoDespesa> liquidado;  // the same, liquidations
    std::vector<GrupoDespesa> naoProcessado; // a: unprocessed unpaid commitments
    std::vector<GrupoConta> saldoInicial; // a: SALDOINICIAL
    std::vector<GrupoConta> caixa;        // a: before the second month, b: up to the last day
};

struct Datas {
    // Quoted date texts made by datas: first and last day of the bimester, first day of its second
    // month, and the last day for cash balances, which can lie in another year than fim.
    QString inicio, fim, segundoMes, fimCaixa;
    // The same dates for the engine's own reads (see DataSql); the rows'
    // statements keep the plain ones.
    Datas tipadas() const { return {DataSql(inicio), DataSql(fim), DataSql(segundoMes), DataSql(fimCaixa)}; }
};

// The second join to RECDIS, under the alias F, finds the revenue that a deduction refers to. It
// is a left join because ordinary records refer to none; an inner join would drop them from the
// sums.
QString joinReceita(const QString &tabela, const QString &campoFicha, const QString &campoDeduz)
{
    return QStringLiteral(" FROM %1 INNER JOIN RECDIS ON (RECDIS.FICHA = %1.%2)"
                          " LEFT JOIN RECDIS F ON (F.FICHA = %1.%3)"
                          " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = RECDIS.EMPRESA)")
        .arg(tabela, campoFicha, campoDeduz);
}

// The origin picks the table whose dates and amounts are summed: commitments from DESPES, or
// liquidations from VIEWLIQ. Another value falls through to the unpaid commitments, calculated at
// 31 December of the exercise recorded in the database being read, so the same text serves both
// years.
QString joinDespesa(const QString &origem)
{
    if (origem == QLatin1String("DESPES"))
        return QStringLiteral(" FROM DESPES INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)"
                              " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESDIS.EMPRESA)");
    if (origem == QLatin1String("VIEWLIQ"))
        return QStringLiteral(" FROM VIEWLIQ INNER JOIN DESPES ON (DESPES.PKEMP = VIEWLIQ.PKEMP)"
                              " INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)"
                              " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESDIS.EMPRESA)");
    return QStringLiteral(" FROM CALCULA_APAGAR('31.12.'||(SELECT MEXER FROM CADCLI)) A"
                          " INNER JOIN DESPES ON (DESPES.PKEMP = A.PKEMP)"
                          " INNER JOIN DESDIS ON (DESDIS.FICHA = DESPES.FICHA)"
                          " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESDIS.EMPRESA)");
}

const QString kJoinCaixa = QStringLiteral(" FROM ORDCAI INNER JOIN DESCON ON (DESCON.CONTA = ORDCAI.CONTA)"
                                          " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESCON.EMPRESA)");

// Relies on the column order of the statement: own code, deducted code, then one or two amounts.
// valores must match the amounts selected, since with 1 the fourth column is not touched and b
// stays zero.
template <typename G>
void leReceitas(TSQLConnection &c, const QString &sql, Anx4Estatisticas *est, std::vector<G> &destino, int valores)
{
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        G g;
        g.codre = TextoOuNulo(q.Fields()[0].get());
        g.deduzida = TextoOuNulo(q.Fields()[1].get());
        g.a = ValorOuZero(q.Fields()[2].get());
        if (valores > 1)
            g.b = ValorOuZero(q.Fields()[3].get());
        destino.push_back(g);
    });
}

// Same contract as leReceitas, with the expense code and the modality in the first two columns.
void leDespesas(TSQLConnection &c, const QString &sql, Anx4Estatisticas *est, std::vector<GrupoDespesa> &destino, int valores)
{
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        GrupoDespesa g;
        g.catec = TextoOuNulo(q.Fields()[0].get());
        g.modalidade = TextoOuNulo(q.Fields()[1].get());
        g.a = ValorOuZero(q.Fields()[2].get());
        if (valores > 1)
            g.b = ValorOuZero(q.Fields()[3].get());
        destino.push_back(g);
    });
}

void leContas(TSQLConnection &c, const QString &sql, Anx4Estatisticas *est, std::vector<GrupoConta> &destino, int valores)
{
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        GrupoConta g;
        g.balco = TextoOuNulo(q.Fields()[0].get());
        g.a = ValorOuZero(q.Fields()[1].get());
        if (valores > 1)
            g.b = ValorOuZero(q.Fields()[2].get());
        destino.push_back(g);
    });
}

// Which execution bases the expense blocks need.
struct Bases {
    // The two expense blocks can need different bases at once. With block 2 on commitments and
    // block 8 on liquidations, empenhado() and liquidado() are both true and both reads run; when
    // the blocks agree, one read is saved.
    bool bloco2Empenhado = false;
    bool bloco8Empenhado = false;
    bool empenhado() const { return bloco2Empenhado || bloco8Empenhado; }
    bool liquidado() const { return !bloco2Empenhado || !bloco8Empenhado; }
};

// The grouped reads of one database. `anterior`: only what the previous
// exercise's columns take (year-to-date revenues and execution, the unpaid
// commitments, the cash balances).
Leituras le(TSQLConnection &c, const Selecao &s, const Datas &datasDoPeriodo, const Bases &bases, bool sexto,
            bool anterior, bool primeiroBimestre, Anx4Estatisticas *est)
{
    // The statements executed here use the typed form of the dates, unlike the text that the rules
    // keep in filtro.
    const Datas d = datasDoPeriodo.tipadas();
    Leituras l;
    // Sums the bimester inside a query that already runs from the start of the records up to the
    // last day, so one pass gives both amounts. In bimester 2, a receipt of 10 March counts in
    // both columns and one of 10 February only in the second.
    const QString somaPeriodo = QStringLiteral("SUM(CASE WHEN %1 >= %2 THEN %3 ELSE 0 END)");
    if (!anterior) {
        // The null second column fills the place of the deducted code, which the forecast does not
        // have, so that leReceitas can read this statement as well.
        leReceitas(c, QStringLiteral("SELECT RECORC.CODRE, CAST(NULL AS VARCHAR(30)), SUM(RECORC.TOTOR)"
                                     " FROM RECORC INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = RECORC.EMPRESA)"
                                     " WHERE %1 GROUP BY 1")
                          .arg(s.recorc()),
                   est, l.previsao, 1);
        leReceitas(c, QStringLiteral("SELECT RECDIS.CODRE, F.CODRE, SUM(RECALP.VALOR)") +
                          joinReceita(QStringLiteral("RECALP"), QStringLiteral("FICHA"), QStringLiteral("FICHA_DEDUZ")) +
                          QStringLiteral(" WHERE (RECALP.DTLAN <= %1) AND %2 GROUP BY 1, 2").arg(d.fim, s.recdis()),
                   est, l.alteracoes, 1);
    }
    // Read for both years. There is no lower date bound in the condition, since the bimester is
    // separated by the CASE and the second amount needs the earlier records.
    leReceitas(c, QStringLiteral("SELECT RECDIS.CODRE, F.CODRE, ") +
                      somaPeriodo.arg(QStringLiteral("RECEIT.DTLAN"), d.inicio, QStringLiteral("RECEIT.VAREC")) +
                      QStringLiteral(", SUM(RECEIT.VAREC)") +
                      joinReceita(QStringLiteral("RECEIT"), QStringLiteral("FICHA"), QStringLiteral("FICHADEDUZ")) +
                      QStringLiteral(" WHERE (RECEIT.DTLAN <= %1) AND %2 GROUP BY 1, 2").arg(d.fim, s.recdis()),
               est, l.receitas, 2);
    if (!anterior) {
        leDespesas(c, QStringLiteral("SELECT DESDIS.CATEC, DESDIS.MODALIDADE, SUM(DESDIS.DOTAC)"
                                     " FROM DESDIS INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESDIS.EMPRESA)"
                                     " WHERE %1 GROUP BY 1, 2")
                          .arg(s.desdis()),
                   est, l.dotacao, 1);
        leDespesas(c, QStringLiteral("SELECT DESDIS.CATEC, DESDIS.MODALIDADE, SUM(DESALD.VALOR)"
                                     " FROM DESALD INNER JOIN DESDIS ON (DESDIS.FICHA = DESALD.FICHA)"
                                     " INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESDIS.EMPRESA)"
                                     " WHERE (DESALD.DTLAN <= %1) AND %2 GROUP BY 1, 2")
                          .arg(d.fim, s.desdis()),
                   est, l.creditos, 1);
    }
    if (bases.empenhado())
        leDespesas(c, QStringLiteral("SELECT DESPES.CATEC, DESDIS.MODALIDADE, ") +
                          somaPeriodo.arg(QStringLiteral("DESPES.DATAE"), d.inicio, QStringLiteral("DESPES.VADEM")) +
                          QStringLiteral(", SUM(DESPES.VADEM)") + joinDespesa(QStringLiteral("DESPES")) +
                          QStringLiteral(" WHERE (DESPES.DATAE <= %1) AND %2 GROUP BY 1, 2").arg(d.fim, s.desdis()),
                   est, l.empenhado, 2);
    if (bases.liquidado())
        leDespesas(c, QStringLiteral("SELECT DESPES.CATEC, DESDIS.MODALIDADE, ") +
                          somaPeriodo.arg(QStringLiteral("VIEWLIQ.DATAE"), d.inicio, QStringLiteral("VIEWLIQ.VADEM")) +
                          QStringLiteral(", SUM(VIEWLIQ.VADEM)") + joinDespesa(QStringLiteral("VIEWLIQ")) +
                          QStringLiteral(" WHERE (VIEWLIQ.DATAE <= %1) AND %2 GROUP BY 1, 2").arg(d.fim, s.desdis()),
                   est, l.liquidado, 2);
    // Unpaid commitments are needed at the close of the year alone, so the call to the database
    // procedure is spared in the other five bimesters.
    if (sexto)
        leDespesas(c, QStringLiteral("SELECT DESPES.CATEC, DESDIS.MODALIDADE, SUM(A.NPROCESSADO)") +
                          joinDespesa(QStringLiteral("CALCULA_APAGAR")) +
                          QStringLiteral(" WHERE (DESPES.DATAE <= %1) AND %2 GROUP BY 1, 2").arg(d.fim, s.desdis()),
                   est, l.naoProcessado, 1);
    // In the first bimester regraAtivo takes the opening balance from here instead of from the
    // cash movements; in the others this read would go unused.
    if (!anterior && primeiroBimestre)
        leContas(c, QStringLiteral("SELECT DESCON.BALCO, SUM(DESCON.SALDOINICIAL)"
                                   " FROM DESCON INNER JOIN TABEMPRESA ON (TABEMPRESA.EMPRESA = DESCON.EMPRESA)"
                                   " WHERE %1 GROUP BY 1")
                        .arg(s.descon()),
                 est, l.saldoInicial, 1);
    // A balance is credits less debits, with nulls counted as zero. The comparison with the second
    // month is strict: in bimester 2 the first amount stops at 31 March and the second runs
    // through 30 April.
    leContas(c, (QStringLiteral("SELECT DESCON.BALCO,"
                                " SUM(CASE WHEN ORDCAI.DTLAN < %1 THEN COALESCE(ORDCAI.CREDI, 0) - COALESCE(ORDCAI.DEBIT, 0) ELSE 0 END),"
                                " SUM(COALESCE(ORDCAI.CREDI, 0) - COALESCE(ORDCAI.DEBIT, 0))") +
                 kJoinCaixa + QStringLiteral(" WHERE (ORDCAI.DTLAN <= %2) AND %3 GROUP BY 1"))
                    .arg(d.segundoMes, d.fimCaixa, s.descon()),
             est, l.caixa, 2);
    return l;
}

// ---------------------------------------------------------------- conditions

const std::array<QString, 3> kColCodre = {QStringLiteral("RECDIS.CODRE"), {}, {}};
const std::array<QString, 3> kColCatec = {QStringLiteral("DESPES.CATEC"), {}, {}};
const std::array<QString, 3> kColBalco = {QStringLiteral("DESCON.BALCO"), {}, {}};

// Tests a group's code against a row's condition in memory; anx1::sql writes the same condition as
// text for the stored filter.
bool casa(const Condicao &c, const std::optional<QString> &v) { return anx1::avalia(c, Registro{v, {}, {}}); }

// The intra-budget selector of blocks 1 and 2 and the fixed code test of
// block 7, as data and as SQL.
const Condicao &receitaIntra()
{
    // Built once and reused, because this test runs for each revenue group of each intra-budget
    // row.
    static const Condicao c = anx1::prefixos({QStringLiteral("7"), QStringLiteral("8")});
    return c;
}
bool receitaEhIntra(const std::optional<QString> &codre) { return casa(receitaIntra(), codre); }
// Not simply the negation of receitaEhIntra: a missing code is refused here, just as NOT LIKE is
// not true for NULL in sqlReceitaSeletor. Negating the other test could let records without a code
// into the ordinary rows.
bool receitaForaIntra(const std::optional<QString> &codre)
{
    return codre && !anx1::casaLike(*codre, QStringLiteral("7%")) && !anx1::casaLike(*codre, QStringLiteral("8%"));
}
QString sqlReceitaSeletor(bool intra)
{
    return intra ? QStringLiteral("((RECDIS.CODRE LIKE '7%') OR (RECDIS.CODRE LIKE '8%'))")
                 : QStringLiteral("((RECDIS.CODRE NOT LIKE '7%') AND (RECDIS.CODRE NOT LIKE '8%'))");
}
// Modality 91 marks the intra-budget expenses. A record without a modality belongs to neither
// side, which agrees with the SQL version, where both = and <> fail on NULL.
bool despesaSeletor(const std::optional<QString> &modalidade, bool intra)
{
    if (!modalidade)
        return false;
    return intra ? *modalidade == QLatin1String("91") : *modalidade != QLatin1String("91");
}
QString sqlDespesaSeletor(bool intra)
{
    return intra ? QStringLiteral("(DESDIS.MODALIDADE = '91')") : QStringLiteral("(DESDIS.MODALIDADE <> '91')");
}

// Looks at the revenue being deducted from, not at the record's own code. A record that deducts
// from nothing is not excluded.
bool exclui1328(const std::optional<QString> &deduzida)
{
    return deduzida && anx1::casaLike(*deduzida, QStringLiteral("1328%"));
}

// ---------------------------------------------------------------- the rows

struct Contexto {
    // The members are references and plain pointers to locals of Calcula, so a Contexto must not
    // outlive that call.
    const TAnx4Parametros &p;
    const Selecao &sel;
    const Datas &d;
    const Bases &bases;
    const Leituras &atual;
    // Null when no previous database was read. The rules then turn to digitadoDe, which gives zero
    // if digitado is null as well.
    const Leituras *anterior;   // previous database's reads
    const DigitadoAnx4 *digitado;
    bool excluiDeducao1328 = false;
};

// The typed table has one value per bimester, so bimester 3 reads v[2], the column VALOR03. The
// first entry with the row's number wins if there are duplicates, and a row that was not typed
// gives zero. bimestre has to be between 1 and 6, which Calcula checks before it gets here.
double digitadoDe(const Contexto &x, int seq)
{
    if (!x.digitado)
        return 0.0;
    for (const auto &[s, v] : *x.digitado)
        if (s == seq)
            return v[size_t(x.p.bimestre - 1)];
    return 0.0;
}

// Fills the amounts of a revenue row from the grouped reads: the current forecast is the initial
// one plus the changes up to the last day. With a forecast of 1000 and changes of -200 the row
// shows 1000 and 800. The same selection is applied to both years, so the columns stay comparable.
void regraReceita(const Contexto &x, const DefLinha &def, LinhaAnx4 &l, bool bloco7)
{
    const Condicao cond = anx1::prefixos(def.inclui, def.exclui);
    // Rows 14 to 16 see the revenue they deduct from and keep the cents;
    // the records marked "PR" are read as they are.
    const bool deducoes = !bloco7 && !x.sel.pr() && def.seq >= 13 && def.seq <= 16;
    const bool sem1328 = deducoes && def.seq == 15 && x.excluiDeducao1328;
    auto seleciona = [&](const std::optional<QString> &codre) {
        if (bloco7)
            return receitaEhIntra(codre);
        return def.intra ? receitaEhIntra(codre) : receitaForaIntra(codre);
    };
    // A group enters when it is on the row's side of the intra-budget split, matches its prefixes
    // and is not a deduction left out by the 1328 exclusion. The forecast loop below has its own
    // shorter test because its groups have no deducted code. Skipping the selector for block 7
    // there changes nothing, since the prefixes of that block start with 7 or 8 themselves.
    auto entra = [&](const GrupoReceita &g) {
        return seleciona(g.codre) && casa(cond, g.codre) && !(sem1328 && exclui1328(g.deduzida));
    };
    double previsao = 0, alteracoes = 0, periodo = 0, acumulado = 0;
    for (const GrupoReceita &g : x.atual.previsao)
        if ((bloco7 || seleciona(g.codre)) && casa(cond, g.codre))
            previsao += g.a;
    for (const GrupoReceita &g : x.atual.alteracoes)
        if (entra(g))
            alteracoes += g.a;
    for (const GrupoReceita &g : x.atual.receitas)
        if (entra(g)) {
            periodo += g.a;
            acumulado += g.b;
        }
    // Rounding is applied to the finished sums and not to the single groups, so small fractions do
    // not pile up. The forecast is left as it was read.
    if (deducoes) {
        alteracoes = ARREDONDA(2, alteracoes);
        periodo = ARREDONDA(2, periodo);
        acumulado = ARREDONDA(2, acumulado);
    }
    l.v[a4PrevInicial] = previsao;
    l.v[a4PrevAtual] = previsao + alteracoes;
    l.v[a4Periodo] = periodo;
    l.v[a4Acumulado] = acumulado;
    // The previous year's column comes from the previous database's year-to-date amount, b, chosen
    // with the same test; without that database the typed figure of this row takes its place.
    if (x.anterior) {
        double ant = 0;
        for (const GrupoReceita &g : x.anterior->receitas)
            if (entra(g))
                ant += g.b;
        l.v[a4AcumuladoAnt] = deducoes ? ARREDONDA(0, ant) : ant;
    } else {
        l.v[a4AcumuladoAnt] = digitadoDe(x, def.seq);
    }

    // Text of an equivalent single-row query for the year-to-date amount. It is not executed here;
    // it travels with the row and is stored in the FILTRO column.
    QString sql = QStringLiteral("SELECT COALESCE(SUM(RECEIT.VAREC), 0)") +
                  joinReceita(QStringLiteral("RECEIT"), QStringLiteral("FICHA"), QStringLiteral("FICHADEDUZ")) +
                  QStringLiteral(" WHERE ") + (bloco7 ? sqlReceitaSeletor(true) : sqlReceitaSeletor(def.intra)) +
                  QStringLiteral(" AND ") + anx1::sql(cond, kColCodre);
    // The null test is needed because F comes from a left join: for a record that deducts from
    // nothing the NOT LIKE is unknown, and without the second half the query would lose it.
    if (sem1328)
        sql += QStringLiteral(" AND ((NOT F.CODRE LIKE '1328%') OR (F.CODRE IS NULL))");
    // The arguments are put into this last literal alone, before it is joined to sql, so the
    // percent signs of the LIKE patterns are not taken for placeholders.
    l.filtro = sql + QStringLiteral(" AND (RECEIT.DTLAN <= %1) AND %2").arg(x.d.fim, x.sel.recdis());
}

// Fills an expense row in the manner of regraReceita, with two differences: the intra-budget side
// is decided by the modality instead of the code, and the execution comes from commitments or
// liquidations according to the basis of the block.
void regraDespesa(const Contexto &x, const DefLinha &def, LinhaAnx4 &l, bool bloco8)
{
    // Rows 110 and 113 have no prefixes. They take the whole intra-budget side here, and their
    // formulas later overwrite the amounts; what remains of this step is their filter text.
    const bool semCondicao = def.inclui.isEmpty();
    const Condicao cond = anx1::prefixos(def.inclui, def.exclui);
    const bool intra = bloco8 || def.intra;
    auto entra = [&](const GrupoDespesa &g) {
        return despesaSeletor(g.modalidade, intra) && (semCondicao || casa(cond, g.catec));
    };
    const bool empenhado = bloco8 ? x.bases.bloco8Empenhado : x.bases.bloco2Empenhado;
    double dotacao = 0, creditos = 0, periodo = 0, acumulado = 0, naoProc = 0;
    for (const GrupoDespesa &g : x.atual.dotacao)
        if (entra(g))
            dotacao += g.a;
    for (const GrupoDespesa &g : x.atual.creditos)
        if (entra(g))
            creditos += g.a;
    // Both lists have the same shape, a for the bimester and b for the year to date, so the choice
    // of basis ends here. Bases made sure that the chosen list was read.
    for (const GrupoDespesa &g : empenhado ? x.atual.empenhado : x.atual.liquidado)
        if (entra(g)) {
            periodo += g.a;
            acumulado += g.b;
        }
    // Unpaid commitments are gathered for block 2 in the sixth bimester. They stay in a column of
    // their own in the detail rows and are added to the executed amount in total row 47 alone.
    const bool rp = !bloco8 && x.p.sextoBimestre();
    if (rp)
        for (const GrupoDespesa &g : x.atual.naoProcessado)
            if (entra(g))
                naoProc += g.a;
    l.v[a4PrevInicial] = dotacao;
    l.v[a4PrevAtual] = dotacao + creditos;
    l.v[a4Periodo] = periodo;
    l.v[a4Acumulado] = acumulado;
    l.v[a4RpNaoProc] = naoProc;
    // Uses the basis chosen for the current year in the previous one too, so commitments are not
    // compared with liquidations.
    if (x.anterior) {
        double ant = 0, naoProcAnt = 0;
        for (const GrupoDespesa &g : empenhado ? x.anterior->empenhado : x.anterior->liquidado)
            if (entra(g))
                ant += g.b;
        if (rp)
            for (const GrupoDespesa &g : x.anterior->naoProcessado)
                if (entra(g))
                    naoProcAnt += g.a;
        l.v[a4AcumuladoAnt] = ant;
        l.v[a4RpNaoProcAnt] = naoProcAnt;
    } else {
        l.v[a4AcumuladoAnt] = digitadoDe(x, def.seq);
        if (rp)
            l.v[a4RpNaoProcAnt] = l.v[a4AcumuladoAnt];
    }

    // The origin serves both as the table to join and as the prefix of its amount and date
    // columns, so the filter follows the basis that was summed above.
    const QString origem = empenhado ? QStringLiteral("DESPES") : QStringLiteral("VIEWLIQ");
    QString sql = QStringLiteral("SELECT COALESCE(SUM(%1.VADEM), 0)").arg(origem) + joinDespesa(origem) +
                  QStringLiteral(" WHERE ") + sqlDespesaSeletor(intra);
    if (!semCondicao)
        sql += QStringLiteral(" AND ") + anx1::sql(cond, kColCatec);
    l.filtro = sql + QStringLiteral(" AND (%1.DATAE <= %2) AND %3").arg(origem, x.d.fim, x.sel.desdis());
}

// The accounts of a block 6 row. The records marked "PR" have no separate
// investments row: row 76 takes the investment accounts (3114) in place of
// the other movement accounts (3115), and row 77 stays empty.
QStringList contasAtivo(const Contexto &x, const DefLinha &def)
{
    if (!x.sel.pr())
        return def.inclui;
    switch (def.seq) {
    case 76: return {QStringLiteral("3112"), QStringLiteral("3113"), QStringLiteral("3114"), QStringLiteral("3121")};
    case 77: return {};
    default: return def.inclui;
    }
}

// Fills an assets row, whose columns hold balances and not flows: the earlier balance goes to
// a4PrevAtual and the one at the end of the bimester to a4Acumulado. The initial forecast and the
// bimester column stay zero.
void regraAtivo(const Contexto &x, const DefLinha &def, LinhaAnx4 &l)
{
    const QStringList contas = contasAtivo(x, def);
    // Leaves the row at zero and without a filter. This is the case of row 77 for the records
    // marked "PR"; going on would mean building a condition from no prefixes at all.
    if (contas.isEmpty())
        return;
    const Condicao cond = anx1::prefixos(contas, def.exclui);
    double inicial = 0, antes = 0, acumulado = 0;
    for (const GrupoConta &g : x.atual.saldoInicial)
        if (casa(cond, g.balco))
            inicial += g.a;
    for (const GrupoConta &g : x.atual.caixa)
        if (casa(cond, g.balco)) {
            antes += g.a;
            acumulado += g.b;
        }
    // In bimester 1 the earlier balance is SALDOINICIAL. In bimester 2 it is the net movement
    // dated before 1 April, so it includes March.
    l.v[a4PrevAtual] = x.p.bimestre == 1 ? inicial : antes;
    l.v[a4Acumulado] = acumulado;
    if (x.sel.pr()) {
        // No previous-exercise balance for the records marked "PR".
    } else if (x.anterior) {
        // Reads b, the movement up to fimCaixa, from the previous database. That date lies in the
        // current year, so movements to the end of the previous exercise are included.
        double ant = 0;
        for (const GrupoConta &g : x.anterior->caixa)
            if (casa(cond, g.balco))
                ant += g.b;
        l.v[a4AcumuladoAnt] = ant;
    } else {
        l.v[a4AcumuladoAnt] = digitadoDe(x, def.seq);
    }
    l.filtro = QStringLiteral("SELECT COALESCE(SUM(ORDCAI.CREDI), 0) - COALESCE(SUM(ORDCAI.DEBIT), 0)") + kJoinCaixa +
               QStringLiteral(" WHERE ") + anx1::sql(cond, kColBalco) +
               QStringLiteral(" AND (ORDCAI.DTLAN <= %1) AND %2").arg(x.d.fimCaixa, x.sel.descon());
}

// The regime's budget reserve, of every entity: one statement.
void regraReserva(TSQLConnection &c, const Datas &d, LinhaAnx4 &l, Anx4Estatisticas *est)
{
    // Takes codes starting with 7 from any record, but those starting with 9 only where the record
    // is marked "PR". The regime selection of the other rows is not applied here; it is enough
    // that the record has an entity.
    const QString cond = QStringLiteral("((DESDIS.CATEC LIKE '7%') OR ((DESDIS.CATEC LIKE '9%') AND (DESDIS.TIPO = 'PR')))");
    // Two independent sums in one row, selected from Firebird's one-row table RDB$DATABASE.
    // Joining the changes to the appropriations instead would repeat an appropriation for each of
    // its changes. Placeholder %1 occurs twice and receives the same condition both times.
    const QString sql =
        QStringLiteral("SELECT (SELECT COALESCE(SUM(DESDIS.DOTAC), 0) FROM DESDIS WHERE (NOT DESDIS.EMPRESA IS NULL) AND %1),"
                       " (SELECT COALESCE(SUM(DESALD.VALOR), 0) FROM DESALD INNER JOIN DESDIS ON (DESDIS.FICHA = DESALD.FICHA)"
                       " WHERE (DESALD.DTLAN <= %2) AND %1) FROM RDB$DATABASE")
            .arg(cond, DataSql(d.fim));
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        // An appropriation of 500 with changes of -100 gives 500 as the initial amount and 400 in
        // a4Acumulado; the remaining columns of the row stay zero.
        l.v[a4PrevInicial] = ValorOuZero(q.Fields()[0].get());
        l.v[a4Acumulado] = l.v[a4PrevInicial] + ValorOuZero(q.Fields()[1].get());
    });
}

// For bimester 1 of 2023 the current dates are 01.01.2023, 28.02.2023 and 01.02.2023, with
// fimCaixa equal to the second. For the previous exercise the first three move to 2022 while
// fimCaixa stays at 28.02.2023. The last day is asked of the calendar, so February 2024 ends on
// the 29th.
Datas datas(int exercicio, int bimestre, bool anterior)
{
    const int ano = anterior ? exercicio - 1 : exercicio;
    const int mesFinal = 2 * bimestre;
    Datas d;
    d.inicio = dataSql(QDate(ano, mesFinal - 1, 1));
    d.fim = dataSql(QDate(ano, mesFinal, QDate(ano, mesFinal, 1).daysInMonth()));
    d.segundoMes = dataSql(QDate(ano, mesFinal, 1));
    // The balances of the previous exercise are read up to the current
    // year's bound, so they close that exercise.
    d.fimCaixa = dataSql(QDate(exercicio, mesFinal, QDate(exercicio, mesFinal, 1).daysInMonth()));
    return d;
}

} // namespace

std::vector<LinhaAnx4> TRREO_ANX4::Calcula(TSQLConnection &atual, TSQLConnection *anterior, const DigitadoAnx4 *digitado,
                                           const TAnx4Parametros &p, Anx4Estatisticas *est)
{
    // Gives callers that want no statistics a local object, so the code below can write through
    // est without testing it.
    Anx4Estatisticas local;
    if (!est)
        est = &local;
    *est = {};
    // Checked before a query runs, because the bimester is used afterwards to build dates and to
    // index the typed figures.
    if (p.bimestre < 1 || p.bimestre > 6 || p.exercicio < 1900)
        throw std::invalid_argument("Bimestre ou exercício inválido para o Anexo IV.");

    // The regime's entities and the entity record's CNPJ.
    int entidades8 = 0;
    QString cnpj;
    PercorreConsulta(atual,
                     QStringLiteral("SELECT (SELECT COUNT(*) FROM TABEMPRESA WHERE TIPO = 8),"
                                    " (SELECT FIRST 1 CGC FROM CADCLI) FROM RDB$DATABASE"),
                     est, [&](TSQLQuery &q) {
                         entidades8 = q.Fields()[0]->AsInteger();
                         cnpj = q.Fields()[1]->AsString();
                     });
    // One entity of type 8 is enough to select by entity; the marks "PR" are the fallback when
    // there is none. The choice is made from the current database and applied to the previous one
    // as well, so both years are read by the same criterion.
    const Selecao sel{entidades8 > 0 ? SelecaoRPPS::Entidade8 : SelecaoRPPS::MarcaPR};
    est->selecao = sel.tipo;

    // The records marked "PR" follow only the year-end switch, and their
    // intra-budget expenses are always the liquidated ones.
    Bases bases;
    // With empenhadoStn on and empenhadoPr off, block 2 goes to commitments in bimester 6 and
    // stays on liquidations before it, while block 8 uses liquidations in both cases.
    bases.bloco2Empenhado = (p.sextoBimestre() && p.empenhadoStn) || (p.empenhadoPr && !sel.pr());
    bases.bloco8Empenhado = p.empenhadoPr && !sel.pr();

    // Both databases at once, the previous one on a thread of its own.
    const Datas d = datas(p.exercicio, p.bimestre, false);
    // Left empty until a reader finishes, so a failed read cannot pass for a result made of zeros.
    std::optional<Leituras> lidasAtual, lidasAnt;
    // The previous database has statistics of its own because its reader runs on another thread;
    // the query counts are added together once both have ended.
    Anx4Estatisticas estAnt;
    // Stays an empty function when there is no previous database, which leaves just the current
    // one to read.
    std::function<void()> leAnterior;
    if (anterior)
        leAnterior = [&] {
            lidasAnt = le(*anterior, sel, datas(p.exercicio, p.bimestre, true), bases, p.sextoBimestre(), true, false,
                          &estAnt);
        };
    const ErrosExercicios erros = AmbosExercicios(
        leAnterior, [&] { lidasAtual = le(atual, sel, d, bases, p.sextoBimestre(), false, p.bimestre == 1, est); });
    est->consultas += estAnt.consultas;
    // One after the other, the current database was read first.
    if (erros.atual)
        std::rethrow_exception(erros.atual);
    // Both errors have to be raised before lidasAtual is dereferenced below, since it holds a
    // value only if its reader succeeded.
    if (erros.anterior)
        std::rethrow_exception(erros.anterior);
    const Leituras &lidas = *lidasAtual;
    if (anterior) {
        // Records where the previous year's column comes from. With neither source, or with typed
        // figures while the "PR" marks are in use, the value set by the reset at the top stays.
        est->anterior = OrigemAnterior::BancoAnterior;
    } else if (digitado && !sel.pr()) {
        est->anterior = OrigemAnterior::TabelaDigitada;
    }

    // The typed table stands for the previous database only for the
    // entities of type 8.
    Contexto x{p, sel, d, bases, lidas, lidasAnt ? &*lidasAnt : nullptr, anterior || sel.pr() ? nullptr : digitado};
    const QString cnpjExclusao = digitos(p.cnpjExclusao1328);
    // The exclusion needs a configured number: without the first test, two blank numbers would
    // compare as equal and switch it on.
    x.excluiDeducao1328 = !cnpjExclusao.isEmpty() && digitos(cnpj) == cnpjExclusao;

    std::vector<LinhaAnx4> resultado;
    // Ordered by row number, which the range lookup of the formulas relies on.
    std::map<int, ValoresAnx4> matriz;
    for (const DefLinha &def : linhas()) {
        LinhaAnx4 l;
        l.quadro = def.quadro;
        l.seq = def.seq;
        l.exportar = QString::fromUtf8(def.exportar);
        l.nome = QString::fromUtf8(def.nome);
        l.linhaMA = def.linhaMA;
        l.sigap = QString::fromLatin1(def.sigap);
        // A row without a rule keeps its zeros. Either a formula fills it later, or it is printed
        // as zero.
        switch (def.regra) {
        case Regra::Nenhuma: break;
        case Regra::Receita: regraReceita(x, def, l, false); break;
        case Regra::ReceitaIntra: regraReceita(x, def, l, true); break;
        case Regra::Despesa: regraDespesa(x, def, l, false); break;
        case Regra::DespesaIntra: regraDespesa(x, def, l, true); break;
        case Regra::Ativo: regraAtivo(x, def, l); break;
        case Regra::Reserva: regraReserva(atual, d, l, est); break;
        }
        // The deductions are subtracted by the totals: kept as positive
        // amounts, also for the records marked "PR" (a negative row would be
        // added by the totals).
        if (def.seq == 25)
            for (double &v : l.v)
                v = std::abs(v);
        // Stored after the sign change above, so the formulas see the positive deductions. A
        // deduction read as -10 becomes 10, and "25-" then takes 10 away from the total.
        matriz[def.seq] = l.v;
        resultado.push_back(l);
    }

    // The total rows over the value matrix; no rounding.
    for (const DefFormula &f : formulas()) {
        const std::vector<FormulaTerm> termos = parseRowFormula(QString::fromLatin1(f.formula));
        // For each term the lambda adds up the matrix rows whose numbers lie in the given range,
        // column by column over the seven amounts. Numbers with no row, such as 28, contribute
        // zero instead of failing.
        FormulaValues r = evaluateRowFormula(termos, 7, [&](qint64 primeira, qint64 ultima) {
            FormulaValues s(7, 0.0);
            for (auto it = matriz.lower_bound(int(primeira)); it != matriz.end() && it->first <= ultima; ++it)
                for (size_t i = 0; i < 7; ++i)
                    s[i] += it->second[i];
            return s;
        });
        // At the year's end the unpaid commitments count as executed.
        if (f.seq == 47 && p.sextoBimestre()) {
            // Changed before the total goes back into the matrix, so row 50, evaluated afterwards,
            // already takes the raised expense. With 900 executed and 50 unpaid, row 47 shows 950
            // and the result falls by the same 50.
            r[a4Acumulado] += r[a4RpNaoProc];
            r[a4AcumuladoAnt] += r[a4RpNaoProcAnt];
        }
        ValoresAnx4 v{};
        for (size_t i = 0; i < 7; ++i)
            v[i] = r[i];
        // Written to the matrix for the later formulas and to the result for the caller. Updating
        // just one of them would let the printed totals and the totals built on them drift apart.
        matriz[f.seq] = v;
        for (LinhaAnx4 &l : resultado)
            if (l.seq == f.seq)
                l.v = v;
    }
    return resultado;
}

// Loads the typed figures as pairs of row number and six bimester values. The result tells two
// cases apart: false means that there is no table, and a table that exists but cannot be used
// raises ETabelaDigitadaAnx4. A table with no rows returns true, and its figures then count as
// zero.
bool TRREO_ANX4::CarregaDigitado(IStoredTables &store, DigitadoAnx4 &digitado)
{
    digitado.clear();
    if (!store.exists(kAnx4Prev))
        return false;
    const QString problema = QStringLiteral(
        "A tabela dos valores digitados do exercício anterior do Anexo IV (%1) está danificada e não pode ser usada:\r\n%2\r\n"
        "Nada foi alterado; corrija a digitação dos valores do exercício anterior e imprima de novo.");
    TClientDataSet t(QStringLiteral("cdsXMLAnt"));
    try {
        if (!store.load(kAnx4Prev, t))
            return false;
    } catch (const std::exception &e) {
        // A read error is turned into the annex's own exception, so the caller can show the reason
        // and stop instead of printing zeros over figures the user did type.
        throw ETabelaDigitadaAnx4(problema.arg(kAnx4Prev, QString::fromUtf8(e.what())));
    }
    QStringList faltam;
    // The missing columns are collected before the error is raised, so one message names them
    // together.
    for (const QString &campo : {QStringLiteral("SEQ"), QStringLiteral("VALOR01"), QStringLiteral("VALOR02"),
                                 QStringLiteral("VALOR03"), QStringLiteral("VALOR04"), QStringLiteral("VALOR05"),
                                 QStringLiteral("VALOR06")})
        if (!t.FindField(campo))
            faltam << campo;
    if (!faltam.isEmpty())
        throw ETabelaDigitadaAnx4(problema.arg(kAnx4Prev, QStringLiteral("faltam as colunas ") + faltam.join(QStringLiteral(", "))));
    for (t.First(); !t.Eof(); t.Next()) {
        TField *seq = t.FieldByName(QStringLiteral("SEQ"));
        // A record without a row number cannot belong to a row, so it is passed over.
        if (seq->IsNull())
            continue;
        std::array<double, 6> v{};
        // The column name is the index plus one, padded to two digits: i = 0 reads VALOR01 and i =
        // 5 reads VALOR06.
        for (int i = 0; i < 6; ++i)
            v[size_t(i)] = ValorOuZero(t.FieldByName(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
        digitado.emplace_back(seq->AsInteger(), v);
    }
    return true;
}

// Defines the columns and no data; CreateDataSet has to follow, as PreencheTabela does. Other code
// finds these columns by name, among it preenchePlanilha, so renaming one means changing its
// readers too.
void TRREO_ANX4::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("QUADRO"), ftInteger);
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("EXPORTAR"), ftString, 10);
    d.Add(QStringLiteral("NOME"), ftString, 255);
    // The seven amounts in the order of the value indexes; the list in PreencheTabela must keep
    // the same names and order.
    for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "ACUMULADO_ANT", "RP_NAO_PROCESSADO",
                          "RP_NAO_PROCESSADO_ANT"})
        d.Add(QString::fromLatin1(c), ftFloat);
    d.Add(QStringLiteral("LINHAMA"), ftInteger);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    d.Add(QStringLiteral("BIMESTRE"), ftInteger);
}

// Rebuilds the dataset from nothing, one record per row in statement order. The amounts are copied
// as calculated, in reais and without rounding.
void TRREO_ANX4::PreencheTabela(const std::vector<LinhaAnx4> &linhas, int bimestre, TClientDataSet &cds)
{
    const bool sextoBimestre = bimestre == 6;
    // The run passes the same dataset at each print, so the old one is closed before its columns
    // are defined again.
    cds.Close();
    DefineCampos(cds);
    cds.CreateDataSet();
    static const char *const campos[7] = {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "ACUMULADO_ANT",
                                          "RP_NAO_PROCESSADO", "RP_NAO_PROCESSADO_ANT"};
    for (const LinhaAnx4 &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("QUADRO"))->SetAsInteger(l.quadro);
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        cds.FieldByName(QStringLiteral("EXPORTAR"))->SetAsString(l.exportar);
        cds.FieldByName(QStringLiteral("NOME"))->SetAsString(l.nome);
        // Outside the sixth bimester the two columns of unpaid commitments are left unset instead
        // of being written as zero, so a reader can tell "not applicable" from an amount of zero.
        for (int i = 0; i < 7; ++i)
            if (i < a4RpNaoProc || sextoBimestre)
                cds.FieldByName(QString::fromLatin1(campos[i]))->SetAsFloat(l.v[size_t(i)]);
        cds.FieldByName(QStringLiteral("LINHAMA"))->SetAsInteger(l.linhaMA);
        // Cut to the width of the FILTRO column. The text of a row with many prefixes can
        // therefore end in the middle, so it is a record of the selection and should not be run
        // without checking its length.
        cds.FieldByName(QStringLiteral("FILTRO"))->SetAsString(l.filtro.left(1024));
        cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))->SetAsString(l.sigap);
        cds.FieldByName(QStringLiteral("BIMESTRE"))->SetAsInteger(bimestre);
        cds.Post();
    }
    cds.First();
}

// Unlike DefineCampos it also creates the dataset, so the caller receives an open, empty table
// that can be saved as it is.
void TRREO_ANX4::DefineCamposPlanilha(TClientDataSet &cds)
{
    cds.Close();
    TFieldDefs &d = cds.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("LINHA"), ftInteger);
    for (const char *c : {"B", "C", "D", "E", "F", "G", "I"})
        d.Add(QString::fromLatin1(c), ftCurrency);
    cds.CreateDataSet();
}

} // namespace rreo
