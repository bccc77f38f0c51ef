// Report output shared by every statement: the portal row on databases of
// either structure.

#include "ShellFixture.h"

#include "shell/SaidaRelatorio.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives each test a small file to publish and a connection of its own to the 2014 database, set up
// but not yet opened.
class SaidaRelatorio : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("STN_RREO_ANX032.PDF"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 teste");
        f.close();
        conn.SetConnectionName(QStringLiteral("FBConnection"));
        conn.SetDriverName(QStringLiteral("Firebird"));
        conn.Params.SetValue(QStringLiteral("Database"), inst->databasePath(2014));
        conn.LoginPrompt = false;
    }
    void TearDown() override
    {
        // Closed before the base class winds up, so this connection no longer holds the database
        // by then.
        conn.Close();
        ShellFixture::TearDown();
    }
    // Only the period varies, which lets the queries below find each row by PERIODO.
    PublicacaoPortal dados(const QString &periodo) const
    {
        PublicacaoPortal d;
        d.exercicio = QStringLiteral("2014");
        d.entidade = QStringLiteral("1");
        d.subgrupo = QStringLiteral("RREO");
        d.codigoRel = QStringLiteral("RREO_ANX3");
        d.relatorio = QStringLiteral("Anexo 03 - Receita Corrente Líquida");
        d.periodo = periodo;
        d.arquivo = pdf;
        return d;
    }
    QTemporaryDir dir;
    QString pdf;
    TSQLConnection conn;
};

} // namespace

TEST_F(SaidaRelatorio, PortalRowNamesTheLaterColumnsOnlyWhereTheTableHasThem)
{
    recorder->clear();
    conn.Open();
    ASSERT_TRUE(GRAVA_TRANSP_WEB(conn, dados(QStringLiteral("1 - Janeiro - Fevereiro"))));
    ASSERT_TRUE(GRAVA_TRANSP_WEB(conn, dados(QStringLiteral("2 - Março - Abril")), QStringLiteral(" AND DB = 3")));
    // Firebird may refuse to alter a table that another connection has in use, so the connection
    // is closed before the structure changes.
    conn.Close();
    // The database numbers the row (and its portal key), the context goes to DB.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TRANSP_WEB WHERE CODIGOREL = 'RREO_ANX3' AND PK_TAB_TRANSP_WEB = CODIGO"), "2");
    // Without a context filter DB gets -1; with " AND DB = 3" it gets the 3.
    EXPECT_EQ(scalar("SELECT DB FROM TAB_TRANSP_WEB WHERE PERIODO = '1 - Janeiro - Fevereiro'"), "-1");
    EXPECT_EQ(scalar("SELECT DB FROM TAB_TRANSP_WEB WHERE PERIODO = '2 - Março - Abril'"), "3");

    // A database of the older structure: neither column, and the row is still written.
    exec("DROP TRIGGER TAB_TRANSP_WEB_BI");
    exec("ALTER TABLE TAB_TRANSP_WEB DROP PK_TAB_TRANSP_WEB, DROP DB");
    // The trigger is made anew without the dropped columns; it still numbers the row from the
    // generator.
    exec("CREATE TRIGGER TAB_TRANSP_WEB_BI FOR TAB_TRANSP_WEB ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
         "IF (NEW.CODIGO IS NULL OR NEW.CODIGO <= 0) THEN NEW.CODIGO = NEXT VALUE FOR GEN_TAB_TRANSP_WEB; END");
    conn.Open();
    ASSERT_TRUE(GRAVA_TRANSP_WEB(conn, dados(QStringLiteral("3 - Maio - Junho"))));
    // Counts from the clear at the top, so none of the three writes showed a message.
    EXPECT_EQ(recorder->count(), 0u);
    conn.Close();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_TRANSP_WEB WHERE PERIODO = '3 - Maio - Junho' AND CODIGO > 0"), "1");
}
