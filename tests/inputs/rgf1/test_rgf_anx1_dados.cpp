// RGF annex I's typed-data table on the demo database (entity 1 the city
// hall, 2 the chamber, 3 the pension institute): the limits by the entity's
// own kind, the lines by state, line 10 for an entity named "C...", the
// upgrades, typed values kept, and a damaged table that is never lost.

#include "shell/ShellFixture.h"

#include "inputs/rgf1/RGF_ANX1_Dados.h"
#include "shell/ConfigPastas.h"
#include "shell/EstadoPrincipal.h"

using inputs::LimitesAnx1Rgf;

namespace {

// Builds annex I's typed-data table for different entities and states and checks what ends up in
// the store. The tests change the global state the builder depends on, namely CADCLI's state and
// kind and the entity chosen on the main window, then call cria or the upgrade function. linhas
// and campo reload the table on each call, so they see what was stored and not the builder's
// dataset. A table already stored is a starting point for the next build, which is why some tests
// delete it first and others alter it on purpose.
class Anx1RgfDados : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        pasta = RETORNA_DIRETORIO(QStringLiteral("D"));
    }

    // SEQ -> NOCAT of the stored table, in SEQ order.
    QMap<int, QString> linhas(const QString &codigo)
    {
        TClientDataSet t;
        QMap<int, QString> out;
        if (!dm->LOAD_XML_DB(t, inputs::CaminhoAnx1Rgf(pasta, codigo)))
            return out;
        // The map sorts by SEQ whatever the stored order, and a repeated SEQ would replace the
        // earlier one instead of showing twice.
        for (t.First(); !t.Eof(); t.Next())
            out.insert(t.FieldByName("SEQ")->AsInteger(), t.FieldByName("NOCAT")->AsString());
        return out;
    }
    // One field of one line, as text. A missing table and a missing line both give the marker, so
    // neither can be mistaken for a blank field.
    QString campo(const QString &codigo, int seq, const QString &nome)
    {
        TClientDataSet t;
        if (!dm->LOAD_XML_DB(t, inputs::CaminhoAnx1Rgf(pasta, codigo)) || !t.Locate("SEQ", {seq}))
            return QStringLiteral("<sem linha>");
        return t.FieldByName(nome)->AsString();
    }
    // The builder must leave the dataset it was lent closed and with Tag 0; the outcome is then
    // judged from the store.
    void cria(const QString &codigo)
    {
        TClientDataSet ds;
        inputs::Cria_Tabela_Anx1_RGF_Dados(ds, pasta, codigo);
        EXPECT_EQ(ds.Tag, 0);
        EXPECT_FALSE(ds.Active());
    }

    QString pasta;
};

TEST_F(Anx1RgfDados, LimitsFollowTheGivenEntitysOwnKind)
{
    struct Caso {
        QString codigo;
        QString camaraEscolhida; // EntidadeSelecionada on the main window
        LimitesAnx1Rgf limites;
    };
    // Maximum, prudential and alert limits, the last two being 95% and 90% of the first: 54 gives
    // 51,3 and 48,6. They are texts with a decimal comma because they go into the line names as
    // they stand.
    const LimitesAnx1Rgf executivo{"54", "51,3", "48,6"}, camara{"6", "5,7", "5,4"}, consolidado{"60", "57", "54"};
    const std::vector<Caso> casos = {
        {"", "", executivo},   // CADCLI's entity: the city hall
        {"1", "", executivo},
        {"2", "", camara},
        {"2", "2", camara},    // a chamber chosen on the main window stays a chamber
        {"3", "", executivo},
        {"0", "", consolidado},
        {"0", "2", consolidado},
        {"99", "", executivo}, // no such entity
    };
    for (const Caso &c : casos) {
        // Set for each case, blank included, so that a choice made by one case does not reach the
        // next.
        EntidadeSelecionada = c.camaraEscolhida;
        EXPECT_EQ(inputs::LimitesAnx1(c.codigo), c.limites) << c.codigo.toStdString();
    }
    EntidadeSelecionada = "2";
    cria("2");
    EXPECT_EQ(campo("2", 70, "NOCAT"), "LIMITE MÁXIMO (incisos I, II e III do art.20 da LRF) - <6%>");
    EXPECT_EQ(campo("2", 80, "NOCAT"), "LIMITE PRUDENCIAL (parágrafo único do art.22 da LRF) - <5,7%>");
    EXPECT_EQ(campo("2", 90, "NOCAT"), "LIMITE DE ALERTA (inciso II do § 1º do art.59 da LRF) - <5,4%>");
    cria("0");
    EXPECT_EQ(campo("0", 70, "NOCAT"), "LIMITE MÁXIMO (incisos I, II e III do art.20 da LRF) - <60%>");
    // A chamber whose kind is kept in CADCLI's entity
    exec("UPDATE CADCLI SET EMPRESA = 2");
    // The blank code gave the city hall's limits in the first case above and must now give the
    // chamber's.
    EXPECT_EQ(inputs::LimitesAnx1(""), camara);
}

TEST_F(Anx1RgfDados, DefaultLinesByStateAndTheConvocationLineForAnEntityNamedC)
{
    const QList<int> comuns = {1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 40, 50, 60, 70, 80, 90};
    struct Caso {
        QString uf;
        QList<int> proprias;
    };
    for (const Caso &c : std::vector<Caso>{{"SP", {}}, {"PR", {11, 12, 13, 14, 15, 16, 17, 18}}, {"RO", {13, 14, 19}}, {"PI", {14}}}) {
        exec(QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(c.uf));
        // Without this the build would start from the previous state's table, and lines such as
        // PR's 11 to 18 could remain in RO's.
        dm->XML_DB_DELETE(inputs::CaminhoAnx1Rgf(pasta, ""));
        cria("");
        QList<int> esperadas = comuns + c.proprias;
        // The keys come out of the map in ascending order, so RO's 13, 14 and 19 have to be placed
        // between 9 and 30 before comparing.
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(linhas("").keys(), esperadas) << c.uf.toStdString();
    }
    // PI was the last state of the loop, so its table is the one still stored.
    EXPECT_EQ(linhas("")[14], "   Programas com Saúde(Acordão 1.153/2014 TCE-PI)");
    exec("UPDATE CADCLI SET EST = 'RO'");
    dm->XML_DB_DELETE(inputs::CaminhoAnx1Rgf(pasta, ""));
    cria("");
    EXPECT_EQ(linhas("")[13], "   IRRF Pessoal ativo(Parecer Prévio nº056/2002/TCE-RO)");
    EXPECT_EQ(campo("", 19, "SIGAPLRF_RO"), "0201010207000000");
    // The formula is a fixed text: it names 11 and 16 to 18, which RO's own table does not have.
    EXPECT_EQ(campo("", 5, "CALCULO"), "6+7+8+9+10+11+13+14+16+17+18+19+");
    EXPECT_EQ(campo("", 2, "EXPORTAR"), "PESS-ATIVO");

    cria("2"); // "CÂMARA ..."
    EXPECT_TRUE(linhas("2").contains(10));
    EXPECT_EQ(campo("2", 10, "EXPORTAR"), "CONVOCACAO");
    cria("1");
    EXPECT_FALSE(linhas("1").contains(10));
    EXPECT_FALSE(linhas("").contains(10));
}

TEST_F(Anx1RgfDados, RebuildingKeepsTypedValuesAndAnOldTableGainsItsColumnsInOneRun)
{
    cria("1");
    const QString caminho = inputs::CaminhoAnx1Rgf(pasta, "1");
    {
        // An older table: no EXPORTAR nor SIGAPLRF_RO; a typed value and a typed total.
        TClientDataSet t;
        ASSERT_TRUE(dm->LOAD_XML_DB(t, caminho));
        TClientDataSet velha;
        // Copying the definitions one by one keeps the columns' types and order, with just the two
        // newer columns missing.
        for (const auto &d : t.FieldDefs())
            if (d.Name != "EXPORTAR" && d.Name != "SIGAPLRF_RO")
                velha.FieldDefs().append(d);
        velha.CreateDataSet();
        for (t.First(); !t.Eof(); t.Next()) {
            velha.Append();
            // Driven by the old table's fields, so the two columns it lacks are never asked for.
            for (const auto &f : velha.Fields())
                f->SetValue(t.FieldByName(f->FieldName())->Value());
            if (t.FieldByName("SEQ")->AsInteger() == 2) {
                // Three changes with different fates: the amount and the total must survive the
                // rebuild, while the line's name must return to the standard text. The total of 9
                // does not match 1500.25, which shows that it is kept and not computed again.
                velha.FieldByName("VALOR03")->SetAsCurrency(1500.25);
                velha.FieldByName("TOTAL")->SetAsCurrency(9);
                velha.FieldByName("NOCAT")->SetAsString("texto antigo");
            }
            velha.Post();
        }
        dm->SAVE_XML_DB(velha, caminho);
    }
    cria("1");
    EXPECT_EQ(campo("1", 2, "VALOR03"), "1500.25");
    EXPECT_EQ(campo("1", 2, "TOTAL"), "9");
    EXPECT_EQ(campo("1", 2, "NOCAT"), "   Pessoal Ativo");
    EXPECT_EQ(campo("1", 2, "EXPORTAR"), "PESS-ATIVO");
    EXPECT_EQ(campo("1", 2, "SIGAPLRF_RO"), "0201010101000000");
}

TEST_F(Anx1RgfDados, RondoniaUpgradeAddsLine19AndLine5sFormulaOnceAndOnlyForRO)
{
    cria("1");
    const QString caminho = inputs::CaminhoAnx1Rgf(pasta, "1");
    auto semLinha19 = [&] {
        TClientDataSet t;
        ASSERT_TRUE(dm->LOAD_XML_DB(t, caminho));
        if (t.Locate("SEQ", {19}))
            t.Delete();
        ASSERT_TRUE(t.Locate("SEQ", {5}));
        t.Edit();
        t.FieldByName("CALCULO")->SetAsString("6+7+");
        t.Post();
        dm->SAVE_XML_DB(t, caminho);
    };
    semLinha19();
    inputs::Atualiza_Linhas_Anx1_RGF(caminho); // SP: nothing
    EXPECT_FALSE(linhas("1").contains(19));
    EXPECT_EQ(campo("1", 5, "CALCULO"), "6+7+");

    exec("UPDATE CADCLI SET EST = 'RO'");
    inputs::Atualiza_Linhas_Anx1_RGF(caminho);
    EXPECT_EQ(campo("1", 19, "SIGAPLRF_RO"), "0201010207000000");
    EXPECT_EQ(campo("1", 19, "RECUR"), "00089");
    EXPECT_EQ(campo("1", 5, "CALCULO"), "6+7+8+9+10+11+13+14+16+17+18+19+");
    TClientDataSet antes;
    ASSERT_TRUE(dm->LOAD_XML_DB(antes, caminho));
    // The whole packet is kept, so the second run is compared byte for byte and even a repeated
    // line or a rewritten formula would show.
    const QByteArray pacote = antes.XMLData();
    inputs::Atualiza_Linhas_Anx1_RGF(caminho);
    TClientDataSet depois;
    ASSERT_TRUE(dm->LOAD_XML_DB(depois, caminho));
    EXPECT_EQ(depois.XMLData(), pacote);
    EXPECT_TRUE(recorder->texts().isEmpty());
}

TEST_F(Anx1RgfDados, ADamagedTableIsToldAndKeptNothingStored)
{
    cria("1");
    const QString caminho = inputs::CaminhoAnx1Rgf(pasta, "1");
    // Written straight to the store, because saving through a dataset would always produce a
    // readable packet.
    exec("UPDATE XMLFORFILES SET ARQUIVO = 'isto nao e um pacote' WHERE NOMEARQUIVO = 'RGF_ANEXO01_DADOS1.XML'");
    TClientDataSet ds;
    EXPECT_THROW(inputs::Cria_Tabela_Anx1_RGF_Dados(ds, pasta, "1"), EAbort);
    EXPECT_EQ(ds.Tag, 0);
    ASSERT_FALSE(recorder->texts().isEmpty());
    EXPECT_TRUE(recorder->texts().last().startsWith("Ocorreram erros na estrutura do arquivo XML"));
    EXPECT_TRUE(recorder->texts().last().contains("RGF_ANEXO01_DADOS1.XML"));
    // Read with SQL because the content can no longer be loaded as a table. Finding the same text
    // proves that no default table was written over it.
    EXPECT_EQ(scalar("SELECT CAST(ARQUIVO AS VARCHAR(100)) FROM XMLFORFILES WHERE NOMEARQUIVO = 'RGF_ANEXO01_DADOS1.XML'"),
              "isto nao e um pacote");
}

} // namespace
