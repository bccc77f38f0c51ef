// Annex III line list and typed-data table: default lines per state and the
// builders' rules over a store.

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo03/RREO_ANX3_Conf.h"

#include <gtest/gtest.h>

using namespace rreo;

namespace {

// Moves the dataset's cursor to the line numbered seq and reads one field as text. The check is an
// EXPECT because a function that returns a value cannot use ASSERT, so a line not found is
// reported with its SEQ and the read still goes ahead.
QString campo(TClientDataSet &t, int seq, const char *nome)
{
    EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq})) << "SEQ " << seq;
    return t.FieldByName(QString::fromLatin1(nome))->AsString();
}

} // namespace

TEST(Anx3LineList, DefaultLinesByState)
{
    // Expected list for one state. linhas is the base of 27 plus one for each flag that is true,
    // so PR has 27 + 3 = 30 and RO has 27 + 2 = 29.
    struct Case {
        const char *uf;
        int linhas;
        bool tem23, tem39, tem40;
        const char *calculo30;
    };
    const Case cases[] = {
        {"PR", 30, true, true, true, "34+37+38+39+40+"},
        {"RO", 29, false, true, true, "34+37+38+39+40+"},
        {"PI", 28, false, false, true, "34+37+38+39+40+"},
        {"MS", 27, false, false, false, "34+37+38+"},
        {"SP", 27, false, false, false, "34+37+38+"},
        {"", 27, false, false, false, "34+37+38+"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uf);
        TMemoryStoredTables store;
        TClientDataSet conf;
        Cria_Tabela_Conf(store, conf, QString::fromLatin1(c.uf));
        // The builder hands the dataset back closed, so the list has to be read from the store
        // before its lines can be checked.
        ASSERT_FALSE(conf.Active());
        ASSERT_TRUE(store.load(kAnx3Conf, conf));
        EXPECT_EQ(conf.RecordCount(), c.linhas);
        EXPECT_EQ(conf.Locate(QStringLiteral("SEQ"), {23}), c.tem23);
        EXPECT_EQ(conf.Locate(QStringLiteral("SEQ"), {39}), c.tem39);
        EXPECT_EQ(conf.Locate(QStringLiteral("SEQ"), {40}), c.tem40);
        EXPECT_EQ(campo(conf, 30, "CALCULO"), QString::fromLatin1(c.calculo30));
        EXPECT_EQ(campo(conf, 45, "CALCULO"), QStringLiteral("1+30-"));
        EXPECT_EQ(campo(conf, 45, "TOTAL"), QStringLiteral("T3"));
        // The last line written is 45.
        conf.Last();
        EXPECT_EQ(conf.FieldByName(QStringLiteral("SEQ"))->AsInteger(), 45);
    }
}

// One store goes through three states in a row, so besides the state's own texts this shows that
// loading the defaults of PI or PR replaces what the state before had left.
TEST(Anx3LineList, StateDetails)
{
    TMemoryStoredTables store;
    TClientDataSet conf;
    Cria_Tabela_Conf(store, conf, QStringLiteral("RO"));
    store.load(kAnx3Conf, conf);
    EXPECT_EQ(campo(conf, 39, "TIPO"), QStringLiteral("00"));
    EXPECT_EQ(campo(conf, 39, "TOTAL"), QStringLiteral("D"));
    EXPECT_EQ(campo(conf, 40, "TIPO"), QStringLiteral("00"));
    EXPECT_EQ(campo(conf, 40, "NOCAT"), QStringLiteral(" Receita do PACS/PSF (TCE/RO)"));
    // The code keeps its trailing blanks, ten characters in all, so a comparison with the bare
    // "1112.02" would fail.
    EXPECT_EQ(campo(conf, 3, "CODRE"), QStringLiteral("1112.02   "));
    EXPECT_EQ(campo(conf, 20, "TPEM"), QString());

    Carrega_Conf_Padrao(store, conf, QStringLiteral("PI"));
    store.load(kAnx3Conf, conf);
    EXPECT_EQ(campo(conf, 40, "NOCAT"), QStringLiteral(" Programas com Saúde(Acordão 1.153/2014 TCE-PI)"));

    Carrega_Conf_Padrao(store, conf, QStringLiteral("PR"));
    store.load(kAnx3Conf, conf);
    EXPECT_EQ(campo(conf, 23, "TPEM"), QStringLiteral("VA")); // "VA " cut to the field
    EXPECT_TRUE(campo(conf, 1, "CALCULO").endsWith(QStringLiteral("22+23-")));
    EXPECT_EQ(campo(conf, 45, "NOCAT"), QStringLiteral("RECEITA CORRENTE LÍQUIDA (I)-(II)"));
    // Rewritten from empty every time: FILTROANT stays empty.
    EXPECT_EQ(campo(conf, 3, "FILTROANT"), QString());
    EXPECT_EQ(campo(conf, 3, "FILTRO"), QStringLiteral("CODRE LIKE '1112.02%'"));
}

// Works on a dataset in memory with no store. Writing SEQ 7 a second time updates the row already
// there, and the filter it held moves to FILTROANT before the new one takes its place.
TEST(Anx3LineList, EditingALineKeepsItsPreviousFilter)
{
    TClientDataSet conf;
    defineCamposConfAnx3(conf.FieldDefs());
    conf.CreateDataSet();
    LinhaConfAnx3 l{"1", "00010", "A", 7, "14", "", "VA", "", "CODRE LIKE '1%'", "0"};
    Grava_Linha_Conf(conf, l);
    l.filtro = QStringLiteral("CODRE LIKE '2%'");
    Grava_Linha_Conf(conf, l);
    EXPECT_EQ(conf.RecordCount(), 1);
    EXPECT_EQ(campo(conf, 7, "FILTROANT"), QStringLiteral("CODRE LIKE '1%'"));
    EXPECT_EQ(campo(conf, 7, "FILTRO"), QStringLiteral("CODRE LIKE '2%'"));
}

// The typed table copies its lines from the stored list, so the list has to be created first.
// After a change of state, captions and formulas follow the new list while typed amounts and extra
// lines survive.
TEST(Anx3TypedData, FollowsTheLineListAndKeepsTypedValues)
{
    TMemoryStoredTables store;
    TClientDataSet conf, dados;
    Cria_Tabela_Conf(store, conf, QStringLiteral("PR"));
    Cria_Tabela_Dados(store, dados);
    ASSERT_TRUE(store.load(kAnx3Dados, dados));
    EXPECT_EQ(dados.RecordCount(), 30);
    EXPECT_EQ(campo(dados, 23, "NOCAT"), QStringLiteral(" (-) Renuncias/Restituições/Descontos"));

    // A user types a value and adds a line of their own.
    ASSERT_TRUE(dados.Locate(QStringLiteral("SEQ"), {3}));
    dados.Edit();
    dados.FieldByName(QStringLiteral("VALOR05"))->SetAsCurrency(123.45);
    dados.Post();
    dados.Append();
    dados.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(77);
    dados.Post();
    // The edits go to the store before the state changes, because the result is read back from
    // there.
    store.save(kAnx3Dados, dados);

    // The entity is now of another state: the list is rewritten, the typed
    // table only brought in step (PR's lines 23, 39, 40 stay).
    Cria_Tabela_Conf(store, conf, QStringLiteral("MS"));
    Atualiza_Dados_Conf(store, dados);
    ASSERT_TRUE(store.load(kAnx3Dados, dados));
    EXPECT_EQ(dados.RecordCount(), 31);
    EXPECT_DOUBLE_EQ(dados.Lookup(QStringLiteral("SEQ"), {3}, QStringLiteral("VALOR05")).toDouble(), 123.45);
    // Under PR this formula also had 39+40+, so the shorter text shows that the row was refreshed
    // from the new list and not just kept.
    EXPECT_EQ(campo(dados, 30, "CALCULO"), QStringLiteral("34+37+38+"));
    EXPECT_EQ(campo(dados, 34, "NOCAT"), QStringLiteral("  Contrib. Plano de Seguridade Social Servidor"));
    EXPECT_TRUE(dados.Locate(QStringLiteral("SEQ"), {23}));
    EXPECT_TRUE(dados.Locate(QStringLiteral("SEQ"), {77}));
}

// A stored list that lacks expected columns raises an error instead of being replaced by the
// defaults, because replacing it would lose what the user had entered.
TEST(Anx3LineList, BrokenStoredStructureIsReportedAndKept)
{
    TMemoryStoredTables store;
    // An older line list without the FILTRO columns.
    TClientDataSet velho;
    velho.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    velho.FieldDefs().Add(QStringLiteral("NOCAT"), ftString, 55);
    velho.CreateDataSet();
    velho.Append();
    velho.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(1);
    velho.FieldByName(QStringLiteral("NOCAT"))->SetAsString(QStringLiteral("antigo"));
    velho.Post();
    store.save(kAnx3Conf, velho);
    // The raw bytes are taken before the call, so that even a rewrite with equal content but
    // another layout would show.
    const QByteArray antes = store.packets.value(kAnx3Conf);

    TClientDataSet conf;
    try {
        Cria_Tabela_Conf(store, conf, QStringLiteral("SP"));
        // FAIL returns from the test at once and is not an exception that the handler below would
        // take, so it is reached just when the builder accepts the old structure.
        FAIL() << "expected an error";
    } catch (const EEstruturaXml &e) {
        // The message asks the user to delete the file by name, which is why the check after it
        // requires the stored packet to be untouched.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\n"
                                 "Exclua o arquivo:\r\nRREO_ANEXO03_CONF.XML\r\nSe necessário Digite as informações novamente."));
    }
    EXPECT_EQ(store.packets.value(kAnx3Conf), antes);
}
