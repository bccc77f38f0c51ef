// The annex III line list and typed data as the data entry builds them: the
// state's lines with the data entry's variants, and the typed data in step
// with the list without losing a typed amount.
#include "shell/ShellFixture.h"

#include "inputs/tabelas/TabelasAnexo03.h"
#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/ClientDataSet.h"
#include "shell/ConfigPastas.h"

using namespace inputs;

namespace {

// Checks the standard annex III lines of each state in memory, then the two stored tables built
// from them. The list is built first and the typed data follows it, both through the same working
// dataset. The stored test types an amount, rebuilds for another state and verifies that neither
// the amount nor the first state's lines are lost.
const LinhaConfDigita *linha(const std::vector<LinhaConfDigita> &v, int seq)
{
    for (const LinhaConfDigita &l : v)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

TEST(LinhasConfDigita, VariantesPorEstado)
{
    struct Caso {
        const char *uf;
        size_t linhas;
    };
    for (const Caso &c : {Caso{"PR", 30}, Caso{"RO", 29}, Caso{"MS", 27}, Caso{"PI", 27}, Caso{"SP", 27}}) {
        SCOPED_TRACE(c.uf);
        const auto v = linhasPadraoConfDigita(QString::fromLatin1(c.uf));
        EXPECT_EQ(v.size(), c.linhas);
        ASSERT_NE(linha(v, 45), nullptr);
        // The trailing blanks are part of the code and are compared exactly.
        EXPECT_EQ(linha(v, 45)->codre, QStringLiteral("9030          "));
    }
    EXPECT_EQ(linha(linhasPadraoConfDigita("MS"), 34)->tipo, "33");
    EXPECT_EQ(linha(linhasPadraoConfDigita("RO"), 37)->total, "");
    EXPECT_EQ(linha(linhasPadraoConfDigita("PR"), 37)->codre, "1210.46   ");
    const auto pi = linhasPadraoConfDigita("PI");
    EXPECT_EQ(linha(pi, 30)->calculo, "34+37+38+");
    EXPECT_EQ(linha(pi, 37)->total, "");
    EXPECT_EQ(linha(pi, 37)->codre, "1210.46     ");
    EXPECT_EQ(linha(pi, 38)->codre, "972         ");
    EXPECT_EQ(linha(pi, 38)->recur, "00160");
    EXPECT_EQ(linha(pi, 40), nullptr);
}

class TabelasAnexo03Test : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        pasta = RETORNA_DIRETORIO(QStringLiteral("D"));
    }
    QString pasta;
    // Lent to both builders in turn; results are read through another dataset.
    TClientDataSet trabalho{QStringLiteral("cdsDigita")};
};

TEST_F(TabelasAnexo03Test, DadosAcompanhamALinhaEGuardamValores)
{
    dm->XML_DB_DELETE(caminhoTabela(pasta, kAnx3ConfDigita));
    dm->XML_DB_DELETE(caminhoTabela(pasta, kAnx3DadosDigita));
    Cria_Tabela_Conf_Digita(trabalho, pasta, QStringLiteral("PR"));
    // It receives no state, so the list has to be in place first.
    Cria_Tabela_Dados_Digita(trabalho, pasta);

    TClientDataSet dados(QStringLiteral("dados"));
    ASSERT_TRUE(dm->LOAD_XML_DB_ESTRITO(dados, caminhoTabela(pasta, kAnx3DadosDigita)));
    EXPECT_EQ(dados.RecordCount(), 30);
    ASSERT_TRUE(dados.Locate(QStringLiteral("SEQ"), {45}));
    // One blank shorter than the same code in the list.
    EXPECT_EQ(dados.FieldByName(QStringLiteral("CODRE"))->AsString(), "9030         ");
    ASSERT_TRUE(dados.Locate(QStringLiteral("SEQ"), {3}));
    dados.Edit();
    dados.FieldByName(QStringLiteral("VALOR07"))->SetAsFloat(1500.25);
    dados.Post();
    dm->SAVE_XML_DB(dados, caminhoTabela(pasta, kAnx3DadosDigita));
    dados.Close();

    // Rebuilt for another state: PR's own lines stay, typed amounts too.
    Cria_Tabela_Conf_Digita(trabalho, pasta, QStringLiteral("SP"));
    Cria_Tabela_Dados_Digita(trabalho, pasta);
    ASSERT_TRUE(dm->LOAD_XML_DB_ESTRITO(dados, caminhoTabela(pasta, kAnx3DadosDigita)));
    EXPECT_EQ(dados.RecordCount(), 30);
    ASSERT_TRUE(dados.Locate(QStringLiteral("SEQ"), {3}));
    EXPECT_DOUBLE_EQ(dados.FieldByName(QStringLiteral("VALOR07"))->AsFloat(), 1500.25);
    ASSERT_TRUE(dados.Locate(QStringLiteral("SEQ"), {37}));
    // It ends in more blanks than PR's list gives this line, so the exact text matters here too.
    EXPECT_EQ(dados.FieldByName(QStringLiteral("CODRE"))->AsString(), "1210.46     ");
    ASSERT_TRUE(dados.Locate(QStringLiteral("SEQ"), {39})); // PR's own line
    EXPECT_EQ(dados.FieldByName(QStringLiteral("CODRE"))->AsString().trimmed(), "901");
}

} // namespace
