// The stored-table store over XMLFORFILES on a real demo database: keys,
// disk-file import and retirement, save, load, delete, adding a column, the
// shared transaction, and that nothing stored is ever lost.

#include "ShellFixture.h"

#include "platform/data/DataPacket.h"
#include "rreo/frame/ContextoTdm.h"

#include <QFile>
#include <QFileInfo>
#include <thread>

using w284::ui::MessageKind;

namespace {

class XmlDb : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        pasta = inst->dataDir(2014);
    }

    // SEQ, NOME and VALOR rows ("1|Ação|10.5").
    static void fill(TClientDataSet &cds, const QStringList &rows)
    {
        cds.Close();
        cds.FieldDefs().clear();
        cds.FieldDefs().Add("SEQ", ftInteger);
        cds.FieldDefs().Add("NOME", ftString, 40);
        cds.FieldDefs().Add("VALOR", ftCurrency);
        cds.CreateDataSet();
        for (const QString &r : rows) {
            const QStringList p = r.split('|');
            cds.Append();
            cds.FieldByName("SEQ")->SetAsInteger(p[0].toInt());
            cds.FieldByName("NOME")->SetAsString(p[1]);
            cds.FieldByName("VALOR")->SetAsFloat(p[2].toDouble());
            cds.Post();
        }
    }
    static QStringList rows(TClientDataSet &cds)
    {
        QStringList out;
        for (cds.First(); !cds.Eof(); cds.Next())
            out << QStringLiteral("%1|%2|%3").arg(cds.FieldByName("SEQ")->AsString(), cds.FieldByName("NOME")->AsString(),
                                                  cds.FieldByName("VALOR")->AsString());
        return out;
    }
    static QByteArray packetOf(const QStringList &r)
    {
        TClientDataSet cds;
        fill(cds, r);
        return cds.XMLData();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The stored bytes of a key, read on a connection of its own.
    QByteArray stored(const QString &key)
    {
        TSQLConnection c;
        c.SetConnectionName("FBConnection");
        c.SetDriverName("Firebird");
        c.Params.SetValue("Database", inst->databasePath(2014));
        TSQLQuery q;
        q.SetSQLConnection(&c);
        q.MaxBlobSize = -1;
        q.SQL.SetText("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = :N");
        q.ParamByName("N").SetAsString(key);
        q.Open();
        const QByteArray b = q.Eof() ? QByteArray("<absent>") : q.FieldByName("ARQUIVO")->AsBytes();
        q.Close();
        return b;
    }
    void storeRaw(const QString &key, const QByteArray &bytes)
    {
        modulo->Conexao.ExecutePositional("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)", {key, bytes});
    }

    QString pasta;
    const QStringList tres{QString::fromUtf8("1|Ação Fiscal|10.5"), "2|Saúde|0", "3|Educação|-3.25"};
};

} // namespace

TEST_F(XmlDb, KeysAndRetiredNames)
{
    EXPECT_EQ(CHAVE_XML_DB("/x/ARQ2014/Rreo_anexo03_tot.xml"), "RREO_ANEXO03_TOT.XML");
    EXPECT_EQ(CHAVE_XML_DB("C:\\ZORV_8\\ARQ2014\\açao.xml"), QString::fromUtf8("AçAO.XML")); // only a-z change
    EXPECT_EQ(ARQUIVO_IMPORTADO("/x/ARQ2014/Rreo_anexo03_tot.xml"), "/x/ARQ2014/_IMPORTADO_Rreo_anexo03_tot.xml");
}

TEST_F(XmlDb, SaveThenLoadByAnyFolderOrCase)
{
    TClientDataSet cds;
    fill(cds, tres);
    cds.Edit();
    cds.FieldByName("NOME")->SetAsString("pendente");  // an edit in progress is posted first
    modulo->SAVE_XML_DB(cds, pasta + "rreo_teste.xml");
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    EXPECT_NE(stored("RREO_TESTE.XML"), QByteArray("<absent>"));

    EXPECT_TRUE(modulo->XML_DB_EXISTE(inst->dataDir(2013) + "RREO_TESTE.XML"));
    TClientDataSet lida;
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, pasta + "Rreo_Teste.Xml"));
    EXPECT_TRUE(lida.Active());
    EXPECT_EQ(rows(lida), (QStringList{QString::fromUtf8("1|Ação Fiscal|10.5"), "2|Saúde|0", "3|pendente|-3.25"}));
    EXPECT_EQ(lida.FieldByName("NOME")->Size(), 40);

    // A second save replaces the whole table.
    fill(cds, {"9|outra|1"});
    modulo->SAVE_XML_DB(cds, pasta + "RREO_TESTE.XML");
    modulo->LOAD_XML_DB(lida, pasta + "rreo_teste.xml");
    EXPECT_EQ(rows(lida), QStringList{"9|outra|1"});

    // Not stored: the dataset stays as it was.
    EXPECT_FALSE(modulo->XML_DB_EXISTE(pasta + "NAO_EXISTE.XML"));
    EXPECT_FALSE(modulo->LOAD_XML_DB(lida, pasta + "NAO_EXISTE.XML"));
    EXPECT_EQ(rows(lida), QStringList{"9|outra|1"});

    EXPECT_TRUE(modulo->XML_DB_DELETE(pasta + "rreo_teste.xml"));
    EXPECT_FALSE(modulo->XML_DB_EXISTE(pasta + "rreo_teste.xml"));
    EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(XmlDb, DiskFileIsImportedOnceAndRetired)
{
    const QString caminho = pasta + "rreo_import.xml";
    const QString retirado = pasta + "_IMPORTADO_rreo_import.xml";
    writeFile(retirado, "older retired copy");
    writeFile(caminho, packetOf(tres));

    TClientDataSet cds;
    ASSERT_TRUE(modulo->LOAD_XML_DB(cds, caminho));
    EXPECT_EQ(rows(cds), tres);
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(readFile(retirado), packetOf(tres)); // the older retired copy made way
    EXPECT_EQ(stored("RREO_IMPORT.XML"), packetOf(tres));

    // Next time the database copy is read.
    TClientDataSet de_novo;
    ASSERT_TRUE(modulo->LOAD_XML_DB(de_novo, caminho));
    EXPECT_EQ(rows(de_novo), tres);

    // A file at the path of a stored table replaces it (import) ...
    writeFile(caminho, packetOf({"7|do arquivo|7"}));
    EXPECT_TRUE(modulo->XML_DB_EXISTE(caminho));
    EXPECT_FALSE(QFileInfo::exists(caminho));
    modulo->LOAD_XML_DB(de_novo, caminho);
    EXPECT_EQ(rows(de_novo), QStringList{"7|do arquivo|7"});

    // ... while a save wins over a file without reading it.
    writeFile(caminho, "not even a packet");
    modulo->SAVE_XML_DB(cds, caminho);
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(readFile(retirado), QByteArray("not even a packet"));
    modulo->LOAD_XML_DB(de_novo, caminho);
    EXPECT_EQ(rows(de_novo), tres);
    EXPECT_EQ(recorder->count(), 0u);
}

TEST_F(XmlDb, AddColumnStoresACopyWithAnEmptyColumn)
{
    TClientDataSet cds;
    fill(cds, tres);
    modulo->Add_Campo_XML(cds, "SIGAPLRF_RO", ftString, QVariant("30"), pasta + "RREO_CAMPO.XML");
    EXPECT_EQ(cds.FieldCount(), 3);
    EXPECT_TRUE(cds.Eof());

    TClientDataSet lida;
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, pasta + "RREO_CAMPO.XML"));
    ASSERT_EQ(lida.FieldCount(), 4);
    EXPECT_EQ(lida.Fields().at(3)->FieldName(), "SIGAPLRF_RO");
    EXPECT_EQ(lida.FieldByName("SIGAPLRF_RO")->Size(), 30);
    EXPECT_EQ(rows(lida), tres);
    for (lida.First(); !lida.Eof(); lida.Next())
        EXPECT_TRUE(lida.FieldByName("SIGAPLRF_RO")->IsNull());
}

TEST_F(XmlDb, DamagedPacketIsReportedAndKeptAside)
{
    const QByteArray lixo("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=");
    storeRaw("RREO_DANO.XML", lixo);
    TClientDataSet cds;
    fill(cds, tres);

    EXPECT_FALSE(modulo->LOAD_XML_DB(cds, pasta + "rreo_dano.xml"));
    EXPECT_EQ(rows(cds), tres); // the caller's dataset is untouched
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().kind, MessageKind::Erro);
    EXPECT_TRUE(recorder->last().text.contains("RREO_DANO.XML")) << recorder->last().text.toStdString();
    EXPECT_TRUE(recorder->last().text.contains("_DANIFICADO_RREO_DANO.XML"));
    EXPECT_EQ(stored("_DANIFICADO_RREO_DANO.XML"), lixo);
    // Writers see no table and make it again; the damaged bytes stay.
    EXPECT_FALSE(modulo->XML_DB_EXISTE(pasta + "RREO_DANO.XML"));
    modulo->SAVE_XML_DB(cds, pasta + "RREO_DANO.XML");

    // A second damaged copy of the same name goes beside the first.
    modulo->Conexao.ExecutePositional("UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = ?", {QByteArray("x"), "RREO_DANO.XML"});
    EXPECT_FALSE(modulo->LOAD_XML_DB(cds, pasta + "RREO_DANO.XML"));
    EXPECT_EQ(stored("_DANIFICADO2_RREO_DANO.XML"), QByteArray("x"));
    EXPECT_EQ(stored("_DANIFICADO_RREO_DANO.XML"), lixo);

    // The strict form (the engines' interface) throws and moves nothing.
    storeRaw("RREO_DANO2.XML", lixo);
    rreo::TTabelasTdm armazem;
    EXPECT_THROW(armazem.load("RREO_DANO2.XML", cds), EDatabaseError);
    EXPECT_EQ(stored("RREO_DANO2.XML"), lixo);
    EXPECT_EQ(recorder->count(), 2u);
}

TEST_F(XmlDb, PacketWhoseValuesCannotBeDecodedIsDamagedToo)
{
    // Well-formed, but its fixed value does not fit the field: this once
    // escaped as an overflow and skipped the damaged-packet handling.
    const QByteArray fora("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"VALOR\" fieldtype=\"fixed\" "
                          "WIDTH=\"18\" DECIMALS=\"4\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW VALOR=\"1e17\"/>"
                          "</ROWDATA></DATAPACKET>");
    storeRaw("RREO_FORA.XML", fora);
    TClientDataSet cds;
    fill(cds, tres);

    EXPECT_FALSE(modulo->LOAD_XML_DB(cds, pasta + "RREO_FORA.XML"));
    EXPECT_EQ(rows(cds), tres);
    ASSERT_EQ(recorder->count(), 1u);
    EXPECT_EQ(recorder->last().kind, MessageKind::Erro);
    EXPECT_TRUE(recorder->last().text.contains("_DANIFICADO_RREO_FORA.XML")) << recorder->last().text.toStdString();
    EXPECT_TRUE(recorder->last().text.contains("\"1e17\"")) << recorder->last().text.toStdString();
    EXPECT_EQ(stored("_DANIFICADO_RREO_FORA.XML"), fora);
}

TEST_F(XmlDb, ConnectionFailureWhileLoadingIsAnErrorAndDeletesNothing)
{
    TClientDataSet cds;
    fill(cds, tres);
    modulo->SAVE_XML_DB(cds, pasta + "RREO_GUARDADA.XML");
    const QByteArray antes = stored("RREO_GUARDADA.XML");

    modulo->Conexao.Close();
    ASSERT_TRUE(QFile::rename(inst->databasePath(2014), inst->databasePath(2014) + ".fora"));
    TClientDataSet lida;
    EXPECT_ANY_THROW(modulo->LOAD_XML_DB(lida, pasta + "RREO_GUARDADA.XML"));
    ASSERT_TRUE(QFile::rename(inst->databasePath(2014) + ".fora", inst->databasePath(2014)));

    EXPECT_EQ(stored("RREO_GUARDADA.XML"), antes);
    // After the reconnection the whole packet is read again.
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, pasta + "RREO_GUARDADA.XML")) << recorder->texts().join("\n").toStdString();
    EXPECT_EQ(rows(lida), tres);
    EXPECT_EQ(recorder->count(), 1u); // only the start-up message of the failed reconnection
}

TEST_F(XmlDb, RefusedSaveAndImportAreErrorsAndKeepTheFile)
{
    exec("CREATE EXCEPTION E_RECUSA 'gravacao recusada'");
    exec("CREATE TRIGGER T_RECUSA FOR XMLFORFILES BEFORE INSERT OR UPDATE AS BEGIN "
         "IF (NEW.NOMEARQUIVO = 'RECUSADA.XML') THEN EXCEPTION E_RECUSA; END");
    modulo->Conexao.Close(); // see the new trigger

    TClientDataSet cds;
    fill(cds, tres);
    try {
        modulo->SAVE_XML_DB(cds, pasta + "recusada.xml");
        FAIL() << "a refused save must not look like success";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("gravacao recusada")) << e.message().toStdString();
    }
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    EXPECT_EQ(Transacao, nullptr);
    EXPECT_EQ(stored("RECUSADA.XML"), QByteArray("<absent>"));

    // An import that the database refuses leaves the file to be imported later.
    writeFile(pasta + "recusada.xml", packetOf(tres));
    EXPECT_THROW(modulo->XML_DB_EXISTE(pasta + "recusada.xml"), EDatabaseError);
    EXPECT_TRUE(QFileInfo::exists(pasta + "recusada.xml"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "_IMPORTADO_recusada.xml"));

    // Other names go on working.
    modulo->SAVE_XML_DB(cds, pasta + "ACEITA.XML");
    EXPECT_TRUE(modulo->XML_DB_EXISTE(pasta + "ACEITA.XML"));
}

// The store ends only a transaction it began: in a caller's, the caller's
// other writes and the saved table are committed or rolled back together.
TEST_F(XmlDb, SaveInTheCallersTransactionIsTheCallersToEnd)
{
    TClientDataSet cds;
    fill(cds, tres);
    const QString antes = scalar("SELECT TRAVA FROM CADCLI");

    // Rolled back by the caller: neither the caller's change nor the table.
    Transacao = modulo->Conexao.BeginTransaction(xilREADCOMMITTED);
    modulo->Conexao.ExecuteDirect("UPDATE CADCLI SET TRAVA = 'DO CHAMADOR'");
    modulo->SAVE_XML_DB(cds, pasta + "RREO_TRANS.XML");
    EXPECT_TRUE(modulo->Conexao.InTransaction());
    EXPECT_NE(Transacao, nullptr);
    EXPECT_EQ(stored("RREO_TRANS.XML"), "<absent>"); // not visible outside before the commit
    modulo->Conexao.RollbackFreeAndNil(Transacao);
    EXPECT_EQ(scalar("SELECT TRAVA FROM CADCLI"), antes);
    EXPECT_FALSE(modulo->XML_DB_EXISTE(pasta + "RREO_TRANS.XML"));

    // Committed by the caller, in a handle of its own: both.
    TDBXTransaction *propria = modulo->Conexao.BeginTransaction(xilREADCOMMITTED);
    ASSERT_NE(propria, nullptr);
    modulo->Conexao.ExecuteDirect("UPDATE CADCLI SET TRAVA = 'SEGUNDA'");
    modulo->SAVE_XML_DB(cds, pasta + "RREO_TRANS.XML");
    EXPECT_TRUE(modulo->Conexao.InTransaction());
    modulo->Conexao.CommitFreeAndNil(propria);
    EXPECT_EQ(scalar("SELECT TRAVA FROM CADCLI"), "SEGUNDA");
    EXPECT_NE(stored("RREO_TRANS.XML"), "<absent>");

    // With nothing open, the store's own transaction is ended at once.
    modulo->SAVE_XML_DB(cds, pasta + "RREO_TRANS.XML");
    EXPECT_FALSE(modulo->Conexao.InTransaction());
}

TEST_F(XmlDb, EnginesInterfaceOverTheDatabase)
{
    rreo::TTabelasTdm armazem;
    TClientDataSet cds;
    fill(cds, tres);
    EXPECT_FALSE(armazem.exists("RREO_ANEXO03_TOT.XML"));
    armazem.save("RREO_ANEXO03_TOT.XML", cds);
    EXPECT_TRUE(armazem.exists("rreo_anexo03_tot.xml"));
    TClientDataSet lida;
    EXPECT_TRUE(armazem.load("RREO_ANEXO03_TOT.XML", lida));
    EXPECT_EQ(rows(lida), tres);
    EXPECT_TRUE(armazem.remove("RREO_ANEXO03_TOT.XML"));
    EXPECT_FALSE(armazem.remove("RREO_ANEXO03_TOT.XML"));
    EXPECT_FALSE(armazem.load("RREO_ANEXO03_TOT.XML", lida));
}

// Several tables written as one: a failure after the first save leaves the
// stored tables as they were; a completed write stores them all.
TEST_F(XmlDb, TablesWrittenInOneTransactionAllOrNone)
{
    rreo::TTabelasTdm armazem;
    TClientDataSet cds;
    fill(cds, tres);
    armazem.save("RREO_ANEXO01_REC.XML", cds);
    const QByteArray antes = stored("RREO_ANEXO01_REC.XML");
    TClientDataSet vazia;
    fill(vazia, {});
    EXPECT_THROW(armazem.emTransacao([&] {
        armazem.save("RREO_ANEXO01_REC.XML", vazia);
        armazem.save("RREO_ANEXO01_DES.XML", cds);
        throw EDatabaseError("falha de teste");
    }),
                 EDatabaseError);
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    EXPECT_EQ(stored("RREO_ANEXO01_REC.XML"), antes);
    EXPECT_EQ(stored("RREO_ANEXO01_DES.XML"), "<absent>");

    armazem.emTransacao([&] {
        armazem.remove("RREO_ANEXO01_REC.XML");
        armazem.save("RREO_ANEXO01_DES.XML", cds);
    });
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    EXPECT_EQ(stored("RREO_ANEXO01_REC.XML"), "<absent>");
    EXPECT_NE(stored("RREO_ANEXO01_DES.XML"), "<absent>");
}

// A save that the database refused once, whose refusal then goes away (the
// trigger dropped by another program), must store the new packet when it runs
// again: success with the old content kept would lose the user's values.
TEST_F(XmlDb, SaveAfterARefusalIsLiftedStoresTheNewPacket)
{
    const QString nome = pasta + "RREO_ANEXO03_TOT.XML";
    TClientDataSet cds;
    fill(cds, tres);
    modulo->SAVE_XML_DB(cds, nome);
    const QByteArray antes = stored("RREO_ANEXO03_TOT.XML");

    exec("CREATE EXCEPTION E_RECUSA 'gravacao recusada'");
    exec("CREATE TRIGGER T_RECUSA FOR XMLFORFILES BEFORE INSERT OR UPDATE OR DELETE AS BEGIN "
         "IF (COALESCE(NEW.NOMEARQUIVO, OLD.NOMEARQUIVO) = 'RREO_ANEXO03_TOT.XML') THEN EXCEPTION E_RECUSA; END");
    modulo->Conexao.Close(); // see the new trigger

    const QStringList novas{"1|Receita|99", "4|Nova linha|1.25"};
    fill(cds, novas);
    EXPECT_THROW(modulo->SAVE_XML_DB(cds, nome), EDatabaseError);
    EXPECT_EQ(stored("RREO_ANEXO03_TOT.XML"), antes);

    exec("DROP TRIGGER T_RECUSA");

    fill(cds, novas);
    modulo->SAVE_XML_DB(cds, nome);
    EXPECT_NE(stored("RREO_ANEXO03_TOT.XML"), antes);
    TClientDataSet lida;
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, nome));
    EXPECT_EQ(rows(lida), novas);

    modulo->Conexao.Close();
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, nome));
    EXPECT_EQ(rows(lida), novas);
}

// A write the database takes without error but without effect (here a
// trigger that keeps the previous packet) is a failed save, not a success
// over the old content; once the trigger is gone the same save stores.
TEST_F(XmlDb, SaveThatTheDatabaseLeavesWithoutEffectIsAnError)
{
    const QString nome = pasta + "RREO_ANEXO03_TOT.XML";
    TClientDataSet cds;
    fill(cds, tres);
    modulo->SAVE_XML_DB(cds, nome);
    const QByteArray antes = stored("RREO_ANEXO03_TOT.XML");

    exec("CREATE TRIGGER T_MANTEM FOR XMLFORFILES BEFORE UPDATE AS BEGIN NEW.ARQUIVO = OLD.ARQUIVO; END");
    modulo->Conexao.Close(); // see the new trigger
    const QStringList novas{"1|Receita|99", "4|Nova linha|1.25"};
    fill(cds, novas);
    try {
        modulo->SAVE_XML_DB(cds, nome);
        FAIL() << "a save that stored nothing reported success";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("não foi gravada"))) << e.message().toStdString();
    }
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    EXPECT_EQ(Transacao, nullptr);
    EXPECT_EQ(stored("RREO_ANEXO03_TOT.XML"), antes);

    // A new key whose insert the database drops is an error as well.
    exec("CREATE TRIGGER T_SOME FOR XMLFORFILES AFTER INSERT AS BEGIN "
         "DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = NEW.NOMEARQUIVO; END");
    modulo->Conexao.Close();
    EXPECT_THROW(modulo->SAVE_XML_DB(cds, pasta + "RREO_SOME.XML"), EDatabaseError);
    EXPECT_EQ(stored("RREO_SOME.XML"), QByteArray("<absent>"));

    exec("DROP TRIGGER T_MANTEM");
    exec("DROP TRIGGER T_SOME");
    modulo->SAVE_XML_DB(cds, nome);
    TClientDataSet lida;
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, nome));
    EXPECT_EQ(rows(lida), novas);
}

TEST_F(XmlDb, TablesSavedTogetherReplaceAllOfThemOrNone)
{
    const QString a = pasta + "JUNTA_A.XML", b = pasta + "JUNTA_B.XML";
    TClientDataSet ta, tb, lida;
    fill(ta, {"1|Primeira|1"});
    fill(tb, {"2|Segunda|2"});
    writeFile(b, packetOf({"7|Do disco|7"}));
    modulo->SAVE_XML_DB_JUNTOS({{&ta, a}, {&tb, b}});
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, a));
    EXPECT_EQ(rows(lida), QStringList{"1|Primeira|1"});
    // A disk file at a path is imported first and never comes back over the saved table.
    EXPECT_FALSE(QFileInfo::exists(b));
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, b));
    EXPECT_EQ(rows(lida), QStringList{"2|Segunda|2"});

    // The database refuses the second: the first keeps its previous rows too.
    exec("CREATE TRIGGER T_RECUSA FOR XMLFORFILES BEFORE UPDATE AS BEGIN "
         "IF (NEW.NOMEARQUIVO = 'JUNTA_B.XML') THEN NEW.NOMEARQUIVO = NULL; END");
    modulo->Conexao.Close();
    fill(ta, {"1|Nova|10"});
    fill(tb, {"2|Nova|20"});
    EXPECT_ANY_THROW(modulo->SAVE_XML_DB_JUNTOS({{&ta, a}, {&tb, b}}));
    EXPECT_FALSE(modulo->Conexao.InTransaction());
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, a));
    EXPECT_EQ(rows(lida), QStringList{"1|Primeira|1"});
    ASSERT_TRUE(modulo->LOAD_XML_DB(lida, b));
    EXPECT_EQ(rows(lida), QStringList{"2|Segunda|2"});
    exec("DROP TRIGGER T_RECUSA");
}
