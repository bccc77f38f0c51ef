/*
 * Adds appropriations of the asset-sale link and carries each through commitment, liquidation,
 * payment order, payment and apportionment. One query first collects the next free keys and the
 * two bank accounts. The loop then copies the organisation columns of an existing appropriation
 * and advances the keys row by row. All rows go in under one transaction, so they appear together
 * or not at all, and a second transaction moves the sequences past the keys used. The other demo
 * data has to be in the database before this runs.
 */
#include "sqlset/demo/DemoAnexo11.h"
#include "sqlset/demo/DemoRng.h"

#include "sqlset/fb/FbClient.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sqlset::demo {

namespace {

// Goes into the seed with year, scale and state, which gives this generator its own run of draws.
constexpr int kSaltAnexo11 = 110;


// Reads the whole result into memory before returning, so the caller can insert into the same
// tables without an open cursor on them.
std::vector<QVariantList> linhas(fb::Attachment &att, fb::Transaction &tr, const QString &sql, const QVariantList &valores = {})
{
    std::vector<QVariantList> r;
    fb::Statement st(att, tr, sql);
    if (!valores.isEmpty())
        st.setParams(valores);
    st.execute(tr);
    while (st.fetch())
        r.push_back(st.row());
    return r;
}

void executa(fb::Attachment &att, fb::Transaction &tr, const QString &sql, const QVariantList &valores)
{
    fb::Statement st(att, tr, sql);
    st.setParams(valores);
    st.execute(tr);
}

// MAX over an empty table yields NULL; reading it as 0 makes the first key 1.
int inteiro(const QVariant &v) { return v.isNull() ? 0 : v.toInt(); }

struct LinhaDemo {
    int entidade;        // 1 the city, 3 the pension regime (looked up by its kind)
    const char *catec;
    const char *tipo;
    int dotacaoMil;      // appropriation, thousands of reais
};

} // namespace

void writeAnexo11(fb::Attachment &att, int year, int scale, const QString &state)
{
    Rng rng(seedOf(year, scale, state, kSaltAnexo11));
    fb::Transaction tr(att);
    const auto m = linhas(att, tr, QStringLiteral(
        "SELECT (SELECT MAX(FICHA) FROM DESDIS), (SELECT MAX(PKEMP) FROM DESPES), (SELECT MAX(NEMPG) FROM DESPES),"
        " (SELECT MAX(PKLIQ) FROM DESLIQ), (SELECT MAX(PKPAG) FROM DESPAG), (SELECT MAX(ORDPG) FROM CHEQORD),"
        " (SELECT MIN(CONTA) FROM DESCON WHERE TIPO = 'AA'), (SELECT MIN(EMPRESA) FROM TABEMPRESA WHERE TIPO = 8),"
        " (SELECT FIRST 1 CODIF FROM DESPES WHERE CODIF IS NOT NULL ORDER BY PKEMP),"
        " (SELECT FIRST 1 CONTA FROM DESCON WHERE TIPO IS NULL OR TIPO = '' ORDER BY CONTA)"
        " FROM RDB$DATABASE"));
    const QVariantList &r = m.at(0);
    int ficha = inteiro(r[0]) + 1;
    int pkemp = inteiro(r[1]) + 1;
    int nempg = inteiro(r[2]) + 1;
    int pkliq = inteiro(r[3]) + 1;
    // One number serves as both PKPAG and ORDPG, so it must be free in DESPAG and in CHEQORD.
    int pkpag = std::max(inteiro(r[4]), inteiro(r[5])) + 1;
    const int contaAA = inteiro(r[6]);
    const int rpps = inteiro(r[7]);
    const QVariant codif = r[8];
    const int contaGeral = inteiro(r[9]);
    // Without both accounts no payment can be placed. This check stands before the first insert,
    // so leaving here adds no row.
    if (contaAA == 0 || contaGeral == 0) {
        tr.commit();
        return;
    }

    executa(att, tr, QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO, VINCODIGO_TCE)"
                                    " VALUES ('120', '510', 'ALIENAÇÃO DE BENS - APLICAÇÃO', 'O', '01200510')"),
            {});

    const LinhaDemo linhasDemo[] = {
        {1, "4.4.90.51.00", "NV", 480},
        {1, "4.5.90.61.00", "NV", 160},
        {1, "4.6.90.71.00", "NV", 220},
        {1, "3.3.90.39.00", "NV", 90},  // a current expense of the city: not an application the statement lists
        {3, "3.1.90.01.00", "PR", 260}, // the pension regime's benefits
    };
    // The casts give Firebird a type for parameters in a select list, which it cannot infer there.
    const QString insereDotacao = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, CFPRO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,"
        " CATEC, MODALIDADE, ELEMENTO, DOTAC, TIPO, EXTRA, BALCO, RPROC, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO,"
        " FONCODIGO, FONRO, EDCRECHE, EDPREESCOLA)"
        " SELECT CAST(? AS INTEGER), D.EMPRESA, D.PODER, D.ORGAO, D.UNIDADE, D.CODLO, D.CFPRO, D.FUNCAO, D.SUBFUNCAO,"
        " D.PROGRAMA, D.PROJATIV, CAST(? AS VARCHAR(20)), CAST(? AS VARCHAR(2)), CAST(? AS VARCHAR(2)),"
        " CAST(? AS NUMERIC(15,2)), CAST(? AS VARCHAR(2)), 'N', '292110000', NULL, '120', '510', '1', '1', '05', '1001',"
        " 'N', 'N'"
        " FROM DESDIS D WHERE D.FICHA = ?");
    const QString insereEmpenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, SUBEM, TPEM, DATAE, VADEM, CODIF, TIPO, CATEC, ELEMENTO, DESDOBRO,"
        " VINGRUPO, VINCODIGO, FRI, FRG, FRC, FONRO) VALUES (?, ?, ?, 0, 'OR', ?, ?, ?, ?, ?, ?, ?, '120', '510', '1',"
        " '1', '05', '1001')");
    const QString insereLiquidacao = QStringLiteral(
        "INSERT INTO DESLIQ (PKLIQ, PKEMP, NUMSUB, DATAE, VENCI, VADEM) VALUES (?, ?, 1, ?, ?, ?)");
    const QString insereOrdem = QStringLiteral("INSERT INTO CHEQORD (ORDPG, CONTA, DTPAG, VALOR) VALUES (?, ?, ?, ?)");
    const QString inserePagamento = QStringLiteral(
        "INSERT INTO DESPAG (PKPAG, PKEMP, PKLIQ, ORDPG, CONTA, DTPAG, VAPAG) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString insereRateio = QStringLiteral(
        "INSERT INTO RATEIO_PAGAMENTO (PKEMP, ORDPG, CONTA, VALOR, DTLAN) VALUES (?, ?, ?, ?, ?)");

    for (const LinhaDemo &l : linhasDemo) {
        const int entidade = l.entidade == 3 ? rpps : l.entidade;
        if (entidade == 0)
            continue;
        // The organisation columns of an appropriation the entity already has,
        // of urban works (the city) or social security (the pension regime), so
        // the new lines stay out of the education and health statements.
        const auto modelo = linhas(att, tr, QStringLiteral("SELECT FIRST 1 FICHA FROM DESDIS WHERE EMPRESA = ? AND EXTRA = 'N'"
                                                           " ORDER BY IIF(FUNCAO = ?, 0, 1), FICHA"),
                                   {entidade, l.entidade == 3 ? QStringLiteral("09") : QStringLiteral("15")});
        if (modelo.empty())
            continue;
        const QString catec = QString::fromLatin1(l.catec);
        // Thousands of reais become centavos: 480 at scale 1 is 48,000,000, or R$ 480,000.00.
        const qint64 dotacao = qint64(l.dotacaoMil) * 100000 * std::max(1, scale);
        executa(att, tr, insereDotacao,
                {ficha, catec, catec.mid(4, 2), catec.mid(7, 2), valorDemo(dotacao), QString::fromLatin1(l.tipo), modelo[0][0]});

        // Commitments through the year, each liquidated and paid, mostly from
        // the asset-sale account.
        const int empenhos = 2 * std::max(1, scale);
        // Appropriation and number of commitments both grow with the scale, so the average stays
        // put: 48,000,000 * 8 / 10 / 2 = 19,200,000 centavos for the first line.
        const qint64 media = dotacao * 8 / 10 / empenhos;
        for (int i = 0; i < empenhos; ++i) {
            // With two commitments the months are 1 or 2, then 7 or 8. At larger scales the last
            // can step past December, and the remainder brings it back to January.
            const int mes = 1 + (i * 12 / empenhos + rng.range(0, 1)) % 12;
            const QDate data(year, mes, rng.range(1, 20));
            // At most 120 % of an even share of 80 %: the year's commitments
            // never pass the appropriation.
            const qint64 valor = std::max<qint64>(10000, media * rng.range(60, 120) / 100 + rng.range(0, 99));
            executa(att, tr, insereEmpenho,
                    {pkemp, ficha, nempg, data, valorDemo(valor), codif, QString::fromLatin1(l.tipo), catec,
                     catec.mid(7, 2), catec.mid(10, 2)});
            const QDate liquidacao = data.addDays(rng.range(1, 6));
            // Each stage takes a share of the one before, so paid never exceeds liquidated, nor
            // liquidated the commitment. At the lowest draws 68 % is paid, and the rest stays
            // open.
            const qint64 liquidado = valor * rng.range(85, 100) / 100;
            executa(att, tr, insereLiquidacao, {pkliq, pkemp, liquidacao, liquidacao.addDays(30), valorDemo(liquidado)});
            // A commitment of 20 December is liquidated by the 26th at the latest but could be
            // paid in January; the cap keeps the payment in the year and still after the
            // liquidation.
            const QDate pagamento = std::min(liquidacao.addDays(rng.range(1, 8)), QDate(year, 12, 31));
            const qint64 pago = liquidado * rng.range(80, 100) / 100;
            // About one payment in ten leaves the general account.
            const int conta = rng.range(0, 9) == 0 ? contaGeral : contaAA;
            executa(att, tr, insereOrdem, {pkpag, conta, pagamento, valorDemo(pago)});
            executa(att, tr, inserePagamento, {pkpag, pkemp, pkliq, pkpag, conta, pagamento, valorDemo(pago)});
            executa(att, tr, insereRateio, {pkemp, pkpag, conta, valorDemo(pago), pagamento});
            ++pkemp;
            ++nempg;
            ++pkliq;
            ++pkpag;
        }
        ++ficha;
    }
    tr.commit();
    fb::Transaction t2(att);
    // The keys above were counted by hand, without the sequences. Left behind, these would hand
    // out keys already taken.
    fb::executeImmediate(att, t2, QStringLiteral("ALTER SEQUENCE GEN_DESPES RESTART WITH %1").arg(pkemp));
    fb::executeImmediate(att, t2, QStringLiteral("ALTER SEQUENCE GEN_DESLIQ RESTART WITH %1").arg(pkliq));
    fb::executeImmediate(att, t2, QStringLiteral("ALTER SEQUENCE GEN_DESPAG RESTART WITH %1").arg(pkpag));
    t2.commit();
}

} // namespace sqlset::demo
