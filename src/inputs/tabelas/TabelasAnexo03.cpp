#include "inputs/tabelas/TabelasAnexo03.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/ClientDataSet.h"
#include "shell/BaseDados.h"

namespace inputs {

namespace {

// One constant line with the group of states it belongs to. SEQ is unique only within one state's
// selection, since 30, 34, 37 and 38 occur once per group. Rows are filled by position, so a
// member moved here shifts the meaning of each row.
struct LinhaPadrao {
    const char *estado; // "all", a state, or "other" (any state but PR, MS, RO, PI)
    int seq;
    const char *codre, *recur, *nocat, *tipo, *total, *tpem, *calculo, *filtro, *sigap;
};

// Annex III's lines; the data entry's variants are applied in
// linhasPadraoConfDigita. CODRE and NOCAT keep their blanks; texts wider than
// their field are stored cut (line 23's TPEM "VA " becomes "VA").
const LinhaPadrao kLinhas[] = {
    {"all", 1, "1000.00.00", "00010", "RECEITAS CORRENTES (I)", "14", "T1", "TI", "3+4+5+6+7+8+9+10+11+12+14+15+16+17+18+19+20+21+22+23-", "CODRE LIKE '1%'", "0103010100000000"},
    {"all", 2, "1100.00.00", "00020", " RECEITA TRIBUTÁRIA", "15", "", "VA", "3+4+5+6+7+", "CODRE LIKE '11%'", "0103010101000000"},
    {"all", 3, "1112.02   ", "00021", "  IPTU", "16", "", "VA", "", "CODRE LIKE '1112.02%'", "0103010101010000"},
    {"all", 4, "1113.05   ", "00022", "  ISS", "17", "", "VA", "", "CODRE LIKE  '1113.05%'", "0103010101020000"},
    {"all", 5, "1112.08   ", "00023", "  ITBI", "18", "", "VA", "", "CODRE LIKE '1112.08%'", "0103010101030000"},
    {"all", 6, "1112.04   ", "00024", "  IRRF", "19", "", "VA", "", "CODRE LIKE '1112.04%'", "0103010101040000"},
    {"all", 7, "11        ", "00025", "  Outras receitas Tributárias", "20", "", "VA", "", "(CODRE LIKE '11%') AND (CODRE NOT LIKE '1112.02%' AND CODRE NOT LIKE '1113.05%' AND CODRE NOT LIKE '1112.08%' AND CODRE NOT LIKE '1112.04%')", "0103010101050000"},
    {"all", 8, "1200.00.00", "00030", " RECEITA DE CONTRIBUIÇÕES", "21", "", "VA", "", "CODRE LIKE '12%'", "0103010102000000"},
    {"all", 9, "1300.00.00", "00040", " RECEITA PATRIMONIAL", "22", "", "VA", "", "CODRE LIKE '13%'", "0103010103000000"},
    {"all", 10, "1400.00.00", "00050", " RECEITA AGROPECUÁRIA", "23", "", "VA", "", "CODRE LIKE '14%'", "0103010104000000"},
    {"all", 11, "1500.00.00", "00060", " RECEITA INDUSTRIAL", "24", "", "VA", "", "CODRE LIKE '15%'", "0103010105000000"},
    {"all", 12, "1600.00.00", "00070", " RECEITA DE SERVIÇO", "25", "", "VA", "", "CODRE LIKE '16%'", "0103010106000000"},
    {"all", 13, "1700.00.00", "00080", " TRANSFERENCIAS CORRENTES", "26", "", "VA", "14+15+16+17+18+19+20+21+", "CODRE LIKE '17%'", "0103010107000000"},
    {"all", 14, "1721.01.02", "00081", "   Cota Parte do FPM", "27", "", "VA", "", "CODRE LIKE '1721.01.02%'", "0103010107010000"},
    {"all", 15, "1722.01.01", "00082", "   Cota Parte do ICMS", "28", "", "VA", "", "CODRE LIKE '1722.01.01%'", "0103010107020000"},
    {"all", 16, "1722.01.02", "00083", "   Cota Parte do IPVA", "29", "", "VA", "", "CODRE LIKE '1722.01.02%'", "0103010107030000"},
    {"all", 17, "1722.01.05", "00084", "   Cota Parte do ITR", "30", "", "VA", "", "CODRE LIKE '1722.01.05%'", "0103010107040000"},
    {"all", 18, "1721.36.00", "00085", "   Transf. da LC 87/1996", "31", "", "VA", "", "CODRE LIKE '1721.36%'", "0103010107050000"},
    {"all", 19, "1722.01.04", "00086", "   Transf. da LC 61/1989", "32", "", "VA", "", "CODRE LIKE '1722.01.04%'", "0103010107060000"},
    {"all", 20, "FUNDEB    ", "00087", "   Transferencias do FUNDEB", "33", "", "", "", "CODRE LIKE '1724%'", "0103010107070000"},
    {"all", 21, "17        ", "00088", "   Outras Transferências Correntes", "34", "", "VA", "", "CODRE LIKE '17%' AND SUBSTRING(CODRE FROM 1 FOR 10) NOT IN ('1721.01.02','1722.01.01','1722.01.02') AND CODRE NOT LIKE '1724%'", "0103010107080000"},
    {"all", 22, "19        ", "00090", " Outras Receitas Correntes", "35", "", "VA", "", "CODRE LIKE '19%'", "0103010108000000"},
    {"PR", 23, "99      ", "00099", " (-) Renuncias/Restituições/Descontos", "36", "", "VA ", "", "CODRE LIKE '99%'", "0000000000000000"},
    {"PR", 30, "9         ", "00100", "DEDUÇÕES ( II )", "36", "T2", "TI", "34+37+38+39+40+", "", "0103010200000000"},
    {"PR", 34, "1210.29.  ", "00130", " Contrib. do Servidor para o Plano de Previdência", "37", "D", "VA", "", "(CODRE LIKE '1210.29.07%' OR CODRE LIKE '1210.29.01%')", "0103010201000000"},
    {"PR", 37, "1210.46   ", "00150", " Compens Financ. entre Regimes Previd.", "38", "", "VA", "", "(CODRE LIKE '1210.46%'OR (CODRE LIKE '12%' AND TIPO='CF'))", "0103010202000000"},
    {"PR", 38, "972       ", "00170", " Dedução da Receita para Formação do FUNDEB", "39", "D", "VA", "", "(CODRE LIKE '97%' OR CODRE LIKE '95%')", "0103010203000000"},
    {"PR", 39, "901       ", "00180", " Acórdão TCE/PR 1509/06 e 870/07", "38", "", "VA", "", "", "0000000000000000"},
    {"PR", 40, "902       ", "00190", " IN 56/2011 TCE-PR", "39", "D", "VA", "", "", "0000000000000000"},
    {"MS", 30, "9         ", "00100", "DEDUÇÕES ( II )", "36", "T2", "TI", "34+37+38+", "", "0103010200000000"},
    {"MS", 34, "1210.29.  ", "00130", "  Contrib. Plano de Seguridade Social Servidor", "34", "", "VA", "", "(CODRE LIKE '1210.29.07%' OR CODRE LIKE '1210.29.09%' OR CODRE LIKE '1210.29.11%') OR (CODRE LIKE '12%' AND TIPO='CS')", "0103010201000000"},
    {"MS", 37, "1210.46   ", "00150", "  Compens Financ. entre Regimes Previd.", "37", "", "VA", "", "(CODRE LIKE '1210.46%'OR (CODRE LIKE '12%' AND TIPO='CF'))", "0103010202000000"},
    {"MS", 38, "972       ", "00170", "  Dedução da Receita para Formação do FUNDEB", "38", "D", "VA", "", "(CODRE LIKE '97%' OR CODRE LIKE '95%')", "0103010203000000"},
    {"RO", 30, "9         ", "00100", "DEDUÇÕES ( II )", "36", "T2", "TI", "34+37+38+39+40+", "", "0103010200000000"},
    {"RO", 34, "1210.29.  ", "00130", " Contrib. do Servidor para o Plano de Previdência", "37", "D", "VA", "", "(CODRE LIKE '1210.29.07%' OR CODRE LIKE '1210.29.01%')", "0103010201000000"},
    {"RO", 37, "1210.46   ", "00150", " Compens Financ. entre Regimes Previd.", "38", "D", "VA", "", "(CODRE LIKE '1210.46%'OR (CODRE LIKE '12%' AND TIPO='CF'))", "0103010202000000"},
    {"RO", 38, "972       ", "00170", " Dedução da Receita para Formação do FUNDEB", "39", "D", "VA", "", "(CODRE LIKE '97%' OR CODRE LIKE '95%')", "0103010203000000"},
    {"RO", 39, "901       ", "00180", " Receita do IRRF Pessoal ativo (TCE/RO)", "00", "D", "VA", "", "", "0103010204000000"},
    {"RO", 40, "902       ", "00190", " Receita do PACS/PSF (TCE/RO)", "00", "D", "VA", "", "", "0103010205000000"},
    {"PI", 30, "9         ", "00100", "DEDUÇÕES ( II )", "36", "T2", "TI", "34+37+38+39+40+", "", "0103010200000000"},
    {"PI", 34, "1210.29.  ", "00130", " Contrib. do Servidor para o Plano de Previdência", "37", "D", "VA", "", "(CODRE LIKE '1210.29.07%' OR CODRE LIKE '1210.29.01%')", "0103010201000000"},
    {"PI", 37, "1210.46   ", "00150", " Compens Financ. entre Regimes Previd.", "38", "D", "VA", "", "(CODRE LIKE '1210.46%'OR (CODRE LIKE '12%' AND TIPO='CF'))", "0103010202000000"},
    {"PI", 38, "972       ", "00170", " Dedução da Receita para Formação do FUNDEB", "39", "D", "VA", "", "(CODRE LIKE '97%' OR CODRE LIKE '95%')", "0103010203000000"},
    {"PI", 40, "902       ", "00190", " Programas com Saúde(Acordão 1.153/2014 TCE-PI)", "00", "D", "VA", "", "", "0103010205000000"},
    {"other", 30, "9         ", "00100", "DEDUÇÕES ( II )", "36", "T2", "TI", "34+37+38+", "", "0103010200000000"},
    {"other", 34, "1210.29.  ", "00130", " Contrib. do Servidor para o Plano de Previdência", "37", "D", "VA", "", "(CODRE LIKE '1210.29.07%' OR CODRE LIKE '1210.29.01%')", "0103010201000000"},
    {"other", 37, "1210.46   ", "00150", " Compens Financ. entre Regimes Previd.", "38", "", "VA", "", "(CODRE LIKE '1210.46%'OR (CODRE LIKE '12%' AND TIPO='CF'))", "0103010202000000"},
    {"other", 38, "972       ", "00160", " Dedução da Receita para Formação do FUNDEB", "39", "D", "VA", "", "(CODRE LIKE '97%' OR CODRE LIKE '95%')", "0103010203000000"},
    {"all", 45, "9030     ", "00200", "RECEITA CORRENTE LÍQUIDA (I)-(II)", "44", "T3", "TI", "1+30-", "", "0103010300000000"},
};

// Maps a state to the group its rows carry in kLinhas. Blanks and case do not matter: " pr " gives
// "PR", while "SP" and an empty text both give "other".
QString grupoDoEstado(const QString &uf)
{
    const QString e = uf.trimmed().toUpper();
    if (e == QLatin1String("PR") || e == QLatin1String("MS") || e == QLatin1String("RO") ||
        e == QLatin1String("PI"))
        return e;
    // A state given rows of its own in kLinhas also has to be named in the test above; otherwise
    // it lands here and its rows are left out.
    return QStringLiteral("other");
}

void texto(TDataSet &ds, const char *campo, const QString &valor)
{
    ds.FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
}

// Reads the state from the current record of the shared report header dataset, which is opened
// here when closed and then left open.
QString estadoDoCabecalho()
{
    TClientDataSet &cab = dm->cdsCabRel;
    if (!cab.Active())
        cab.Open();
    return cab.FieldByName(QStringLiteral("EST"))->AsString().trimmed();
}

} // namespace

std::vector<LinhaConfDigita> linhasPadraoAnexo03(const QString &uf)
{
    const QString grupo = grupoDoEstado(uf);
    std::vector<LinhaConfDigita> linhas;
    for (const LinhaPadrao &p : kLinhas) {
        const QString estado = QString::fromLatin1(p.estado);
        if (estado != QLatin1String("all") && estado != grupo)
            continue;
        // Filled by position: LinhaConfDigita has seq fourth, after nocat, not second as in the
        // constant row. The texts are read as UTF-8 because the titles hold accented letters.
        linhas.push_back({QString::fromUtf8(p.codre), QString::fromUtf8(p.recur), QString::fromUtf8(p.nocat), p.seq,
                          QString::fromUtf8(p.tipo), QString::fromUtf8(p.total), QString::fromUtf8(p.tpem),
                          QString::fromUtf8(p.calculo), QString::fromUtf8(p.filtro), QString::fromUtf8(p.sigap)});
    }
    return linhas;
}

std::vector<LinhaConfDigita> linhasPadraoConfDigita(const QString &uf)
{
    // The data entry has no lines of its own for PI: it takes those of the
    // states the list does not name.
    const QString e = uf.trimmed().toUpper();
    const bool outro = grupoDoEstado(e) == QLatin1String("other") || e == QLatin1String("PI");
    // "--" matches no named state, so it selects the "other" rows for PI as well.
    std::vector<LinhaConfDigita> linhas = linhasPadraoAnexo03(outro ? QStringLiteral("--") : e);
    for (LinhaConfDigita &l : linhas) {
        if (e == QLatin1String("MS") && l.seq == 34)
            l.tipo = QStringLiteral("33");
        if (e == QLatin1String("RO") && l.seq == 37)
            l.total.clear();
        if (outro && l.seq == 37)
            l.codre = QStringLiteral("1210.46     ");
        if (outro && l.seq == 38)
            l.codre = QStringLiteral("972         ");
        if (l.seq == 45)
            l.codre = QStringLiteral("9030          ");
    }
    return linhas;
}

void defineCamposConfDigita(TFieldDefs &defs)
{
    defs.clear();
    defs.Add(QStringLiteral("CODRE"), ftString, 13);
    defs.Add(QStringLiteral("RECUR"), ftString, 5);
    defs.Add(QStringLiteral("NOCAT"), ftString, 55);
    defs.Add(QStringLiteral("SEQ"), ftInteger);
    defs.Add(QStringLiteral("TIPO"), ftString, 2);
    // A short text mark such as "T1" or "D" here; the data table's TOTAL is an amount.
    defs.Add(QStringLiteral("TOTAL"), ftString, 2);
    defs.Add(QStringLiteral("TPEM"), ftString, 2);
    defs.Add(QStringLiteral("CALCULO"), ftString, 80);
    defs.Add(QStringLiteral("FILTRO"), ftString, 1024);
    defs.Add(QStringLiteral("FILTROANT"), ftString, 1024);
    defs.Add(QStringLiteral("LINHAMA"), ftInteger);
    defs.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

// Columns of the typed data. The descriptive ones match the line list in name and width, so
// Atualiza_Dados_Conf_Digita can copy them as text without loss.
void defineCamposDadosDigita(TFieldDefs &defs)
{
    defs.clear();
    defs.Add(QStringLiteral("CODRE"), ftString, 13);
    defs.Add(QStringLiteral("RECUR"), ftString, 5);
    defs.Add(QStringLiteral("NOCAT"), ftString, 55);
    defs.Add(QStringLiteral("SEQ"), ftInteger);
    defs.Add(QStringLiteral("TIPO"), ftString, 2);
    defs.Add(QStringLiteral("TPEM"), ftString, 2);
    defs.Add(QStringLiteral("IE"), ftInteger);
    defs.Add(QStringLiteral("DTLAN"), ftDate);
    defs.Add(QStringLiteral("CALCULO"), ftString, 80);
    // Gives VALOR01 to VALOR24, padded to two digits; a lookup by name has to pad as well.
    for (int m = 1; m <= 24; ++m)
        defs.Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    defs.Add(QStringLiteral("TOTAL"), ftCurrency);
    defs.Add(QStringLiteral("PREV_ATUAL"), ftCurrency);
    defs.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
}

// Writes one default line under its SEQ. On a stored line the columns below are overwritten, also
// with empty texts, so a user's changes to them do not survive, except that the replaced filter is
// kept in FILTROANT. LINHAMA is not written.
void Grava_Linha_Conf_Digita(TClientDataSet &dataset, const LinhaConfDigita &l)
{
    if (dataset.Locate(QStringLiteral("SEQ"), {l.seq})) {
        dataset.Edit();
        // Has to run before FILTRO is written below, or it would save the new filter instead of
        // the old. FILTROANT holds just the filter from before the latest write: a second run with
        // the same defaults puts the default itself there.
        dataset.FieldByName(QStringLiteral("FILTROANT"))
            ->SetAsString(dataset.FieldByName(QStringLiteral("FILTRO"))->AsString());
    } else {
        dataset.Append();
        dataset.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(l.seq);
    }
    texto(dataset, "CODRE", l.codre);
    texto(dataset, "RECUR", l.recur);
    texto(dataset, "NOCAT", l.nocat);
    texto(dataset, "TIPO", l.tipo);
    texto(dataset, "TOTAL", l.total);
    texto(dataset, "TPEM", l.tpem);
    texto(dataset, "CALCULO", l.calculo);
    texto(dataset, "FILTRO", l.filtro);
    texto(dataset, "SIGAPLRF_RO", l.sigap);
    dataset.Post();
}

void Carrega_Conf_Padrao_Digita(TClientDataSet &dataset, const QString &pasta, const QString &uf)
{
    EscreveLinhasPadrao(dataset, caminhoTabela(pasta, kAnx3ConfDigita), defineCamposConfDigita,
                        [&uf](TClientDataSet &ds) {
                            // uf is captured by reference, which holds because EscreveLinhasPadrao
                            // calls this function before it returns and does not keep it.
                            for (const LinhaConfDigita &l : linhasPadraoConfDigita(uf))
                                Grava_Linha_Conf_Digita(ds, l);
                        });
}

// A missing table is first stored empty, then loaded again and filled, so new and existing tables
// share one writing step. On an existing table this call therefore resets the default lines.
void Cria_Tabela_Conf_Digita(TClientDataSet &dataset, const QString &pasta, const QString &uf)
{
    CriaTabelaSeAusente(dataset, caminhoTabela(pasta, kAnx3ConfDigita), defineCamposConfDigita);
    Carrega_Conf_Padrao_Digita(dataset, pasta, uf);
}

void Cria_Tabela_Conf_Digita(TClientDataSet &dataset, const QString &pasta)
{
    Cria_Tabela_Conf_Digita(dataset, pasta, estadoDoCabecalho());
}

// Copies the descriptive columns of the stored line list into the data table, matching by SEQ.
// Lines the list lacks stay in the data table, and a line new to it is appended with its amounts
// unset.
void Atualiza_Dados_Conf_Digita(TClientDataSet &dataset, const QString &pasta)
{
    const QString caminhoConf = caminhoTabela(pasta, kAnx3ConfDigita);
    EscreveLinhasPadrao(dataset, caminhoTabela(pasta, kAnx3DadosDigita), defineCamposDadosDigita,
                        [&caminhoConf](TClientDataSet &ds) {
                            TClientDataSet conf(QStringLiteral("cdsConfDigita"));
                            // With no stored list there is nothing to copy; the surrounding cycle
                            // still saves the data table, as it was or, if new, empty.
                            if (!dm->LOAD_XML_DB_ESTRITO(conf, caminhoConf))
                                return;
                            TField *seq = conf.FieldByName(QStringLiteral("SEQ"));
                            for (conf.First(); !conf.Eof(); conf.Next()) {
                                EditaOuAcrescentaSeq(ds, seq->AsInteger());
                                // TOTAL is left out because it is a text mark in the list but an
                                // amount in the data table; copying it would overwrite a figure.
                                // FILTRO has no column there.
                                for (const char *c : {"CODRE", "RECUR", "NOCAT", "TIPO", "TPEM", "CALCULO", "SIGAPLRF_RO"})
                                    texto(ds, c, conf.FieldByName(QString::fromLatin1(c))->AsString());
                                ds.Post();
                            }
                        });
}

// Needs the line list in the store already: without it a new data table is created but gets no
// lines until a later run.
void Cria_Tabela_Dados_Digita(TClientDataSet &dataset, const QString &pasta)
{
    CriaTabelaSeAusente(dataset, caminhoTabela(pasta, kAnx3DadosDigita), defineCamposDadosDigita);
    Atualiza_Dados_Conf_Digita(dataset, pasta);
}

} // namespace inputs
