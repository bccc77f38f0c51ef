// Golden dumps of annex III: for every bimester and every state whose rules
// change the statement, the run's stored tables (the twelve-month table of
// the exercise, the printed table of 24 months and the year totals) and the
// import text file's records, exactly. They pin the engine's results: a
// faster engine must reproduce them byte for byte.
//
// The states run on copies of the one demo database pair with CADCLI.EST
// changed, so the differences come from the states' rules alone. The court's
// method of RO and PI runs with the link list of the demo's SUS transfers.
// W284_UPDATE_GOLDEN=1 rewrites the files (see support/GoldenDump.h).

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo03/RREO03Impressao.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/InterfaceLote.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace rreo;

namespace {

using testsupport::arquivoSemMomento;

using testsupport::kAno;

struct Variante {
    const char *nome;
    const char *uf;
    bool tribunal;       // the court's method (RO, PI) ticked
    const char *ajuste;  // a statement run on the copy's two exercises; null: none
};

// SP: the FUNDEB option shown and ticked, the transfers received above the
// deductions (the table is then the one of every state without rules of its
// own); SP_FUNDEB: received below deducted, so the deduction line takes the
// transfers; PR, MS, RO, PI: their line lists and deduction rules.
const Variante kVariantes[] = {
    {"SP", "SP", false, nullptr},
    {"SP_FUNDEB", "SP", false,
     "UPDATE RECEIT SET VAREC = VAREC / 2 WHERE FICHA IN (SELECT FICHA FROM RECDIS WHERE CODRE LIKE '1724%')"},
    {"PR", "PR", false, nullptr},
    {"MS", "MS", false, nullptr},
    {"RO", "RO", false, nullptr},
    {"RO_TCE", "RO", true, nullptr},
    {"PI", "PI", false, nullptr},
    {"PI_TCE", "PI", true, nullptr},
};

// The demo pair copied once per variant, CADCLI.EST changed in both exercises.
QString pastaVariante(const Variante &v)
{
    static std::map<QString, std::unique_ptr<QTemporaryDir>> pastas;
    const QString chave = QString::fromLatin1(v.uf) + QString::fromLatin1(v.ajuste ? v.ajuste : "");
    auto it = pastas.find(chave);
    if (it != pastas.end())
        return it->second->path();
    auto dir = std::make_unique<QTemporaryDir>();
    const QString origem = testsupport::demoDatabaseDir(kAno);
    for (int ano : {kAno - 1, kAno}) {
        const QString nome = QStringLiteral("ZORV%1.FDB").arg(ano);
        const QString destino = dir->filePath(nome);
        if (!QFile::copy(QDir(origem).filePath(nome), destino))
            throw std::runtime_error("cannot copy the demo database");
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        TSQLConnection c(QStringLiteral("Estado"));
        c.SetDriverName(QStringLiteral("Firebird"));
        c.Params.SetValue(QStringLiteral("Database"), destino);
        c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        c.LoginPrompt = false;
        c.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET EST = '%1', ESTADO = '%1'").arg(QString::fromLatin1(v.uf)));
        if (v.ajuste)
            c.ExecuteDirect(QString::fromLatin1(v.ajuste));
        c.Close();
    }
    return pastas.emplace(chave, std::move(dir)).first->second->path();
}

std::unique_ptr<TSQLConnection> conecta(const QString &pasta, int ano)
{
    return testsupport::conectaArquivo(QDir(pasta).filePath(QStringLiteral("ZORV%1.FDB").arg(ano)), ano == kAno ? QStringLiteral("Conexao") : QStringLiteral("ConexaoAnt"));
}

// The program's context on the copies, with its folders in a temporary one
// and no portal.
// The export parameter and the SIGAP flag as the database and the program have them.
class ContextoDourado : public testsupport::ContextoRreoTeste {
public:
    ContextoDourado(TSQLConnection &a, TSQLConnection *ant, IStoredTables &t, QString raiz)
        : ContextoRreoTeste(a, ant, t, std::move(raiz))
    {
        parametrosDoPrograma();
    }
};

// The import text file without its header record's moment of issue.
class Anx3Dourado : public ::testing::TestWithParam<Variante> {};

TEST_P(Anx3Dourado, TablesAndImportFileOfEveryBimester)
{
    const Variante v = GetParam();
    const QString pasta = pastaVariante(v);
    auto atual = conecta(pasta, kAno);
    auto anterior = conecta(pasta, kAno - 1);

    for (int b = 1; b <= 6; ++b) {
        SCOPED_TRACE(QStringLiteral("%1, bimestre %2").arg(QString::fromLatin1(v.nome)).arg(b).toStdString());
        QTemporaryDir raiz;
        ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/exporta")));
        TMemoryStoredTables store;
        ContextoDourado ctx(*atual, anterior.get(), store, raiz.path());
        TInterfaceLote ui;
        TRREO03Impressao run(ctx, ui);
        run.FormCreate();
        run.FormShow();
        if (v.tribunal) {
            ASSERT_TRUE(run.c3.chROVisivel);
            TClientDataSet par(QStringLiteral("cdsPAR"));
            ASSERT_TRUE(store.load(kLinkRO, par));
            ASSERT_TRUE(par.Locate(QStringLiteral("SEQ"), {1}));
            par.Edit();
            par.FieldByName(QStringLiteral("CONTAS"))->SetAsString(QStringLiteral("002212"));
            par.Post();
            store.save(kLinkRO, par);
            run.c3.chRO = true;
        }
        run.c.combomes = b - 1;
        ASSERT_TRUE(run.BtnImprimirClick()) << ui.erros().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(ui.erros().isEmpty()) << ui.erros().join(QStringLiteral(" | ")).toStdString();

        QString dump;
        for (const QString &chave : {kAnx3Rcl, kAnx3Print, kAnx3Tot}) {
            TClientDataSet t;
            ASSERT_TRUE(store.load(chave, t)) << chave.toStdString();
            dump += testsupport::dumpTable(t, chave);
        }
        ASSERT_FALSE(run.ultimoArquivoTexto().isEmpty());
        dump += QStringLiteral("# AN03-560.TXT\n") + arquivoSemMomento(run.ultimoArquivoTexto());
        EXPECT_TRUE(testsupport::matchesGolden(
            dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo03/golden/RREO03_%1_BIM%2.txt")
                      .arg(QString::fromLatin1(v.nome))
                      .arg(b)));
    }
}

INSTANTIATE_TEST_SUITE_P(Estados, Anx3Dourado, ::testing::ValuesIn(kVariantes),
                         [](const ::testing::TestParamInfo<Variante> &i) { return std::string(i.param.nome); });

} // namespace
