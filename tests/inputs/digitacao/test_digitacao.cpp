// The previous exercise's data entry: the two formula passes (in memory, on
// the lines the grid shows, operands as they stood before each pass), a save
// that stores the typed values and then the computed table once, a formula
// that cannot be read storing none of the computed lines, each annex's table
// opened on the demo database, and "Recriar" deleting one table only.

#include "shell/ShellFixture.h"

#include "inputs/digitacao/Digitacao.h"
#include "inputs/rgf1/RGF_ANX1_Dados.h"
#include "shell/ConfigPastas.h"

using inputs::AnexoDigitacao;

namespace {

// SEQ|TPEM|CALCULO|VALOR01|VALOR02 lines ("2|VA|3+4+|0|0").
void monta(TClientDataSet &t, const QStringList &linhas)
{
    t.Close();
    t.FieldDefs().clear();
    t.FieldDefs().Add("SEQ", ftFloat);
    t.FieldDefs().Add("TPEM", ftString, 2);
    t.FieldDefs().Add("CALCULO", ftString, 80);
    for (int c = 1; c <= 24; ++c)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(c, 2, 10, QLatin1Char('0')), ftCurrency);
    t.CreateDataSet();
    for (const QString &l : linhas) {
        const QStringList p = l.split('|');
        t.Append();
        t.FieldByName("SEQ")->SetAsFloat(p[0].toDouble());
        t.FieldByName("TPEM")->SetAsString(p[1]);
        t.FieldByName("CALCULO")->SetAsString(p[2]);
        if (!p[3].isEmpty())
            t.FieldByName("VALOR01")->SetAsCurrency(p[3].toDouble());
        if (!p[4].isEmpty())
            t.FieldByName("VALOR02")->SetAsCurrency(p[4].toDouble());
        t.Post();
    }
}

QString valores(TClientDataSet &t, double seq)
{
    if (!t.Locate("SEQ", {seq}))
        return "<sem linha>";
    return t.FieldByName("VALOR01")->AsString() + "|" + t.FieldByName("VALOR02")->AsString();
}

TEST(PassesDigitacao, LinesThenTitlesOverTheLinesTheGridShows)
{
    TClientDataSet t;
    monta(t, {
                 "1|TI|2+7+|0|0",       // title over two formula lines: their fresh values
                 "2|VA|3+4+5+6+|0|0",   // sums
                 "3|VA||10|1",
                 "4|VA||20|2",
                 "5|VA||30|3",
                 "6|VA||40|4",
                 "7|VA|3*4/9+|5|5",     // line 9 is empty: that column divides by 0 -> 0
                 "8|VA|1,5+2+|0|0",     // a row number with a decimal part; line 2 as before the pass
                 "1.5|VA||0.5|0.25",
                 "9|VA|||",
                 "10|VA|40+3+|0|0",     // line 40 is outside the filter: not found
                 "40|VA||1000|1000",
                 "11|TI| 3+  4+  5+  6+ |0|0", // blanks as the help text writes them
             });
    inputs::CalculaPassesDigitacao(t, "SEQ < 30", 24);
    EXPECT_EQ(valores(t, 2), "100|10");
    EXPECT_EQ(valores(t, 7), "0|0");
    EXPECT_EQ(valores(t, 8), "0.5|0.25");
    EXPECT_EQ(valores(t, 10), "10|1");
    EXPECT_EQ(valores(t, 1), "100|10");
    EXPECT_EQ(valores(t, 11), "100|10");
    EXPECT_EQ(valores(t, 40), "1000|1000");
}

TEST(PassesDigitacao, AFormulaThatCannotBeReadNamesItsLine)
{
    for (const QString &formula : {QStringLiteral("3+x+"), QStringLiteral("+3"), QStringLiteral("SOMA(3:4)")}) {
        TClientDataSet t;
        monta(t, {"2|VA|" + formula + "|0|0", "3|VA||1|1"});
        try {
            inputs::CalculaPassesDigitacao(t, QString(), 24);
            ADD_FAILURE() << formula.toStdString();
        } catch (const inputs::EFormulaDigitacao &e) {
            EXPECT_TRUE(e.mensagem.contains("linha 2")) << e.mensagem.toStdString();
        }
    }
    // Decimal row numbers belong to the first pass only.
    TClientDataSet t;
    monta(t, {"2|TI|1,5+|0|0"});
    EXPECT_THROW(inputs::CalculaPassesDigitacao(t, QString(), 24), inputs::EFormulaDigitacao);
}

class Digitacao : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        pasta = RETORNA_DIRETORIO(QStringLiteral("D"));
    }
    QString guardado(const QString &caminho, int seq, const QString &campo)
    {
        TClientDataSet t;
        if (!dm->LOAD_XML_DB(t, caminho) || !t.Locate("SEQ", {seq}))
            return "<sem linha>";
        return t.FieldByName(campo)->AsString();
    }
    QString pasta;
};

TEST_F(Digitacao, EachAnnexOpensItsTableWithItsDefaultLines)
{
    struct Caso {
        AnexoDigitacao anexo;
        int colunas;
    };
    for (const Caso &c : std::vector<Caso>{{AnexoDigitacao::RgfPessoal, 24},
                                           {AnexoDigitacao::RreoRcl, 24},
                                           {AnexoDigitacao::RreoPrevidencia, 6},
                                           {AnexoDigitacao::RreoResultado, 24}}) {
        TClientDataSet ds;
        inputs::TabelaDigitacao t;
        ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, c.anexo, pasta, "1", &t)) << int(c.anexo);
        EXPECT_EQ(t.colunas, c.colunas);
        EXPECT_GT(ds.RecordCount(), 0) << int(c.anexo);
        // Opening again finds the stored table.
        ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, c.anexo, pasta, "1", &t));
        EXPECT_GT(ds.RecordCount(), 0);
    }
    EXPECT_TRUE(recorder->texts().isEmpty()) << recorder->texts().join("\n").toStdString();

    TClientDataSet rgf;
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(rgf, AnexoDigitacao::RgfPessoal, pasta, "1"));
    for (rgf.First(); !rgf.Eof(); rgf.Next())
        EXPECT_LT(rgf.FieldByName("SEQ")->AsInteger(), 30);

    EXPECT_FALSE(inputs::AbreTabelaDigitacao(rgf, AnexoDigitacao::RgfPessoal, pasta, " "));
    EXPECT_EQ(recorder->texts().value(0), "Selecione uma Entidade Antes de Continuar.");
}

TEST_F(Digitacao, SaveStoresTypedValuesAndTheComputedLinesOnceAFailingFormulaStoresNoComputedLine)
{
    TClientDataSet ds;
    inputs::TabelaDigitacao t;
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, AnexoDigitacao::RgfPessoal, pasta, "1", &t));
    auto digita = [&](int seq, const char *campo, double v) {
        ASSERT_TRUE(ds.Locate("SEQ", {seq}));
        ds.Edit();
        ds.FieldByName(campo)->SetAsCurrency(v);
        ds.Post();
    };
    digita(2, "VALOR01", 100);
    digita(3, "VALOR01", 20);
    digita(4, "VALOR01", 3);
    digita(6, "VALOR12", 7.5);
    ASSERT_TRUE(inputs::SalvaDigitacao(ds, t));
    EXPECT_EQ(guardado(t.caminho, 1, "VALOR01"), "123");   // "2+3+4+"
    EXPECT_EQ(guardado(t.caminho, 5, "VALOR12"), "7.5");   // "6+7+8+..."
    EXPECT_EQ(guardado(t.caminho, 2, "VALOR01"), "100");

    // A formula that cannot be read: the typed value is stored, no computed line.
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, AnexoDigitacao::RgfPessoal, pasta, "1", &t));
    ASSERT_TRUE(ds.Locate("SEQ", {1}));
    ds.Edit();
    ds.FieldByName("CALCULO")->SetAsString("2+3+x");
    ds.Post();
    digita(2, "VALOR01", 500);
    EXPECT_FALSE(inputs::SalvaDigitacao(ds, t));
    EXPECT_EQ(guardado(t.caminho, 2, "VALOR01"), "500");
    EXPECT_EQ(guardado(t.caminho, 1, "VALOR01"), "123");
    EXPECT_EQ(guardado(t.caminho, 5, "VALOR12"), "7.5");
    ASSERT_FALSE(recorder->texts().isEmpty());
    EXPECT_TRUE(recorder->texts().last().contains("linha 1")) << recorder->texts().last().toStdString();
    EXPECT_TRUE(recorder->texts().last().contains("nenhuma linha calculada foi gravada"));
}

TEST_F(Digitacao, RecreateDeletesOnlyThatAnnexAndEntitysTable)
{
    TClientDataSet ds;
    inputs::TabelaDigitacao um, dois, prev;
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, AnexoDigitacao::RgfPessoal, pasta, "1", &um));
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, AnexoDigitacao::RgfPessoal, pasta, "2", &dois));
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, AnexoDigitacao::RreoPrevidencia, pasta, "", &prev));
    ds.Close();
    EXPECT_TRUE(inputs::RecriaDigitacao(um));
    EXPECT_FALSE(dm->XML_DB_EXISTE(um.caminho));
    EXPECT_TRUE(dm->XML_DB_EXISTE(dois.caminho));
    EXPECT_TRUE(dm->XML_DB_EXISTE(prev.caminho));
    // The next opening rebuilds it with its default lines and no typed values.
    ASSERT_TRUE(inputs::AbreTabelaDigitacao(ds, AnexoDigitacao::RgfPessoal, pasta, "1", &um));
    EXPECT_TRUE(ds.Locate("SEQ", {2}));
    EXPECT_TRUE(ds.FieldByName("VALOR01")->IsNull());
}

} // namespace
