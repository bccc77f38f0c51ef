// The RREO annexes of the transparency document (bimester file): each walks
// its court layout and takes each line's values from the stored tables of the
// annex's print, by the line maps below.

#include "exports/tcems/EscritorMS.h"

#include "rreo/frame/StoredTables.h"
#include "shell/Rotinas.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLDataSet.h"

#include <QDate>
#include <QMap>

#include <algorithm>

namespace tcems {

QString ChaveDaFaixa(const QList<FaixaLinha> &faixas, const QString &linha)
{
    bool ok = false;
    const int n = linha.toInt(&ok);
    // Only the plain form of a number has a key: "01" converts to 1 but prints back as "1", so it
    // differs from the input and gets the empty key. A map therefore can't match a line that the
    // layout writes with leading zeros.
    if (!ok || QString::number(n) != linha)
        return QString();
    for (const FaixaLinha &f : faixas) {
        // A range that carries a text gives that same text for all its lines, whatever chave
        // holds. The text may be a key of the table or a symbol that the annex's own code
        // recognises, such as "SOMA46" or "T1".
        if (n >= f.de && n <= f.ate)
            return f.texto ? QString::fromLatin1(f.texto) : QString::number(f.chave + (n - f.de));
    }
    return QString();
}

// An annex number without a writer gives nullptr, so the caller has to test the result before
// calling it.
EscritorAnexo EscritorRREO(int anexo)
{
    switch (anexo) {
    case 1: return CriaAnexoRREO01;
    case 2: return CriaAnexoRREO02;
    case 3: return CriaAnexoRREO03;
    case 4: return CriaAnexoRREO04;
    case 5: return CriaAnexoRREO05;
    case 6: return CriaAnexoRREO06;
    case 7: return CriaAnexoRREO07;
    case 13: return CriaAnexoRREO13;
    case 14: return CriaAnexoRREO14;
    case 9: return CriaAnexoRREO09;
    case 10: return CriaAnexoRREO10;
    case 11: return CriaAnexoRREO11;
    case 8: return CriaAnexoRREO08;
    case 12: return CriaAnexoRREO12;
    default: return nullptr;
    }
}

namespace {

bool sextoBimestre(const EscritorMS &e)
{
    // The bimester is compared as text, so "06" would not count as the sixth. Most annexes use
    // this to pick another layout or to add the columns of unprocessed commitments, so the answer
    // has to agree with the layout that was opened.
    return e.dm.TipoREF == QLatin1String("6");
}

Bcd valor(const TabelaMS &t, int linha, const char *campo)
{
    // The row is taken as it comes: the lookups give a negative row when nothing is found, and
    // callers have to deal with that before they get here.
    return DecimalMS(t.valor(linha, QLatin1String(campo)));
}

void colunas(EscritorMS::Linha &l, const TabelaMS &t, int linha, std::initializer_list<const char *> campos)
{
    // The order of the list is the order of the columns in the output, so the order of the names
    // in a call is part of the court's format and can't be rearranged freely.
    for (const char *c : campos)
        l.coluna(valor(t, linha, c));
}

// Annex I's tables are the statement as printed (UNIDADE_IMPRESSAO equal to
// UNIDADE) and go as they are. A store of the version that kept them in
// reais with the unit printed has its amounts divided back here, rounded to
// the cent; percentages are the same in any unit.
Bcd montanteImpresso(const TabelaMS &t, int linha, const char *campo)
{
    const QVariant v = t.valor(linha, QLatin1String(campo));
    // Without UNIDADE_IMPRESSAO the table can't tell how it was printed, so the amount goes out
    // unchanged. Null values also leave here, before the arithmetic below could turn them into a
    // number.
    if (!t.temCampo(QStringLiteral("UNIDADE_IMPRESSAO")) || v.isNull())
        return DecimalMS(v);
    const int impressa = t.valor(linha, QStringLiteral("UNIDADE_IMPRESSAO")).toInt();
    // A table without UNIDADE counts as stored in units of 1.
    const int guardada = t.temCampo(QStringLiteral("UNIDADE")) ? t.valor(linha, QStringLiteral("UNIDADE")).toInt() : 1;
    // A printed unit of 0 or 1 needs no scaling, and stopping here also keeps the division below
    // away from zero. Equal units mean that the amounts are already in the printed unit.
    if (impressa <= 1 || impressa == guardada)
        return DecimalMS(v);
    // Stored in reais and printed in thousands, 1234567.89 becomes 1234567.89 * 1 / 1000 =
    // 1234.56789, rounded to 1234.57. A stored unit of 0 is raised to 1 so that it can't wipe out
    // the amount.
    return DecimalMS(QVariant(ARREDONDA(2, v.toDouble() * std::max(guardada, 1) / impressa)));
}

// The same as colunas, but through the unit conversion. It is for amounts alone: a percentage
// passed here would be divided by the printed unit, so percentages go by colunas or valor.
void montantes(EscritorMS::Linha &l, const TabelaMS &t, int linha, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        l.coluna(montanteImpresso(t, linha, c));
}

// Whether the text is one of the literals (a statement block's code).
bool umDosCodigos(const QString &texto, std::initializer_list<const char *> codigos)
{
    // The comparison is exact, so callers first pad the code to two digits with ZerosEsquerda and
    // list the padded form.
    for (const char *x : codigos)
        if (texto == QLatin1String(x))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- annex I
// The budget balance: revenue lines from the revenue table, expense lines
// from the expense table, chosen by the layout group; the amount still to be
// realised and the expense balance computed here.
void CriaAnexoRREO01(EscritorMS &e)
{
    static const QList<FaixaLinha> receita = {
        {1, 4, 1},      {5, 8, 4001},   {9, 10, 5},     {11, 14, 10},  {15, 22, 20},    {23, 26, 30},
        {27, 27, 40},   {28, 28, 0, "99999"},           {29, 31, 42},  {32, 32, 50},    {33, 38, 60},
        {39, 39, 0, "99999"},           {40, 45, 70},   {46, 49, 80},  {50, 52, 90},    {53, 53, 100},
        {54, 61, 110},  {62, 63, 120},  {64, 64, 0, "99999"},          {65, 65, 123},   {66, 66, 1001},
        {67, 67, 140},  {68, 71, 150},  {72, 74, 160},  {75, 75, 170}, {76, 76, 180},   {77, 77, 190},
        {78, 80, 200}};
    static const QList<FaixaLinha> receita2015 = {
        {104, 109, 1001}, {110, 112, 1010}, {113, 113, 0, "0000"}, {114, 118, 1020}, {119, 120, 0, "0000"},
        {121, 121, 1025}, {122, 125, 1030}, {126, 130, 0, "0000"}, {131, 131, 1050}, {132, 137, 1060},
        {138, 138, 0, "0000"}, {139, 142, 1070}, {143, 143, 0, "0000"}, {144, 144, 1074}, {145, 148, 1080},
        {149, 151, 1090}, {152, 152, 1100}, {153, 160, 1110}, {161, 164, 1120}};
    static const QList<FaixaLinha> despesa = {{81, 85, 1},  {86, 89, 10},  {90, 90, 20},   {91, 91, 30},
                                              {92, 92, 1001}, {93, 93, 50}, {94, 97, 60},  {98, 100, 70},
                                              {101, 101, 80}, {102, 102, 90}, {103, 103, 100}};
    // Years are compared as text, which orders them correctly as long as both have four digits.
    const bool layout2015 = e.dm.ExercicioMS >= QLatin1String("2015");
    const LayoutMS layout = e.layout(layout2015 ? QStringLiteral("\\ID_ANX1_RREO_2015.XML")
                                                : QStringLiteral("\\ID_ANX1_RREO_2013.XML"));
    const QList<FaixaLinha> mapaReceita = layout2015 ? receita + receita2015 : receita;
    // The number of columns of an expense line: seven amounts, the percentage and the balance make
    // 9, and the sixth bimester adds RP_NAO_PROCESSADO. It has to follow the writes at the end of
    // the walk, since it sets how many zeros a line without a row gets.
    const int valoresDespesa = sextoBimestre(e) ? 10 : 9;
    // These sums live outside the callback because they pass from one line to a later one. They
    // depend on the layout giving the lines of keys 170, 180 and 190 in that order.
    Bcd soma1, soma2;
    e.percorre(layout, EscritorMS::Descricao::ComoEsta, [&](EscritorMS::Linha &l) {
        // Group 3 is revenue in the 2015 layout only. Under the earlier layout it goes on to the
        // expense branch, like the other groups except 1.
        const bool ehReceita = l.grupo == QLatin1String("1") || (layout2015 && l.grupo == QLatin1String("3"));
        if (ehReceita) {
            TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO01_REC.XML"));
            t.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                           QStringLiteral("PERIODO"), QStringLiteral("ACUMULADA"), QStringLiteral("PERC1"),
                           QStringLiteral("PERC2")});
            const QString chave = ChaveDaFaixa(mapaReceita, l.numero);
            const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
            if (r < 0) {
                // Seven zeros match the seven columns written below: three amounts, PERC1,
                // ACUMULADA, PERC2 and the difference.
                l.zeros(7);
                return;
            }
            // Row 170 starts the sums afresh and row 180 adds to them, so that row 190 shows the
            // sum of the percentages of the two rows above it instead of its own: 92.50 and 4.25
            // give 96.75. If one of the two rows isn't found, its line returns before this point
            // and adds nothing.
            if (chave == QLatin1String("170")) {
                soma1 = valor(t, r, "PERC1");
                soma2 = valor(t, r, "PERC2");
            } else if (chave == QLatin1String("180")) {
                soma1 += valor(t, r, "PERC1");
                soma2 += valor(t, r, "PERC2");
            }
            const bool total = chave == QLatin1String("190");
            montantes(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO"});
            l.coluna(total ? soma1 : valor(t, r, "PERC1"));
            montantes(l, t, r, {"ACUMULADA"});
            l.coluna(total ? soma2 : valor(t, r, "PERC2"));
            // The amount still to be realised comes from the two figures just written, so the line
            // agrees with itself in the printed unit. It goes negative when more was collected
            // than forecast: 1000 - 1200 = -200.
            l.coluna(montanteImpresso(t, r, "PREV_ATUAL") - montanteImpresso(t, r, "ACUMULADA"));
            return;
        }
        TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO01_DES.XML"));
        t.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("DOT_INICIAL"), QStringLiteral("CRED_ADD"),
                       QStringLiteral("DOT_ATUAL"), QStringLiteral("DEMP_PER"), QStringLiteral("DEMP_ACUM"),
                       QStringLiteral("DLIQ_PER"), QStringLiteral("DLIQ_ACUM"), QStringLiteral("RP_NAO_PROCESSADO"),
                       QStringLiteral("DLIQ_PERC"), QStringLiteral("SALDO")});
        const QString chave = ChaveDaFaixa(despesa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
        if (r < 0) {
            // In the 2015 layout, group 4 takes one column fewer when there is no row: 8 zeros, or
            // 9 in the sixth bimester.
            l.zeros(valoresDespesa - (layout2015 && l.grupo == QLatin1String("4") ? 1 : 0));
            return;
        }
        montantes(l, t, r, {"DOT_INICIAL", "CRED_ADD", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM", "DLIQ_PER", "DLIQ_ACUM"});
        // The unprocessed commitments stand between the amounts and the percentage, so this has to
        // stay before the write of DLIQ_PERC.
        if (sextoBimestre(e))
            montantes(l, t, r, {"RP_NAO_PROCESSADO"});
        colunas(l, t, r, {"DLIQ_PERC"});
        // Rows 80, 90 and 100 take the balance that the table holds. For the others it is the
        // current appropriation less the liquidated total: 500 - 320 = 180.
        if (chave == QLatin1String("80") || chave == QLatin1String("90") || chave == QLatin1String("100"))
            montantes(l, t, r, {"SALDO"});
        else
            l.coluna(montanteImpresso(t, r, "DOT_ATUAL") - montanteImpresso(t, r, "DLIQ_ACUM"));
    });
}

// ---------------------------------------------------------------- annex II
// Expenses by function and subfunction: no layout; one line per subfunction
// row, the intra-budget ones first.
void CriaAnexoRREO02(EscritorMS &e)
{
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO02_DES.XML"));
    const bool sexto = sextoBimestre(e);
    const int grupo = t.campo(QStringLiteral("GRUPO"));
    const int funcao = t.campo(QStringLiteral("FUNCAO"));
    const int codigo = t.campo(QStringLiteral("CODIGO"));
    const int nome = t.campo(QStringLiteral("NOME"));
    // The fields that decide whether a row is empty. They are not the list of columns written:
    // CRED_ADD counts here but has no column in the output.
    QStringList vazios{QStringLiteral("DOT_INICIAL"), QStringLiteral("CRED_ADD"),  QStringLiteral("DOT_ATUAL"),
                       QStringLiteral("DEMP_PER"),    QStringLiteral("DEMP_ACUM"), QStringLiteral("DEMP_TPERC"),
                       QStringLiteral("DLIQ_PER"),    QStringLiteral("DLIQ_ACUM"), QStringLiteral("DLIQ_TPERC"),
                       QStringLiteral("SALDO")};
    // Outside the sixth bimester the unprocessed commitments have no column, so a row with nothing
    // but them is treated as empty. The field is still required of the table in either case.
    if (sexto)
        vazios << QStringLiteral("RP_NAO_PROCESSADO");
    t.exigeCampos(vazios + QStringList{QStringLiteral("RP_NAO_PROCESSADO")});
    // An empty table leaves before the annex node is created, so the document gets no annex 2
    // instead of an empty one.
    if (t.linhas() == 0)
        return;
    NoXml &anexo = e.doc.raiz().acrescenta(QStringLiteral("anexo"));
    anexo.acrescenta(QStringLiteral("numero"), QStringLiteral("2"));
    anexo.acrescenta(QStringLiteral("descricao"), QStringLiteral("Anexo 2 - RREO"));
    anexo.acrescenta(QStringLiteral("tipo"), QStringLiteral("1"));
    NoXml &g = anexo.acrescenta(QStringLiteral("grupo"));
    g.acrescenta(QStringLiteral("numero"), QStringLiteral("1"));
    g.acrescenta(QStringLiteral("descricao"), QStringLiteral("Grupo 1"));
    // Codes go out as plain integers: "04" becomes "4". A code that is blank or not a number stops
    // the run with an error that names the table and the text found.
    auto inteiro = [&](int r, int c) {
        bool ok = false;
        const qint64 v = t.texto(r, c).trimmed().toLongLong(&ok);
        if (!ok)
            throw ErroMS(QStringLiteral("A tabela %1 tem um código que não é um número: \"%2\".").arg(t.nome(), t.texto(r, c)));
        return QString::number(v);
    };
    // Two passes over the table set the order of the output: the rows of GRUPO 3 come first,
    // marked as tipofuncao 1, then those of GRUPO 1 as 2. Rows of other groups are left out.
    // Within a pass the order of the table is kept.
    for (const auto &[grupoPassada, tipoFuncao] : {std::pair{3, 1}, std::pair{1, 2}}) {
        for (int r = 0; r < t.linhas(); ++r) {
            // A row whose CODIGO equals its FUNCAO is the function's own row and not a
            // subfunction, so it is skipped. The test compares the stored texts, before the
            // leading zeros are dropped.
            if (t.texto(r, grupo) != QString::number(grupoPassada) || t.texto(r, funcao) == t.texto(r, codigo))
                continue;
            // One field that isn't zero is enough to keep the row.
            bool vazio = true;
            for (const QString &c : vazios)
                vazio = vazio && DecimalMS(t.valor(r, c)).isZero();
            if (vazio)
                continue;
            NoXml &l = g.acrescenta(QStringLiteral("linha"));
            l.acrescenta(QStringLiteral("tipofuncao"), QString::number(tipoFuncao));
            l.acrescenta(QStringLiteral("funcao"), inteiro(r, funcao));
            l.acrescenta(QStringLiteral("subfuncao"), inteiro(r, codigo));
            l.acrescenta(QStringLiteral("descricao"), REMOVE_ACENTOS(t.texto(r, nome).trimmed()));
            // The output order differs from that of the table, and the position is all that tells
            // one coluna node from another. RP_NAO_PROCESSADO, when present, comes before the
            // percentages.
            QStringList campos{QStringLiteral("DOT_INICIAL"), QStringLiteral("DOT_ATUAL"), QStringLiteral("DEMP_PER"),
                               QStringLiteral("DEMP_ACUM"),   QStringLiteral("DLIQ_PER"),  QStringLiteral("DLIQ_ACUM")};
            if (sexto)
                campos << QStringLiteral("RP_NAO_PROCESSADO");
            // The liquidated percentage goes before the committed one, the reverse of the order in
            // which the amounts are written.
            campos << QStringLiteral("DLIQ_TPERC") << QStringLiteral("DEMP_TPERC") << QStringLiteral("SALDO");
            for (const QString &c : campos)
                l.acrescenta(QStringLiteral("coluna"), TextoMS(t.valor(r, c)));
        }
    }
}

// ---------------------------------------------------------------- annex III
// Net current revenue: the twelve months that end with the bimester, their
// total and the updated forecast.
void CriaAnexoRREO03(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa = {{1, 22, 1}, {23, 23, 30}, {24, 24, 34}, {25, 25, 37}, {26, 26, 38}, {27, 27, 45}};
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX3_RREO_2013.XML"));
    const bool sexto = sextoBimestre(e);
    TabelaMS &t = e.tabela(sexto ? QStringLiteral("RREO_ANEXO03_RCL.XML") : QStringLiteral("RREO_ANEXO03_PRINT.XML"));
    // The window's value fields, oldest first.
    QStringList campos;
    // The print table numbers its months on from the year before, so the window starts two fields
    // later with each bimester: the first takes VALOR03 to VALOR14, the third VALOR07 to VALOR18.
    // The table used in the sixth bimester already holds the window as months 1 to 12.
    const int primeiro = sexto ? 1 : 2 * e.dm.TipoREF.toInt() + 1;
    // The two tables name their fields differently: VALOR1 without padding in the sixth bimester,
    // VALOR01 with two digits in the others.
    for (int m = primeiro; m < primeiro + 12; ++m)
        campos << (sexto ? QStringLiteral("VALOR%1").arg(m) : QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')));
    t.exigeCampos(campos + QStringList{QStringLiteral("SEQ"), QStringLiteral("PREV_ATUAL")});
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("SEQ"), chave);
        if (r < 0) {
            // Fourteen columns: the twelve months, their total and the updated forecast.
            l.zeros(14);
            return;
        }
        // The total is added up from the months written on the line and not read from the table,
        // so it can't differ from the columns beside it.
        Bcd soma;
        for (const QString &c : campos) {
            const Bcd v = DecimalMS(t.valor(r, c));
            soma += v;
            l.coluna(v);
        }
        l.coluna(soma);
        colunas(l, t, r, {"PREV_ATUAL"});
    });
}

// ---------------------------------------------------------------- annex IV
// The pension regime: the rows by SEQ, the values by statement block. The
// total expenses (row 47) are written as rows 30 plus 46, the stored table
// left as the annex stored it.
void CriaAnexoRREO04(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa = {{1, 27, 1},  {28, 45, 30}, {46, 46, 50},  {47, 55, 60},
                                           {56, 56, 70}, {57, 60, 75}, {61, 82, 80}, {83, 86, 110}};
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO04.XML"));
    t.exigeCampos({QStringLiteral("SEQ"), QStringLiteral("QUADRO"), QStringLiteral("PREV_INICIAL"),
                   QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"), QStringLiteral("ACUMULADO"),
                   QStringLiteral("ACUMULADO_ANT"), QStringLiteral("RP_NAO_PROCESSADO"),
                   QStringLiteral("RP_NAO_PROCESSADO_ANT")});
    // Adds one field over the rows 30 and 46. A row that isn't in the table adds nothing, so the
    // sum may come from one row or be zero.
    auto soma = [&](const char *campo) {
        Bcd s;
        for (const char *seq : {"30", "46"}) {
            const int r = t.procura(QStringLiteral("SEQ"), QLatin1String(seq));
            if (r >= 0)
                s += valor(t, r, campo);
        }
        return s;
    };
    // Worked out once before the walk. These are the only two fields replaced on row 47; its
    // forecast and bimester amounts still come from the table.
    const Bcd acumulado47 = soma("ACUMULADO"), anterior47 = soma("ACUMULADO_ANT");
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX4_RREO_2013.XML"));
    const bool sexto = sextoBimestre(e);
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("SEQ"), chave);
        // A line without a row is reported as a layout error and gets no columns, unlike the
        // annexes that fill such a line with zeros.
        if (r < 0) {
            e.erroLayout(QStringLiteral("4"), l.numero, chave);
            return;
        }
        const bool total = chave == QLatin1String("47");
        // The one place where row 47 is given the sums instead of its stored values. Columns are
        // written through it, so the lists by block below need no special case for the total.
        auto v = [&](const char *campo) {
            if (total && QLatin1String(campo) == QLatin1String("ACUMULADO"))
                return acumulado47;
            if (total && QLatin1String(campo) == QLatin1String("ACUMULADO_ANT"))
                return anterior47;
            return valor(t, r, campo);
        };
        auto escreve = [&](std::initializer_list<const char *> campos) {
            for (const char *c : campos)
                l.coluna(v(c));
        };
        const QString quadro = t.texto(r, t.campo(QStringLiteral("QUADRO")));
        // The block sets the number and order of the columns. Blocks 1, 4 and 7 have five; 2, 3
        // and 8 have five too, but seven in the sixth bimester, where each accumulated value is
        // followed by its unprocessed commitments. Block 5 has one and block 6 three, with the
        // previous year before the current one. A block outside these is a layout error.
        if (quadro == QLatin1String("1") || quadro == QLatin1String("4") || quadro == QLatin1String("7"))
            escreve({"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "ACUMULADO_ANT"});
        else if (quadro == QLatin1String("2") || quadro == QLatin1String("3") || quadro == QLatin1String("8"))
            sexto ? escreve({"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "RP_NAO_PROCESSADO", "ACUMULADO_ANT",
                             "RP_NAO_PROCESSADO_ANT"})
                  : escreve({"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "ACUMULADO_ANT"});
        else if (quadro == QLatin1String("5"))
            escreve({"ACUMULADO"});
        else if (quadro == QLatin1String("6"))
            escreve({"PREV_ATUAL", "ACUMULADO_ANT", "ACUMULADO"});
        else
            e.erroLayout(QStringLiteral("4"), l.numero, chave);
    });
}

// ---------------------------------------------------------------- annex V
// The nominal result: the debt rows by SEQ, the goal from its own table.
void CriaAnexoRREO05(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa = {{1, 10, 1}, {11, 11, 0, "99"}, {12, 12, 20}, {13, 14, 0, "99999"}, {15, 22, 23}};
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX5_RREO_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO05_AUX.XML"));
    t.exigeCampos({QStringLiteral("SEQ"), QStringLiteral("GRUPO"), QStringLiteral("EXER_ANT"), QStringLiteral("BIM_ANT"),
                   QStringLiteral("BIM_ATUAL")});
    TabelaMS &meta = e.tabela(QStringLiteral("RREO_ANEXO05_METAFISCAL.XML"));
    meta.campo(QStringLiteral("VALOR"));
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        // This has to come before the lookup by SEQ, since "99" would be searched there as if it
        // were a row.
        if (chave == QLatin1String("99")) {
            // The goal is the single column of its line. It is read from the first row of the
            // table, and an empty table gives zero.
            l.coluna(meta.linhas() > 0 ? TextoMS(meta.valor(0, meta.campo(QStringLiteral("VALOR")))) : kZeroMS);
            return;
        }
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("SEQ"), chave);
        if (r < 0) {
            // A line without a row gets three zeros whatever its group, because the group is known
            // only from the row.
            l.zeros(3);
            return;
        }
        // Rows of group 2 have no column for the previous year, so they write two values where
        // groups 1 and 3 write three.
        const QString grupo = t.texto(r, t.campo(QStringLiteral("GRUPO")));
        if (grupo == QLatin1String("1") || grupo == QLatin1String("3"))
            colunas(l, t, r, {"EXER_ANT", "BIM_ANT", "BIM_ATUAL"});
        else if (grupo == QLatin1String("2"))
            colunas(l, t, r, {"BIM_ANT", "BIM_ATUAL"});
        else
            e.erroLayout(QStringLiteral("5"), l.numero, chave);
    });
}

// ---------------------------------------------------------------- annex VI
// The primary result: the bimester's copy of the statement by ORDEM, the
// values by block; the goal typed when the statement has none.
void CriaAnexoRREO06(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa = {{1, 12, 1},   {13, 15, 20},  {16, 24, 30},  {25, 27, 40},
                                           {28, 31, 50}, {32, 34, 60},  {35, 35, 70},  {36, 36, 80},
                                           {37, 37, 90}, {38, 51, 150}, {52, 52, 165}, {53, 53, 170},
                                           {54, 54, 180}, {55, 55, 190}, {56, 56, 200}};
    const QString ref = e.dm.TipoREF;
    const bool sexto = sextoBimestre(e);
    // The sixth and third bimesters have layouts of their own; the rest share one.
    const LayoutMS layout = e.layout(sexto ? QStringLiteral("\\ID_ANX6_RREO_2013_6B.XML")
                                     : ref == QLatin1String("3") ? QStringLiteral("\\ID_ANX6_RREO_2013_3B.XML")
                                                                 : QStringLiteral("\\ID_ANX6_RREO_2013.XML"));
    // The bimester is part of the table's name: for TipoREF "3" it is BIM3_RREO_ANEXO06_SIGAP.XML.
    // The layout and the table thus follow the same bimester.
    TabelaMS &t = e.tabela(QStringLiteral("BIM") + ref + QStringLiteral("_RREO_ANEXO06_SIGAP.XML"));
    t.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("GRUPO"), QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"),
                   QStringLiteral("ACUMULADA"), QStringLiteral("ACUM_ANTER"), QStringLiteral("RP_NAO_PROCESSADO"),
                   QStringLiteral("RP_NAO_PROCESSADO_ANTER")});
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
        if (r < 0) {
            e.erroLayout(QStringLiteral("6"), l.numero, chave);
            return;
        }
        const QString grupo = t.texto(r, t.campo(QStringLiteral("GRUPO")));
        // Group 7 is the goal, a line with one column. The stored PREV_ATUAL is used unless it
        // formats to exactly the zero text; then the typed value is taken.
        if (grupo == QLatin1String("7")) {
            const QString meta = TextoMS(t.valor(r, QStringLiteral("PREV_ATUAL")));
            if (meta != kZeroMS) {
                l.coluna(meta);
                return;
            }
            // The table of typed values is opened only when the statement has no goal. The value
            // is in VALOR01 of the row with SEQ 200, and without that row the line shows zero.
            TabelaMS &dig = e.tabela(QStringLiteral("RREO_ANEXO06_DIG.XML"));
            const int d = dig.procura(QStringLiteral("SEQ"), QStringLiteral("200"));
            l.coluna(d < 0 ? kZeroMS : TextoMS(dig.valor(d, QStringLiteral("VALOR01"))));
        } else if (grupo == QLatin1String("1") || (!sexto && (grupo == QLatin1String("3") || grupo == QLatin1String("4") ||
                                                              grupo == QLatin1String("5") || grupo == QLatin1String("6")))) {
            // Group 1 has these four columns in every bimester, groups 3 to 6 in all but the
            // sixth.
            colunas(l, t, r, {"PREV_ATUAL", "PERIODO", "ACUMULADA", "ACUM_ANTER"});
        } else if (grupo == QLatin1String("3")) {
            // In the sixth bimester, group 3 puts the unprocessed commitments after the
            // accumulated value of each year, which makes six columns.
            colunas(l, t, r, {"PREV_ATUAL", "PERIODO", "ACUMULADA", "RP_NAO_PROCESSADO", "ACUM_ANTER", "RP_NAO_PROCESSADO_ANTER"});
        } else if (grupo == QLatin1String("4") || grupo == QLatin1String("5") || grupo == QLatin1String("6")) {
            // In the sixth bimester, groups 4 to 6 have five columns, without ACUMULADA: after
            // PERIODO comes RP_NAO_PROCESSADO.
            colunas(l, t, r, {"PREV_ATUAL", "PERIODO", "RP_NAO_PROCESSADO", "ACUM_ANTER", "RP_NAO_PROCESSADO_ANTER"});
        } else {
            e.erroLayout(QStringLiteral("6"), l.numero, chave);
        }
    });
}

// ---------------------------------------------------------------- annex XIII
// Public-private partnerships: balances by SEQ, the expense group as the two
// entities' lines, the totals by title.
void CriaAnexoRREO13(EscritorMS &e)
{
    // The layout is held by value and not const, because its expense group is changed before the
    // walk.
    LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX13_RREO_2013.XML"));
    // The group number is compared as an integer, so "2" and "02" both mean the expense group. The
    // test is used twice, to empty the group and later to fill it, and both have to pick the same
    // one.
    auto grupoDespesas = [](const QString &numero) { return numero.trimmed().toInt() == 2; };
    // The expense group's lines are the two entities', not the layout's.
    for (AnexoLayout &a : layout.anexos)
        for (GrupoLayout &g : a.grupos)
            if (grupoDespesas(g.numero))
                g.linhas.clear();
    // The eleven value columns of the expense table, in output order.
    static const QStringList anos{"COLUNA00", "COLUNA01", "COLUNA02", "COLUNA03", "COLUNA04", "COLUNA05",
                                  "COLUNA06", "COLUNA07", "COLUNA08", "COLUNA09", "COLUNA10"};
    // Writes the eleven values of the row with a given title through the function it receives.
    // This lets one lookup serve both outputs: the columns of a layout line and the coluna nodes
    // built by hand for the entities. A title without a row gives eleven zeros.
    auto onze = [&](auto &&coluna, const QString &titulo) {
        TabelaMS &d = e.tabela(QStringLiteral("RREO_ANEXO13_DES.XML"));
        d.exigeCampos(anos + QStringList{QStringLiteral("TITULO")});
        const int r = d.procura(QStringLiteral("TITULO"), titulo);
        for (const QString &c : anos)
            coluna(r < 0 ? kZeroMS : TextoMS(d.valor(r, c)));
    };
    e.percorre(
        layout, EscritorMS::Descricao::SemAcentos,
        [&](EscritorMS::Linha &l) {
            if (l.grupo == QLatin1String("1")) {
                TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO13_ESP.XML"));
                t.exigeCampos({QStringLiteral("SEQ"), QStringLiteral("SALDO_INICIAL"), QStringLiteral("BIMESTRE"),
                               QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
                // The line number is read as an integer: line "01" is row 1.
                bool inteiro = false;
                const int seq = l.numero.trimmed().toInt(&inteiro);
                // Text that isn't an integer gets no lookup and ends in the same four zeros as a
                // line without a row.
                const int r = inteiro ? t.procura(QStringLiteral("SEQ"), QString::number(seq)) : -1;
                if (r < 0)
                    l.zeros(4);
                else
                    colunas(l, t, r, {"SALDO_INICIAL", "BIMESTRE", "ACUMULADA", "SALDO"});
            } else if (l.grupo == QLatin1String("3")) {
                const QString titulo = l.numero == QLatin1String("18")   ? QStringLiteral("TOTAL DAS DESPESAS")
                                       : l.numero == QLatin1String("19") ? QStringLiteral("RECEITA CORRENTE LÍQUIDA (RCL)")
                                       : l.numero == QLatin1String("20") ? QStringLiteral("TOTAL DAS DESPESAS / RCL (%)")
                                                                         : QString();
                if (!titulo.isEmpty())
                    onze([&](const QString &v) { l.coluna(v); }, titulo);
            }
        },
        [&](const QString &numero, NoXml &grupo) {
            // This callback receives the groups of the layout one by one, and those other than the
            // expense group need nothing added.
            if (!grupoDespesas(numero))
                return;
            // The entity's name is both the text written in the line and the title searched in the
            // table, so changing its wording changes the lookup too.
            for (const QString &ente : {QStringLiteral("Do Ente Federado"), QStringLiteral("Das Estatais Não-Dependentes")}) {
                NoXml &z = grupo.acrescenta(QStringLiteral("linha"));
                z.acrescenta(QStringLiteral("ente"), ente);
                onze([&](const QString &v) { z.acrescenta(QStringLiteral("coluna"), v); }, ente);
            }
        });
}

// ---------------------------------------------------------------- annex VII
QList<LinhaAnexo7> CalculaAnexo7(TSQLConnection &conexao, int exercicio, int bimestre)
{
    // The last day of the bimester: the first day of its second month, plus a month, less a day.
    // For 2015 and bimester 1 this is 01.02.2015, then 01.03.2015, then 28.02.2015, so leap years
    // need no special case.
    const QDate fim = QDate(exercicio, 2 * bimestre, 1).addMonths(1).addDays(-1);
    const QString data = QLatin1Char('\'') + fim.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
    // The year before the reported one. It separates the commitments of the last year-end from the
    // older ones.
    const QString anterior = QString::number(exercicio - 1);
    // The class of an allocation: intra-budget (any group), or executive
    // direct, executive indirect, legislative direct by the entity, with the
    // expense group 1 to 6.
    const QString intra = QStringLiteral("SUBSTRING(B.CATEC_ANT FROM 8 FOR 2) = '91'");
    // The order of the tests decides the class. Intra-budget comes first and wins over the entity;
    // ADM = 'I' comes before TIPO = 2, so an indirect entity is executive whatever its TIPO. A
    // direct entity with TIPO 2 and a third digit '3' gives L, D and 3. The text ends in a comma
    // because the nine amounts follow it in each SELECT.
    const QString classe = QStringLiteral(
        "CASE WHEN %1 THEN 'I' WHEN D.ADM = 'I' THEN 'E' WHEN D.TIPO = 2 THEN 'L' ELSE 'E' END AS TIPO, "
        "CASE WHEN %1 THEN '' WHEN D.ADM = 'I' THEN 'I' ELSE 'D' END AS ADM, "
        "CASE WHEN %1 THEN '0' ELSE SUBSTRING(B.CATEC_ANT FROM 3 FOR 1) END AS GRUPO, ")
                               .arg(intra);
    // A null RPROC counts as not processed, so the commitments are split in two without one being
    // lost for lack of the mark, as long as the mark is otherwise 'N' or 'S'.
    const QString np = QStringLiteral("(C.RPROC = 'N' OR C.RPROC IS NULL)");
    const QString pr = QStringLiteral("C.RPROC = 'S'");
    // This text closes the joins and opens the WHERE, so it has to come after the other joins of a
    // SELECT, and further conditions are added with AND. The outer parentheses around the OR keep
    // those later conditions valid for intra-budget rows as well. The % in the LIKE is followed by
    // a quote, so arg() doesn't take it for a placeholder.
    const QString juncao = QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                                          "WHERE C.BALCO LIKE '3211%' AND (%1 OR ((D.ADM = 'D' OR D.ADM = 'I' OR D.ADM IS NULL) "
                                          "AND SUBSTRING(B.CATEC_ANT FROM 3 FOR 1) IN ('1','2','3','4','5','6')))")
                                 .arg(intra);
    auto se = [](const QString &cond, const QString &valor) {
        return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(cond, valor);
    };
    // For 2015, this takes the commitments dated before 2014, and the next condition those of
    // 2014.
    const QString antes = QStringLiteral("EXTRACT(YEAR FROM B.DATAE) < ") + anterior;
    const QString dez = QStringLiteral("EXTRACT(YEAR FROM B.DATAE) = ") + anterior;
    // Cancellations are the records with TPEM 'AN' up to the end of the bimester. The query
    // changes the sign of their VADEM, so that negative records show as a positive cancelled
    // amount, which the balance then subtracts.
    const QString canc = QStringLiteral("B.TPEM = 'AN' AND B.DATAE <= ") + data;
    // Three sources are stacked and then summed by class: DESPES gives what was inscribed and
    // cancelled, RATEIO_PAGAMENTO the payments (V4 and V8), VIEWLIQ the liquidated amounts (V9).
    // The columns match by position and take their names from the first SELECT, so each part has
    // to supply nine amounts in the order V1 to V9, with zeros where it has none. UNION ALL is
    // needed because UNION would drop identical rows and their amounts.
    const QString sql =
        QStringLiteral("SELECT K.TIPO, K.ADM, K.GRUPO, SUM(K.V1) AS NP_INSCANTERIOR, SUM(K.V2) AS NP_INSCDEZ, "
                       "SUM(K.V3) AS NP_CANC, SUM(K.V4) AS NP_PAGO, SUM(K.V5) AS PROC_INSCANTERIOR, "
                       "SUM(K.V6) AS PROC_INSCDEZ, SUM(K.V7) AS PROC_CANC, SUM(K.V8) AS PROC_PAGO, SUM(K.V9) AS NP_LIQUIDADO "
                       "FROM (") +
        QStringLiteral("SELECT ") + classe + se(np + QStringLiteral(" AND ") + antes, QStringLiteral("B.VADEM")) +
        QStringLiteral(" AS V1, ") + se(np + QStringLiteral(" AND ") + dez, QStringLiteral("B.VADEM")) + QStringLiteral(" AS V2, ") +
        se(np + QStringLiteral(" AND ") + canc, QStringLiteral("-B.VADEM")) + QStringLiteral(" AS V3, CAST(0 AS NUMERIC(15,2)) AS V4, ") +
        se(pr + QStringLiteral(" AND ") + antes, QStringLiteral("B.VADEM")) + QStringLiteral(" AS V5, ") +
        se(pr + QStringLiteral(" AND ") + dez, QStringLiteral("B.VADEM")) + QStringLiteral(" AS V6, ") +
        se(pr + QStringLiteral(" AND ") + canc, QStringLiteral("-B.VADEM")) +
        QStringLiteral(" AS V7, CAST(0 AS NUMERIC(15,2)) AS V8, CAST(0 AS NUMERIC(15,2)) AS V9 FROM DESPES B") + juncao +
        QStringLiteral(" UNION ALL SELECT ") + classe +
        QStringLiteral("0, 0, 0, ") + se(np, QStringLiteral("R.VALOR")) + QStringLiteral(", 0, 0, 0, ") + se(pr, QStringLiteral("R.VALOR")) +
        QStringLiteral(", 0 FROM RATEIO_PAGAMENTO R INNER JOIN DESPES B ON B.PKEMP = R.PKEMP") + juncao +
        QStringLiteral(" AND R.DTLAN <= ") + data + QStringLiteral(" UNION ALL SELECT ") + classe +
        QStringLiteral("0, 0, 0, 0, 0, 0, 0, 0, V.VADEM FROM VIEWLIQ V INNER JOIN DESPES B ON B.PKEMP = V.PKEMP") + juncao +
        QStringLiteral(" AND C.RPROC = 'N' AND V.VADEM <> 0 AND V.DATAE <= ") + data +
        QStringLiteral(") K GROUP BY K.TIPO, K.ADM, K.GRUPO");

    // Amounts by class: NP_INSCANTERIOR, NP_INSCDEZ, NP_CANC, NP_PAGO, PROC_...x4, NP_LIQUIDADO.
    QMap<QString, QList<Bcd>> somas;
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    // The order of these names sets the positions 0 to 8 that are used further down to split a
    // class's amounts, so the two have to change together.
    static const char *const colunasQuery[] = {"NP_INSCANTERIOR", "NP_INSCDEZ",  "NP_CANC",   "NP_PAGO",      "PROC_INSCANTERIOR",
                                               "PROC_INSCDEZ",    "PROC_CANC",   "PROC_PAGO", "NP_LIQUIDADO"};
    while (!q.Eof()) {
        // The key has the form TIPO|ADM|GRUPO, such as "E|D|3", or "I||0" for intra-budget. The
        // parts are trimmed because the filters compare them exactly, and padding from the
        // database would break that.
        const QString k = q.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed() + QLatin1Char('|') +
                          q.FieldByName(QStringLiteral("ADM"))->AsString().trimmed() + QLatin1Char('|') +
                          q.FieldByName(QStringLiteral("GRUPO"))->AsString().trimmed();
        QList<Bcd> v;
        for (const char *c : colunasQuery)
            v << DecimalMS(q.FieldByName(QLatin1String(c))->Value());
        // The query groups by the same three fields, so a class comes once and insert doesn't
        // overwrite an earlier row.
        somas.insert(k, v);
        q.Next();
    }
    q.Close();
    QList<QPair<QString, QString>> grupos; // GRUPO, NOME of the expense groups 1 to 6
    // These rows do two jobs: they name the detail lines and decide which groups enter the sums.
    q.SQL.SetText(QStringLiteral("SELECT GRUPO, NOME FROM TABGRUPO WHERE GRUPO IN ('1','2','3','4','5','6') ORDER BY GRUPO"));
    q.Open();
    while (!q.Eof()) {
        grupos.append({q.FieldByName(QStringLiteral("GRUPO"))->AsString().trimmed(),
                       q.FieldByName(QStringLiteral("NOME"))->AsString()});
        q.Next();
    }
    q.Close();

    // A line from the classes that pass `filtro` (over TIPO|ADM|GRUPO).
    auto linha = [&](int ordem, const QString &descricao, const std::function<bool(const QString &)> &filtro) {
        // Starts nine totals and adds up the classes that the filter accepts. Totals and detail
        // lines both pass through here, so they rest on the same amounts.
        QList<Bcd> v(9);
        for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
            // Only the groups the statement lists (and the intra-budget row when it has any group).
            const QString grupo = it.key().section(QLatin1Char('|'), 2);
            // A group that TABGRUPO doesn't list is left out of the totals as well as the details,
            // so that the detail lines still add up to their total. Group "0", the intra-budget
            // one, is never in that table and is accepted when the table gave at least one group.
            const bool listado = grupo == QLatin1String("0")
                                     ? !grupos.isEmpty()
                                     : std::any_of(grupos.cbegin(), grupos.cend(), [&](const auto &g) { return g.first == grupo; });
            if (!listado || !filtro(it.key()))
                continue;
            for (int i = 0; i < 9; ++i)
                v[i] += it.value().at(i);
        }
        LinhaAnexo7 l;
        l.ordem = ordem;
        l.descricao = descricao;
        // Names the nine sums by their position in the query's column list, where the unprocessed
        // amounts come before the processed ones.
        const Bcd prAnt = v[4], prDez = v[5], prCanc = v[6], prPago = v[7];
        const Bcd npAnt = v[0], npDez = v[1], npCanc = v[2], npPago = v[3], npLiq = v[8];
        // The output starts with the five processed values, then the six unprocessed ones, and
        // puts payments before cancellations, the reverse of the query. Each half ends in its
        // balance: inscribed 100 and 50, cancelled 10 and paid 60 leave 150 - 70 = 80. The
        // liquidated amount is shown but doesn't enter the balance.
        l.valores = {prAnt, prDez, prPago, prCanc, ((prAnt + prDez) - (prCanc + prPago)).rescaled(2),
                     npAnt, npDez, npLiq, npPago, npCanc, (npAnt + npDez) - (npCanc + npPago)};
        return l;
    };
    auto tipo = [](const QString &k) { return k.section(QLatin1Char('|'), 0, 0); };
    auto adm = [](const QString &k) { return k.section(QLatin1Char('|'), 1, 1); };
    QList<LinhaAnexo7> r;
    r << linha(1, QStringLiteral("RESTOS A PAGAR (Exceto Intra-Orçamentários) (I)"),
               [&](const QString &k) { return tipo(k) == QLatin1String("E") || tipo(k) == QLatin1String("L"); });
    r << linha(2, QStringLiteral("EXECUTIVO (Exceto Intra)"), [&](const QString &k) { return tipo(k) == QLatin1String("E"); });
    r << linha(3, QStringLiteral("Administração Direta"),
               [&](const QString &k) { return tipo(k) == QLatin1String("E") && adm(k) == QLatin1String("D"); });
    r << linha(10, QStringLiteral("Administração Indireta"),
               [&](const QString &k) { return tipo(k) == QLatin1String("E") && adm(k) == QLatin1String("I"); });
    r << linha(17, QStringLiteral("LEGISLATIVO (Exceto Intra)"), [&](const QString &k) { return tipo(k) == QLatin1String("L"); });
    r << linha(18, QStringLiteral("Administracao Direta"), [&](const QString &k) { return tipo(k) == QLatin1String("L"); });
    r << linha(25, QStringLiteral("INTRA ORÇAMENTARIO"), [&](const QString &k) { return tipo(k) == QLatin1String("I"); });
    for (const auto &[base, t, a] : {std::tuple{3, "E", "D"}, std::tuple{10, "E", "I"}, std::tuple{18, "L", "D"}}) {
        for (const auto &g : grupos) {
            const QString chave = QLatin1String(t) + QLatin1Char('|') + QLatin1String(a) + QLatin1Char('|') + g.first;
            r << linha(base + g.first.toInt(), g.second, [&](const QString &k) { return k == chave; });
        }
    }
    r << linha(26, QStringLiteral("TOTAL"), [](const QString &) { return true; });
    return r;
}

// Unpaid commitments by branch: computed here for the bimester (a failure
// ends the run, never a file without the annex), kept in the store as
// "ANX7_MS.XML", and written by the line's ORDEM.
void CriaAnexoRREO07(EscritorMS &e)
{
    // Declared outside the try because the walk below writes from this list and not from the table
    // that is saved.
    QList<LinhaAnexo7> linhas;
    try {
        linhas = CalculaAnexo7(e.fontes.conexao, e.dm.ExercicioMS.toInt(), e.dm.TipoREF.toInt());
        TClientDataSet cds;
        // ORDEM and DESCRICAO have to be the first two fields: the rows are filled by position,
        // with value i going to field 2 + i.
        cds.FieldDefs().Add(QStringLiteral("ORDEM"), ftInteger);
        cds.FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 100);
        // The names have to follow the order of the eleven values of a line, since nothing but the
        // position ties a value to its field.
        for (const QString &c : kCamposAnexo7)
            cds.FieldDefs().Add(c, ftFloat);
        cds.CreateDataSet();
        for (const LinhaAnexo7 &l : linhas) {
            cds.Append();
            cds.Fields()[0]->SetValue(l.ordem);
            cds.Fields()[1]->SetValue(l.descricao);
            // The stored copy holds floating-point numbers; the document keeps the exact decimals,
            // because it is written from the list.
            for (int i = 0; i < l.valores.size(); ++i)
                cds.Fields()[2 + i]->SetValue(l.valores.at(i).toDouble());
            cds.Post();
        }
        e.fontes.tabelas.save(QStringLiteral("ANX7_MS.XML"), cds);
    } catch (const EDatabaseError &x) {
        // Both kinds of failure are raised again as the writer's own error, with the annex named
        // in front. The database error has its own branch, as its text comes from message() and
        // not from what().
        throw ErroMS(QStringLiteral("Erro ao Calcular o Anexo 7: %1").arg(x.message()));
    } catch (const std::exception &x) {
        throw ErroMS(QStringLiteral("Erro ao Calcular o Anexo 7: %1").arg(QString::fromUtf8(x.what())));
    }
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX7_RREO_2013.XML"));
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        for (const LinhaAnexo7 &a : linhas) {
            // The numbers are compared as text, so a layout line has to be written without leading
            // zeros to find its values.
            if (QString::number(a.ordem) == l.numero) {
                for (const Bcd &v : a.valores)
                    l.coluna(v);
                return;
            }
        }
        // Eleven zeros, one for each value of a computed line. This happens, for instance, to the
        // detail line of a group that TABGRUPO doesn't list.
        l.zeros(11);
    });
}

// ---------------------------------------------------------------- annex XIV
// The RREO summary: lines by ORDEM of the summary table with symbolic keys
// for its sums, the education minimums and the annex IX extract.
void CriaAnexoRREO14(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa6 = {
        {1, 1, 0, "T1"},      {2, 2, 1},           {3, 3, 2},            {4, 4, 3},         {5, 5, 5},
        {6, 6, 4},            {7, 7, 0, "T2"},     {8, 12, 6},           {13, 13, 10},      {14, 14, 9999},
        {15, 15, 0, "11.1"},  {16, 16, 0, "11.2"}, {17, 18, 0, "12"},    {19, 19, 9999},    {20, 20, 18},
        {21, 21, 19},         {22, 23, 0, "20"},   {24, 24, 9999},       {25, 25, 21},      {26, 26, 0, "G4.1"},
        {27, 27, 0, "G4.2"},  {28, 29, 0, "G4.0"}, {30, 30, 9999},       {31, 32, 0, "36"}, {33, 33, 9999}};
    static const QList<FaixaLinha> mapa3 = {
        {1, 1, 0, "T1"},      {2, 2, 1},           {3, 3, 2},           {4, 4, 3},           {5, 5, 5},
        {6, 6, 4},            {7, 7, 0, "T2"},     {8, 12, 6},          {13, 13, 0, "11.1"}, {14, 14, 0, "11.2"},
        {15, 26, 12},         {27, 27, 0, "T3"},   {28, 29, 0, "6"},    {30, 30, 0, "T4"},   {31, 32, 0, "7"},
        {33, 33, 0, "T5"},    {34, 34, 0, "G7.1"}, {35, 35, 0, "G7.0"}, {36, 36, 0, "G7.2"}, {37, 37, 0, "G7.0"},
        {38, 38, 0, "G8.1"},  {39, 39, 0, "G8.5"}, {40, 44, 24},        {45, 47, 30},        {48, 50, 34},
        {51, 51, 0, "G12"}};
    const bool sexto = sextoBimestre(e);
    const LayoutMS layout = e.layout(sexto ? QStringLiteral("\\ID_ANX14_RREO_6B_2013.XML")
                                           : QStringLiteral("\\ID_ANX14_RREO_3B_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO14_RESUMO.XML"));
    t.exigeCampos({QStringLiteral("NATU"), QStringLiteral("GRUPO"), QStringLiteral("ORDEM"), QStringLiteral("DISCRICAO"),
                   QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"),
                   QStringLiteral("ACUMULADA"), QStringLiteral("PERC"), QStringLiteral("SALDO")});
    const int natu = t.campo(QStringLiteral("NATU")), grupoCampo = t.campo(QStringLiteral("GRUPO"));
    const int ordem = t.campo(QStringLiteral("ORDEM")), discricao = t.campo(QStringLiteral("DISCRICAO"));
    // Adds the fields over the rows that the filter accepts and writes one column per field. The
    // line keeps its number of columns even when no row passes.
    auto somas = [&](EscritorMS::Linha &l, const std::function<bool(int)> &filtro, std::initializer_list<const char *> campos) {
        QList<Bcd> s(int(campos.size()));
        for (int r = 0; r < t.linhas(); ++r) {
            if (!filtro(r))
                continue;
            int i = 0;
            for (const char *c : campos)
                s[i++] += valor(t, r, c);
        }
        for (const Bcd &v : s)
            l.coluna(v);
    };
    // Writes the three columns of an education minimum from annex VIII's table. The fourth
    // character of the key is the SEQ to search: "G4.2" and "G7.2" both read row 2.
    auto minimo = [&](EscritorMS::Linha &l, const QString &chave) {
        TabelaMS &mde = e.tabela(QStringLiteral("RREO_ANEXO08_MDE.XML"));
        mde.exigeCampos({QStringLiteral("SEQ"), QStringLiteral("ACUMULADO"), QStringLiteral("MINIMO"), QStringLiteral("APLICADO")});
        const int r = mde.procura(QStringLiteral("SEQ"), chave.mid(3, 1));
        if (r < 0) {
            l.zeros(3);
            return;
        }
        colunas(l, mde, r, {"ACUMULADO"});
        if (chave.mid(3, 1) == QLatin1String("1")) {
            // Row 1 shows this fixed percentage and doesn't read the MINIMO of the table.
            l.coluna(QStringLiteral("25.00"));
        } else {
            // MINIMO is a text made for printing, so it is turned into a plain number: "60,00%"
            // becomes "60.00". An empty text or a bare "0" becomes the usual zero.
            QString m = mde.texto(r, mde.campo(QStringLiteral("MINIMO")));
            m = (m.isEmpty() || m == QLatin1String("0")) ? kZeroMS : m.replace(QLatin1Char(','), QLatin1Char('.'));
            l.coluna(m.remove(QLatin1Char('%')));
        }
        colunas(l, mde, r, {"APLICADO"});
    };
    // Pads the group to two digits, so that "1" and "01" are the same in the comparisons below.
    auto grupoDe = [&](int r) { return ZerosEsquerda(t.texto(r, grupoCampo), 2); };
    // Handles the keys that both maps share. The result tells whether the line was written; on
    // false nothing was, and the caller goes on to its own cases.
    auto comum = [&](EscritorMS::Linha &l, const QString &chave) {
        // T1 and T2 are sums over group 1, told apart by NATU: A for the first and B for the
        // second.
        if (chave == QLatin1String("T1") || chave == QLatin1String("T2")) {
            const QString n = chave == QLatin1String("T1") ? QStringLiteral("A") : QStringLiteral("B");
            somas(l, [&](int r) { return t.texto(r, natu) == n && t.texto(r, grupoCampo) == QLatin1String("1"); },
                  {"PERIODO", "ACUMULADA"});
            return true;
        }
        // ORDEM 11 is looked for together with its group, which is the last digit of the key:
        // "11.2" is row 11 of group 2. A search by ORDEM alone couldn't tell the two groups apart,
        // hence the loop in place of procura.
        if (chave == QLatin1String("11.1") || chave == QLatin1String("11.2")) {
            const QString g = chave.right(1);
            for (int r = 0; r < t.linhas(); ++r) {
                if (t.texto(r, grupoCampo) == g && t.texto(r, ordem) == QLatin1String("11")) {
                    colunas(l, t, r, {"PERIODO", "ACUMULADA"});
                    return true;
                }
            }
            l.zeros(2);
            return true;
        }
        return false;
    };
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(sexto ? mapa6 : mapa3, l.numero);
        // The sixth bimester is dealt with entirely in this block, which ends in a return; what
        // comes after it is for the other layout.
        if (sexto) {
            if (chave == QLatin1String("G4.1") || chave == QLatin1String("G4.2"))
                minimo(l, chave);
            else if (chave == QLatin1String("G4.0"))
                l.zeros(3);
            else if (!comum(l, chave)) {
                // Reached when neither the minimums nor the shared keys have written the line, so
                // the key is taken as an ORDEM.
                const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
                // When no row is found, the layout group decides the number of zeros: two for 1 to
                // 3, three for 4 and 5. The empty group is tested first because contains() is true
                // for an empty string. A line of another group is left without columns.
                if (r >= 0) {
                    // The group of the row found decides the columns: two values for 01, 02 and
                    // 04, three for 15, and three zeros for the rest.
                    const QString g = grupoDe(r);
                    if (g == QLatin1String("01") || g == QLatin1String("02") || g == QLatin1String("04"))
                        colunas(l, t, r, {"PERIODO", "ACUMULADA"});
                    else if (g == QLatin1String("15"))
                        colunas(l, t, r, {"ACUMULADA", "PERC", "SALDO"});
                    else
                        l.zeros(3);
                } else if (!l.grupo.isEmpty() && QStringLiteral("1,2,3").contains(l.grupo)) {
                    l.zeros(2);
                } else if (!l.grupo.isEmpty() && QStringLiteral("4,5").contains(l.grupo)) {
                    l.zeros(3);
                }
            }
            return;
        }
        if (chave == QLatin1String("G7.1") || chave == QLatin1String("G7.2")) {
            minimo(l, chave);
        } else if (chave == QLatin1String("G7.0")) {
            l.zeros(3);
        } else if (chave == QLatin1String("G12")) {
            l.zeros(1);
        } else if (chave.startsWith(QLatin1String("G8"))) {
            // The extract is optional in the store, so its existence is checked before it is
            // opened. Without the table, or without the row, the line gets two zeros. As above,
            // the fourth character of the key is the SEQ: "G8.5" reads row 5.
            const QString extrato = QStringLiteral("RREO_ANEXO14_MS.XML");
            int r = -1;
            TabelaMS *x = nullptr;
            if (e.fontes.tabelas.exists(extrato)) {
                x = &e.tabela(extrato);
                x->exigeCampos({QStringLiteral("SEQ"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
                r = x->procura(QStringLiteral("SEQ"), chave.mid(3, 1));
            }
            if (r < 0)
                l.zeros(2);
            else
                colunas(l, *x, r, {"ACUMULADA", "SALDO"});
        } else if (chave == QLatin1String("T3") || chave == QLatin1String("T4") || chave == QLatin1String("T5")) {
            // T3 adds group 6 and T4 group 7, in both cases over rows with NATU U. T5 takes all
            // the U rows, so the group chosen here plays no part in it.
            const QString g = chave == QLatin1String("T3") ? QStringLiteral("6") : QStringLiteral("7");
            const bool todos = chave == QLatin1String("T5");
            somas(l, [&](int r) { return t.texto(r, natu) == QLatin1String("U") && (todos || t.texto(r, grupoCampo) == g); },
                  {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA"});
        } else if (comum(l, chave)) {
        } else if (l.numero == QLatin1String("28") || l.numero == QLatin1String("29") || l.numero == QLatin1String("31") ||
                   l.numero == QLatin1String("32")) {
            // The lines come in pairs on the same group: 28 and 29 on group 6, 31 and 32 on group
            // 7. The second of each pair is the legislative branch and the first is everything
            // else in the group.
            const bool legislativo = l.numero == QLatin1String("29") || l.numero == QLatin1String("32");
            somas(l, [&](int r) {
                return t.texto(r, grupoCampo) == chave &&
                       (t.texto(r, discricao) == QLatin1String("   PODER LEGISLATIVO")) == legislativo;
            }, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA"});
        } else {
            // What is left is a plain ORDEM. Here a line without a row is a layout error and not a
            // line of zeros, as it is in the sixth bimester.
            const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
            if (r < 0) {
                e.erroLayout(QStringLiteral("14"), l.numero, chave);
                return;
            }
            // The group of the row found sets the columns, from one value in group 03 to four in
            // 06, 07 and 13.
            const QString g = grupoDe(r);
            if (g == QLatin1String("01") || g == QLatin1String("02") || g == QLatin1String("04"))
                colunas(l, t, r, {"PERIODO", "ACUMULADA"});
            else if (g == QLatin1String("03"))
                colunas(l, t, r, {"ACUMULADA"});
            else if (g == QLatin1String("05"))
                colunas(l, t, r, {"PREV_INICIAL", "ACUMULADA", "PERC"});
            else if (g == QLatin1String("06") || g == QLatin1String("07") || g == QLatin1String("13"))
                colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA"});
            else if (g == QLatin1String("14"))
                colunas(l, t, r, {"ACUMULADA", "SALDO"});
            else if (g == QLatin1String("15"))
                colunas(l, t, r, {"ACUMULADA", "PERC", "SALDO"});
            else {
                // A row whose group has no columns defined is reported with its line, key and
                // group, and the walk goes on; the line stays without columns.
                const QString m = QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 14 \rLinha/Ordem/Grupo "
                                                 "Inexistente: ") + l.numero + QLatin1Char('/') + chave + QLatin1Char('/') +
                                  t.texto(r, grupoCampo);
                e.resultado.avisos << m;
                // The callback may be unset. The warning has been added to the result by then, so
                // it isn't lost without one.
                if (e.fontes.avisaLayout)
                    e.fontes.avisaLayout(m);
            }
        }
    });
}

// ---------------------------------------------------------------- annex IX
// Credit operations against capital expenses: the layout group decides the
// table; the revenue and the result are one row each.
void CriaAnexoRREO09(EscritorMS &e)
{
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX9_RREO_2013.XML"));
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        // Groups 1 and 3 share their columns and differ in the table. The values come from the
        // first row whatever the line, and an empty table gives three zeros.
        if (l.grupo == QLatin1String("1") || l.grupo == QLatin1String("3")) {
            TabelaMS &t = e.tabela(l.grupo == QLatin1String("1") ? QStringLiteral("RREO_ANEXO09_R.XML")
                                                                 : QStringLiteral("RREO_ANEXO09_A.XML"));
            t.exigeCampos({QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
            if (t.linhas() == 0)
                l.zeros(3);
            else
                colunas(l, t, 0, {"PREV_ATUAL", "ACUMULADA", "SALDO"});
        } else if (l.grupo == QLatin1String("2")) {
            TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO09_D.XML"));
            t.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"),
                           QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
            // There is no map in this annex: the layout's line number is itself the ORDEM. A line
            // without a row goes out with no columns.
            const int r = t.procura(QStringLiteral("ORDEM"), l.numero);
            if (r >= 0)
                colunas(l, t, r, {"PREV_ATUAL", "PERIODO", "ACUMULADA", "SALDO"});
        } else {
            // No key was worked out for the line, so the error carries an empty one.
            e.erroLayout(QStringLiteral("9"), l.numero, QString());
        }
    });
}

// ---------------------------------------------------------------- annex X
// The actuarial projection: under each layout group, one line per projected
// year up to 2087, with the year's result computed here.
void CriaAnexoRREO10(EscritorMS &e)
{
    // Kept by value and not const, because the lines are removed from it before the walk.
    LayoutMS layout = e.layout(sextoBimestre(e) ? QStringLiteral("\\ID_ANX10_RREO_2013_6B.XML")
                                                : QStringLiteral("\\ID_ANX10_RREO_2013.XML"));
    // The lines are the table's, not the layout's.
    for (AnexoLayout &a : layout.anexos)
        for (GrupoLayout &g : a.grupos)
            g.linhas.clear();
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO10_MS.XML"));
    t.exigeCampos({QStringLiteral("ANO"), QStringLiteral("RECEITA"), QStringLiteral("DESPESA"), QStringLiteral("SALDO")});
    const int ano = t.campo(QStringLiteral("ANO"));
    // The rows are visited in the order of ANO, whatever order the table has. The list holds row
    // numbers and not years.
    const QList<int> anos = t.ordenadas(QStringLiteral("ANO"));
    // No layout lines are left, so the line callback has nothing to do. The second callback fills
    // the groups, and each group of the layout receives the same years.
    e.percorre(
        layout, EscritorMS::Descricao::ComoEsta, [](EscritorMS::Linha &) {},
        [&](const QString &, NoXml &grupo) {
            for (int r : anos) {
                // A row without a year is skipped along with those after 2087. The loop goes on
                // and doesn't stop there.
                if (t.valor(r, ano).isNull() || t.valor(r, ano).toLongLong() > 2087)
                    continue;
                NoXml &z = grupo.acrescenta(QStringLiteral("linha"));
                z.acrescenta(QStringLiteral("exercicio"), QString::number(t.valor(r, ano).toLongLong()));
                for (const char *c : {"RECEITA", "DESPESA", "SALDO"})
                    z.acrescenta(QStringLiteral("coluna"), TextoMS(valor(t, r, c)));
                // A fourth column after the stored balance: revenue less expense of that year, 300
                // - 450 = -150. It doesn't carry anything over from the years before.
                z.acrescenta(QStringLiteral("coluna"), TextoMS(valor(t, r, "RECEITA") - valor(t, r, "DESPESA")));
            }
        });
}

// ---------------------------------------------------------------- annex XI
// Sale of assets and the application of its resources; the court's layout
// takes a literal "0" where the statement has no value.
void CriaAnexoRREO11(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa = {{1, 1, 1},  {2, 3, 3},  {4, 9, 6}, {10, 10, 0, "99999"},
                                           {11, 11, 12}, {12, 12, 14}};
    const LayoutMS layout = e.layout(QStringLiteral("\\ID_ANX11_RREO_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO11.XML"));
    t.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("GRUPO"), QStringLiteral("PREV_ATUAL"),
                   QStringLiteral("ACUMULADA"), QStringLiteral("SALDO")});
    const QString zero = QStringLiteral("0");
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
        if (r < 0) {
            // Four columns here, even for a line that would have three if it had a row, since the
            // group is known only from the row.
            for (int i = 0; i < 4; ++i)
                l.coluna(zero);
            return;
        }
        colunas(l, t, r, {"PREV_ATUAL", "ACUMULADA"});
        // The third column has no counterpart in the statement; the zero holds its place, so that
        // SALDO stays fourth.
        l.coluna(zero);
        const QString grupo = t.texto(r, t.campo(QStringLiteral("GRUPO")));
        // Groups 1 and 5 end after three columns and the others add the balance. The empty group
        // needs its own test because contains() is true for an empty string; with it, a row
        // without a group gets its balance.
        if (!QStringLiteral("1,5").contains(grupo) || grupo.isEmpty())
            colunas(l, t, r, {"SALDO"});
    });
}

// ---------------------------------------------------------------- annex VIII
// Education spending: the rows by SEQ; the part of the statement (QUADRO)
// decides the values.
void CriaAnexoRREO08(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa2013 = {
        {1, 7, 1},     {8, 13, 10},    {14, 19, 20},   {20, 25, 30},   {26, 31, 40},   {32, 45, 50},
        {46, 46, 0, "SOMA46"},         {47, 47, 68},   {48, 53, 70},   {54, 65, 80},   {66, 67, 0, "99999"},
        {68, 74, 92},  {75, 75, 100},  {76, 76, 105},  {77, 77, 108},  {78, 78, 111},  {79, 79, 115},
        {80, 80, 116}, {81, 81, 118},  {82, 82, 120},  {83, 84, 122},  {85, 99, 127},  {100, 102, 143},
        {103, 108, 150}, {109, 109, 160}, {110, 112, 165}, {113, 114, 170}};
    static const QList<FaixaLinha> mapaDepois = {
        {1, 7, 1},     {8, 13, 10},    {14, 19, 20},   {20, 25, 30},    {26, 31, 40},    {32, 50, 50},
        {51, 56, 70},  {57, 68, 80},   {69, 70, 0, "99999"},            {71, 77, 92},    {78, 80, 100},
        {81, 84, 105}, {85, 88, 110},  {89, 89, 115},  {90, 90, 116},   {91, 91, 118},   {92, 113, 120},
        {114, 116, 143}, {117, 122, 150}, {123, 123, 160}, {124, 125, 161}, {126, 130, 165}, {131, 132, 170}};
    static const QList<FaixaLinha> mapaDepois6 = mapaDepois.mid(0, mapaDepois.size() - 3) +
                                                 QList<FaixaLinha>{{124, 126, 165}, {127, 128, 170}};
    const bool ex2013 = e.dm.ExercicioMS == QLatin1String("2013");
    const bool sexto = sextoBimestre(e);
    const LayoutMS layout = e.layout(ex2013 ? (sexto ? QStringLiteral("\\ID_ANX8_RREO_2013_6B.XML")
                                                     : QStringLiteral("\\ID_ANX8_RREO_2013.XML"))
                                            : (sexto ? QStringLiteral("\\ID_ANX8_RREO_2014_6B.XML")
                                                     : QStringLiteral("\\ID_ANX8_RREO_2014.XML")));
    // The map and the layout are chosen by the same two conditions, and they have to stay in step:
    // the line numbers of one layout mean other rows in another.
    const QList<FaixaLinha> &mapa = ex2013 ? mapa2013 : (sexto ? mapaDepois6 : mapaDepois);
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO08.XML"));
    t.exigeCampos({QStringLiteral("SEQ"), QStringLiteral("QUADRO"), QStringLiteral("PREV_INICIAL"),
                   QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"), QStringLiteral("ACUMULADO"),
                   QStringLiteral("RESTOS"), QStringLiteral("PERCENTUAL")});
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        // Adds the rows 64 to 67 field by field, the percentage included. A row that isn't in the
        // table is passed over, so the line still gets its five columns.
        if (chave == QLatin1String("SOMA46")) {
            QList<Bcd> s(5);
            for (const char *seq : {"64", "65", "66", "67"}) {
                const int r = t.procura(QStringLiteral("SEQ"), QLatin1String(seq));
                if (r < 0)
                    continue;
                int i = 0;
                for (const char *c : {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "PERCENTUAL"})
                    s[i++] += valor(t, r, c);
            }
            for (const Bcd &v : s)
                l.coluna(v);
            return;
        }
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("SEQ"), chave);
        if (r < 0) {
            // One zero only, however many columns the line would have with a row, since its block
            // is known only from the row.
            l.zeros(1);
            return;
        }
        const QString quadro = ZerosEsquerda(t.texto(r, t.campo(QStringLiteral("QUADRO"))), 2);
        // The accumulated amount with the commitments carried over, used by a few lines below in
        // place of ACUMULADO: 900 and 50 give 950.
        const Bcd acumRestos = valor(t, r, "ACUMULADO") + valor(t, r, "RESTOS");
        auto padrao = [&] { colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "PERCENTUAL"}); };
        // The block gives the general form of a line, and within blocks 06, 10 and 12 the line
        // number then decides. Padding to two digits lets "1" match "01".
        if (umDosCodigos(quadro, {"01", "03", "04", "05", "09"})) {
            padrao();
        } else if (umDosCodigos(quadro, {"06", "10", "12"})) {
            // The line number padded to three digits, so that "77" and "077" are the same line.
            // Some tests below use it and others the number as the layout writes it.
            const QString p = ZerosEsquerda(l.numero, 3);
            if (!sexto) {
                if (ex2013 && l.numero == QLatin1String("106")) {
                    colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO"});
                    l.coluna(acumRestos);
                    colunas(l, t, r, {"PERCENTUAL"});
                } else {
                    padrao();
                }
            } else if (ex2013 ? (l.numero == QLatin1String("74") || l.numero == QLatin1String("92")) : false) {
                // In the sixth bimester these two lines of 2013 keep the usual five columns,
                // without the RESTOS column that their neighbours have.
                padrao();
            } else if (ex2013 ? l.numero == QLatin1String("106")
                              : (p == QLatin1String("077") || p == QLatin1String("106"))) {
                colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO"});
                l.coluna(acumRestos);
                // In 2013 the line also shows RESTOS by itself, which makes six columns; in the
                // other years it is found only inside the sum, which leaves five.
                if (ex2013)
                    colunas(l, t, r, {"RESTOS"});
                colunas(l, t, r, {"PERCENTUAL"});
            } else if (ex2013 ? (p == QLatin1String("107") || p == QLatin1String("108"))
                              : (p == QLatin1String("121") || p == QLatin1String("122"))) {
                // These lines have no value for the bimester: two forecasts, the joined amount and
                // the percentage.
                colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL"});
                l.coluna(acumRestos);
                colunas(l, t, r, {"PERCENTUAL"});
            } else {
                // The general case of the sixth bimester: the usual five columns, with RESTOS
                // between the accumulated amount and the percentage.
                colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADO", "RESTOS", "PERCENTUAL"});
            }
        } else if (umDosCodigos(quadro, {"07", "08", "11", "14", "02"})) {
            colunas(l, t, r, {"ACUMULADO"});
        } else if (quadro == QLatin1String("13")) {
            colunas(l, t, r, {"PERIODO", "ACUMULADO"});
        } else {
            e.erroLayout(QStringLiteral("8"), l.numero, chave);
        }
    });
}

// ---------------------------------------------------------------- annex XII
// Health spending: the rows by ORDEM; the statement block (GRUPO) decides the
// values.
void CriaAnexoRREO12(EscritorMS &e)
{
    static const QList<FaixaLinha> mapa = {
        {1, 9, 1},     {10, 15, 20},  {16, 18, 30},  {19, 19, 40},  {20, 24, 50},  {25, 25, 60},
        {26, 26, 70},  {27, 27, 80},  {28, 28, 90},  {29, 29, 100}, {30, 32, 101}, {33, 36, 110},
        {37, 37, 124}, {38, 43, 130}, {44, 44, 140}, {45, 45, 145}, {46, 46, 150}, {47, 47, 155},
        {48, 48, 160}, {49, 49, 170}, {50, 50, 180}, {51, 51, 190}, {52, 57, 201}, {58, 58, 250},
        {59, 59, 260}, {60, 63, 261}, {64, 69, 300}, {70, 70, 350}, {71, 77, 401}, {78, 78, 450}};
    const bool sexto = sextoBimestre(e);
    const LayoutMS layout = e.layout(sexto ? QStringLiteral("\\ID_ANX12_RREO_2013_6B.XML")
                                           : QStringLiteral("\\ID_ANX12_RREO_2013.XML"));
    TabelaMS &t = e.tabela(QStringLiteral("RREO_ANEXO12_AUX.XML"));
    t.exigeCampos({QStringLiteral("ORDEM"), QStringLiteral("GRUPO"), QStringLiteral("PREV_INICIAL"),
                   QStringLiteral("PREV_ATUAL"), QStringLiteral("PERIODO"), QStringLiteral("ACUMULADA"),
                   QStringLiteral("NPROCESSADO"), QStringLiteral("PERC"), QStringLiteral("PERC_EMP")});
    e.percorre(layout, EscritorMS::Descricao::SemAcentos, [&](EscritorMS::Linha &l) {
        const QString chave = ChaveDaFaixa(mapa, l.numero);
        const int r = chave.isEmpty() ? -1 : t.procura(QStringLiteral("ORDEM"), chave);
        // Some rows may be absent from the table, and their lines get zeros in the number of
        // columns that they would have had. The rest are layout errors.
        if (r < 0) {
            const QString k = ZerosEsquerda(chave, 3);
            static const QStringList cinco{"201", "202", "203", "204", "205", "206"};
            static const QStringList tres{"261", "262", "263", "264", "302", "303", "304", "305"};
            if (cinco.contains(k))
                l.zeros(5);
            else if (tres.contains(k))
                l.zeros(3);
            else if (l.numero == QLatin1String("44"))
                l.zeros(sexto ? 5 : 6);
            else
                e.erroLayout(QStringLiteral("12"), l.numero, chave);
            return;
        }
        const QString g = ZerosEsquerda(t.texto(r, t.campo(QStringLiteral("GRUPO"))), 2);
        // The block decides the columns. Blocks 06, 20 and 81 and those from 05 to 80 write the
        // same six outside the sixth bimester. In the sixth both lose PERC_EMP, and the first set
        // loses ACUMULADA as well, so they end with four and five. The remaining blocks have the
        // same columns in every bimester, and an unknown one is a layout error.
        if (umDosCodigos(g, {"01", "02", "03", "04"}))
            colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADA", "PERC"});
        else if (umDosCodigos(g, {"06", "20", "81"}))
            sexto ? colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "PERC"})
                  : colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "PERC_EMP", "ACUMULADA", "PERC"});
        else if (umDosCodigos(g, {"05", "07", "08", "09", "10", "11", "12", "80"}))
            sexto ? colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "PERC"})
                  : colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "PERC_EMP", "ACUMULADA", "PERC"});
        else if (umDosCodigos(g, {"30", "40"}))
            colunas(l, t, r, {"ACUMULADA"});
        else if (umDosCodigos(g, {"50", "51"}))
            colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "PERIODO", "ACUMULADA", "NPROCESSADO"});
        else if (umDosCodigos(g, {"60", "61", "70", "71"}))
            colunas(l, t, r, {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADA"});
        else
            e.erroLayout(QStringLiteral("12"), l.numero, chave);
    });
}

} // namespace tcems
