/*
 * Generates the nine LDO annex tables and stores each as one XML document in XMLFORFILES, under
 * its file name. Each block fills a Tabela in memory row by row and then writes it with grava; one
 * transaction covers all nine. The figures are shares of a single drawn total revenue, moved
 * between years by one growth rate. Every table gets its full set of rows for the exercise and one
 * or a few for the year before. The blocks share one random sequence, so a draw added or moved in
 * one changes the figures of those after it.
 */
#include "sqlset/demo/DemoLDO.h"
#include "sqlset/demo/DemoRng.h"

#include "platform/data/DataPacket.h"
#include "sqlset/fb/FbClient.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace sqlset::demo {

namespace {

constexpr int kSaltLDO = 160;

// Halves round away from zero, so a negative variation rounds like a positive one: -0.125 gives
// -0.13.
double reais(double v) { return std::round(v * 100.0) / 100.0; }
// Percentages keep three decimals: 1 / 11 * 100 becomes 9.091.
double pct(double v) { return std::round(v * 1000.0) / 1000.0; }

// One LDO table: ANO, COD, SQL, TOT, then its own fields.
class Tabela {
public:
    // The order of the fields is fixed here: the four common ones, the texts, TIPO when asked for,
    // then the values. Rows are matched to it by position alone, so linha must receive its values
    // in this same order.
    Tabela(QString chave, const QList<QPair<QString, int>> &textos, const QStringList &valores, bool tipo = false)
        : m_chave(std::move(chave))
    {
        m_p.fields.Add(QStringLiteral("ANO"), ftInteger);
        m_p.fields.Add(QStringLiteral("COD"), ftInteger);
        m_p.fields.Add(QStringLiteral("SQL"), ftString, 256);
        m_p.fields.Add(QStringLiteral("TOT"), ftString, 256);
        for (const auto &[nome, largura] : textos)
            m_p.fields.Add(nome, ftString, largura);
        if (tipo)
            m_p.fields.Add(QStringLiteral("TIPO"), ftInteger);
        for (const QString &v : valores)
            m_p.fields.Add(v, ftFloat);
    }
    // The row's own fields in definition order after ANO, COD, SQL and TOT.
    void linha(int ano, int cod, const QVariantList &proprios)
    {
        PacketRow r;
        // SQL and TOT stay null in every row.
        r.values = {ano, cod, QVariant(), QVariant()};
        r.values += proprios;
        // Catches a missing or surplus value, but not two values swapped, since the types are not
        // compared.
        if (r.values.size() != m_p.fields.size())
            throw std::logic_error("demo LDO: row of the wrong width");
        for (int i = 0; i < r.values.size(); ++i) {
            const TFieldDef &f = m_p.fields.at(i);
            // Length is counted in QString characters, so an accented letter in the usual composed
            // form counts as one. Some texts fill their field exactly, such as the 50 characters
            // of the LDOATIVOS.XML heading for COD 5; a longer wording would throw and stop the
            // run before the commit.
            if (f.DataType == ftString && r.values.at(i).toString().size() > f.Size)
                throw std::logic_error(("demo LDO: text too long for " + f.Name).toStdString());
        }
        m_p.rows.push_back(r);
    }
    // Turns the whole packet into one XML value, so it has to come after the last linha of the
    // table; rows added later would not be stored.
    void grava(fb::Attachment &att, fb::Transaction &tr) const
    {
        fb::Statement st(att, tr, QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"));
        st.setParams({m_chave, m_p.toXml()});
        st.execute(tr);
    }

private:
    QString m_chave;
    DataPacket m_p;
};

// COD minus 1 is the index both here and in kFatorMetas, so the two lists must keep the same order
// and length. The loops to 8 and 16 and the remainder by 8 below rely on eight lines.
const QStringList kLinhasMetas = {
    QStringLiteral("Receita Total"),
    QStringLiteral("Receitas Primárias (I)"),
    QStringLiteral("Despesa Total"),
    QStringLiteral("Despesas Primárias (II)"),
    QStringLiteral("Resultado Primário (III) = (I - II)"),
    QStringLiteral("Resultado Nominal"),
    QStringLiteral("Dívida Pública Consolidada"),
    QStringLiteral("Dívida Consolidada Líquida"),
};
// Each line's share of the total revenue.
const double kFatorMetas[] = {1.0, 0.97, 0.99, 0.95, 0.02, 0.004, 0.12, 0.08};

} // namespace

void writeLDO(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltLDO));
    // Between 150 and 190 million, in steps of a thousand. Every amount below is derived from it
    // except the proceeds of asset sales, which have ranges of their own.
    const double receita = 150000000.0 + rng.range(0, 40000) * 1000.0; // the exercise's total revenue
    const double crescimento = 1.0 + rng.range(30, 70) / 1000.0;        // a year's growth
    const double inflacao = 1.0 + rng.range(35, 55) / 1000.0;
    // One GDP figure, 11 to 14 times the revenue, serves as the divisor for all years, so the
    // percentages of later years rise with the amounts.
    const double pib = receita * rng.range(11, 14);
    // The revenue of the exercise plus k years (k may be negative).
    auto ano = [&](double fator, int k) { return receita * fator * std::pow(crescimento, k); };
    const int anterior = year - 1;

    fb::Transaction tr(att);

    // AMF I: the targets of the exercise and the two following ones.
    {
        QList<QPair<QString, int>> textos{{QStringLiteral("ESP"), 50}};
        Tabela t(QStringLiteral("LDOMETAS.XML"), textos,
                 {QStringLiteral("VCRRA"), QStringLiteral("VCSTA"), QStringLiteral("VPIBA"), QStringLiteral("VCRRB"),
                  QStringLiteral("VCSTB"), QStringLiteral("VPIBB"), QStringLiteral("VCRRC"), QStringLiteral("VCSTC"),
                  QStringLiteral("VPIBC")});
        auto linha = [&](int exercicio, int cod, double escala) {
            QVariantList v{kLinhasMetas.at(cod - 1)};
            for (int k = 0; k < 3; ++k) {
                const double corrente = reais(ano(kFatorMetas[cod - 1] * escala, k));
                v << corrente << reais(corrente / std::pow(inflacao, k)) << pct(corrente / pib * 100.0);
            }
            t.linha(exercicio, cod, v);
        };
        linha(anterior, 1, 0.94);
        linha(anterior, 2, 0.94);
        for (int cod = 1; cod <= 8; ++cod)
            linha(year, cod, 1.0);
        t.grava(att, tr);
    }
    // AMF II: the targets of two years before against what was achieved.
    {
        Tabela t(QStringLiteral("LDOAVA.XML"), {{QStringLiteral("ESP"), 50}},
                 {QStringLiteral("VPREA"), QStringLiteral("VPIBA"), QStringLiteral("VMREB"), QStringLiteral("VPIBB"),
                  QStringLiteral("VCBAC"), QStringLiteral("VCA1C")});
        auto linha = [&](int exercicio, int cod) {
            // The offset is -2 for the exercise and -3 for the year before, so each row looks two
            // years back from its own ANO.
            const double previsto = reais(ano(kFatorMetas[cod - 1], exercicio - year - 2));
            // Achieved is 92 to 106 per cent of the target. A target of 100,000,000 with a draw of
            // 950 gives 95,000,000, a variation of -5,000,000 and -5 per cent.
            const double realizado = reais(previsto * rng.range(920, 1060) / 1000.0);
            const double variacao = reais(realizado - previsto);
            t.linha(exercicio, cod,
                    {kLinhasMetas.at(cod - 1), previsto, pct(previsto / pib * 100.0), realizado, pct(realizado / pib * 100.0),
                     variacao, previsto != 0 ? pct(variacao / previsto * 100.0) : 0.0});
        };
        linha(anterior, 1);
        for (int cod = 1; cod <= 8; ++cod)
            linha(year, cod);
        t.grava(att, tr);
    }
    // AMF III: the targets of N-3 to N+2 at current prices (COD 1-8) and at
    // constant prices (COD 9-16), with each year's variation.
    {
        Tabela t(QStringLiteral("LDOCOMPARA.XML"), {{QStringLiteral("ESP"), 50}},
                 {QStringLiteral("VANO1"), QStringLiteral("VANO2"), QStringLiteral("VPER1"), QStringLiteral("VANO3"),
                  QStringLiteral("VPER2"), QStringLiteral("VANO4"), QStringLiteral("VPER3"), QStringLiteral("VANO5"),
                  QStringLiteral("VPER4"), QStringLiteral("VANO6"), QStringLiteral("VPER5")});
        auto linha = [&](int exercicio, int cod) {
            // COD 9 to 16 reuse the eight labels and factors: COD 9 maps to index 0, COD 16 to
            // index 7.
            const int l = (cod - 1) % 8;
            const bool constantes = cod > 8;
            QVariantList v{kLinhasMetas.at(l)};
            double antes = 0;
            // Six years give six values and five variations, eleven in all, in the field order:
            // the first value stands alone and each later one is followed by its variation.
            for (int k = -3; k <= 2; ++k) {
                double valor = ano(kFatorMetas[l], k) * rng.range(970, 1030) / 1000.0;
                // Constant prices here are those of N-3, the first column, which is therefore
                // divided by 1; N+2 is divided by five years of inflation. Each cell has its own
                // draw, so a constant row is not the exact deflation of its current one.
                if (constantes)
                    valor /= std::pow(inflacao, k + 3);
                valor = reais(valor);
                v << valor;
                if (k > -3)
                    v << (antes != 0 ? pct((valor / antes - 1.0) * 100.0) : 0.0);
                // Keeps the rounded value, so the next variation agrees with the two amounts
                // stored. From 100.00 to 104.50 it is 4.5.
                antes = valor;
            }
            t.linha(exercicio, cod, v);
        };
        linha(anterior, 1);
        linha(anterior, 9);
        for (int cod = 1; cod <= 16; ++cod)
            linha(year, cod);
        t.grava(att, tr);
    }
    // AMF IV: the net worth of N-2 to N-4 (COD 1-3) and the pension
    // regime's (COD 4-6), each line with its share of the year's total.
    {
        Tabela t(QStringLiteral("LDOPATR.XML"), {{QStringLiteral("ESP"), 50}},
                 {QStringLiteral("VANO1"), QStringLiteral("VPER1"), QStringLiteral("VANO2"), QStringLiteral("VPER2"),
                  QStringLiteral("VANO3"), QStringLiteral("VPER3")});
        const QStringList linhas = {QStringLiteral("Patrimônio/Capital"), QStringLiteral("Reservas"),
                                    QStringLiteral("Resultado Acumulado")};
        // Works in two passes, because a share needs the total of its year and that is known only
        // after all three lines are drawn. The factors 1, 0.08 and 0.25 add up to 1.33, which puts
        // the shares near 75, 6 and 19 per cent. The base must be positive, as the totals are
        // divisors.
        auto parte = [&](int exercicio, int primeiro, double base) {
            double v[3][3];
            double total[3] = {0, 0, 0};
            for (int l = 0; l < 3; ++l)
                for (int k = 0; k < 3; ++k) {
                    // k = 0 is N-2 and k = 2 is N-4, so the columns run from the newest year to
                    // the oldest.
                    v[l][k] = reais(base * (l == 0 ? 1.0 : l == 1 ? 0.08 : 0.25) * std::pow(crescimento, -2 - k) *
                                    rng.range(950, 1050) / 1000.0);
                    total[k] += v[l][k];
                }
            for (int l = 0; l < 3; ++l) {
                QVariantList r{linhas.at(l)};
                for (int k = 0; k < 3; ++k)
                    r << v[l][k] << pct(v[l][k] / total[k] * 100.0);
                t.linha(exercicio, primeiro + l, r);
            }
        };
        parte(anterior, 1, receita * 0.55);
        parte(year, 1, receita * 0.6);
        // Starting at COD 4 puts the pension regime's three lines right after the general ones in
        // the same table.
        parte(year, 4, receita * 0.18);
        t.grava(att, tr);
    }
    // AMF V: what the sale of assets brought (COD 1-4) and where it went (COD 5-10).
    {
        Tabela t(QStringLiteral("LDOATIVOS.XML"), {{QStringLiteral("ESP"), 50}},
                 {QStringLiteral("VANO1"), QStringLiteral("VANO2"), QStringLiteral("VANO3")});
        double moveis[3], imoveis[3], intangiveis[3], investimentos[3], inversoes[3], amortizacao[3];
        for (int k = 0; k < 3; ++k) {
            moveis[k] = reais(rng.range(80000, 400000));
            imoveis[k] = reais(rng.range(200000, 1500000));
            // The middle column is a fixed zero and takes no draw, so there is an example of a
            // year without such sales.
            intangiveis[k] = k == 1 ? 0.0 : reais(rng.range(0, 60000));
            // The three uses are shares of movable plus immovable proceeds, leaving out the
            // intangible ones. Together they come to between 55 and 105 per cent of that sum, so
            // the balance in COD 10 can also be negative.
            investimentos[k] = reais((moveis[k] + imoveis[k]) * rng.range(50, 80) / 100.0);
            inversoes[k] = reais((moveis[k] + imoveis[k]) * rng.range(0, 10) / 100.0);
            amortizacao[k] = reais((moveis[k] + imoveis[k]) * rng.range(5, 15) / 100.0);
        }
        // Builds the three year columns as a + sinal * (b + c), a null pointer counting as zero.
        // The sign applies to both b and c: with -1, 1,000,000 and 850,000 give 150,000.
        auto tres = [](const double *a, const double *b = nullptr, const double *c = nullptr, double sinal = 1) {
            QVariantList r;
            for (int k = 0; k < 3; ++k)
                r << reais(a[k] + sinal * ((b ? b[k] : 0) + (c ? c[k] : 0)));
            return r;
        };
        double receitas[3], aplicacoes[3];
        for (int k = 0; k < 3; ++k) {
            // Totals are summed from the rounded parts, so COD 1 equals COD 2 to 4, and COD 5
            // equals COD 7 to 9.
            receitas[k] = moveis[k] + imoveis[k] + intangiveis[k];
            aplicacoes[k] = investimentos[k] + inversoes[k] + amortizacao[k];
        }
        t.linha(anterior, 1, QVariantList{QStringLiteral("RECEITAS DE CAPITAL - ALIENAÇÃO DE ATIVOS (I)")} + tres(imoveis));
        t.linha(year, 1, QVariantList{QStringLiteral("RECEITAS DE CAPITAL - ALIENAÇÃO DE ATIVOS (I)")} + tres(receitas));
        t.linha(year, 2, QVariantList{QStringLiteral("Alienação de Bens Móveis")} + tres(moveis));
        t.linha(year, 3, QVariantList{QStringLiteral("Alienação de Bens Imóveis")} + tres(imoveis));
        t.linha(year, 4, QVariantList{QStringLiteral("Alienação de Bens Intangíveis")} + tres(intangiveis));
        t.linha(year, 5, QVariantList{QStringLiteral("APLICAÇÃO DOS RECURSOS DA ALIENAÇÃO DE ATIVOS (II)")} + tres(aplicacoes));
        // Capital expense is the only use listed, so it repeats the total of the line above.
        t.linha(year, 6, QVariantList{QStringLiteral("DESPESAS DE CAPITAL")} + tres(aplicacoes));
        t.linha(year, 7, QVariantList{QStringLiteral("Investimentos")} + tres(investimentos));
        t.linha(year, 8, QVariantList{QStringLiteral("Inversões Financeiras")} + tres(inversoes));
        t.linha(year, 9, QVariantList{QStringLiteral("Amortização da Dívida")} + tres(amortizacao));
        t.linha(year, 10, QVariantList{QStringLiteral("SALDO FINANCEIRO (III) = (I - II)")} + tres(receitas, aplicacoes, nullptr, -1));
        t.grava(att, tr);
    }
    // AMF VI: the pension regime's revenue (COD 1-8) and expense (COD 20-25).
    {
        Tabela t(QStringLiteral("LDORPPS.XML"), {{QStringLiteral("ESP"), 50}},
                 {QStringLiteral("VANO1"), QStringLiteral("VANO2"), QStringLiteral("VANO3")});
        const double folha = receita * 0.035;
        // Columns run from N-4 to N-2, oldest first, the reverse of LDOPATR.XML. Each value varies
        // by up to 4 per cent on its own.
        auto serie = [&](double fator) {
            QVariantList r;
            for (int k = -4; k <= -2; ++k)
                r << reais(folha * fator * std::pow(crescimento, k) * rng.range(960, 1040) / 1000.0);
            return r;
        };
        // The first factor is the total. The six detail factors add up to the 0.98 of current
        // revenue, so a new line means adjusting the others to keep that sum.
        const QList<QPair<QString, double>> receitas = {
            {QStringLiteral("RECEITAS PREVIDENCIÁRIAS - RPPS (I)"), 1.0},
            {QStringLiteral("Receitas Correntes"), 0.98},
            {QStringLiteral("Contribuição do Servidor Ativo"), 0.36},
            {QStringLiteral("Contribuição do Servidor Inativo"), 0.03},
            {QStringLiteral("Contribuição do Pensionista"), 0.01},
            {QStringLiteral("Receita Patrimonial"), 0.12},
            {QStringLiteral("Compensação Previdenciária do RGPS para o RPPS"), 0.04},
            {QStringLiteral("Contribuição Patronal"), 0.42},
        };
        // The four detail factors add up to 0.86, and 1.0 - 0.86 gives the 0.14 of the result. As
        // every row has its own draws, the stored amounts follow these sums only approximately.
        const QList<QPair<QString, double>> despesas = {
            {QStringLiteral("DESPESAS PREVIDENCIÁRIAS - RPPS (II)"), 0.86},
            {QStringLiteral("Administração"), 0.03},
            {QStringLiteral("Aposentadorias"), 0.62},
            {QStringLiteral("Pensões"), 0.18},
            {QStringLiteral("Outros Benefícios Previdenciários"), 0.03},
            {QStringLiteral("RESULTADO PREVIDENCIÁRIO (III) = (I - II)"), 0.14},
        };
        t.linha(anterior, 1, QVariantList{receitas.first().first} + serie(0.95));
        for (int i = 0; i < receitas.size(); ++i)
            t.linha(year, 1 + i, QVariantList{receitas.at(i).first} + serie(receitas.at(i).second));
        // Expenses start at COD 20, well clear of the revenue codes, which end at 8.
        for (int i = 0; i < despesas.size(); ++i)
            t.linha(year, 20 + i, QVariantList{despesas.at(i).first} + serie(despesas.at(i).second));
        t.grava(att, tr);
    }
    // AMF VII: the waived revenue of N to N+2 and how it is made up for.
    {
        Tabela t(QStringLiteral("LDORENUNCIA.XML"),
                 {{QStringLiteral("TRIBUTO"), 50}, {QStringLiteral("SETOR"), 50}, {QStringLiteral("COMPE"), 15}},
                 {QStringLiteral("VANO1"), QStringLiteral("VANO2"), QStringLiteral("VANO3")});
        struct R {
            // COMPE holds only 15 characters, which "Aumento da base" fills exactly.
            const char *tributo, *setor, *compe;
            double fator;
        };
        const R linhas[] = {
            {"IPTU", "Aposentados e pensionistas de baixa renda", "Aumento da base", 0.0012},
            {"ISSQN", "Microempreendedores individuais", "Fiscalização", 0.0008},
            {"ITBI", "Programa habitacional de interesse social", "Atualiz. PGV", 0.0004},
            {"Taxas", "Entidades assistenciais sem fins lucrativos", "Não se aplica", 0.0002},
        };
        auto linha = [&](int exercicio, int cod, const R &r) {
            QVariantList v{QString::fromUtf8(r.tributo), QString::fromUtf8(r.setor), QString::fromUtf8(r.compe)};
            // For a revenue of 160,000,000, the IPTU factor of 0.0012 gives about 192,000 in the
            // first column, within 5 per cent; the next two add a year's growth each.
            for (int k = 0; k < 3; ++k)
                v << reais(ano(r.fator, k) * rng.range(950, 1050) / 1000.0);
            t.linha(exercicio, cod, v);
        };
        linha(anterior, 1, linhas[0]);
        for (int i = 0; i < 4; ++i)
            linha(year, i + 1, linhas[i]);
        t.grava(att, tr);
    }
    // AMF VIII: the room for new continued mandatory expenses.
    {
        Tabela t(QStringLiteral("LDOMARGEM.XML"), {{QStringLiteral("EVENTO"), 50}}, {QStringLiteral("VANO1")});
        // Each step is rounded before the next uses it, so the lines add up to the cent. An
        // increase of 4,800,000 less 720,000 and 960,000 leaves 3,120,000; with a reduction of
        // 480,000 the gross margin is 3,600,000, and using 45 per cent of it, 1,620,000, leaves
        // 1,980,000.
        const double aumento = reais(receita * rng.range(20, 40) / 1000.0);
        const double constitucionais = reais(aumento * 0.15);
        const double fundeb = reais(aumento * 0.2);
        const double saldo = reais(aumento - constitucionais - fundeb);
        const double reducao = reais(receita * rng.range(1, 5) / 1000.0);
        const double bruta = reais(saldo + reducao);
        const double utilizado = reais(bruta * rng.range(30, 60) / 100.0);
        // COD follows the position in this list. Deductions are stored as positive amounts, the
        // minus being only in the label. New DOCC repeats the used balance because it is its only
        // component.
        const QList<QPair<QString, double>> linhas = {
            {QStringLiteral("Aumento Permanente da Receita"), aumento},
            {QStringLiteral("(-) Transferências Constitucionais"), constitucionais},
            {QStringLiteral("(-) Transferências ao FUNDEB"), fundeb},
            {QStringLiteral("Saldo Final do Aumento Permanente de Receita (I)"), saldo},
            {QStringLiteral("Redução Permanente de Despesa (II)"), reducao},
            {QStringLiteral("Margem Bruta (III) = (I + II)"), bruta},
            {QStringLiteral("Saldo Utilizado da Margem Bruta (IV)"), utilizado},
            {QStringLiteral("Novas DOCC"), utilizado},
            {QStringLiteral("Margem Líquida de Expansão de DOCC (V) = (III-IV)"), reais(bruta - utilizado)},
        };
        t.linha(anterior, 1, {linhas.first().first, reais(aumento * 0.9)});
        for (int i = 0; i < linhas.size(); ++i)
            t.linha(year, i + 1, {linhas.at(i).first, linhas.at(i).second});
        t.grava(att, tr);
    }
    // ARF I: contingent liabilities and what is done about them, in the order typed.
    {
        // The last argument adds TIPO between the two texts and the values, which is why r.tipo
        // stands third in the row below.
        Tabela t(QStringLiteral("LDORISCO.XML"), {{QStringLiteral("DESC1"), 50}, {QStringLiteral("DESC2"), 50}},
                 {QStringLiteral("VANO1"), QStringLiteral("VANO2")}, true);
        struct R {
            const char *passivo, *providencia;
            int tipo;
        };
        const R linhas[] = {
            {"Demandas Judiciais", "Abertura de créditos pela Reserva de Contingência", 1},
            {"Dívidas em Processo de Reconhecimento", "Limitação de empenho e movimentação financeira", 1},
            {"Avais e Garantias Concedidas", "Reavaliação das garantias concedidas", 1},
            {"Assunção de Passivos", "Redução de despesas discricionárias", 1},
            {"Assistências Diversas", "Remanejamento de dotações", 1},
            {"Outros Passivos Contingentes", "Utilização da reserva de contingência", 1},
            {"Frustração de Arrecadação", "Contingenciamento de despesas", 2},
        };
        auto linha = [&](int exercicio, int cod, const R &r) {
            // From 0.05 to 0.6 per cent of the revenue: 80,000 to 960,000 when that is
            // 160,000,000. The second column is 80 to 100 per cent of the first.
            const double valor = reais(receita * rng.range(5, 60) / 10000.0);
            t.linha(exercicio, cod,
                    {QString::fromUtf8(r.passivo), QString::fromUtf8(r.providencia), r.tipo, valor,
                     reais(valor * rng.range(80, 100) / 100.0)});
        };
        linha(anterior, 1, linhas[0]);
        for (int i = 0; i < 7; ++i)
            linha(year, i + 1, linhas[i]);
        t.grava(att, tr);
    }
    // Reached only when all nine tables were built and inserted; an exception in any block skips
    // it.
    tr.commit();
}

} // namespace sqlset::demo
