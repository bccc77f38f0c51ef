// The database-error translator on the errors real statements raise on
// Firebird, its cumulative text tests, the application-wide handler and the
// handlers of post and reconcile errors.

#include "ShellFixture.h"

#include "shell/ErrosDataSets.h"
#include "support/DemoConexao.h"

#include <chrono>
#include <thread>

using w284::ui::MessageKind;

namespace {

// Adds two small related tables to the installation's database. The tests chain two helpers:
// erroDe turns a statement into the server's own error text, and caixas turns a text into the
// boxes the translator shows for it.
class TrataErro : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The constraints are named because the tests look for these names in the boxes. The
        // tables are made before start(), after which the module must be connected.
        exec("CREATE TABLE T_PAI (ID INTEGER NOT NULL, NOME VARCHAR(20) NOT NULL, CONSTRAINT PK_T_PAI PRIMARY KEY (ID))");
        exec("CREATE TABLE T_FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER, "
             "CONSTRAINT FK_T_FILHO_PAI FOREIGN KEY (PAI) REFERENCES T_PAI (ID))");
        exec("INSERT INTO T_PAI (ID, NOME) VALUES (1, 'um')");
        exec("INSERT INTO T_PAI (ID, NOME) VALUES (2, 'dois')");
        // Row 10 points at parent 1, so the server refuses to delete 1, while 2 has no dependent
        // rows.
        exec("INSERT INTO T_FILHO (ID, PAI) VALUES (10, 1)");
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
    }

    // The text of the error a statement raises on the working connection.
    QString erroDe(const QString &sql)
    {
        try {
            modulo->Conexao.ExecuteDirect(sql);
        } catch (const EDatabaseError &e) {
            return e.message();
        }
        // A statement that succeeds is itself a failure of the test; the empty text lets the test
        // run on and report the rest.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return QString();
    }

    struct Caixa {
        MessageKind kind;
        QString caption;
        QString text;
    };
    // The recorder is emptied first, so the result holds just the boxes of this call, in the order
    // they were shown.
    std::vector<Caixa> caixas(const QString &erro)
    {
        recorder->clear();
        // True is expected for every text tried here, including those that only reach the general
        // box.
        EXPECT_TRUE(TRATA_ERRO_BANCO(erro));
        std::vector<Caixa> out;
        for (const auto &e : recorder->entries())
            out.push_back({e.kind, e.caption, e.text});
        return out;
    }
};

} // namespace

TEST_F(TrataErro, ServerErrorsUsersMeet)
{
    // The box must begin with inicio and hold contem somewhere; an empty contem always matches.
    // The foreign key text ends in a quote because the translator keeps the one that closes the
    // constraint's name.
    struct Caso {
        const char *nome;
        QString sql;
        MessageKind kind;
        QString inicio;
        QString contem;
    } casos[] = {
        {"chave duplicada", "INSERT INTO T_PAI (ID, NOME) VALUES (1, 'de novo')", MessageKind::Erro,
         QString::fromUtf8("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r"), "PK_T_PAI"},
        {"chave estrangeira", "DELETE FROM T_PAI WHERE ID = 1", MessageKind::Erro,
         QString::fromUtf8("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
                           "A Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_T_FILHO_PAI\""),
         ""},
        {"valor obrigatório", "INSERT INTO T_PAI (ID, NOME) VALUES (3, NULL)", MessageKind::Erro,
         QString::fromUtf8("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"), ""},
        {"coluna desconhecida", "UPDATE CADCLI SET NAO_EXISTE = 1", MessageKind::Erro,
         QString::fromUtf8("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\r"
                           "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:"),
         "NAO_EXISTE"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString erro = erroDe(c.sql);
        const auto boxes = caixas(erro);
        // Exactly one box: the tests of the text are cumulative, so a server message that matched
        // two of them would show two.
        ASSERT_EQ(boxes.size(), 1u) << erro.toStdString();
        EXPECT_EQ(boxes[0].kind, c.kind);
        EXPECT_EQ(boxes[0].caption, "Erro");
        EXPECT_TRUE(boxes[0].text.startsWith(c.inicio)) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(c.contem)) << boxes[0].text.toStdString();
    }
}

TEST_F(TrataErro, LockConflictWithAnotherUser)
{
    // This transaction stays open with row 2 changed, which is what makes the other user's update
    // wait.
    TDBXTransaction *t = modulo->Conexao.BeginTransaction(xilREADCOMMITTED);
    modulo->Conexao.ExecuteDirect("UPDATE T_PAI SET NOME = 'primeiro' WHERE ID = 2");

    QString erroOutro;
    // The update blocks, so it needs a thread, and a connection of its own to count as another
    // user. The error is caught inside, because an exception leaving a std::thread ends the
    // process.
    std::thread outro([&] {
        TSQLConnection c;
        c.SetConnectionName("FBConnection");
        c.SetDriverName("Firebird");
        c.Params.SetValue("Database", inst->databasePath(2014));
        try {
            c.ExecuteDirect("UPDATE T_PAI SET NOME = 'segundo' WHERE ID = 2");
        } catch (const EDatabaseError &e) {
            erroOutro = e.message();
        }
    });
    // Commit once the other user's update waits on the row, however loaded
    // the machine: its statement seen running in two snapshots of the
    // monitoring tables 50 ms apart (a one-row update that is not waiting
    // ends well within that).
    auto observador = testsupport::conectaArquivo(inst->databasePath(2014), QStringLiteral("Observador"));
    // The observer's own connection is left out because this query contains the word 'segundo' too
    // and would find itself.
    const QString esperando = QStringLiteral("SELECT MAX(MON$STATEMENT_ID) FROM MON$STATEMENTS WHERE MON$STATE = 1"
                                             " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                                             " AND MON$SQL_TEXT CONTAINING 'segundo'");
    double visto = 0;
    for (int i = 0; i < 1200; ++i) {
        const double agora = testsupport::escalar(*observador, esperando);
        // The same statement must be seen in two readings in a row: the first only stores its
        // number, the second matches it and ends the loop. After 1200 rounds, about a minute, the
        // test goes on anyway.
        if (agora != 0 && agora == visto)
            break;
        visto = agora;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The commit must come before the join: the thread waits on this row, and joining first would
    // leave each side waiting for the other. The join in turn must come before erroOutro is read,
    // since the thread writes it.
    modulo->Conexao.CommitFreeAndNil(t);
    outro.join();
    ASSERT_FALSE(erroOutro.isEmpty());

    const auto boxes = caixas(erroOutro);
    ASSERT_EQ(boxes.size(), 1u) << erroOutro.toStdString();
    EXPECT_EQ(boxes[0].kind, MessageKind::Atencao);
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("Atenção"));
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8("Ocorreram Problemas com conflito de transação! ")));
    // The server's text is kept whole at the end of the box.
    EXPECT_TRUE(boxes[0].text.endsWith(erroOutro));
}

TEST_F(TrataErro, TestsAreCumulativeAndTheRestFallsBack)
{
    // The text matches both the foreign key test and the "PK_" test, so two boxes come out, the
    // foreign key one first.
    auto b = caixas("violation of FOREIGN KEY constraint \"FK_A\" on table \"PK_B\"");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_TRUE(b[0].text.endsWith("\nFK_A\""));
    EXPECT_TRUE(b[1].text.contains(QString::fromUtf8("Violação de Chave Primária")));

    b = caixas("algo inesperado");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].caption, "Erro");
    EXPECT_EQ(b[0].text, "Ocorreram Problemas...\ralgo inesperado");

    // The detail is cut just after the first quote, so the name CHK and what follows it are not
    // shown.
    b = caixas("valor_menor_anulado \"CHK\" resto");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(b[0].text.endsWith(" Checagem:\nvalor_menor_anulado \"")) << b[0].text.toStdString();
}

TEST_F(TrataErro, DatabaseLockedForMaintenance)
{
    const QString bloqueio = QString::fromUtf8("exception 1\nOperação não permitida, banco de dados bloqueado!");
    // The box takes the name and the message from this row, not from the error text, which holds
    // neither.
    modulo->Conexao.ExecuteDirect("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'MARIA', BLOQMSG = 'fechamento'");
    auto b = caixas(bloqueio);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].kind, MessageKind::Erro);
    EXPECT_TRUE(b[0].text.contains(QString::fromUtf8("Usuário responsável pelo bloqueio: MARIA\rMensagem do usuário: fechamento\r\rErro:"))) << b[0].text.toStdString();

    // With the flag off, the same error is shown as it came, with no name and no general heading.
    modulo->Conexao.ExecuteDirect("UPDATE CADCLI SET BLOQBANCO = 'N'");
    b = caixas(bloqueio);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, bloqueio);

    // Written wholly in capitals, accented capitals included, it is not the lock message.
    b = caixas(QString::fromUtf8("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(b[0].text.startsWith("Ocorreram Problemas...\r"));

    // Without the database the lock step gives way to the general box.
    modulo->Conexao.Close();
    // The module is closed and the configuration names a year without a database, so the row with
    // the lock cannot be read. That second failure must not reach the user in place of the first
    // error.
    inst->writeIni("2099");
    b = caixas(bloqueio);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].text, "Ocorreram Problemas...\r" + bloqueio);
}

TEST_F(TrataErro, ApplicationHandlerByKindOfError)
{
    recorder->clear();
    // A driver error that carries codes gets its own wording here, under "Atenção"; the server
    // text for a duplicate key goes out under "Erro" when it passes through caixas.
    TfrmAppException::AppException(TDBXError("violation", -803, 335544665));
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().caption, QString::fromUtf8("Atenção"));
    EXPECT_EQ(recorder->last().text, QString::fromUtf8("Chave Primária já existente. Regitro não pode ser duplicado"));

    recorder->clear();
    // A code with a message of its own does not show the text passed in; for an unknown code that
    // text is the message.
    MOSTRA_ERRO_IB(335544404, "x");
    MOSTRA_ERRO_IB(123, "texto do erro");
    ASSERT_EQ(recorder->count(), 2u);
    EXPECT_TRUE(recorder->entries()[0].text.contains("suporte"));
    EXPECT_EQ(recorder->entries()[1].text, "O seguinte erro ocorreu...\rErro:texto do erro");

    recorder->clear();
    // The handler picks the field and the dataset out of the message text, so it depends on this
    // wording.
    TfrmAppException::AppException(EDatabaseError("cdsAUX: Field 'VALOR' not found"));
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().caption, "ERRO DE ESTRUTURA");
    EXPECT_TRUE(recorder->last().text.startsWith(QString::fromUtf8("O Campo \"VALOR\" não foi encontrado na tabela cdsAUX!! ")));

    recorder->clear();
    const QString semTabela = erroDe("SELECT * FROM NAO_EXISTE");
    // The error is rethrown as a plain runtime_error to show that the table's name is found from
    // the text, whatever the exception's type.
    TfrmAppException::AppException(std::make_exception_ptr(std::runtime_error(semTabela.toStdString())));
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_TRUE(recorder->last().text.startsWith(QString::fromUtf8("A Tabela \"NAO_EXISTE\" não foi encontrada no banco de dados !! ")))
        << recorder->last().text.toStdString();

    recorder->clear();
    // EAbort means that the work was given up on purpose, so it must stay silent.
    TfrmAppException::AppException(std::make_exception_ptr(EAbort()));
    EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(TrataErro, PostErrorsAbortThePostAndReconcileErrorsSkipTheRecord)
{
    TClientDataSet &aux = modulo->cdsAUX;
    aux.CommandText = "select ID, NOME from T_PAI";
    aux.Open();
    aux.Append();
    aux.FieldByName("ID")->SetAsInteger(5);
    recorder->clear();
    // The refusal comes back as false, not as an exception, and the record stays in insert state
    // so the user can complete it.
    EXPECT_FALSE(POST_TRATADO(aux)); // NOME is required
    EXPECT_EQ(aux.State(), dsInsert);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_TRUE(recorder->last().text.contains(QString::fromUtf8("Campo de Preenchimento Obrigatório")));
    // Drops the half-filled record; the changes counted below are then only the three made from
    // here on.
    aux.Cancel();

    // A delete the database refuses comes back; an update it refuses stays pending.
    ASSERT_TRUE(aux.Locate("ID", {1}));
    // This only marks the row in the dataset. The server sees the delete at ApplyUpdates and
    // refuses it, because T_FILHO still points at 1.
    aux.Delete();
    ASSERT_TRUE(aux.Locate("ID", {2}));
    aux.Edit();
    aux.FieldByName("NOME")->SetAsString("alterado");
    ASSERT_TRUE(POST_TRATADO(aux));
    aux.Append();
    aux.FieldByName("ID")->SetAsInteger(2); // duplicate key
    aux.FieldByName("NOME")->SetAsString("duplicado");
    // The local post accepts the repeated key; the primary key is checked when the updates are
    // applied.
    ASSERT_TRUE(POST_TRATADO(aux));

    recorder->clear();
    Transacao = modulo->Conexao.BeginTransaction(xilREADCOMMITTED);
    // The -1 sets no limit on errors, so the work goes on after the first refusal. Two of the
    // three changes fail, the delete of 1 and the insert of a second 2, with one box each.
    const int falhas = aux.ApplyUpdates(-1);
    // The rollback also undoes whatever the server had accepted, so the table still has its two
    // rows.
    modulo->Conexao.RollbackFreeAndNil(Transacao);
    EXPECT_EQ(falhas, 2);
    EXPECT_EQ(recorder->count(), 2u);
    EXPECT_TRUE(aux.Locate("ID", {1})); // the refused delete was cancelled
    EXPECT_EQ(aux.ChangeCount(), 2);    // the update and the insert wait
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_PAI"), "2");
}

TEST_F(TrataErro, DataModuleDatasetsShowPostErrorsAndAbandonThePost)
{
    // Ties the error handlers to the module's datasets. It has to come before the posts, since
    // from here on a plain Post must show the message that POST_TRATADO shows in the test above.
    LIGA_ERROS_DATASETS(*modulo);
    TClientDataSet &aux = modulo->cdsAUX;
    aux.CommandText = "select ID, NOME from T_PAI";
    aux.Open();
    aux.Append();
    aux.FieldByName("ID")->SetAsInteger(5);
    recorder->clear();
    // A plain Post, as report code writes it: one translated message, then a
    // silent abandonment that no other handler shows again.
    try {
        aux.Post();
        FAIL() << "the post went through without NOME";
    } catch (const EAbort &) {
    }
    // The record is still being inserted after the abandoned post, so giving NOME a value and
    // posting again is enough.
    EXPECT_EQ(aux.State(), dsInsert);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_TRUE(recorder->last().text.contains(QString::fromUtf8("Campo de Preenchimento Obrigatório")));
    // Passing the same kind of exception to the application handler adds no box: the count stays
    // at one, and the user is told once.
    TfrmAppException::AppException(std::make_exception_ptr(EAbort()));
    EXPECT_EQ(recorder->count(), 1u);
    aux.FieldByName("NOME")->SetAsString("cinco");
    aux.Post();
    EXPECT_EQ(aux.State(), dsBrowse);
    aux.Close();

    // The parameter rows take the same handler.
    TClientDataSet &orc = modulo->cdsParamOrc;
    orc.Open();
    ASSERT_FALSE(orc.IsEmpty());
    orc.Edit();
    // Clear makes the key null, which is not the same as zero or an empty text.
    orc.FieldByName("ID")->Clear(); // the key the database requires
    recorder->clear();
    EXPECT_THROW(orc.Post(), EAbort);
    EXPECT_EQ(recorder->count(), 1u);
    // Leaves the edit state and gives the row its key back.
    orc.Cancel();
}
