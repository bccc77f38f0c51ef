// Start-up of the shared data module on a configured installation, the
// connection test, the entity reader and the report header, on real demo
// databases.

#include "ShellFixture.h"
#include "support/DemoDatabases.h"

#include "shell/ClasseCadCli.h"
#include "shell/ConexaoBanco.h"

#include <QFile>
#include <QProcess>
#include <functional>
#include <thread>

using w284::ui::MessageKind;

namespace {

const QString kBaseNaoEncontrada = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
const QString kSemAnterior = QStringLiteral(
    "Não foi encontrada a Base de Dados do ano Anterior ! Alguns relatórios ficarão incompletos sem essas informações!");

class StartUp : public ShellFixture {
protected:
    // The exercise read through the data module's own query, which connects
    // when the connection is idle.
    QString exercicioLido()
    {
        modulo->QrAux.Close();
        modulo->QrAux.SQL.SetText("SELECT MEXER FROM CADCLI");
        modulo->QrAux.Open();
        const QString mexer = modulo->QrAux.Fields()[0]->AsString();
        modulo->QrAux.Close();
        return mexer;
    }
};

class StartUpWithoutPrevious : public ShellFixture {
protected:
    bool withPrevious() const override { return false; }
};

} // namespace

TEST_F(StartUp, ConnectsBothExercisesAndSetsTheGlobals)
{
    bool pedido = false;
    AoSolicitarFinalizacao = [&] { pedido = true; };
    start();
    EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
    EXPECT_TRUE(modulo->Conexao.Connected());
    EXPECT_EQ(dm, modulo.get());
    ASSERT_TRUE(modulo->CadCli);
    EXPECT_EQ(ExercicioConexao, "2014");
    EXPECT_EQ(NumeroPortaria, "637");
    EXPECT_EQ(TituloPortaria, QString::fromUtf8("Portaria Nº 637 de 2012"));
    EXPECT_FALSE(FinalizacaoSolicitada);
    EXPECT_FALSE(pedido);
    EXPECT_EQ(FILTRO_DB("A", "WHERE"), "");

    modulo->ConexaoAnt.Open();
    EXPECT_TRUE(TemBancoAnterior);
    EXPECT_TRUE(BancoAnteriorConfigurado);
    modulo->qrXML_Ant.SQL.SetText("SELECT MEXER FROM CADCLI");
    modulo->qrXML_Ant.Open();
    EXPECT_EQ(modulo->qrXML_Ant.FieldByName("MEXER")->AsString(), "2013");
    modulo->qrXML_Ant.Close();
    EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(StartUpWithoutPrevious, MissingPreviousExerciseIsToldAndRetestedAtTheNextUse)
{
    start();
    EXPECT_EQ(recorder->count(), 0u);
    EXPECT_THROW(modulo->ConexaoAnt.Open(), EAbort);
    EXPECT_FALSE(modulo->ConexaoAnt.Connected());
    EXPECT_FALSE(TemBancoAnterior);
    EXPECT_FALSE(BancoAnteriorConfigurado);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().kind, MessageKind::Informacao);
    EXPECT_EQ(recorder->last().text, kSemAnterior);
    // The program goes on with the current exercise.
    EXPECT_TRUE(modulo->Conexao.Connected());
    EXPECT_FALSE(FinalizacaoSolicitada);

    // Copied into place later: the next use connects.
    inst->installDatabase(2013);
    modulo->ConexaoAnt.Open();
    EXPECT_TRUE(modulo->ConexaoAnt.Connected());
    EXPECT_TRUE(TemBancoAnterior);
    EXPECT_TRUE(BancoAnteriorConfigurado);
    EXPECT_EQ(recorder->count(), 1u);
}

// Zeros for the previous exercise are right only when its file does not
// exist. One that exists but is held by another program or damaged is named
// with its cause, never told as not found; the runs get its connection, whose
// every connect tests the file again, so they stop with that error until the
// user puts it right, and then work.
TEST_F(StartUp, PreviousExerciseThatExistsButDoesNotOpenIsNamedAndStopsItsReaders)
{
    start();
    const QString caminho = inst->databasePath(2013);
    const QString reserva = caminho + ".reserva";
    ASSERT_TRUE(QFile::copy(caminho, reserva));
    QProcess outro; // another program's embedded engine holding the file
    const std::vector<testsupport::DatabaseFault> casos = testsupport::faultsOfAnExistingDatabase(caminho, outro);
    auto leAnterior = [&] {
        modulo->qrXML_Ant.Close();
        modulo->qrXML_Ant.SQL.SetText("SELECT MEXER FROM CADCLI");
        modulo->qrXML_Ant.Open();
        const QString mexer = modulo->qrXML_Ant.Fields()[0]->AsString();
        modulo->qrXML_Ant.Close();
        return mexer;
    };
    for (const testsupport::DatabaseFault &c : casos) {
        SCOPED_TRACE(c.name);
        recorder->clear();
        modulo->ConexaoAnt.Close();
        c.apply();
        try {
            modulo->ConexaoAnt.Open();
            FAIL() << "opened";
        } catch (const EBancoAnteriorIndisponivel &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.cause))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Base de Dados do ano anterior (2013)"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(caminho)) << e.message().toStdString();
        }
        EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
        EXPECT_FALSE(TemBancoAnterior);
        // A run still gets the connection, and its first read stops it.
        EXPECT_EQ(modulo->ConexaoAnteriorDaExecucao(), &modulo->ConexaoAnt);
        EXPECT_THROW(leAnterior(), EBancoAnteriorIndisponivel);

        testsupport::releaseDatabase(outro);
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(reserva, caminho));
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(leAnterior(), "2013");
        EXPECT_TRUE(TemBancoAnterior);
        EXPECT_EQ(recorder->count(), 0u);
    }

    // Gone altogether: told as not found, and the runs go without it.
    modulo->ConexaoAnt.Close();
    QFile::remove(caminho);
    EXPECT_THROW(modulo->ConexaoAnt.Open(), EAbort);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().text, kSemAnterior);
    EXPECT_EQ(modulo->ConexaoAnteriorDaExecucao(), nullptr);
}

TEST_F(StartUp, MissingCurrentDatabaseAsksTheProgramToEndWithoutShowingTheSecret)
{
    // A year that is missing or no year names the configuration file and its
    // key instead of a database file built from it.
    struct Caso {
        QString ano;
        QString inicio, contem;
    };
    const Caso casos[] = {
        {QStringLiteral("2014"), kBaseNaoEncontrada, QStringLiteral("ZORV2014.FDB")},
        {QString(), QStringLiteral("O exercício não está configurado: falta a chave Ano da seção [ZORV] do arquivo "),
         inst->iniPath()},
        {QStringLiteral("1899"), QStringLiteral("O exercício \"1899\" configurado no arquivo ") + inst->iniPath(),
         QStringLiteral("não é válido")},
    };
    for (const Caso &c : casos) {
        const QString &ano = c.ano;
        SCOPED_TRACE(ano.toStdString());
        recorder->clear();
        resetGlobals();
        inst->removeDatabase(2014);
        inst->writeIni(ano, "[W284]\r\nSENHA_BANCO=segredo-da-instalacao");
        bool pedido = false;
        AoSolicitarFinalizacao = [&] { pedido = true; };
        start();
        ASSERT_EQ(recorder->count(), 1u) << recorder->texts().join("\n").toStdString();
        EXPECT_EQ(recorder->last().kind, MessageKind::Erro);
        EXPECT_EQ(recorder->last().caption, "Erro na Base de Dados");
        EXPECT_TRUE(recorder->last().text.startsWith(c.inicio)) << recorder->last().text.toStdString();
        EXPECT_TRUE(recorder->last().text.contains(c.contem)) << recorder->last().text.toStdString();
        EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("O Sistema será finalizado.")))
            << recorder->last().text.toStdString();
        EXPECT_TRUE(FinalizacaoSolicitada);
        EXPECT_TRUE(pedido);
        EXPECT_FALSE(modulo->Conexao.Connected());
        EXPECT_FALSE(modulo->CadCli);
        EXPECT_EQ(FILTRO_DB("", "WHERE"), "");
        // Every later attempt tests again and tells again.
        EXPECT_THROW(modulo->Conexao.Open(), EAbort);
        EXPECT_EQ(recorder->count(), 2u);
        for (const QString &t : recorder->texts())
            EXPECT_FALSE(t.contains("segredo")) << t.toStdString();
        modulo.reset();
        inst->installDatabase(2014);
    }
}

// The working connection closes whenever it falls idle (a save ended its
// transaction, a query changed its statement, nothing open): the next use
// tests the database again, reads the exercise from ZORV.INI again and
// refreshes the entity record, so a changed configuration or a database gone
// meanwhile is met at once.
TEST_F(StartUp, IdleConnectionClosesAndTheNextUseTestsAndReadsTheExerciseAgain)
{
    start();
    TSQLConnection &conexao = modulo->Conexao;
    EXPECT_FALSE(conexao.KeepConnection);
    int antes = 0, depois = 0;
    auto antesOriginal = conexao.BeforeConnect;
    auto depoisOriginal = conexao.AfterConnect;
    conexao.BeforeConnect = [&](TSQLConnection &c) { ++antes; antesOriginal(c); };
    conexao.AfterConnect = [&](TSQLConnection &c) { ++depois; depoisOriginal(c); };

    // A save ends the store's transaction with nothing open: idle.
    TClientDataSet cds;
    cds.FieldDefs().Add("N", ftInteger);
    cds.CreateDataSet();
    modulo->SAVE_XML_DB(cds, inst->dataDir(2014) + "RREO_TESTE.XML");
    EXPECT_FALSE(conexao.Connected());
    EXPECT_EQ(exercicioLido(), "2014");
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, 1);
    // A query kept open holds the connection; a closed one with a new statement frees it.
    modulo->qrClasse.SQL.SetText("SELECT EST FROM CADCLI");
    modulo->qrClasse.Open();
    modulo->QrAux.SQL.SetText("SELECT 1 FROM RDB$DATABASE");
    EXPECT_TRUE(conexao.Connected());
    modulo->qrClasse.Close();
    modulo->qrClasse.SQL.SetText("SELECT CID FROM CADCLI");
    EXPECT_FALSE(conexao.Connected());

    // The exercise is read again at the next connect.
    inst->writeIni("2013");
    EXPECT_EQ(exercicioLido(), "2013");
    EXPECT_EQ(ExercicioConexao, "2013");
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(depois, 2);
    modulo->QrAux.SQL.SetText("SELECT 2 FROM RDB$DATABASE");
    EXPECT_FALSE(conexao.Connected());

    // A database gone while idle is met by the test before any connect; the
    // program stays open (see DatabaseLostWhileOpen).
    inst->removeDatabase(2013);
    EXPECT_THROW(exercicioLido(), EAbort);
    EXPECT_EQ(depois, 2);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_TRUE(recorder->last().text.contains(QStringLiteral("não encontrada")));
    EXPECT_FALSE(FinalizacaoSolicitada);
}

// Once open, the program outlives its database going away, being locked by
// another program or damaged: the operation fails with a message naming the
// file and the cause, and the next use after the user put it right works.
TEST_F(StartUp, DatabaseLostLockedOrDamagedWhileOpenIsToldAndTheProgramGoesOn)
{
    bool pedido = false;
    AoSolicitarFinalizacao = [&] { pedido = true; };
    start();
    ASSERT_TRUE(modulo->CadCli);
    const QString caminho = inst->databasePath(2014);
    const QString reserva = caminho + ".reserva";
    ASSERT_TRUE(QFile::copy(caminho, reserva));
    auto restaura = [&] {
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(reserva, caminho));
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    };
    ASSERT_EQ(exercicioLido(), "2014");

    QProcess outro; // another program's embedded engine holding the file
    std::vector<testsupport::DatabaseFault> casos = testsupport::faultsOfAnExistingDatabase(caminho, outro);
    casos.insert(casos.begin(), {"removida", [&] { QFile::remove(caminho); }, "não encontrada"});
    for (const testsupport::DatabaseFault &c : casos) {
        SCOPED_TRACE(c.name);
        recorder->clear();
        modulo->Conexao.Close(); // fallen idle, as between two of the user's operations
        c.apply();
        EXPECT_THROW(exercicioLido(), EAbort);
        ASSERT_EQ(recorder->count(), 1u);
        const QString texto = recorder->last().text;
        EXPECT_EQ(recorder->last().kind, MessageKind::Erro);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.cause))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(caminho)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("continua aberto"))) << texto.toStdString();
        EXPECT_FALSE(FinalizacaoSolicitada);
        EXPECT_FALSE(pedido);
        testsupport::releaseDatabase(outro);
        restaura();
        EXPECT_EQ(exercicioLido(), "2014");
        EXPECT_EQ(recorder->count(), 1u);
    }
}

// A run on a thread of its own beside the program's module (an export's
// annexes side by side) makes a module of its own: that thread's `dm`, its
// own connections to both exercises and its own store, the program-wide
// state and every other thread's module left alone; a file that does not
// open fails it with the file named, nothing shown.
TEST_F(StartUp, ARunsModuleOnAThreadOfItsOwn)
{
    start();
    modulo->ConexaoAnt.Open();
    ASSERT_TRUE(TemBancoAnterior);
    ExercicioConexao = QStringLiteral("marca"); // a connect of the run's module must not write it
    const QString chave = inst->dataDir(2014) + "RREO_DA_LINHA.XML";

    struct Visto {
        bool propria = false, atual = false, anterior = false, gravou = false;
        QString anoAnterior, erro;
    } visto;
    std::thread linha([&] {
        try {
            Tdm execucao(Tdm::Papel::Execucao);
            visto.propria = dm == &execucao;
            visto.atual = execucao.Conexao.Connected();
            visto.anterior = execucao.ConexaoAnt.Connected();
            execucao.qrXML_Ant.SQL.SetText("SELECT MEXER FROM CADCLI");
            execucao.qrXML_Ant.Open();
            visto.anoAnterior = execucao.qrXML_Ant.Fields()[0]->AsString();
            execucao.qrXML_Ant.Close();
            TClientDataSet cds;
            cds.FieldDefs().Add("N", ftInteger);
            cds.CreateDataSet();
            execucao.SAVE_XML_DB(cds, chave);
            visto.gravou = execucao.XML_DB_EXISTE(chave);
        } catch (const std::exception &e) {
            visto.erro = QString::fromUtf8(e.what());
        }
    });
    linha.join();
    EXPECT_TRUE(visto.erro.isEmpty()) << visto.erro.toStdString();
    EXPECT_TRUE(visto.propria);
    EXPECT_TRUE(visto.atual);
    EXPECT_TRUE(visto.anterior);
    EXPECT_EQ(visto.anoAnterior, "2013");
    EXPECT_TRUE(visto.gravou);
    EXPECT_EQ(dm, modulo.get());
    EXPECT_TRUE(modulo->XML_DB_EXISTE(chave)); // the same store, committed
    EXPECT_EQ(ExercicioConexao, "marca");
    EXPECT_EQ(recorder->count(), 0u);

    // The previous exercise as the program's module treats it, the program's
    // state left alone: damaged, a run that reads it stops with the file
    // named; gone, the runs go without it (the program told the user).
    modulo->Conexao.Close();
    modulo->ConexaoAnt.Close();
    const QString anterior = inst->databasePath(2013);
    const QString reserva = anterior + ".reserva";
    ASSERT_TRUE(QFile::copy(anterior, reserva));
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(8192, 'x'));
    }
    struct Anterior {
        bool conexao = false, parou = false, sem = false;
        QString erro;
    } visto2;
    std::thread danificada([&] {
        Tdm execucao(Tdm::Papel::Execucao);
        visto2.conexao = execucao.ConexaoAnteriorDaExecucao() == &execucao.ConexaoAnt;
        try {
            execucao.ConexaoAnt.Open();
        } catch (const EBancoAnteriorIndisponivel &e) {
            visto2.parou = true;
            visto2.erro = e.message();
        }
        QFile::remove(anterior);
        execucao.ConexaoAnt.Close();
        try {
            execucao.ConexaoAnt.Open();
        } catch (const EAbort &) {
        }
        visto2.sem = execucao.ConexaoAnteriorDaExecucao() == nullptr;
    });
    danificada.join();
    EXPECT_TRUE(visto2.conexao);
    EXPECT_TRUE(visto2.parou);
    EXPECT_TRUE(visto2.erro.contains(anterior)) << visto2.erro.toStdString();
    EXPECT_TRUE(visto2.sem);
    EXPECT_TRUE(TemBancoAnterior);
    EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
    ASSERT_TRUE(QFile::copy(reserva, anterior));
    QFile::setPermissions(anterior, QFile::ReadOwner | QFile::WriteOwner);

    // The run's file gone: thrown with its path, the thread left without a module.
    inst->removeDatabase(2014);
    bool semModulo = false;
    QString erro;
    std::thread falha([&] {
        try {
            Tdm execucao(Tdm::Papel::Execucao);
        } catch (const EDatabaseError &e) {
            erro = e.message();
        }
        semModulo = dm == nullptr;
    });
    falha.join();
    EXPECT_TRUE(erro.contains(QStringLiteral("não encontrada"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(inst->databasePath(2014))) << erro.toStdString();
    EXPECT_TRUE(semModulo);
    EXPECT_EQ(recorder->count(), 0u);
    EXPECT_FALSE(FinalizacaoSolicitada);
}

TEST_F(StartUp, TestaConexaoLooksInTheDatabaseFolderOfTheCode)
{
    QFile lixo(inst->dataDir(2014) + "ZORV1999.FDB");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(16384, 'x'));
    lixo.close();
    struct Caso {
        const char *arquivo;
        const char *codigo;
        bool abre;
    } casos[] = {
        {"ZORV2014.FDB", "D", true},   // "D" -> "B": this exercise's folder
        {"ZORV2013.FDB", "DA", true},  // "DA" -> "BA": the previous one's
        {"ZORV2013.FDB", "D", false},  // not in this exercise's folder
        {"ZORV2014.FDB", "DA", false},
        {"ZORV2015.FDB", "D", false},  // missing
        {"ZORV1999.FDB", "D", false},  // not a database
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TESTA_CONEXAO(c.arquivo, c.codigo), c.abre) << c.arquivo << " " << c.codigo;
    EXPECT_EQ(recorder->count(), 0u);
}

// ---------------------------------------------------------------- entity reader

TEST_F(StartUp, EntityReaderValuesParametersAndSafeWrites)
{
    start();
    TCadCli &cli = *modulo->CadCli;
    EXPECT_EQ(cli.Exercicio(), "2014");
    EXPECT_EQ(cli.Estado(), scalar("SELECT EST FROM CADCLI"));
    EXPECT_EQ(cli.CNPJ(), scalar("SELECT CGC FROM CADCLI"));
    EXPECT_EQ(cli.CLNT1(), scalar("SELECT CLNT1 FROM CADCLI"));
    EXPECT_EQ(cli.CIDADE(), scalar("SELECT CID FROM CADCLI"));
    EXPECT_EQ(cli.ENDERECO(), scalar("SELECT ENDERE FROM CADCLI"));
    EXPECT_EQ(cli.Empresa(), scalar("SELECT EMPRESA FROM CADCLI"));
    EXPECT_EQ(cli.vNROSCRIPT, 15400); // the first condition read the structure version
    EXPECT_EQ(cli.RETORNA_PARAMETRO("CONTABIL", "RECEITA_DETALHE"), "S");
    EXPECT_EQ(cli.RETORNA_PARAMETRO("CONTABIL", "NAO_EXISTE"), "");

    cli.SetCampo("TRAVA", "O'B'; DROP CADCLI");
    EXPECT_EQ(scalar("SELECT TRAVA FROM CADCLI"), "O'B'; DROP CADCLI");
    EXPECT_EQ(cli.GetCampo("TRAVA"), "O'B'; DROP CADCLI");
    cli.SetCampo("TRAVA", "");
    EXPECT_EQ(scalar("SELECT TRAVA FROM CADCLI"), "<null>");
    EXPECT_THROW(cli.SetCampo("TRAVA = 'X' --", "1"), EDatabaseError);
    try {
        cli.GetCampo("NAO_EXISTE");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\n"
                                                 "Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }
}

TEST_F(StartUp, ContextConditionFollowsTheStructureVersion)
{
    start();
    struct Caso {
        int nroscript;
        const char *alias, *conector, *esperado;
    } casos[] = {
        {15344, "A", "WHERE", "  WHERE A.DB = 5 "},
        {15344, "", "", " DB = 5 "},
        {15344, " B ", "AND", "  AND B.DB = 5 "},
        {15343, "A", "WHERE", ""},
    };
    for (const Caso &c : casos) {
        modulo->Conexao.ExecuteDirect(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1").arg(c.nroscript));
        TCadCli cli(&modulo->Conexao, 5);
        EXPECT_EQ(cli.FiltraDB(c.alias, c.conector), c.esperado) << c.nroscript << " " << c.alias << " " << c.conector;
    }
    // The module's own reader has no context: always empty.
    EXPECT_EQ(modulo->CadCli->FiltraDB("A", "WHERE"), "");
}

TEST_F(StartUp, OldEntityRecordGetsTheFourColumnsAtStart)
{
    exec("ALTER TABLE CADCLI DROP SEMXML, DROP CICLO_PPA, DROP PCASP, DROP CIDADE_IBGE");
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CADCLI' AND "
                     "TRIM(RDB$FIELD_NAME) IN ('SEMXML','CICLO_PPA','PCASP','CIDADE_IBGE')"),
              "0");
    start();
    EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
    ASSERT_TRUE(modulo->CadCli);
    EXPECT_EQ(modulo->CadCli->Exercicio(), "2014");
    EXPECT_FALSE(modulo->CadCli->PCASP());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CADCLI' AND "
                     "TRIM(RDB$FIELD_NAME) IN ('SEMXML','CICLO_PPA','PCASP','CIDADE_IBGE')"),
              "4");
}

TEST_F(StartUp, EntityRecordWithoutColumnsNeverAddedFailsTheReaderVisibly)
{
    exec("ALTER TABLE CADCLI DROP CARREGA_XML");
    start();
    EXPECT_TRUE(modulo->Conexao.Connected());
    EXPECT_FALSE(modulo->CadCli);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_TRUE(recorder->last().text.contains("CARREGA_XML")) << recorder->last().text.toStdString();
}

// ---------------------------------------------------------------- report header

TEST_F(StartUp, ReportHeaderFormatsTheEntityAndComputesTheFooter)
{
    start();
    VersaoModulo = "8.25.25.1503";
    const QString empresa = scalar("SELECT EMPRESA FROM CADCLI");
    exec("UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90', ENDERECO = 'RUA A, 1' WHERE EMPRESA = " + empresa);
    TClientDataSet &cab = modulo->cdsCabRel;
    cab.Open();
    ASSERT_EQ(cab.RecordCount(), 1);
    const QString nome = scalar("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = " + empresa);
    EXPECT_EQ(cab.FieldByName("CLNT1")->AsString(), nome);
    EXPECT_EQ(cab.FieldByName("END_CGC")->AsString(), "RUA A, 1  -  CNPJ: 12.345.678/0001-90");
    EXPECT_EQ(cab.FieldByName("ANO")->AsString(), QString::fromUtf8("Orçamento Programa     -     Exercício de  2014"));
    EXPECT_EQ(cab.FieldByName("MEXER")->AsString(), "2014");
    EXPECT_EQ(cab.FieldByName("EST")->AsString(), scalar("SELECT EST FROM CADCLI"));
    EXPECT_EQ(cab.FieldByName("CID")->AsString(), scalar("SELECT CID FROM CADCLI"));
    EXPECT_EQ(cab.FieldByName("PORTARIA_REL")->AsString(), QString::fromUtf8("Portaria Nº 637 de 2012"));
    const QString fonte = cab.FieldByName("FONTE_REL")->AsString();
    EXPECT_TRUE(fonte.startsWith("FONTE: ZORV - Contabilidade [8.25.25.1503], " + nome + QString::fromUtf8(", Data/hora da emissão: ")))
        << fonte.toStdString();
    EXPECT_TRUE(fonte.endsWith("m\"")) << fonte.toStdString();
    EXPECT_EQ(cab.ChangeCount(), 0);

    // A report writing the footer sees it computed again at the post.
    cab.Edit();
    cab.FieldByName("PORTARIA_REL")->SetAsString("outra");
    cab.Post();
    EXPECT_EQ(cab.FieldByName("PORTARIA_REL")->AsString(), QString::fromUtf8("Portaria Nº 637 de 2012"));

    // The pipeline "Cliente" reads the same row.
    modulo->ppCliente.first();
    ASSERT_FALSE(modulo->ppCliente.eof());
    EXPECT_EQ(modulo->ppCliente.value("clnt1").toString(), nome);
    EXPECT_EQ(modulo->ppCliente.fieldNames().mid(0, 3), (QStringList{"CLNT1", "END_CGC", "ANO"}));

    // Bare digits print the same; no address takes CADCLI's; no CGC gives no text at all.
    cab.Close();
    exec("UPDATE TABEMPRESA SET CGC = '12345678000190', ENDERECO = NULL WHERE EMPRESA = " + empresa);
    cab.Open();
    EXPECT_EQ(cab.FieldByName("END_CGC")->AsString(), scalar("SELECT ENDERE FROM CADCLI") + "  -  CNPJ: 12.345.678/0001-90");
    cab.Close();
    exec("UPDATE TABEMPRESA SET CGC = NULL WHERE EMPRESA = " + empresa);
    cab.Open();
    EXPECT_TRUE(cab.FieldByName("END_CGC")->IsNull());
    EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(StartUp, ReportHeaderOfAChosenChamberAndWithoutOwnEntity)
{
    start();
    const QString camara = scalar("SELECT FIRST 1 EMPRESA FROM TABEMPRESA WHERE TIPO = 2");
    ASSERT_FALSE(camara.isEmpty());
    EntidadeSelecionada = camara;
    modulo->cdsCabRel.Open();
    EXPECT_EQ(modulo->cdsCabRel.FieldByName("CLNT1")->AsString(), scalar("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = " + camara));
    EXPECT_EQ(modulo->cdsCabRel.FieldByName("EST")->AsString(), scalar("SELECT EST FROM CADCLI"));
    modulo->cdsCabRel.Close();

    EntidadeSelecionada.clear();
    modulo->Conexao.ExecuteDirect("UPDATE CADCLI SET EMPRESA = NULL");
    EXPECT_THROW(modulo->cdsCabRel.Open(), EAbort);
    EXPECT_FALSE(modulo->cdsCabRel.Active());
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().kind, MessageKind::Atencao);
    EXPECT_EQ(recorder->last().text,
              QString::fromUtf8("Configure a \"Minha Entidade é...\" no Módulo Fendro em Informações da Entidade!"));
}

TEST_F(StartUp, PlanoPcaspOnlyForCapitalS)
{
    start();
    for (auto [valor, esperado] : {std::pair<const char *, bool>{"'S'", true}, {"'s'", false}, {"NULL", false}, {"'N'", false}}) {
        modulo->Conexao.ExecuteDirect(QStringLiteral("UPDATE CADCLI SET PCASP = %1").arg(valor));
        EXPECT_EQ(modulo->PLANO_PCASP(), esperado) << valor;
    }
}

TEST_F(StartUp, DatabaseUserAndPasswordAreSettings)
{
    EXPECT_EQ(ConexaoBanco::usuario(), "SYSDBA");
    EXPECT_EQ(ConexaoBanco::senha(), "");
    inst->writeIni("2014", "Servidor=localhost\r\nSO_Servidor=LINUX");
    EXPECT_EQ(ConexaoBanco::usuario(), "QVNZORV8");
    EXPECT_EQ(ConexaoBanco::caminhoBanco("B", "2014"), "localhost:" + inst->baseDir() + "ARQ2014/ZORV2014.FDB");
    inst->writeIni("2014", "[W284]\r\nUSUARIO_BANCO=OUTRO\r\nSENHA_BANCO=da-instalacao");
    EXPECT_EQ(ConexaoBanco::usuario(), "OUTRO");
    EXPECT_EQ(ConexaoBanco::senha(), "da-instalacao");
    qputenv("W284_SENHA_BANCO", "do-ambiente");
    EXPECT_EQ(ConexaoBanco::senha(), "do-ambiente");
    qunsetenv("W284_SENHA_BANCO");
    TSQLConnection c;
    ConexaoBanco::configuraConexao(c);
    EXPECT_EQ(c.Params.Values("Password"), "da-instalacao");
    EXPECT_EQ(c.Params.Values("ServerCharSet"), "WIN1252");
    EXPECT_EQ(c.Params.Values("IsolationLevel"), "ReadCommitted");
    EXPECT_FALSE(c.LoginPrompt);
}
