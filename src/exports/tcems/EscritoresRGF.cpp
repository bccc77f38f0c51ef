// The RGF annexes of the transparency document (four-month and semester
// files): each walks its court layout and takes each line's values from the
// stored tables of the annex's print, by the line maps below.

#include "exports/tcems/EscritorMS.h"

#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLDataSet.h"

#include <QDate>
#include <QHash>

namespace tcems {

namespace {

bool quadrimestral(const EscritorMS &e)
{
    // Only "QUA" counts as four-month; a run with another period kind takes the semester path,
    // with three values and the June and December cut-offs.
    return e.dm.TipoPER == QLatin1String("QUA");
}

// Three values in a semester run, four in a four-month run.
int valoresPeriodo(const EscritorMS &e)
{
    return quadrimestral(e) ? 4 : 3;
}

// The fields of a row in order, plain form; a zero for each where the line
// has no row (linha < 0).
void colunas(EscritorMS::Linha &l, const TabelaMS &t, int linha, const QList<int> &campos)
{
    // procura gives -1 when no row matches and most callers pass that on unchecked. The zeros keep
    // the number of columns in a line the same whether or not its row exists.
    if (linha < 0) {
        l.zeros(int(campos.size()));
        return;
    }
    for (int c : campos)
        l.coluna(TextoMS(t.valor(linha, c)));
}

QList<int> camposDe(const TabelaMS &t, const QStringList &nomes)
{
    // Names are resolved once, before the layout is walked, so a table that lacks a field stops
    // the annex before its element is begun. The order of the names is the order of the columns.
    QList<int> r;
    for (const QString &n : nomes)
        r << t.campo(n);
    return r;
}

} // namespace

// ---------------------------------------------------------------- annex I
// Personnel expenses: two-decimal values; group 1 lines TOTAL and PREV_ATUAL,
// groups 2 and 3 TOTAL.
void CriaAnexoRGF01(EscritorMS &e)
{
    static const MapaLinha mapa[] = {{"1", "1"},   {"2", "2"},   {"3", "3"},   {"4", "4"},   {"5", "5"},   {"6", "6"},
                                     {"7", "7"},   {"8", "8"},   {"9", "9"},   {"10", "30"}, {"11", "40"}, {"12", "50"},
                                     {"13", "60"}, {"14", "70"}, {"15", "80"}, {"16", "90"}};
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX1_RGF_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RGF_ANEXO01_MS.XML"));
    const int total = t.campo(QStringLiteral("TOTAL"));
    const int prevAtual = t.campo(QStringLiteral("PREV_ATUAL"));
    // The index is not kept: the call is there to raise ErroMS now if SEQ is missing, before
    // percorre adds to the document.
    t.campo(QStringLiteral("SEQ"));
    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDoMapa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("SEQ"), chave);
        // A line outside the map, or one without a row, gets no columns at all here, where annexes
        // II to IV write zeros.
        if (r < 0)
            return;
        if (l.grupo == QLatin1String("1")) {
            l.coluna(TextoDuasCasasMS(t.valor(r, total)));
            l.coluna(TextoDuasCasasMS(t.valor(r, prevAtual)));
        } else if (l.grupo == QLatin1String("2") || l.grupo == QLatin1String("3")) {
            l.coluna(TextoDuasCasasMS(t.valor(r, total)));
        }
    });
}

// ---------------------------------------------------------------- annex II
namespace {

// Line 29 without its debt row: the carried unpaid commitments of the
// entity (allocations 3211..., not processed) and what remained of them
// unpaid at each cut-off of the period kind, read in one statement.
QList<Bcd> valoresLinha29(EscritorMS &e)
{
    const int ano = e.dm.ExercicioMS.toInt();
    const bool qua = quadrimestral(e);
    // A four-month run cuts at 30 April, 31 August and 31 December. A semester run cuts at 30 June
    // and 31 December, and its third cut-off falls on the same day as the second.
    const QDate corte1 = qua ? QDate(ano, 4, 30) : QDate(ano, 6, 30);
    const QDate corte2 = qua ? QDate(ano, 8, 31) : QDate(ano, 12, 31);
    const QDate corte3(ano, 12, 31);
    TSQLQuery q;
    q.SetSQLConnection(&e.fontes.conexao);
    // The inner select gives one row per commitment with its payments added up to each cut-off, so
    // PAGO2 includes PAGO1. EMPENHADO adds positive amounts only, TOTAL adds them all: amounts of
    // 100 and -30 give 100 and 70. A commitment without payments yields null, which SUM skips and
    // COALESCE turns into zero. The outer select has no GROUP BY, so there is one result row even
    // when nothing matches, and the fields can be read without testing for the end.
    q.SQL.SetText(QStringLiteral(
        "SELECT CAST(COALESCE(SUM(CASE WHEN E.VADEM > 0 THEN E.VADEM END), 0) AS NUMERIC(14,2)) AS EMPENHADO, "
        "CAST(COALESCE(SUM(E.VADEM), 0) AS NUMERIC(14,2)) AS TOTAL, "
        "CAST(COALESCE(SUM(E.PAGO1), 0) AS NUMERIC(14,2)) AS PAGO1, "
        "CAST(COALESCE(SUM(E.PAGO2), 0) AS NUMERIC(14,2)) AS PAGO2, "
        "CAST(COALESCE(SUM(E.PAGO3), 0) AS NUMERIC(14,2)) AS PAGO3 "
        "FROM (SELECT D.VADEM, "
        "  (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = D.PKEMP AND R.DTLAN <= :CORTE1) AS PAGO1, "
        "  (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = D.PKEMP AND R.DTLAN <= :CORTE2) AS PAGO2, "
        "  (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = D.PKEMP AND R.DTLAN <= :CORTE3) AS PAGO3 "
        "  FROM DESPES D INNER JOIN DESDIS S ON S.FICHA = D.FICHA "
        "  WHERE S.BALCO LIKE '3211%' AND S.RPROC = 'N' AND S.EMPRESA = (SELECT FIRST 1 C.EMPRESA FROM CADCLI C)) E"));
    q.ParamByName(QStringLiteral("CORTE1")).SetAsDate(corte1);
    q.ParamByName(QStringLiteral("CORTE2")).SetAsDate(corte2);
    // Bound in a semester run too, because the statement names the parameter; PAGO3 is then left
    // unread.
    q.ParamByName(QStringLiteral("CORTE3")).SetAsDate(corte3);
    q.Open();
    auto v = [&](const char *campo) { return DecimalMS(q.FieldByName(QLatin1String(campo))->Value()); };
    const Bcd total = v("TOTAL");
    // With TOTAL 70, EMPENHADO 100, PAGO1 20 and PAGO2 45, a four-month run for period 1 gives
    // 100, 50, 0, 0 and one for period 2 gives 100, 50, 25, 0.
    QList<Bcd> r{v("EMPENHADO"), total - v("PAGO1")};
    const QString ref = e.dm.TipoREF;
    if (qua) {
        // A period later than the reference period stays zero instead of showing a balance for a
        // date not yet reached. The zero is still appended, because the list must have as many
        // values as valoresPeriodo says.
        r << (ref == QLatin1String("2") || ref == QLatin1String("3") ? total - v("PAGO2") : Bcd());
        r << (ref == QLatin1String("3") ? total - v("PAGO3") : Bcd());
    } else {
        r << (ref == QLatin1String("2") ? total - v("PAGO2") : Bcd());
    }
    q.Close();
    return r;
}

} // namespace

// Consolidated debt: the debt lines by ORDEM (lines 25 and 26 by LINHAMA),
// the pension-regime lines by LINHAMA or by their description.
void CriaAnexoRGF02(EscritorMS &e)
{
    // The keys are of several kinds and the branches below tell them apart: most are ORDEM values
    // of the debt table, "95.39" and "95.40" carry a LINHAMA after the dot, 37, 38 and 41 to 44
    // are LINHAMA values of the pension table, and 36, 39, 40 and 45 are descriptions. A line that
    // changes kind must change branch as well.
    static const MapaLinha mapa[] = {
        {"1", "1"},   {"2", "2"},   {"3", "3"},   {"4", "4"},   {"5", "5"},   {"6", "6"},   {"7", "7"},
        {"8", "20"},  {"9", "21"},  {"10", "22"}, {"11", "23"}, {"12", "30"}, {"13", "40"}, {"14", "50"},
        {"15", "60"}, {"16", "70"}, {"17", "71"}, {"18", "80"}, {"19", "85"}, {"20", "90"}, {"21", "91"},
        {"22", "92"}, {"23", "93"}, {"24", "94"}, {"25", "95.39"}, {"26", "95.40"}, {"27", "96"}, {"28", "97"},
        {"29", "98"}, {"30", "100"}, {"31", "120"}, {"32", "130"}, {"33", "140"}, {"34", "150"}, {"35", "160"},
        {"36", "DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (IX)"}, {"37", "58"}, {"38", "59"}, {"39", "DEDUÇÕES (X)"},
        {"40", "Disponibilidade de Caixa Bruta"}, {"41", "62"}, {"42", "63"}, {"43", "64"}, {"44", "999"},
        {"45", "DÍVIDA CONSOLIDADA LÍQUIDA PREVIDENCIÁRIA (XI)=(IX-X)"}};
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX2_RGF_2013.XML"));
    TabelaMS &divida = e.tabela(QStringLiteral("RGF_ANEXO02_B_MA.XML"));
    TabelaMS &prev = e.tabela(QStringLiteral("RGF_ANEXO02_A_MA.XML"));
    const int n = valoresPeriodo(e);
    // mid(0, n) drops the last name in a semester run, so the table need not have that field then.
    // The list must stay in period order for the cut to remove the right one.
    const QList<int> camposDivida =
        camposDe(divida, QStringList{QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"), QStringLiteral("QUADR2"),
                                     QStringLiteral("QUADR3")}.mid(0, n));
    const QList<int> camposPrev =
        camposDe(prev, QStringList{QStringLiteral("EXERC_ANT"), QStringLiteral("QUAD1"), QStringLiteral("QUAD2"),
                                   QStringLiteral("QUAD3")}.mid(0, n));
    divida.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("LINHAMA")});
    const int descricao = prev.campo(QStringLiteral("DESCRICAO"));
    prev.campo(QStringLiteral("LINHAMA"));
    // Sorted once for the description search below, where the first match wins; the order by
    // LINHAMA decides which row that is when several descriptions contain the text.
    const QList<int> prevPorLinhaMA = prev.ordenadas(QStringLiteral("LINHAMA"));

    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDoMapa(mapa, l.numero);
        // The padded number serves the comparisons in this branch and the next only ("36" is
        // tested as "036"); the map is searched with the number as the layout writes it.
        const QString p = ZerosEsquerda(l.numero, 3);
        if (p == QLatin1String("036") || p == QLatin1String("039") || p == QLatin1String("040") ||
            p == QLatin1String("045")) {
            const QString procurado = TIRA_BRANCOS_DIREITA(chave);
            for (int r : prevPorLinhaMA) {
                // A substring test, so the stored description may have more text before or after
                // the key. Case and accents must agree.
                if (prev.texto(r, descricao).contains(procurado)) {
                    colunas(l, prev, r, camposPrev);
                    return;
                }
            }
            // Reached when no description contains the key. The line is reported and gets no
            // columns, unlike a missing LINHAMA or ORDEM, which gives zeros.
            e.erroLayout(QStringLiteral("2"), l.numero, chave);
            return;
        }
        if (p == QLatin1String("037") || p == QLatin1String("038") || p == QLatin1String("041") ||
            p == QLatin1String("042") || p == QLatin1String("043") || p == QLatin1String("044")) {
            const int r = prev.procura(QStringLiteral("LINHAMA"), chave);
            colunas(l, prev, r, camposPrev);
            return;
        }
        if (chave.startsWith(QLatin1String("95"))) {
            const int r = divida.procura(QStringLiteral("LINHAMA"), chave.mid(3, 2));
            colunas(l, divida, r, camposDivida);
            return;
        }
        const int r = chave.isEmpty() ? -1 : divida.procura(QStringLiteral("ORDEM"), chave);
        if (r >= 0) {
            colunas(l, divida, r, camposDivida);
        } else if (l.numero == QLatin1String("29")) {
            for (const Bcd &v : valoresLinha29(e))
                l.coluna(v);
        } else {
            l.zeros(n);
        }
    });
}

// ---------------------------------------------------------------- annexes III, IV, VII
// Guarantees: the row whose SEQ is the line number.
void CriaAnexoRGF03(EscritorMS &e)
{
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX3_RGF_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RGF_ANEXO03_MA.XML"));
    const int n = valoresPeriodo(e);
    const QList<int> campos = camposDe(t, QStringList{QStringLiteral("EXER_ANT"), QStringLiteral("QUADR1"),
                                                      QStringLiteral("QUADR2"), QStringLiteral("QUADR3")}.mid(0, n));
    t.campo(QStringLiteral("SEQ"));
    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        // The comparison is between texts, so the layout's number must be written as the stored
        // integer is: "5" finds SEQ 5, "05" does not.
        const int r = t.procura(QStringLiteral("SEQ"), l.numero);
        colunas(l, t, r, campos);
    });
}

// Credit operations: the row whose ORDEM the map gives.
void CriaAnexoRGF04(EscritorMS &e)
{
    static const MapaLinha mapa[] = {
        {"1", "1"},   {"2", "2"},   {"3", "4"},   {"4", "3"},    {"5", "5"},   {"6", "6"},   {"7", "7"},
        {"8", "8"},   {"9", "9"},   {"10", "10"}, {"11", "11"},  {"12", "12"}, {"13", "13"}, {"14", "14"},
        {"15", "15"}, {"16", "16"}, {"17", "9999"}, {"18", "20"}, {"19", "21"}, {"20", "22"}, {"21", "23"},
        {"22", "24"}, {"23", "25"}, {"24", "26"}, {"25", "27"},  {"26", "28"}, {"27", "29"}, {"28", "30"},
        {"29", "40"}, {"30", "41"}, {"31", "42"}, {"32", "50"},  {"33", "60"}, {"34", "70"}, {"35", "80"},
        {"36", "90"}, {"37", "9999"}, {"38", "100"}};
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX4_RGF_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RGF_ANEXO04.XML"));
    const QList<int> campos = camposDe(t, {QStringLiteral("PERIODO"), QStringLiteral("ACUMULADO")});
    t.campo(QStringLiteral("ORDEM"));
    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDoMapa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
        colunas(l, t, r, campos);
    });
}

// The RGF summary: the row whose ORDEM is the line number; the chamber has
// its own layout.
void CriaAnexoRGF07(EscritorMS &e)
{
    // Only the chamber has a layout of its own; any other entity kind takes the general one. The
    // table and the fields are the same for both.
    const LayoutMS layout = e.layout(e.dm.TipoENT == QLatin1String("CAM") ? QStringLiteral("\\ID_ANX7_RGF_2013_2SCAM.XML")
                                                                         : QStringLiteral("\\ID_ANX7_RGF_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RGF_ANEXO07_MA.XML"));
    const QList<int> campos = camposDe(t, {QStringLiteral("VALOR01"), QStringLiteral("VALOR02")});
    t.campo(QStringLiteral("ORDEM"));
    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        const int r = t.procura(QStringLiteral("ORDEM"), l.numero);
        colunas(l, t, r, campos);
    });
}

// ---------------------------------------------------------------- annexes V and VI
namespace {

// Which rows a sum admits, by the court code of their resource link. Livre takes a blank code or
// "1", Vinculado takes the others, and IgualLinha takes the code equal to the line number. Todas
// does not look at the code, so it also admits rows whose link has none on record.
enum class Regra { Vinculado, Livre, IgualLinha, Todas };

// The court's resource code of each resource link (VINGRUPO + "|" + VINCODIGO).
QHash<QString, QString> codigosTce(EscritorMS &e)
{
    TSQLQuery q;
    q.SetSQLConnection(&e.fontes.conexao);
    q.SQL.SetText(QStringLiteral("SELECT VINGRUPO, VINCODIGO, VINCODIGO_TCE FROM VINCODIGO"));
    q.Open();
    QHash<QString, QString> r;
    while (!q.Eof()) {
        // The bar keeps pairs apart that would otherwise join to the same text: "1" with "23" and
        // "12" with "3". If a pair occurs twice, the row read last wins. soma() must build its key
        // in the same way.
        r.insert(q.FieldByName(QStringLiteral("VINGRUPO"))->AsString() + QLatin1Char('|') +
                     q.FieldByName(QStringLiteral("VINCODIGO"))->AsString(),
                 q.FieldByName(QStringLiteral("VINCODIGO_TCE"))->AsString());
        q.Next();
    }
    q.Close();
    return r;
}

// The statement rows by resource link and branch, and their sums by rule.
class SomasPorVinculo {
public:
    // The code query runs and the fields are resolved here, once per annex, so the calls to soma()
    // for each line go through the loaded table without another query. The table is kept by
    // reference and must outlive this object.
    SomasPorVinculo(EscritorMS &e, TabelaMS &t, const QStringList &valores)
        : m_t(t), m_codigos(codigosTce(e)), m_valores(camposDe(t, valores)),
          m_grupo(t.campo(QStringLiteral("VINGRUPO"))), m_codigo(t.campo(QStringLiteral("VINCODIGO"))),
          m_vinculado(t.campo(QStringLiteral("VINCULADO"))), m_poder(t.campo(QStringLiteral("PODER")))
    {
    }

    // Sums over the rows whose branch is one of `poderes` (empty: any) and
    // whose VINCULADO is `vinculado` (empty: any), that the rule admits.
    QList<Bcd> soma(const QString &poderes, const QString &vinculado, Regra regra, const QString &linha) const
    {
        // Starts with one zero per value field, so a line that no row fits still gets its full set
        // of columns.
        QList<Bcd> s(m_valores.size());
        for (int r = 0; r < m_t.linhas(); ++r) {
            // `poderes` is a set of letters: "LE" admits L and E. The blank test is needed because
            // contains() is true for an empty text, which would let rows without a branch into
            // every sum.
            if (!poderes.isEmpty() && (m_t.texto(r, m_poder).isEmpty() || !poderes.contains(m_t.texto(r, m_poder))))
                continue;
            if (!vinculado.isEmpty() && m_t.texto(r, m_vinculado) != vinculado)
                continue;
            if (regra != Regra::Todas) {
                const auto it = m_codigos.constFind(m_t.texto(r, m_grupo) + QLatin1Char('|') + m_t.texto(r, m_codigo));
                // A link absent from the code table belongs to neither kind, so its row is left
                // out of both Vinculado and Livre; it does not count as a blank code.
                if (it == m_codigos.constEnd())
                    continue;
                const QString codigo = *it;
                const bool livre = codigo.trimmed().isEmpty() || codigo == QLatin1String("1");
                if ((regra == Regra::Vinculado && livre) || (regra == Regra::Livre && !livre) ||
                    (regra == Regra::IgualLinha && codigo.trimmed() != linha))
                    continue;
            }
            for (int i = 0; i < m_valores.size(); ++i)
                s[i] += DecimalMS(m_t.valor(r, m_valores.at(i)));
        }
        return s;
    }

private:
    TabelaMS &m_t;
    QHash<QString, QString> m_codigos;
    QList<int> m_valores;
    int m_grupo, m_codigo, m_vinculado, m_poder;
};

void escreve(EscritorMS::Linha &l, const QList<Bcd> &valores)
{
    for (const Bcd &v : valores)
        l.coluna(v);
}

} // namespace

// Cash availability: sums of the statement rows by branch and kind of
// resource; line 26 carries lines 22 and 25 of its group.
void CriaAnexoRGF05(EscritorMS &e)
{
    const bool camara = e.dm.TipoENT == QLatin1String("CAM");
    // Leaves before the layout is walked, so for another entity kind the document gets no element
    // for this annex.
    if (!camara && e.dm.TipoENT != QLatin1String("PRE"))
        return;
    const LayoutMS layout =
        e.layout(camara ? QStringLiteral("\\ID_ANX5_RGF_L_2013.XML") : QStringLiteral("\\ID_ANX5_RGF_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RGF_ANEXO05_SIGAP.XML"));
    const SomasPorVinculo somas(e, t, {QStringLiteral("CAIXA"), QStringLiteral("OBRIGACOES"), QStringLiteral("LIQUIDO")});
    QList<Bcd> totais(3);
    e.percorre(
        layout, EscritorMS::Descricao::ComoEsta,
        [&](EscritorMS::Linha &l) {
            const QString p = ZerosEsquerda(l.numero, 2);
            if (camara) {
                if (p == QLatin1String("01"))
                    escreve(l, somas.soma(QStringLiteral("L"), QString(), Regra::Livre, l.numero));
                return;
            }
            const QString b = QStringLiteral("B");
            if (p == QLatin1String("22")) {
                totais = somas.soma(QStringLiteral("E"), QStringLiteral("A"), Regra::Vinculado, l.numero);
                escreve(l, totais);
            } else if (p == QLatin1String("23")) {
                escreve(l, somas.soma(QStringLiteral("E"), b, Regra::Livre, l.numero));
            } else if (p == QLatin1String("24")) {
                escreve(l, somas.soma(QStringLiteral("L"), b, Regra::Livre, l.numero));
            } else if (p == QLatin1String("25")) {
                const QList<Bcd> s = somas.soma(QStringLiteral("LE"), b, Regra::Livre, l.numero);
                escreve(l, s);
                for (int i = 0; i < 3; ++i)
                    totais[i] += s.at(i);
            } else if (p == QLatin1String("26")) {
                escreve(l, totais);
            } else if (p == QLatin1String("27")) {
                // The empty branch argument admits rows of any branch, blank ones included, and
                // VINCULADO "C" alone selects them.
                escreve(l, somas.soma(QString(), QStringLiteral("C"), Regra::Todas, l.numero));
            } else {
                // The remaining lines are one resource each: the line number itself is the court
                // code sought, so the layout decides which codes appear.
                escreve(l, somas.soma(QStringLiteral("E"), QStringLiteral("A"), Regra::IgualLinha, l.numero));
            }
        },
        [&](const QString &, NoXml &) { totais = QList<Bcd>(3); });
}

// Unpaid commitments: five sums by branch and kind of resource, then "0.00".
void CriaAnexoRGF06(EscritorMS &e)
{
    const bool camara = e.dm.TipoENT == QLatin1String("CAM");
    if (!camara && e.dm.TipoENT != QLatin1String("PRE"))
        return;
    const LayoutMS layout =
        e.layout(camara ? QStringLiteral("\\ID_ANX6_RGF_L_2013.XML") : QStringLiteral("\\ID_ANX6_RGF_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RGF_ANEXO06_SIGAP.XML"));
    const SomasPorVinculo somas(e, t,
                                {QStringLiteral("SALDO_ANT_FINAL_PR"), QStringLiteral("INSC_PR"),
                                 QStringLiteral("SALDO_ANT_FINAL_NP"), QStringLiteral("INSC_NP"),
                                 QStringLiteral("DISPONIBILIDADE")});
    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        const QString p = ZerosEsquerda(l.numero, 2);
        QList<Bcd> s;
        if (camara) {
            // Returns before the final zero column too, so the chamber's other lines stay without
            // columns.
            if (p != QLatin1String("01"))
                return;
            s = somas.soma(QStringLiteral("L"), QString(), Regra::Livre, l.numero);
        } else if (p == QLatin1String("01") || p == QLatin1String("22")) {
            // Unlike annex V, VINCULADO is not tested here or in the other lines of this annex
            // except 27; the court code alone separates the kinds of resource.
            s = somas.soma(QStringLiteral("E"), QString(), Regra::Vinculado, l.numero);
        } else if (p == QLatin1String("23")) {
            s = somas.soma(QStringLiteral("E"), QString(), Regra::Livre, l.numero);
        } else if (p == QLatin1String("24")) {
            s = somas.soma(QStringLiteral("L"), QString(), Regra::Livre, l.numero);
        } else if (p == QLatin1String("25")) {
            s = somas.soma(QStringLiteral("LE"), QString(), Regra::Livre, l.numero);
        } else if (p == QLatin1String("26")) {
            s = somas.soma(QStringLiteral("LE"), QString(), Regra::Todas, l.numero);
        } else if (p == QLatin1String("27")) {
            s = somas.soma(QString(), QStringLiteral("C"), Regra::Todas, l.numero);
        } else {
            s = somas.soma(QStringLiteral("E"), QString(), Regra::IgualLinha, l.numero);
        }
        escreve(l, s);
        // The sixth column, after the five sums. It has no field in the table and is a fixed zero
        // in each line that gets this far.
        l.coluna(kZeroMS);
    });
}

} // namespace tcems
