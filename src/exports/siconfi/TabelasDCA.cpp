/*
 * Builds the lines of the three DCA tables (revenue, expense, balance sheet) from the database and
 * carries them to and from datasets. Calcula reads the names first, because later steps describe
 * or drop lines by them, then lets the builders append their groups and last resolves the
 * formulas. The revenue and expense builders sum whole cents in maps whose key order gives the SEQ
 * numbers. SEQ starts again in each of the groups 300 to 304, so a line is known by NORDE and SEQ
 * together, and LinhasDoGrupo picks the groups wanted. Grava stores the three tables in one call;
 * Le turns a dataset back into lines.
 */
#include "exports/siconfi/TabelasDCA.h"

#include "exports/siconfi/ConsultaSiconfi.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace siconfi {

namespace {

using rreo::PercorreConsulta;

// The columns are group, SEQ, RECUR, leading blanks, title, formula and ledger filter. Formulas
// name other lines by SEQ, so renumbering a line means changing the formulas that use it. Group
// 310 runs from 1 to 63 and group 311 from 201 to 252; the ranges must not overlap, because
// CalculaFormulas looks a SEQ up over the whole table. A line with neither formula nor filter
// stays at 0.
const std::vector<LinhaPropria> kLinhasProprias = {
    {310, 1, "00010", 0, "ATIVO", "58+59+", ""},
    {310, 2, "00020", 2, "ATIVO FINANCEIRO", "3+7+11+12", ""},
    {310, 3, "00030", 4, "DISPONÍVEL", "4+5+6+", ""},
    {310, 4, "00040", 6, "Caixa", "", "balco like '311100%'"},
    {310, 5, "00050", 6, "Bancos c/ Movimento", "", "balco in ('311500','312100','311200','311400')"},
    {310, 6, "00060", 6, "Aplicações Financeiras", "", "balco like '311300%' and balco not like '3113100%' "},
    {310, 7, "00070", 4, "CRÉDITO EM CIRCULAÇÃO", "8+9+10+", ""},
    {310, 8, "00080", 6, "Créditos a Receber", "", "balco like '313100%'"},
    {310, 9, "00090", 6, "Depósitos Realizáveis a Curto Prazo", "", ""},
    {310, 10, "00100", 5, "Contas Pendentes Ativas", "", "balco like '313200%' or balco like '313400%' "},
    {310, 11, "00110", 2, "VALORES PEDENTES A CURTO PRAZO", "", ""},
    {310, 12, "00120", 4, "ATIVO FINANCEIRO A LONGO PRAZO", "", ""},
    {310, 13, "00120", 4, "ATIVO NÃO FINANCEIRO", "14+30+34+45+", ""},
    {310, 14, "00120", 4, "REALIZÁVEL A CURTO PRAZO", "15+25+", ""},
    {310, 15, "00130", 6, "Créditos em Circulação", "16+17+18+19+20+21+22+23-24+", ""},
    {310, 16, "00140", 6, "Fornecimentos a Receber", "", ""},
    {310, 17, "00140", 6, "(*) Provisão p/ Devedores Duvidosos - Fornecimentos a Receber", "", ""},
    {310, 18, "00150", 6, "Créditos Parcelados", "", ""},
    {310, 19, "00160", 6, "Diversos Responsáveis", "", ""},
    {310, 20, "00170", 6, "Empréstimos e Financiamentos", "", ""},
    {310, 21, "00180", 6, "Adiantamentos Concedidos", "", ""},
    {310, 22, "00190", 6, "Recursos Vinculados - Curto Prazo", "", ""},
    {310, 23, "00200", 6, "Outros Créditos em Circulação", "", ""},
    {310, 24, "00210", 6, "(*)Provisão p/ Devedores Duvidosos", "", ""},
    {310, 25, "00220", 4, "Bens e Valores em Circulação", "26+28+29-", ""},
    {310, 26, "00230", 6, "Estoques", "", "balco like '334100%'"},
    {310, 27, "00200", 6, "Títulos e Valores", "", ""},
    {310, 28, "00240", 6, "Outros Bens e Valores em Circulação", "", "balco in ('334200','334300','334400')"},
    {310, 29, "00250", 6, "(*)Provisão p/ Perdas Prováveis", "", ""},
    {310, 30, "00250", 4, "VALORES PENDENTES A CURTO PRAZO", "31+32+33+", ""},
    {310, 31, "00260", 6, "Despesas Antecipadas", "", ""},
    {310, 32, "00270", 6, "Valores Diferidos", "", ""},
    {310, 33, "00280", 6, "Outros Valores Pendentes a Curto Prazo", "", ""},
    {310, 34, "00290", 4, "REALIZÁVEL A LONGO PRAZO", "35+38+", ""},
    {310, 35, "00300", 6, "Depósitos Realizáveis a Longo Prazo", "36+37+", ""},
    {310, 36, "00310", 6, "Depósitos Compulsórios", "", ""},
    {310, 37, "00320", 6, "Recursos Vinculados - Longo Prazo", "", ""},
    {310, 38, "00330", 6, "Créditos realizáveis a Longo Prazo", "39+40+41+42+43+44-", ""},
    {310, 39, "00340", 6, "Dívida Ativa", "", "balco like '332100%'"},
    {310, 40, "00350", 6, "(*) Provisão p/ Perdas de Divida Ativa", "", ""},
    {310, 41, "00350", 6, "Devedores-Entidades e Agentes", "", ""},
    {310, 42, "00360", 6, "Empréstimos e Financiamentos - Longo Prazo", "", "balco like '332200%'"},
    {310, 43, "00370", 6, "Créditos a Receber - Longo Prazo", "", "balco like '332300%' "},
    {310, 44, "00380", 6, "(*)Provisão p/ Perdas Prováveis - Outros Créditos Realizáveis LP", "", ""},
    {310, 45, "00390", 4, "PERMANENTE", "46+51+55+", ""},
    {310, 46, "00400", 6, "Investimentos", "47+48+49+50-", ""},
    {310, 47, "00410", 6, "Participação Societária", "", ""},
    {310, 48, "00410", 6, "Participação Societária em Emrpesa Dependentes", "", ""},
    {310, 49, "00420", 6, "Outros Investimentos", "", ""},
    {310, 50, "00430", 6, "(*)Provisão p/ Perdas Prováveis - Investimentos", "", ""},
    {310, 51, "00440", 6, "Imobilizado", "52+53+54-", ""},
    {310, 52, "00450", 6, "Bens Móveis e Imóveis", "", "(balco like '331000%') "},
    {310, 53, "00460", 6, "Títulos, Valores e Intangíveis", "", "balco in('333000') "},
    {310, 54, "00470", 6, "(*)Depreciação, Amortização e Exaustão Acumulados", "", ""},
    {310, 55, "00480", 6, "Diferido", "56+57-", ""},
    {310, 56, "00490", 6, "Despesas Diferidas", "", ""},
    {310, 57, "00500", 6, "(*)Amortização Acumulada", "", ""},
    {310, 58, "00510", 2, "ATIVO REAL", "2+13+", ""},
    {310, 59, "00520", 2, "ATIVO COMPENSADO", "60+61+62+63+", "balco like '370000%'"},
    {310, 60, "00530", 4, "Responsabilidade por Títulos e Valores", "", "balco like '371000%'"},
    {310, 61, "00540", 4, "Garantias de Valores", "", "balco like '372000%'"},
    {310, 62, "00550", 4, "Convênios e Contratos", "", "balco like '373000%'"},
    {310, 63, "00560", 4, "Outras Compensações", "", ""},
    {311, 201, "00570", 0, "PASSIVO", "247+248+252+", ""},
    {311, 202, "00580", 2, "PASSIVO FINANCEIRO", "203+206+223+224+", ""},
    {311, 203, "00590", 4, "DEPÓSITOS", "204+205+", ""},
    {311, 204, "00600", 6, "Consignações", "", "balco like '323200%'"},
    {311, 205, "00610", 6, "Depósitos de Diversas Origens/Outras Consignações", "", "balco in ('323300','323100','323800')"},
    {311, 206, "00620", 4, "OBRIGAÇÕES EM CIRCULAÇÃO", "207+218+220+221+222+", ""},
    {311, 207, "00630", 6, "Restos a Pagar Processados", "208+209+210+211+212+213+214+215+216+217+", ""},
    {311, 208, "00640", 6, "Fornecedores - do Exercício", "", "balco like '321102%'"},
    {311, 209, "00650", 6, "Fornecedores - de Exercícios Anteriores", "", "balco like '321101%'"},
    {311, 210, "00660", 6, "Convênios a Pagar", "", ""},
    {311, 211, "00670", 6, "Pessoal a Pagar - do Exercício", "", "balco like '321103%'"},
    {311, 212, "00680", 6, "Pessoal a Pagar - Exercícios Anteriores", "", "balco like '321104%'"},
    {311, 213, "00685", 6, "Precatórios - Passivo Financeiro", "", ""},
    {311, 214, "00690", 6, "Encargos Sociais a Recolher", "", "balco like '321105%'"},
    {311, 215, "00700", 6, "Provisões Diversas", "", ""},
    {311, 216, "00710", 6, "Obrigações Tributárias", "", ""},
    {311, 217, "00720", 6, "Débitos Diversos a Pagar", "", ""},
    {311, 218, "00730", 6, "Restos a Pagar não Processados", "219+", ""},
    {311, 219, "00740", 6, "A Liquidar", "", "balco in ('321201','321301')"},
    {311, 220, "00750", 6, "Credores Diversos/Contas Pendentes Passivas", "", "balco like '324200%'"},
    {311, 221, "00760", 6, "Adiantamentos Recebidos", "", "balco like '324100%'"},
    {311, 222, "00770", 6, "Outras Obrigações a Pagar", "", ""},
    {311, 223, "00770", 2, "VALORES PEDENTES A CURTO PRAZO - PF", "", ""},
    {311, 224, "00770", 2, "PASSIVO FINANCEIRO A CURTO PRAZO", "", ""},
    {311, 225, "00780", 2, "PASSIVO NÃO FINANCEIRO", "226+237+238+246+", ""},
    {311, 226, "00790", 2, "OBRIGAÇÕES EM CIRCULAÇÃO", "227+228+229+230+231+232+233+236+", ""},
    {311, 227, "00800", 4, "Diferido", "", ""},
    {311, 228, "00810", 4, "Provisões", "", ""},
    {311, 229, "00820", 4, "Operações de Crédito Internas - Em Circulação", "", "balco like '341000%'"},
    {311, 230, "00830", 4, "Operações de Crédito Externas - Em Circulação", "", ""},
    {311, 231, "00830", 4, "Obrigações a Pagar - Em Circulação", "", ""},
    {311, 232, "00840", 4, "Adiantamentos Diversos Recebidos", "", ""},
    {311, 233, "00845", 4, "Precatórios - Passivo Não Financeiro", "234+235+", ""},
    {311, 234, "00845", 4, "Precatórios Anteriores a 05/05/2000", "", ""},
    {311, 235, "00845", 4, "Precatórios A partir a 05/05/2000", "", ""},
    {311, 236, "00850", 4, "Outros Débitos a Pagar", "", "balco like '342000%'"},
    {311, 237, "00860", 2, "VALORES PENDENTES A CURTO PRAZO - NF", "", ""},
    {311, 238, "00860", 2, "EXIGÍVEL A LONGO PRAZO", "239+240", ""},
    {311, 239, "00890", 4, "Depósitos Exigíveis a Longo Prazo", "", ""},
    {311, 240, "00900", 4, "Obrigações Exigíveis a Longo Prazo", "241+242+243+244+245+", ""},
    {311, 241, "00910", 4, "Operações de Crédito Internas - Longo Prazo", "", ""},
    {311, 242, "00920", 4, "Operações de Crédito Externas - Longo Prazo", "", ""},
    {311, 243, "00930", 4, "Obrigações Legais e Tributárias", "", ""},
    {311, 244, "00940", 4, "Obrigações a Pagar", "", ""},
    {311, 245, "00950", 4, "Outras Exigibilidades", "", ""},
    {311, 246, "00960", 2, "RESULTADO DE EXERCÍCIOS FUTUROS", "", ""},
    {311, 247, "00970", 2, "PASSIVO REAL", "202+225+", ""},
    {311, 248, "00980", 2, "PATRIMÔNIO LÍQUIDO", "249+250+251+", ""},
    {311, 249, "00990", 4, "Patrimônio / Capital", "", "balco like '360000%'"},
    {311, 250, "01000", 4, "Reservas", "", ""},
    {311, 251, "01010", 4, "Resultado Acumulado", "", ""},
    {311, 252, "01020", 2, "PASSIVO COMPENSADO", "", "balco like '380000%'"},
};

const TField *col(TSQLQuery &q, int i);
// Amounts are summed in cents, exactly as the database sums its NUMERIC columns.
qint64 centavos(const TField *f) { return f->IsNull() ? 0 : qint64(std::llround(f->AsFloat() * 100.0)); }
// The pointer is borrowed from the query's field list, so it is used inside the row callback and
// not kept.
const TField *col(TSQLQuery &q, int i) { return q.Fields().at(size_t(i)).get(); }
// Cents go back to units when a line is filled, after the adding is done, so the sums carry no
// binary rounding.
double reais(qint64 c) { return double(c) / 100.0; }
// Turns a null column into a null string, which the lines treat as empty text.
QString texto(const TField *f) { return f->IsNull() ? QString() : f->AsString(); }

// Rounds to four decimals, as in 1.23456 to 1.2346; AvaliaFormula applies it to operands and to
// the result.
double quatroCasas(double v) { return std::round(v * 10000.0) / 10000.0; }


// The name tables the lines take their descriptions from, each read once.
struct Nomes {
    // Code to name. A line depends on whether its code is present here, not on the name having
    // text: a code with a null name still lets its line in.
    QHash<QString, QString> categoria, grupo, modalidade, elemento, funcao, subfuncao;
    // Name and related account of a nature, kept together because one query brings both. Not to be
    // confused with the Natureza further down, which holds the parts of a code.
    struct Natureza {
        QString nome, siconfi;
    };
    QHash<QString, Natureza> catec;
    QHash<QString, QString> siconfiFuncao;  // "ff.sss" -> the pair's first related account
    QHash<QString, QString> siconfiReceita; // CODRE -> related account

    // Has to run before the builders: with empty maps preencheNatureza and preencheFuncao would
    // refuse their lines, and the revenue lines would lose their accounts.
    void le(TSQLConnection &c, EstatisticasDCA *est)
    {
        // Column 0 is the key and column 1 the value. If a query returned a key twice, the later
        // row would replace the earlier one.
        auto mapa = [&](const char *sql, QHash<QString, QString> &m) {
            PercorreConsulta(c, QString::fromLatin1(sql), est, [&](TSQLQuery &q) {
                m.insert(texto(col(q, 0)), texto(col(q, 1)));
            });
        };
        mapa("SELECT CATEGORIA, NOME FROM TABCATEGORIA", categoria);
        mapa("SELECT GRUPO, NOME FROM TABGRUPO", grupo);
        mapa("SELECT MODALIDADE, NOME FROM TABMODALIDADE", modalidade);
        mapa("SELECT ELEMENTO, NOME FROM TABELEMENTO", elemento);
        mapa("SELECT FUNCAO, NOME FROM TABFUNCAO", funcao);
        mapa("SELECT SUBFUNCAO, NOME FROM TABSUBFUNCAO", subfuncao);
        mapa("SELECT CODRE, CONTA_SICONFI FROM RECTAB WHERE CONTA_SICONFI IS NOT NULL", siconfiReceita);
        // Natures without an account are read as well, since the name alone is enough for the line
        // to enter; its account is then empty.
        PercorreConsulta(c, QStringLiteral("SELECT CATEC, NOME, CONTA_SICONFI FROM TABCATEC"), est, [&](TSQLQuery &q) {
            catec.insert(texto(col(q, 0)), {texto(col(q, 1)), texto(col(q, 2))});
        });
        // The first related account of each pair, in key order.
        PercorreConsulta(c, QStringLiteral("SELECT FUNCAO, SUBFUNCAO, CONTA_SICONFI FROM TABFUNCAOSUBFUNCAO"
                                           " ORDER BY FUNCAO, SUBFUNCAO"),
                         est, [&](TSQLQuery &q) {
                             const QString k = texto(col(q, 0)) + u'.' + texto(col(q, 1));
                             // The insert is guarded because QHash::insert would replace the
                             // value, and the last row would win instead of the first.
                             if (!siconfiFuncao.contains(k))
                                 siconfiFuncao.insert(k, texto(col(q, 2)));
                         });
    }
};

// Cuts an account to the 20 characters that DefineCampos gives the SICONFI field.
QString corta20(const QString &s) { return s.left(20); }

// --- group 300: revenue collected in the year, at each level of its classification
void receitaPorNivel(TSQLConnection &c, int ano, const Nomes &nomes, std::vector<LinhaDCA> &out, EstatisticasDCA *est)
{
    // Serves both to add up equal entries and to order the lines: by code, then level, name and
    // account. As the name and the account are part of the key, a code that comes with two names
    // gives two lines.
    struct Chave {
        QString codigo;
        int ordem;
        QString nome;
        QString siconfi;
        bool operator<(const Chave &o) const
        {
            return std::tie(codigo, ordem, nome, siconfi) < std::tie(o.codigo, o.ordem, o.nome, o.siconfi);
        }
    };
    std::map<Chave, qint64> soma;
    // Leading blanks per level, so that the printed name shows its depth; level 6 starts after 16.
    static const int kBrancos[6] = {0, 3, 6, 9, 12, 16};
    // Order of a level among entries of the same code. Just the comparison in Chave uses it; it is
    // not copied to the line.
    static const int kOrdem[6] = {1, 2, 3, 4, 5, 7};
    // The columns are read by position below: 0 to 5 the codes, 6 to 11 the names in the same
    // level order, 12 the sum. A change to the list must keep these offsets.
    const QString sql = QStringLiteral(
        "SELECT R.N1, R.N2, R.N3, R.N4, R.N5, R.N6, R.NOME1, R.NOME2, R.NOME3, R.NOME4, R.NOME5, R.NOME6,"
        " SUM(R.ATUAL) FROM RECEITA_NIVEL(%1, %2) R JOIN RECDIS D ON D.FICHA = R.FICHA"
        " GROUP BY R.N1, R.N2, R.N3, R.N4, R.N5, R.N6, R.NOME1, R.NOME2, R.NOME3, R.NOME4, R.NOME5, R.NOME6")
                            .arg(DataSql(1, 1, ano), DataSql(31, 12, ano));
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        // An optional keeps a missing level apart from one whose code is empty text.
        std::optional<QString> n[6];
        for (int k = 0; k < 6; ++k)
            if (!col(q, k)->IsNull())
                n[k] = col(q, k)->AsString();
        const qint64 valor = centavos(col(q, 12));
        // The row's amount is added at each level that enters, so an upper code gathers what lies
        // under it: 10 under codes A and B and 5 under A and C give A 15, B 10 and C 5. Levels 1
        // and 2 enter without the comparison; if both carry the same code, their different order
        // values keep them as two lines.
        for (int k = 0; k < 6; ++k) {
            // A code repeated at the level above is listed only there; a
            // classification without a code at the level above (one that
            // skips a level) still lists its code, or its receipts would be
            // missing from their own line.
            const bool entra = n[k] && (k <= 1 || !n[k - 1] || *n[k] != *n[k - 1]);
            if (!entra)
                continue;
            // The blanks count towards the 80 characters of NOCAT, so a level 6 name keeps 64 of
            // its own. A null name gives an empty text without blanks.
            const TField *nome = col(q, 6 + k);
            const QString texto = nome->IsNull() ? QString() : (QString(kBrancos[k], u' ') + nome->AsString()).left(80);
            // A code without a related account gets an empty one from value() and still enters.
            soma[{*n[k], kOrdem[k], texto, nomes.siconfiReceita.value(*n[k])}] += valor;
        }
    });
    // The map is walked in key order, so SEQ follows the order of the codes, from 1 and without
    // gaps.
    int seq = 0;
    for (const auto &[k, v] : soma) {
        LinhaDCA l;
        l.seq = ++seq;
        l.norde = QStringLiteral("300");
        l.recur = l.codigo = k.codigo;
        l.nocat = k.nome;
        l.siconfi = corta20(k.siconfi);
        // The fifth value is left unset, not 0: Preenche then leaves VALOR4 null for this group.
        l.valor = {reais(v), 0.0, 0.0, 0.0, std::nullopt};
        out.push_back(std::move(l));
    }
}

// Committed, liquidated and paid amounts in cents, added up for a nature or for a function pair.
struct Execucao {
    qint64 emp = 0, liq = 0, pago = 0;
    // Tells whether the line has something to show. Groups 301 and 302 drop a line whose three
    // amounts are 0; amounts that cancel out to 0 in the sum count as 0.
    bool algum() const { return emp != 0 || liq != 0 || pago != 0; }
    void soma(const Execucao &o)
    {
        emp += o.emp;
        liq += o.liq;
        pago += o.pago;
    }
    // With 100 committed, 70 liquidated and 50 paid, the fourth value is (100 - 50) - (70 - 50) =
    // 30 and the fifth, liquidated but unpaid, is 70 - 50 = 20. The order is that of VALOR to
    // VALOR4.
    std::array<std::optional<double>, 5> valores() const
    {
        // Unpaid not processed: (committed - paid) - (liquidated - paid).
        return {reais(emp), reais(liq), reais(pago), reais((emp - pago) - (liq - pago)), reais(liq - pago)};
    }
};

// The parts of a nature code ("c.g.mm.ee.dd"): category, group, modality, element.
struct Natureza {
    // The cut is by position: "3.1.90.11.00" gives category 3, group 1, modality 90 and element
    // 11. A code that is too short gives empty parts, not an error.
    QString cat, grp, mod, ele;
    static Natureza de(const QString &c) { return {c.mid(0, 1), c.mid(2, 1), c.mid(4, 2), c.mid(7, 2)}; }
};

// Fills the codes and names of a nature line; false when a part has no name
// (the line drops out, as a missing name drops out of a join).
bool preencheNatureza(LinhaDCA &l, const QString &catec, const Natureza &p, const Nomes &nomes)
{
    // The five look-ups come before the first assignment, so a refused nature leaves the line as
    // it was.
    const auto cat = nomes.categoria.constFind(p.cat);
    const auto grp = nomes.grupo.constFind(p.grp);
    const auto mod = nomes.modalidade.constFind(p.mod);
    const auto ele = nomes.elemento.constFind(p.ele);
    const auto nat = nomes.catec.constFind(catec);
    if (cat == nomes.categoria.cend() || grp == nomes.grupo.cend() || mod == nomes.modalidade.cend() ||
        ele == nomes.elemento.cend() || nat == nomes.catec.cend())
        return false;
    l.recur = QStringLiteral("00900");
    l.codigo = p.cat;
    l.codigo1 = p.cat + u'.' + p.grp;
    l.codigo2 = l.codigo1 + u'.' + p.mod;
    l.codigo3 = l.codigo2 + u'.' + p.ele;
    l.codigo4 = catec;
    l.categoria = *cat;
    l.grupo = *grp;
    l.modalidade = *mod;
    l.elemento = *ele;
    l.nocat = nat->nome;
    l.siconfi = corta20(nat->siconfi);
    return true;
}

// Refuses the pair when either code has no name, like preencheNatureza. A missing account does not
// refuse it: SICONFI is then empty. RECUR is left to the caller, since groups 302 and 304 use
// different values.
bool preencheFuncao(LinhaDCA &l, const QString &funcao, const QString &subfuncao, const Nomes &nomes)
{
    const auto f = nomes.funcao.constFind(funcao);
    const auto s = nomes.subfuncao.constFind(subfuncao);
    if (f == nomes.funcao.cend() || s == nomes.subfuncao.cend())
        return false;
    l.codigo = funcao;
    l.codigo1 = funcao + u'.' + subfuncao;
    l.categoria = *f;
    l.nocat = *s;
    // CODIGO1 has the same "ff.sss" form as the keys that Nomes::le builds, so it can be used for
    // the look-up directly.
    l.siconfi = corta20(nomes.siconfiFuncao.value(l.codigo1));
    return true;
}

// One group's lines from its sums in key order, numbered from 1; `preenche`
// fills a line's codes and names and says whether it enters.
template <typename Chave, typename Soma, typename Preenche>
void linhasSomadas(const std::map<Chave, Soma> &somas, const QString &norde, std::vector<LinhaDCA> &out, Preenche &&preenche)
{
    // Counts the accepted lines and starts anew for each group. Groups that share a table
    // therefore repeat SEQ values, and NORDE is needed to tell them apart.
    int seq = 0;
    for (const auto &[chave, soma] : somas) {
        LinhaDCA l;
        // The line is a fresh one in each turn, so what a refusing `preenche` has already written
        // to it is thrown away.
        if (!preenche(l, chave, soma))
            continue;
        l.seq = ++seq;
        l.norde = norde;
        l.valor = soma.valores();
        out.push_back(std::move(l));
    }
}

// --- groups 301 (by nature) and 302 (by function and subfunction): one read of the year's execution
void despesa(TSQLConnection &c, int ano, const Nomes &nomes, std::vector<LinhaDCA> &re, std::vector<LinhaDCA> &de,
             EstatisticasDCA *est)
{
    // Two sums of the same rows: the query groups by nature and pair together, and each map adds
    // up over the part it does not keep.
    std::map<QString, Execucao> porNatureza;
    std::map<std::pair<QString, QString>, Execucao> porFuncao;
    const QString sql = QStringLiteral(
        "SELECT P.CATEC, D.FUNCAO, D.SUBFUNCAO, SUM(P.EMPATUAL), SUM(P.LIQATUAL), SUM(P.PAGOATUAL)"
        " FROM DESPESA_NIVEL(%1, %2) P JOIN DESDIS D ON D.FICHA = P.FICHA"
        " GROUP BY P.CATEC, D.FUNCAO, D.SUBFUNCAO")
                            .arg(DataSql(1, 1, ano), DataSql(31, 12, ano));
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        const Execucao e{centavos(col(q, 3)), centavos(col(q, 4)), centavos(col(q, 5))};
        // The two tests are independent. A row without a function still counts for its nature, and
        // a row without a nature still counts for its pair.
        if (!col(q, 0)->IsNull())
            porNatureza[col(q, 0)->AsString()].soma(e);
        if (!col(q, 1)->IsNull() && !col(q, 2)->IsNull())
            porFuncao[{col(q, 1)->AsString(), col(q, 2)->AsString()}].soma(e);
    });
    // Both groups drop lines without movement before looking for names. Group 301 goes to the
    // table in `re` and group 302 to the one in `de`.
    linhasSomadas(porNatureza, QStringLiteral("301"), re, [&](LinhaDCA &l, const QString &catec, const Execucao &e) {
        return e.algum() && preencheNatureza(l, catec, Natureza::de(catec), nomes);
    });
    linhasSomadas(porFuncao, QStringLiteral("302"), de, [&](LinhaDCA &l, const auto &fs, const Execucao &e) {
        l.recur = QStringLiteral("00030");
        return e.algum() && preencheFuncao(l, fs.first, fs.second, nomes);
    });
}

// --- groups 303 and 304: payments and cancellations of the unpaid commitments carried over
struct Restos {
    // Cents paid and cancelled, apart for commitments not processed (Np) and processed (P).
    qint64 pagoNp = 0, canceladoNp = 0, pagoP = 0, canceladoP = 0;
    void soma(const Restos &o)
    {
        pagoNp += o.pagoNp;
        canceladoNp += o.canceladoNp;
        pagoP += o.pagoP;
        canceladoP += o.canceladoP;
    }
    // The order fixes the columns: VALOR and VALOR1 are not processed, VALOR2 and VALOR3
    // processed, the paid amount before the cancelled one. VALOR4 stays null.
    std::array<std::optional<double>, 5> valores() const
    {
        return {reais(pagoNp), reais(canceladoNp), reais(pagoP), reais(canceladoP), std::nullopt};
    }
};

void restos(TSQLConnection &c, int ano, const Nomes &nomes, std::vector<LinhaDCA> &re, EstatisticasDCA *est)
{
    // Filled from one read, as in `despesa`, but here both groups end up in the same table.
    std::map<QString, Restos> porNatureza;
    std::map<std::pair<QString, QString>, Restos> porFuncao;
    // Processed ('S') and not processed (null or 'N'); any other mark counts in neither.
    const QString sql = QStringLiteral(
        "SELECT E.CATEC_ANT, E.CFPRO_ANT,"
        " CASE WHEN D.RPROC = 'S' THEN 'S' WHEN D.RPROC IS NULL OR D.RPROC = 'N' THEN 'N' ELSE 'X' END,"
        " SUM(S.VAPAG + S.VAPAGANULA), SUM(S.VADEMANULA)"
        " FROM CALCULA_SITUACAO_COM_ANULACAO(%1) S JOIN DESPES E ON E.PKEMP = S.PKEMP"
        " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.BALCO LIKE '3211%'"
        " GROUP BY 1, 2, 3")
                            .arg(DataSql(31, 12, ano));
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        const QString marca = col(q, 2)->AsString();
        const qint64 pago = centavos(col(q, 3)), cancelado = centavos(col(q, 4));
        // Starts at zero, and a row fills just one half of it. A row marked 'X' leaves both halves
        // at zero, which is how it counts in neither.
        Restos r;
        if (marca == u"N") {
            r.pagoNp = pago;
            r.canceladoNp = cancelado;
        } else if (marca == u"S") {
            r.pagoP = pago;
            r.canceladoP = cancelado;
        }
        // A row creates its key even when its amounts are zero, and the two calls below do not
        // test for zero, unlike groups 301 and 302: a nature or pair with zero amounts still gets
        // its line.
        if (!col(q, 0)->IsNull())
            porNatureza[col(q, 0)->AsString()].soma(r);
        if (!col(q, 1)->IsNull()) {
            // Cut by position, so "12.361" becomes the pair 12 and 361, the form in which the name
            // tables are searched.
            const QString cf = col(q, 1)->AsString();
            porFuncao[{cf.mid(0, 2), cf.mid(3, 3)}].soma(r);
        }
    });
    // Group 303 is appended before 304, and each numbers its lines from 1.
    linhasSomadas(porNatureza, QStringLiteral("303"), re, [&](LinhaDCA &l, const QString &catec, const Restos &) {
        return preencheNatureza(l, catec, Natureza::de(catec), nomes);
    });
    linhasSomadas(porFuncao, QStringLiteral("304"), re, [&](LinhaDCA &l, const auto &fs, const Restos &) {
        l.recur = QStringLiteral("00900");
        return preencheFuncao(l, fs.first, fs.second, nomes);
    });
}

// --- the balance sheet over the court's chart: one line per account of the closing balances
void patrimonialTce(TSQLConnection &c, std::vector<LinhaDCA> &out, EstatisticasDCA *est)
{
    // Classes 1 and 2 and the accounts 8110000 and 8120000 are read at month 14, classes 3 and 4
    // at month 13; the parentheses keep each month with its own classes. ORDER BY matters, because
    // SEQ is taken from the position of the row.
    const QString sql = QStringLiteral(
        "SELECT M.BALCO, T.CONTA_SICONFI, T.TITCO, T.D_C, T.TIPO, T.GRUPO, SUM(M.SALDO_FINAL)"
        " FROM CONPLA_TCE_MES M JOIN CONPLA_TCE T ON T.BALCO = M.BALCO"
        " WHERE (M.MES = 14 AND (M.BALCO LIKE '1%' OR M.BALCO LIKE '2%' OR M.BALCO LIKE '8110000%'"
        " OR M.BALCO LIKE '8120000%')) OR (M.MES = 13 AND (M.BALCO LIKE '3%' OR M.BALCO LIKE '4%'))"
        " GROUP BY M.BALCO, T.CONTA_SICONFI, T.TITCO, T.D_C, T.TIPO, T.GRUPO ORDER BY M.BALCO");
    // Counts the rows over all groups and does not start again at a new class. With 150 accounts
    // of class 1, the first of class 2 is row 151 and gets SEQ 351.
    int n = 0;
    PercorreConsulta(c, sql, est, [&](TSQLQuery &q) {
        const QString balco = col(q, 0)->AsString();
        const double saldo = reais(centavos(col(q, 6)));
        LinhaDCA l;
        ++n;
        // The first characters choose group, SEQ offset and sign. Class 1 and 811 go to group 310,
        // class 2 and 812 to 311, class 3 to 410 and the rest to 411. The sign is turned for 811,
        // 812 and classes 2 and 4, so a stored -500 in class 2 becomes 500. The last branch can
        // take what is left because the WHERE lets nothing but class 4 reach it.
        if (balco.startsWith(u'1')) {
            l.norde = QStringLiteral("310");
            l.seq = n;
            l.valor[0] = saldo;
        } else if (balco.startsWith(u"811")) {
            l.norde = QStringLiteral("310");
            l.seq = n;
            l.valor[0] = -saldo;
        } else if (balco.startsWith(u'2') || balco.startsWith(u"812")) {
            l.norde = QStringLiteral("311");
            l.seq = n + 200;
            l.valor[0] = -saldo;
        } else if (balco.startsWith(u'3')) {
            l.norde = QStringLiteral("410");
            l.seq = n + 400;
            l.valor[0] = saldo;
        } else {
            l.norde = QStringLiteral("411");
            l.seq = n + 600;
            l.valor[0] = -saldo;
        }
        l.recur = l.codigo = balco;
        const QString titulo = texto(col(q, 2));
        // Accounts of type A are set in by five blanks under the headings; the blanks are part of
        // the stored title.
        l.nocat = texto(col(q, 4)) == u"A" ? QStringLiteral("     ") + titulo : titulo;
        l.siconfi = corta20(texto(col(q, 1)));
        // Set to 0, not left unset, so VALOR1 to VALOR3 are filled in the dataset; VALOR4 remains
        // null.
        l.valor[1] = l.valor[2] = l.valor[3] = 0.0;
        out.push_back(std::move(l));
    });
}

// --- the balance sheet over the own chart: the built-in lines, the ledger sums of their filters
void patrimonialProprio(TSQLConnection &c, std::vector<LinhaDCA> &out, EstatisticasDCA *est)
{
    // Parallel lists: the i-th SUM of the statement belongs to the line at position comFiltro[i].
    // Both must grow in the same step, as they do below.
    QStringList somas;
    std::vector<size_t> comFiltro;
    for (const LinhaPropria &p : kLinhasProprias) {
        LinhaDCA l;
        l.norde = QString::number(p.norde);
        l.seq = p.seq;
        l.recur = QString::fromLatin1(p.recur);
        // The titles have accents and are decoded as UTF-8; read as Latin-1 they would come out
        // garbled.
        l.nocat = QString(p.brancos, u' ') + QString::fromUtf8(p.nocat);
        l.filtro = QString::fromUtf8(p.filtro);
        l.calculo = QString::fromUtf8(p.calculo);
        // Starts at 0 so that a line without a filter has a value when a formula adds it.
        l.valor[0] = l.valor[1] = l.valor[2] = 0.0;
        if (l.linhaFiltro()) {
            // The filters are this program's own constants, never outside text.
            somas << QStringLiteral("SUM(CASE WHEN (%1) THEN SALDO END)").arg(l.filtro);
            // Keeps the position and not a pointer, because `out` still grows and may move its
            // lines.
            comFiltro.push_back(out.size());
        }
        out.push_back(std::move(l));
    }
    // Every filter's sum in one read of the ledger; a filter that selects no account gives 0.
    PercorreConsulta(c, QStringLiteral("SELECT ") + somas.join(QStringLiteral(", ")) + QStringLiteral(" FROM CONPLA"), est,
                     [&](TSQLQuery &q) {
                         // Without GROUP BY the statement returns one row, so this loop runs once.
                         // A SUM over no account is null, which centavos turns into 0.
                         for (size_t i = 0; i < comFiltro.size(); ++i)
                             out[comFiltro[i]].valor[0] = reais(centavos(col(q, int(i))));
                     });
}

} // namespace

const std::vector<LinhaPropria> &LinhasPlanoProprio() { return kLinhasProprias; }

// An operator comes after its operand, and the terms are applied from left to right, starting at
// 0, without precedence. "26+28+29-" with 100, 20 and 5 goes 0 + 100 = 100, then 120, then 115.
double AvaliaFormula(const QString &calculo, const std::function<std::optional<double>(int seq)> &valorDe)
{
    double total = 0.0;
    QString termo;
    for (const QChar ch : calculo) {
        if (ch != u'+' && ch != u'-' && ch != u'*' && ch != u'/') {
            termo += ch;
            continue;
        }
        bool ok = false;
        const int seq = termo.trimmed().toInt(&ok);
        termo.clear();
        // A term that is not a whole number is skipped together with its operator, and the running
        // total stays as it is.
        if (!ok)
            continue;
        const std::optional<double> v = valorDe(seq);
        // A SEQ that the look-up does not know is skipped as well, instead of counting as 0: with
        // '*' a 0 would wipe out the total.
        if (!v)
            continue;
        const double x = quatroCasas(*v);
        switch (ch.unicode()) {
        case u'+': total += x; break;
        case u'-': total -= x; break;
        case u'*': total *= x; break;
        // Dividing by zero sets the total to 0, so no infinity or NaN reaches the table.
        default: total = x == 0.0 ? 0.0 : total / x; break;
        }
    }
    return quatroCasas(total);
}

// Fills the formula lines in place, in the first `colunas` values. A column is worked out from the
// same column of the lines named. `passagens` is how many times the whole set is walked, for
// formulas that point to lines worked out later in the walk.
void TGeraDCA::CalculaFormulas(std::vector<LinhaDCA> &linhas, int colunas, int passagens)
{
    // The look-up sees every result as soon as it is computed; a SEQ that
    // repeats across groups finds its first line in SEQ order.
    std::vector<size_t> ordem(linhas.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    // Sorts positions and leaves the lines where they are, so the caller's order of groups
    // survives. The stable sort keeps lines of equal SEQ in that order.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return linhas[a].seq < linhas[b].seq; });
    QHash<int, size_t> porSeq;
    for (size_t i : ordem)
        if (!porSeq.contains(linhas[i].seq))
            porSeq.insert(linhas[i].seq, i);
    for (int p = 0; p < passagens; ++p) {
        for (auto it = ordem.rbegin(); it != ordem.rend(); ++it) {
            LinhaDCA &l = linhas[*it];
            if (!l.linhaFormula())
                continue;
            for (int col = 0; col < colunas; ++col) {
                // The look-up reads the lines themselves, not a copy taken before the pass, which
                // is how a result just stored feeds the next formula.
                l.valor[col] = AvaliaFormula(l.calculo, [&](int seq) -> std::optional<double> {
                    const auto f = porSeq.constFind(seq);
                    if (f == porSeq.cend())
                        return std::nullopt;
                    return linhas[*f].v(col);
                });
            }
        }
    }
}

TabelasDCA TGeraDCA::Calcula(TSQLConnection &conexao, int exercicio, bool usaPlanoTCE, EstatisticasDCA *est)
{
    Nomes nomes;
    // The builders below take the names from here, so this read comes first.
    nomes.le(conexao, est);
    TabelasDCA t;
    receitaPorNivel(conexao, exercicio, nomes, t.receita, est);
    // Group 301 goes into the revenue table before 303 and 304.
    despesa(conexao, exercicio, nomes, t.receita, t.despesa, est);
    // Completes the revenue table, whose lines now stand in the order 300, 301, 303, 304. Where
    // SEQ values repeat, this order decides which line comes first in the stable sorts.
    restos(conexao, exercicio, nomes, t.receita, est);
    // The two builders exclude each other: the court chart brings its balances account by account,
    // the own chart uses the built-in lines and needs their formulas resolved afterwards.
    if (usaPlanoTCE)
        patrimonialTce(conexao, t.patrimonial, est);
    else
        patrimonialProprio(conexao, t.patrimonial, est);
    CalculaFormulas(t.receita, 3, 1);
    CalculaFormulas(t.despesa, 3, 1);
    // The court-chart lines carry their balances and no formula.
    CalculaFormulas(t.patrimonial, 1, 2);
    return t;
}

void TGeraDCA::DefineCampos(TClientDataSet &cds)
{
    TFieldDefs &d = cds.FieldDefs();
    // Clears earlier definitions, so that a dataset filled a second time does not get its fields
    // twice.
    d.clear();
    d.Add(QStringLiteral("SEQ"), ftInteger);
    d.Add(QStringLiteral("NORDE"), ftString, 3);
    d.Add(QStringLiteral("RECUR"), ftString, 5);
    d.Add(QStringLiteral("CODIGO"), ftString, 30);
    // The 20 of SICONFI and the 80 of NOCAT match the cuts made by corta20 and receitaPorNivel; a
    // change of size here needs the same change there.
    for (const char *c : {"CODIGO1", "CODIGO2", "CODIGO3", "CODIGO4", "SICONFI"})
        d.Add(QString::fromLatin1(c), ftString, 20);
    for (const char *c : {"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "NOCAT"})
        d.Add(QString::fromLatin1(c), ftString, 80);
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("CALCULO"), ftString, 90);
    for (const char *c : {"VALOR", "VALOR1", "VALOR2", "VALOR3", "VALOR4", "VALOR5"})
        d.Add(QString::fromLatin1(c), ftFloat);
}

namespace {
// Position i names the field of LinhaDCA::valor[i]. The first has no number, so valor[1] is VALOR1
// and valor[0] is VALOR.
const char *const kValores[5] = {"VALOR", "VALOR1", "VALOR2", "VALOR3", "VALOR4"};

// Text fields of the layout with their members, in layout order.
const std::vector<std::pair<const char *, QString LinhaDCA::*>> &camposTexto()
{
    // Preenche and Le both walk this list, so a text field added here is written and read back
    // alike. Its name must also be defined in DefineCampos.
    static const std::vector<std::pair<const char *, QString LinhaDCA::*>> c = {
        {"NORDE", &LinhaDCA::norde},           {"RECUR", &LinhaDCA::recur},       {"CODIGO", &LinhaDCA::codigo},
        {"CODIGO1", &LinhaDCA::codigo1},       {"CODIGO2", &LinhaDCA::codigo2},   {"CODIGO3", &LinhaDCA::codigo3},
        {"CODIGO4", &LinhaDCA::codigo4},       {"SICONFI", &LinhaDCA::siconfi},   {"CATEGORIA", &LinhaDCA::categoria},
        {"GRUPO", &LinhaDCA::grupo},           {"MODALIDADE", &LinhaDCA::modalidade}, {"ELEMENTO", &LinhaDCA::elemento},
        {"NOCAT", &LinhaDCA::nocat},           {"FILTRO", &LinhaDCA::filtro},     {"CALCULO", &LinhaDCA::calculo},
    };
    return c;
}
} // namespace

void TGeraDCA::Preenche(const std::vector<LinhaDCA> &linhas, TClientDataSet &cds)
{
    // The dataset is closed before its fields are redefined, and CreateDataSet then opens it empty
    // with the new layout; former records do not remain.
    cds.Close();
    DefineCampos(cds);
    cds.CreateDataSet();
    for (const LinhaDCA &l : linhas) {
        cds.Append();
        cds.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
        // Empty texts are not written, so the field stays null in the record.
        for (const auto &[nome, membro] : camposTexto())
            if (!(l.*membro).isEmpty())
                cds.FieldByName(QString::fromLatin1(nome))->SetAsString(l.*membro);
        // An unset value stays null, which keeps "does not apply" apart from an amount of 0 when
        // Le reads it back.
        for (int i = 0; i < 5; ++i)
            if (l.valor[i])
                cds.FieldByName(QString::fromLatin1(kValores[i]))->SetAsFloat(*l.valor[i]);
        cds.Post();
    }
    // Orders by SEQ alone and leaves the dataset on its first record for whoever reads it next.
    cds.SetIndexFieldNames(QStringLiteral("SEQ"));
    cds.First();
}

// The reverse of Preenche. Lines come in SEQ order, so in the revenue table those of different
// groups are mixed; LinhasDoGrupo separates them again. The dataset keeps the SEQ index and is
// left at its end.
std::vector<LinhaDCA> TGeraDCA::Le(TClientDataSet &cds)
{
    std::vector<LinhaDCA> out;
    cds.SetIndexFieldNames(QStringLiteral("SEQ"));
    for (cds.First(); !cds.Eof(); cds.Next()) {
        LinhaDCA l;
        l.seq = cds.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        for (const auto &[nome, membro] : camposTexto())
            l.*membro = cds.FieldByName(QString::fromLatin1(nome))->AsString();
        for (int i = 0; i < 5; ++i) {
            // Null is tested before reading, because AsFloat would give a number and an unset
            // value would come back as set.
            const TField *f = cds.FieldByName(QString::fromLatin1(kValores[i]));
            if (!f->IsNull())
                l.valor[i] = f->AsFloat();
        }
        out.push_back(std::move(l));
    }
    return out;
}

// The three datasets are filled completely before the one call that stores them, so an error while
// filling leaves the stored tables untouched. They are locals passed by address, valid for the
// duration of that call.
void TGeraDCA::Grava(rreo::IStoredTables &tabelas, const TabelasDCA &t)
{
    TClientDataSet re(QStringLiteral("cdsDCARe")), de(QStringLiteral("cdsDCADe")), pa(QStringLiteral("cdsDCAPa"));
    Preenche(t.receita, re);
    Preenche(t.despesa, de);
    Preenche(t.patrimonial, pa);
    tabelas.saveTogether({{kTabelaReceita, &re}, {kTabelaDespesa, &de}, {kTabelaPatrimonial, &pa}});
}

// One missing table is enough to recalculate, and then nothing is asked. With the three present
// the answer of `pergunta` decides; without a callback the stored tables are used.
bool TGeraDCA::PrecisaRecalcular(rreo::IStoredTables &tabelas, const std::function<bool()> &pergunta)
{
    for (const QString &k : {kTabelaReceita, kTabelaDespesa, kTabelaPatrimonial})
        if (!tabelas.exists(k))
            return true;
    return pergunta && pergunta();
}

std::vector<LinhaDCA> TGeraDCA::LinhasDoGrupo(const std::vector<LinhaDCA> &linhas, const QStringList &nordes)
{
    std::vector<LinhaDCA> out;
    for (const LinhaDCA &l : linhas)
        if (nordes.contains(l.norde))
            out.push_back(l);
    std::stable_sort(out.begin(), out.end(), [](const LinhaDCA &a, const LinhaDCA &b) { return a.seq < b.seq; });
    return out;
}

} // namespace siconfi
