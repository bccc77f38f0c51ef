// The shared data module on a Firebird server started for the test: the
// stored-table store of two programs saving the same table, and the server
// stopped and started again under an open program.

#include "ShellFixture.h"

#include "support/FirebirdServer.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

class Servidor : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        server = std::make_unique<testsupport::FirebirdServer>();
        server->start();
        // The installation names the server; the files stay where the demo put them.
        inst->writeIni("2014", QStringLiteral("Servidor=%1\r\nSO_Servidor=LINUX\r\n[W284]\r\nUSUARIO_BANCO=%2\r\nSENHA_BANCO=%3")
                                   .arg(server->host(), server->user(), server->password()));
        start();
        ASSERT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
        ASSERT_TRUE(modulo->CadCli);
        antes = depois = 0;
        auto antesOriginal = modulo->Conexao.BeforeConnect;
        auto depoisOriginal = modulo->Conexao.AfterConnect;
        modulo->Conexao.BeforeConnect = [this, antesOriginal](TSQLConnection &c) {
            ++antes;
            antesOriginal(c);
        };
        modulo->Conexao.AfterConnect = [this, depoisOriginal](TSQLConnection &c) {
            ++depois;
            depoisOriginal(c);
        };
    }
    void TearDown() override
    {
        modulo.reset();
        server.reset();
        ShellFixture::TearDown();
    }

    static void fill(TClientDataSet &cds, const QStringList &rows)
    {
        cds.Close();
        cds.FieldDefs().clear();
        cds.FieldDefs().Add("SEQ", ftInteger);
        cds.FieldDefs().Add("NOME", ftString, 40);
        cds.CreateDataSet();
        for (int i = 0; i < rows.size(); ++i) {
            cds.Append();
            cds.FieldByName("SEQ")->SetAsInteger(i + 1);
            cds.FieldByName("NOME")->SetAsString(rows[i]);
            cds.Post();
        }
    }
    static QStringList rows(TClientDataSet &cds)
    {
        QStringList out;
        for (cds.First(); !cds.Eof(); cds.Next())
            out << cds.FieldByName("NOME")->AsString();
        return out;
    }
    void save(Tdm &m, const QString &nome, const QStringList &linhas)
    {
        TClientDataSet cds;
        fill(cds, linhas);
        m.SAVE_XML_DB(cds, inst->dataDir(2014) + nome);
    }
    QStringList load(Tdm &m, const QString &nome)
    {
        TClientDataSet cds;
        if (!m.LOAD_XML_DB(cds, inst->dataDir(2014) + nome))
            return {QStringLiteral("<not stored>")};
        return rows(cds);
    }
    // A connection of another program, as the family's programs make it.
    void configure(TSQLConnection &c)
    {
        c.SetConnectionName("FBConnection");
        c.SetDriverName("Firebird");
        c.Params.SetValue("Database", server->database(inst->databasePath(2014)));
        c.Params.SetValue("User_Name", server->user());
        c.Params.SetValue("Password", server->password());
        c.LoginPrompt = false;
    }

    std::unique_ptr<testsupport::FirebirdServer> server;
    int antes = 0, depois = 0;
};

} // namespace

TEST_F(Servidor, ProgramRunsThroughTheServer)
{
    EXPECT_EQ(ExercicioConexao, "2014");
    modulo->QrAux.SQL.SetText("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    modulo->QrAux.Open();
    EXPECT_EQ(modulo->QrAux.Fields()[0]->AsString().trimmed(), "TCPv4");
    modulo->QrAux.Close();
    EXPECT_TRUE(TESTA_CONEXAO("ZORV2014.FDB", "D"));
    EXPECT_EQ(recorder->count(), 0u);
}

// Two programs save the same table. One after the other, each sees the
// other's save. At the same time, the save that comes second waits for the
// first and then writes over it: the last save wins, whole, and nobody is
// told of a failure.
TEST_F(Servidor, TwoProgramsSavingTheSameTableTheLastSaveWins)
{
    Tdm outro;  // a second program on the same database
    save(*modulo, "RREO_TESTE.XML", {"a1", "a2"});
    EXPECT_EQ(load(outro, "RREO_TESTE.XML"), (QStringList{"a1", "a2"}));
    save(outro, "RREO_TESTE.XML", {"b1"});
    EXPECT_EQ(load(*modulo, "RREO_TESTE.XML"), QStringList{"b1"});

    // The other program's save in flight: its row written, not yet committed.
    struct Caso {
        const char *nome;
        const char *sql;  // what the other program's save holds when ours starts
    } casos[] = {
        {"RREO_TESTE.XML", "UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = ?"},
        {"RREO_NOVA.XML", "INSERT INTO XMLFORFILES (ARQUIVO, NOMEARQUIVO) VALUES (?, ?)"},
    };
    TClientDataSet deles;
    fill(deles, {"deles"});
    const QByteArray pacoteDeles = deles.XMLData();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::promise<void> escrito;
        QString falhaDeles;
        std::thread outroPrograma([&] {
            bool avisado = false;
            try {
                TSQLConnection conexao;
                configure(conexao);
                conexao.Open();
                TDBXTransaction *t = conexao.BeginTransaction(0);
                conexao.ExecutePositional(c.sql, {pacoteDeles, QString::fromLatin1(c.nome)});
                escrito.set_value();
                avisado = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                conexao.CommitFreeAndNil(t);
            } catch (const std::exception &e) {
                falhaDeles = QString::fromLocal8Bit(e.what());
            }
            if (!avisado)
                escrito.set_value();
        });
        escrito.get_future().wait();
        EXPECT_NO_THROW(save(*modulo, c.nome, {QString::fromUtf8("nossa ação"), "2"}));
        outroPrograma.join();
        ASSERT_TRUE(falhaDeles.isEmpty()) << falhaDeles.toStdString();
        EXPECT_EQ(load(*modulo, c.nome), (QStringList{QString::fromUtf8("nossa ação"), "2"}));
        EXPECT_EQ(load(outro, c.nome), (QStringList{QString::fromUtf8("nossa ação"), "2"}));
    }
    EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
}

// The server stopped and started again while the program is open, with a
// query of a form still open on the connection: the next operation meets a
// new link, with the database test and both handlers run again, and nothing
// saved before or after is lost.
TEST_F(Servidor, ServerRestartedUnderAnOpenProgramTheNextOperationReconnects)
{
    save(*modulo, "RREO_ANTES.XML", {"antes"});
    modulo->qrClasse.SQL.SetText("SELECT CLNT1 FROM CADCLI");
    modulo->qrClasse.Open();
    ASSERT_TRUE(modulo->Conexao.Connected());
    const int antesDoReinicio = antes;

    server->stop();
    server->start();

    save(*modulo, "RREO_DEPOIS.XML", {"depois"});
    EXPECT_EQ(antes, antesDoReinicio + 1);
    EXPECT_GE(depois, antes);
    EXPECT_EQ(load(*modulo, "RREO_ANTES.XML"), QStringList{"antes"});
    EXPECT_EQ(load(*modulo, "RREO_DEPOIS.XML"), QStringList{"depois"});
    EXPECT_EQ(ExercicioConexao, "2014");
    EXPECT_FALSE(modulo->qrClasse.Active());  // its cursor went with the server
    modulo->qrClasse.Open();
    EXPECT_FALSE(modulo->qrClasse.Eof());
    modulo->qrClasse.Close();

    // Stopped again: the next reading reconnects the same way.
    server->stop();
    server->start();
    EXPECT_NO_THROW(modulo->PLANO_PCASP());
    EXPECT_GE(antes, antesDoReinicio + 2);
    EXPECT_FALSE(FinalizacaoSolicitada);
    EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
}
