// The typed-value tables on the demo databases: created with their fields and
// default lines, rebuilt without losing what users typed, and a damaged or
// mismatched table reported and left as it was.
#include "shell/ShellFixture.h"

#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/ClientDataSet.h"
#include "shell/ConfigPastas.h"

using namespace inputs;

namespace {

class TabelasDigitadasTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        pasta = RETORNA_DIRETORIO(QStringLiteral("D"));
    }

    // The stored table as the readers see it (open; empty when not stored).
    TClientDataSet &le(const QString &arquivo)
    {
        leitura.Close();
        EXPECT_TRUE(dm->LOAD_XML_DB_ESTRITO(leitura, caminhoTabela(pasta, arquivo))) << arquivo.toStdString();
        return leitura;
    }
    QStringList nomesCampos(TDataSet &ds)
    {
        QStringList n;
        for (int i = 0; i < ds.FieldCount(); ++i)
            n << ds.Fields().at(i)->FieldName();
        return n;
    }
    bool vai(TDataSet &ds, double seq) { return ds.Locate(QStringLiteral("SEQ"), {seq}); }
    QString s(TDataSet &ds, const char *campo) { return ds.FieldByName(QString::fromLatin1(campo))->AsString(); }
    double v(TDataSet &ds, const char *campo) { return ds.FieldByName(QString::fromLatin1(campo))->AsFloat(); }

    // Types a value into a stored line and stores the table again.
    void digita(const QString &arquivo, double seq, const char *campo, const QVariant &valor)
    {
        TClientDataSet &t = le(arquivo);
        if (vai(t, seq))
            t.Edit();
        else {
            t.Append();
            t.FieldByName(QStringLiteral("SEQ"))->SetAsFloat(seq);
        }
        t.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        t.Post();
        dm->SAVE_XML_DB(t, caminhoTabela(pasta, arquivo));
        t.Close();
    }

    QString pasta;
    TClientDataSet trabalho{QStringLiteral("cdsDigita")};
    TClientDataSet leitura{QStringLiteral("cdsLeitura")};
};

TEST_F(TabelasDigitadasTest, Anexo06CriadoComCamposELinhasPadrao)
{
    Cria_Tabela_Anx6_Dig(trabalho, pasta);
    EXPECT_FALSE(trabalho.Active());
    EXPECT_EQ(trabalho.Tag, 0);

    TClientDataSet &t = le(kAnx6Dig);
    QStringList esperados{"CODRE", "RECUR", "NOCAT", "SEQ", "TIPO", "TPEM", "IE", "DTLAN", "CALCULO"};
    for (int m = 1; m <= 24; ++m)
        esperados << QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0'));
    esperados << "NORDE";
    EXPECT_EQ(nomesCampos(t), esperados);
    EXPECT_EQ(t.RecordCount(), 56);

    ASSERT_TRUE(vai(t, 1));
    EXPECT_EQ(s(t, "NORDE"), "C");
    EXPECT_EQ(s(t, "TIPO"), "TI");
    EXPECT_EQ(s(t, "CALCULO"), "2+10+20+30+40+");
    EXPECT_EQ(s(t, "NOCAT"), QStringLiteral("RECEITAS PRIMÁRIAS CORRENTES ( I )"));
    ASSERT_TRUE(vai(t, 61)); // 14 characters, stored cut to 13
    EXPECT_EQ(s(t, "CODRE"), "24700.00.00.0");
    ASSERT_TRUE(vai(t, 62));
    EXPECT_EQ(s(t, "TIPO"), "OR");
    ASSERT_TRUE(vai(t, 200));
    EXPECT_EQ(s(t, "NORDE"), "D");
    EXPECT_EQ(s(t, "CODRE").trimmed(), "META");
    EXPECT_EQ(s(t, "NOCAT").size(), 60);
    EXPECT_TRUE(t.FieldByName(QStringLiteral("VALOR01"))->IsNull());
}

TEST_F(TabelasDigitadasTest, Anexo04CriadoComCamposELinhasPadrao)
{
    Cria_Tabela_Anx4_Prev(trabalho, pasta);
    TClientDataSet &t = le(kAnx4Prev);
    EXPECT_EQ(nomesCampos(t), (QStringList{"SEQ", "TPEM", "NOCAT", "CALCULO", "VALOR01", "VALOR02", "VALOR03",
                                           "VALOR04", "VALOR05", "VALOR06"}));
    EXPECT_EQ(t.RecordCount(), 86);
    ASSERT_TRUE(vai(t, 1));
    EXPECT_EQ(s(t, "NOCAT"), QStringLiteral("RECEITAS PREVIDENCÍARIAS - RPPS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)").left(55));
    EXPECT_EQ(s(t, "CALCULO"), "5+6+7+9+10+11+12+14+15+16+17+19+20+22+23+24+25-");
    EXPECT_EQ(t.FieldByName(QStringLiteral("TPEM"))->AsInteger(), 0);
    ASSERT_TRUE(vai(t, 61));
    EXPECT_EQ(s(t, "CALCULO"), "61+62+63+");
    ASSERT_TRUE(vai(t, 113));
    EXPECT_EQ(s(t, "CALCULO"), "");
}

// Re-running a builder refreshes texts and formulas, keeps typed values and
// the lines of SEQs the list does not use, and leaves one line per SEQ.
TEST_F(TabelasDigitadasTest, RecriarGuardaValoresDigitadosELinhasDoUsuario)
{
    Cria_Tabela_Anx6_Dig(trabalho, pasta);
    digita(kAnx6Dig, 3, "VALOR05", 1234.56);
    digita(kAnx6Dig, 200, "VALOR01", 99.5);
    digita(kAnx6Dig, 1, "NOCAT", QStringLiteral("texto alterado"));
    digita(kAnx6Dig, 1, "CALCULO", QStringLiteral("2+"));
    digita(kAnx6Dig, 999, "VALOR24", 7.25);

    Cria_Tabela_Anx6_Dig(trabalho, pasta);
    TClientDataSet &t = le(kAnx6Dig);
    EXPECT_EQ(t.RecordCount(), 57);
    ASSERT_TRUE(vai(t, 3));
    EXPECT_DOUBLE_EQ(v(t, "VALOR05"), 1234.56);
    ASSERT_TRUE(vai(t, 200));
    EXPECT_DOUBLE_EQ(v(t, "VALOR01"), 99.5);
    ASSERT_TRUE(vai(t, 1));
    EXPECT_EQ(s(t, "NOCAT"), QStringLiteral("RECEITAS PRIMÁRIAS CORRENTES ( I )"));
    EXPECT_EQ(s(t, "CALCULO"), "2+10+20+30+40+");
    ASSERT_TRUE(vai(t, 999));
    EXPECT_DOUBLE_EQ(v(t, "VALOR24"), 7.25);

    Cria_Tabela_Anx4_Prev(trabalho, pasta);
    digita(kAnx4Prev, 5, "VALOR06", 10.0);
    Carrega_Linhas_Anx4_Prev(trabalho, pasta);
    TClientDataSet &p = le(kAnx4Prev);
    EXPECT_EQ(p.RecordCount(), 86);
    ASSERT_TRUE(vai(p, 5));
    EXPECT_DOUBLE_EQ(v(p, "VALOR06"), 10.0);
}

// Either typing form creates the totals with the exercise and the year before,
// every value 0; the other form opens it by name; a second run adds no year
// and keeps what was computed or typed.
TEST_F(TabelasDigitadasTest, TotaisDaRclComDoisAnosZerados)
{
    const QString caminho = caminhoTabela(pasta, kAnx3Tot);
    dm->XML_DB_DELETE(caminho);
    for (bool bimestral : {true, false}) {
        SCOPED_TRACE(bimestral ? "bimestral" : "mensal");
        dm->XML_DB_DELETE(caminho);
        if (bimestral)
            Cria_Tabela_Tot_Bim(trabalho);
        else
            Cria_Tabela_Tot_Mes(trabalho);
        TClientDataSet &t = le(kAnx3Tot);
        ASSERT_EQ(t.RecordCount(), 2);
        t.First();
        EXPECT_EQ(t.FieldByName(QStringLiteral("ANO"))->AsInteger(), 2013);
        t.Next();
        EXPECT_EQ(t.FieldByName(QStringLiteral("ANO"))->AsInteger(), 2014);
        for (t.First(); !t.Eof(); t.Next()) {
            EXPECT_EQ(s(t, "NOME"), "TOTAL RECEITA CORRENTE LIQUIDA");
            for (const QString &c : nomesCampos(t))
                if (c != "ANO" && c != "NOME") {
                    EXPECT_FALSE(t.FieldByName(c)->IsNull()) << c.toStdString();
                    EXPECT_EQ(t.FieldByName(c)->AsFloat(), 0.0) << c.toStdString();
                }
        }
        EXPECT_EQ(nomesCampos(t).at(2), bimestral ? "BIM1" : "MES1");

        ASSERT_TRUE(t.Locate(QStringLiteral("ANO"), {2014}));
        t.Edit();
        t.FieldByName(QStringLiteral("MES3"))->SetAsFloat(500.0);
        t.Post();
        dm->SAVE_XML_DB(t, caminho);
        t.Close();
        if (bimestral)
            Cria_Tabela_Tot_Mes(trabalho);
        else
            Cria_Tabela_Tot_Bim(trabalho);
        TClientDataSet &u = le(kAnx3Tot);
        EXPECT_EQ(u.RecordCount(), 2);
        ASSERT_TRUE(u.Locate(QStringLiteral("ANO"), {2014}));
        EXPECT_DOUBLE_EQ(u.FieldByName(QStringLiteral("MES3"))->AsFloat(), 500.0);
    }
}

// A stored table whose fields do not match gives the structure message, one
// whose packet cannot be read the store's error; either stops the caller and
// leaves the stored table exactly as it was.
TEST_F(TabelasDigitadasTest, TabelaDanificadaAvisaENaoPerdeNada)
{
    const QString caminho = caminhoTabela(pasta, kAnx6Dig);
    {
        TClientDataSet velho(QStringLiteral("velho"));
        velho.FieldDefs().Add(QStringLiteral("SEQ"), ftFloat);
        velho.FieldDefs().Add(QStringLiteral("VALOR01"), ftCurrency);
        velho.CreateDataSet();
        velho.Append();
        velho.FieldByName(QStringLiteral("SEQ"))->SetAsFloat(3);
        velho.FieldByName(QStringLiteral("VALOR01"))->SetAsFloat(321.0);
        velho.Post();
        dm->SAVE_XML_DB(velho, caminho);
    }
    EXPECT_THROW(Cria_Tabela_Anx6_Dig(trabalho, pasta), EAbort);
    EXPECT_EQ(trabalho.Tag, 0);
    ASSERT_EQ(recorder->entries().size(), 1u);
    EXPECT_EQ(recorder->entries().front().text, textoErroEstrutura(kAnx6Dig));
    TClientDataSet &t = le(kAnx6Dig);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldCount(), 2);
    EXPECT_DOUBLE_EQ(v(t, "VALOR01"), 321.0);
    t.Close();

    // A packet that is not a data packet at all.
    exec(QStringLiteral("UPDATE XMLFORFILES SET ARQUIVO = 'isto nao e um pacote' WHERE NOMEARQUIVO = '%1'").arg(kAnx4Prev));
    exec(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES ('%1', 'isto nao e um pacote')").arg(kAnx4Prev));
    EXPECT_THROW(Carrega_Linhas_Anx4_Prev(trabalho, pasta), EAbort);
    EXPECT_TRUE(recorder->texts().join(QLatin1Char(' ')).contains(QStringLiteral("danificada")))
        << recorder->texts().join(" | ").toStdString();
    EXPECT_FALSE(recorder->texts().join(QLatin1Char(' ')).contains(QStringLiteral("Exclua o arquivo:\r\n") + kAnx4Prev));
    EXPECT_EQ(trabalho.Tag, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(ARQUIVO AS VARCHAR(100)) FROM XMLFORFILES WHERE NOMEARQUIVO = '%1'").arg(kAnx4Prev)),
              "isto nao e um pacote");
}

} // namespace
