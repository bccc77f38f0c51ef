// The SICONFI account lists and the relationships: the look-up's search and
// type rules by a table of cases, a list file written and read back, and on
// a copy of the demo database the pages' rows, the automatic relationship,
// saving by key, and each of the five checks of the export failing in turn.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "exports/siconfi/ListasSiconfi.h"
#include "exports/siconfi/Relacionamentos.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;
using testsupport::escalar;

namespace {

using testsupport::kAno;

const std::vector<ContaSiconfi> kLista = {
    {"1.0.0.0.0.00.00", "Ativo", "S"},
    {"1.1.1.1.1.01.00", "Caixa e Equivalentes", "A"},
    {"1.1.1.1.1.02.00", "Bancos conta movimento", "A"},
    {"1.1.2.0.0.00.00", "Créditos d'Curto Prazo", "S"},
    {"2.1.1.0.0.00.00", "Obrigações trabalhistas", "A"},
    {"3.0.0.0.0.00.00", "Variações", ""},
};

std::vector<QString> codigos(const std::vector<ContaSiconfi> &l, const std::vector<int> &idx)
{
    std::vector<QString> out;
    for (int i : idx)
        out.push_back(l[size_t(i)].codigo);
    return out;
}

} // namespace

TEST(ListasSiconfi, SearchByCodePatternAndDescriptionWithoutFilterText)
{
    const struct {
        const char *codigo, *descricao;
        std::vector<QString> esperado;
    } casos[] = {
        {"_._._._._.__.__", "", {"1.0.0.0.0.00.00", "1.1.1.1.1.01.00", "1.1.1.1.1.02.00", "1.1.2.0.0.00.00",
                                 "2.1.1.0.0.00.00", "3.0.0.0.0.00.00"}},   // only the mask: no code, the whole list
        {"", "", {"1.0.0.0.0.00.00", "1.1.1.1.1.01.00", "1.1.1.1.1.02.00", "1.1.2.0.0.00.00", "2.1.1.0.0.00.00",
                  "3.0.0.0.0.00.00"}},
        {"1.1._._._.__.__", "", {"1.1.1.1.1.01.00", "1.1.1.1.1.02.00", "1.1.2.0.0.00.00"}},  // "_" any one character
        {"1.1.1.1.1.0_.00", "", {"1.1.1.1.1.01.00", "1.1.1.1.1.02.00"}},
        {"1.1._._._.__.__", "BANCOS", {"1.1.1.1.1.02.00"}},                                    // both: case-insensitive contains
        {"", "obriga", {"2.1.1.0.0.00.00"}},
        {"", "d'curto", {"1.1.2.0.0.00.00"}},                                                  // a quote is just a character
        {"9._._._._.__.__", "", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(codigos(kLista, FiltraLista(kLista, QString::fromUtf8(c.codigo), QString::fromUtf8(c.descricao))), c.esperado)
            << c.codigo << " / " << c.descricao;
}

TEST(ListasSiconfi, TypeRulesOfTheRowInHand)
{
    const ContaSiconfi &sintetica = kLista[0], &analitica = kLista[1], &semTipo = kLista[5];
    EXPECT_EQ(VerificaEscolha(&sintetica, false, QString()), QString());
    EXPECT_EQ(VerificaEscolha(&sintetica, true, QString()),
              QStringLiteral("Não é Possivel Selecionar uma Conta Sintética para esse Relacionamento!"));
    EXPECT_EQ(VerificaEscolha(&analitica, true, QStringLiteral("A")), QString());
    const QString tipoA = QStringLiteral("Faça o Relacionamento com contas do mesmo TIPO nesse caso o TIPO: A !");
    EXPECT_EQ(VerificaEscolha(&sintetica, false, QStringLiteral("A")), tipoA);
    EXPECT_EQ(VerificaEscolha(&semTipo, false, QStringLiteral("A")), tipoA);  // no type differs from any
    EXPECT_EQ(VerificaEscolha(nullptr, false, QStringLiteral("A")), tipoA);   // an empty filtered list picks nothing
    // Whether the list holds any row the rules allow.
    EXPECT_TRUE(AlgumaEscolhaPossivel(kLista, true, QStringLiteral("A")));
    EXPECT_FALSE(AlgumaEscolhaPossivel(kLista, false, QStringLiteral("X")));
    EXPECT_TRUE(AlgumaEscolhaPossivel({sintetica, semTipo}, true, QString()));  // the row without type is not synthetic
    EXPECT_FALSE(AlgumaEscolhaPossivel({sintetica}, true, QString()));
}

TEST(ListasSiconfi, ListFileIsFoundWithoutRegardToCaseAndReadInCodeOrder)
{
    QTemporaryDir td;
    EXPECT_FALSE(ArquivoLista(td.path(), AnexoLista::AB).has_value());
    try {
        CarregaLista(td.filePath(QStringLiteral("SICONFI_AB_2014_v3.XML")));
        FAIL() << "a missing list was read";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), MensagemListaAusente());
    }
    std::vector<ContaSiconfi> fora = kLista;
    std::reverse(fora.begin(), fora.end());
    GravaLista(td.filePath(QStringLiteral("siconfi_ab_2014_v3.xml")), fora);
    const auto arq = ArquivoLista(td.path(), AnexoLista::AB);
    ASSERT_TRUE(arq.has_value());
    const auto lida = CarregaLista(*arq);
    ASSERT_EQ(lida.size(), kLista.size());
    EXPECT_EQ(lida[3].codigo, kLista[3].codigo);
    EXPECT_EQ(lida[3].descricao, QString::fromUtf8("Créditos d'Curto Prazo"));
    EXPECT_EQ(lida[0].tipo, u"S");
}

TEST(Relacionamentos, KeysAndLookUpStartOfEachPage)
{
    EXPECT_EQ(TRelacionamentos::ChaveAutomatica(AnexoLista::AB, QStringLiteral("1.1.1.1.1.01.00")), u"111110100");
    EXPECT_EQ(TRelacionamentos::ChaveAutomatica(AnexoLista::C, QStringLiteral("1.1.1.2.02.00.00")), u"1112.02.00.00");
    EXPECT_EQ(TRelacionamentos::ChaveAutomatica(AnexoLista::DF, QStringLiteral("3.3.90.39.00.00")), u"3.3.90.39.00");
    EXPECT_EQ(TRelacionamentos::ChaveAutomatica(AnexoLista::EG, QStringLiteral("10.301")), u"10.301");

    LinhaRelacao l;
    l.codigo = QStringLiteral("111110100");
    l.descricao = QStringLiteral("CAIXA");
    auto c = TRelacionamentos::ConsultaDe(AnexoLista::AB, l);
    EXPECT_EQ(c.codigo, u"1.1.1.1.1");
    EXPECT_EQ(c.cursor, 10);
    EXPECT_EQ(c.status, u"111110100 - CAIXA");
    l.codigo = QStringLiteral("3.3.90.39.00");
    l.tipo = QStringLiteral("A");
    c = TRelacionamentos::ConsultaDe(AnexoLista::DF, l);
    EXPECT_EQ(c.codigo, u"3.3.90.39");
    EXPECT_EQ(c.mesmoTipo, u"A");
    EXPECT_EQ(c.status, u"3.3.90.39.00 - CAIXA [A]");
}

TEST(Relacionamentos, PagesRelateSaveByKeyAndTheChecksFailInTurn)
{
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(kAno, &copia);
    // Start from an entity with no relationship at all.
    for (const char *t : {"CONPLA_TCE", "RECTAB", "TABCATEC", "TABFUNCAOSUBFUNCAO"})
        c->ExecuteDirect(QStringLiteral("UPDATE %1 SET CONTA_SICONFI = NULL").arg(QLatin1String(t)));
    c->ExecuteDirect(QStringLiteral("DELETE FROM TABFUNCAOSUBFUNCAO WHERE FUNCAO = '10'"));

    TRelacionamentos r(*c, kAno);
    r.Prepara();
    // The pairs in use come back with their names and no account.
    EXPECT_GT(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM TABFUNCAOSUBFUNCAO WHERE FUNCAO = '10' AND NOMESUBFUNCAO IS NOT NULL")), 0);

    for (const DefinicaoLista &d : Definicoes()) {
        r.Carrega(d.anexo);
        EXPECT_FALSE(r.Linhas(d.anexo).empty()) << d.pagina.toStdString();
    }
    // I-D/F lists only the natures in use.
    const QSet<QString> emUso = NaturezasEmUso(*c, kAno);
    for (const LinhaRelacao &l : r.Linhas(AnexoLista::DF))
        EXPECT_TRUE(emUso.contains(l.codigo));

    auto verifica = [&] { return VerificaRelacionamentos(*c, kAno, true).mensagem.toStdString(); };
    auto msg = [](const char *a) {
        return QStringLiteral("Existem Contas sem Relacionamento no Anexo 1-%1, Exportação Cancelada!").arg(QLatin1String(a)).toStdString();
    };
    EXPECT_EQ(verifica(), msg("AB"));

    // Automatic relationship on I-AB: the first row with the prefix, never over an account already there.
    const auto &ab = r.Linhas(AnexoLista::AB);
    const QString primeira = ab.front().codigo;
    r.DefineConta(AnexoLista::AB, 0, QStringLiteral("9.9.9.9.9.99.99"));
    std::vector<ContaSiconfi> lista;
    for (const LinhaRelacao &l : ab) {
        QString s;
        for (int i = 0; i < 9; ++i)
            s += l.codigo.mid(i, 1) + (i < 4 ? QStringLiteral(".") : i == 6 ? QStringLiteral(".") : QString());
        lista.push_back({s, l.descricao, QStringLiteral("A")});
    }
    lista.push_back({QStringLiteral("1.0.0.0.0.00.00"), QStringLiteral("nenhuma"), QStringLiteral("S")});
    EXPECT_EQ(r.RelacionaAutomatico(AnexoLista::AB, lista), int(ab.size()) - 1);
    EXPECT_EQ(r.Linhas(AnexoLista::AB).front().conta, u"9.9.9.9.9.99.99");
    EXPECT_TRUE(r.Pendente(AnexoLista::AB));
    EXPECT_FALSE(r.Pendente(AnexoLista::C));
    // Nothing reaches the database before a save.
    EXPECT_EQ(verifica(), msg("AB"));
    r.GravaTodas();
    EXPECT_FALSE(r.AlgumaPendente());
    EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = '%1' AND CONTA_SICONFI = '9.9.9.9.9.99.99'").arg(primeira)), 1);

    auto relacionaTudo = [&](AnexoLista p) {
        for (int i = 0; i < int(r.Linhas(p).size()); ++i)
            r.DefineConta(p, i, QStringLiteral("X.%1").arg(i));
        r.Grava({p});
    };
    EXPECT_EQ(verifica(), msg("HI"));
    relacionaTudo(AnexoLista::HI);
    EXPECT_EQ(verifica(), msg("C"));
    // Without PCASP the balance-sheet pages are not checked.
    r.Limpa(AnexoLista::HI, 0);
    r.Grava({AnexoLista::HI});
    EXPECT_EQ(VerificaRelacionamentos(*c, kAno, false).mensagem.toStdString(), msg("C"));
    // Relating every row of the revenue page is what the revenue check asks for.
    relacionaTudo(AnexoLista::C);
    EXPECT_EQ(VerificaRelacionamentos(*c, kAno, false).mensagem.toStdString(), msg("D/F"));
    relacionaTudo(AnexoLista::DF);
    // The pairs in use are there, without accounts.
    EXPECT_EQ(VerificaRelacionamentos(*c, kAno, false).mensagem.toStdString(), msg("E/G"));
    relacionaTudo(AnexoLista::EG);
    EXPECT_TRUE(VerificaRelacionamentos(*c, kAno, false).ok);
    // A pair in use that is missing from the table fails the check too.
    c->ExecuteDirect(QStringLiteral("DELETE FROM TABFUNCAOSUBFUNCAO WHERE FUNCAO = '10'"));
    EXPECT_EQ(VerificaRelacionamentos(*c, kAno, false).mensagem.toStdString(), msg("E/G"));

    // Clearing on the I-E/G page clears the row, as on the other pages.
    r.Carrega(AnexoLista::EG);
    r.Limpa(AnexoLista::EG, 0);
    EXPECT_TRUE(r.Linhas(AnexoLista::EG).front().conta.isEmpty());
    EXPECT_TRUE(r.Pendente(AnexoLista::EG));
}

TEST(Relacionamentos, RevenueInUseWithoutAnAccountAtItsOwnLevelFailsTheCheck)
{
    QTemporaryDir copia;
    auto c = testsupport::conectaDemo(kAno, &copia);
    const std::string semRelacao = "Existem Contas sem Relacionamento no Anexo 1-C, Exportação Cancelada!";
    auto verifica = [&] { return VerificaRelacionamentos(*c, kAno, true).mensagem.toStdString(); };
    auto limpa = [&](const char *codre) {
        c->ExecuteDirect(QStringLiteral("UPDATE RECTAB SET CONTA_SICONFI = NULL WHERE CODRE = '%1'").arg(QLatin1String(codre)));
    };
    auto relaciona = [&](const char *codre) {
        c->ExecuteDirect(QStringLiteral("UPDATE RECTAB SET CONTA_SICONFI = 'X' WHERE CODRE = '%1'").arg(QLatin1String(codre)));
    };
    ASSERT_EQ(verifica(), "");
    // The IPTU, collected in the year, without its account: its row would silently read 0.
    limpa("1112.02.00");
    EXPECT_EQ(verifica(), semRelacao);
    relaciona("1112.02.00");
    // A level-7 revenue is read at its level-6 code: that code's account is the one that counts.
    limpa("1112.04.31.01");
    EXPECT_EQ(verifica(), "");
    limpa("1112.04.31.00");
    EXPECT_EQ(verifica(), semRelacao);
    relaciona("1112.04.31.00");
    // An upper level, a deduction and a code nothing collects need no account.
    limpa("1112.00.00");
    c->ExecuteDirect(QStringLiteral("UPDATE RECTAB SET CONTA_SICONFI = NULL WHERE CODRE LIKE '9%'"));
    c->ExecuteDirect(QStringLiteral("DELETE FROM RECEIT WHERE FICHA IN (SELECT FICHA FROM RECDIS WHERE CODRE = '1113.05.00')"));
    limpa("1113.05.00");
    EXPECT_EQ(verifica(), "");

    // The I-C page lists exactly the codes the check asks for.
    TRelacionamentos r(*c, kAno);
    r.Carrega(AnexoLista::C);
    QStringList pagina;
    for (const LinhaRelacao &l : r.Linhas(AnexoLista::C))
        pagina << l.codigo;
    EXPECT_TRUE(pagina.contains(QStringLiteral("1112.02.00")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("1112.04.31.00")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("1112.04.31.01")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("1112.00.00")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("1113.05.00")));
}
