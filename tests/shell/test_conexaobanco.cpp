// The database user of an embedded file. Firebird checks an embedded user's
// SQL rights without asking for a password, and the family's files grant the
// family user nothing: opened as that user they refuse every read. The
// program therefore opens an embedded file as SYSDBA whatever [W284]
// USUARIO_BANCO says; the setting is for a server.

#include "ShellFixture.h"

#include "shell/ConexaoBanco.h"
#include "sqlset/fb/FbClient.h"

namespace {

class UsuarioBanco : public ShellFixture {
protected:
    QString usuarioConectado()
    {
        TSQLQuery q;
        q.SetSQLConnection(&modulo->Conexao);
        q.SQL.SetText("SELECT CURRENT_USER AS U FROM RDB$DATABASE");
        q.Open();
        const QString u = q.FieldByName("U")->AsString().trimmed();
        q.Close();
        return u;
    }
};

} // namespace

TEST_F(UsuarioBanco, EmbeddedFileOpensAsSysdbaWhateverUserIsConfigured)
{
    // The family user, attached straight to the file, has no right to read it.
    {
        fb::ConnectParams cp;
        cp.database = inst->databasePath(2014);
        cp.user = "QVNZORV8";
        fb::Attachment att = fb::Attachment::attach(cp);
        fb::Transaction tr(att);
        try {
            fb::Statement st(att, tr, "SELECT MEXER FROM CADCLI");
            st.execute(tr);
            st.fetch();
            ADD_FAILURE() << "an embedded user without grants read the file";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("no permission for SELECT access to TABLE CADCLI")) << e.what();
        }
    }

    // Configured or not, the program works on the file as SYSDBA.
    for (const QString &extra : {QString(), QStringLiteral("[W284]\r\nUSUARIO_BANCO=QVNZORV8")}) {
        inst->writeIni("2014", extra);
        recorder->clear();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        EXPECT_EQ(usuarioConectado(), "SYSDBA");
        EXPECT_EQ(ExercicioConexao, "2014");
        EXPECT_EQ(recorder->count(), 0u) << recorder->texts().join("\n").toStdString();
        modulo.reset();
    }
}
