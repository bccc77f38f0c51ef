/*
 * Builds a new, empty database file for each case and checks it against what the reports' SQL
 * relies on. Part of the cases read Firebird's own RDB$ and MON$ tables to see that settings,
 * tables, procedures and columns are there. Others insert a few rows and look at what the database
 * makes of them: the keys it assigns and the type it gives a mixed expression. The last closes the
 * file and tries to create it again over itself. As nothing is shared between cases, each may
 * write freely.
 */
#include "DbTestUtil.h"
#include "sqlset/schema/FamilySchema.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dbtest::rows;
using dbtest::scalar;

namespace {

class SchemaTest : public ::testing::Test {
protected:
    // Runs before each case, so a case finds only what createFamilyDatabase itself put in the
    // file.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no case goes on without a
        // directory to hold its file.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("ZORV2014.FDB"));
        db = sqlset::createFamilyDatabase(path);
    }
    // Members are destroyed in reverse order, so db must stay declared after dir: the connection
    // is then closed before the directory deletes the file.
    QTemporaryDir dir;
    QString path;
    fb::Attachment db;
};

TEST_F(SchemaTest, CreatesTheDatabaseWithTheFamilyCharacterSetAndPageSize)
{
    // The catalogue pads its names with blanks to a fixed width, hence the TRIM before the
    // comparison.
    EXPECT_EQ(scalar(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(), "WIN1252");
    EXPECT_EQ(scalar(db, "SELECT MON$PAGE_SIZE FROM MON$DATABASE").toInt(), 8192);
    EXPECT_EQ(scalar(db, "SELECT MON$SQL_DIALECT FROM MON$DATABASE").toInt(), 3);
    // No case inserts into VERSAO, so this also shows that creation itself leaves a version row
    // behind.
    EXPECT_GT(scalar(db, "SELECT NROSCRIPT FROM VERSAO").toInt(), 15343);
}

// The comparison goes one way: a listed name that is missing fails, an additional table or
// procedure does not. Add a name here when a report starts to read it.
TEST_F(SchemaTest, HasEveryTableViewAndProcedureTheReportsRead)
{
    // VIEWLIQ and VIEWVAPAG stand among the tables because Firebird records views in RDB$RELATIONS
    // too.
    const QStringList tables = {
        "CADCLI", "TABEMPRESA", "VERSAO", "CONFIG_ZORV", "SENHA", "PARAMRELATORIO", "PARAMORC", "PARAMEDU", "FINAL",
        "XMLFORFILES", "TAB_TRANSP_WEB", "STN_SQL", "TABPODER", "TABORGAO", "TABUNIDADE", "TABFUNCAO", "TABSUBFUNCAO",
        "TABFUNCAOSUBFUNCAO", "TABPROGRAMA", "TABPROJATIV", "TABACAO", "TABCATEGORIA", "TABGRUPO", "TABMODALIDADE",
        "TABELEMENTO", "TABCATEC", "RECTAB", "VINGRUPO", "VINCODIGO", "FONGRUPO", "FONCODIGO", "FONRO", "RECORC",
        "RECDIS", "RECORC_DEDUCOES", "RECALP", "RECEIT", "DESORC", "DESDIS", "DESALD", "DESFOR", "DESPES", "FRESPA",
        "DESLIQ", "DESCON", "CHEQORD", "DESPAG", "RATEIO_PAGAMENTO", "ORDCAI", "CONPLA_TCE", "CONPLA_TCE_MES",
        "CONDIA_TCE", "CONPLA", "CONDIA", "VIEWLIQ", "VIEWVAPAG"};
    QStringList have;
    // The system flag is null or 0 for objects made by users, so COALESCE covers both and keeps
    // the server's own tables out.
    for (const auto &r : rows(db, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        have << r[0].toString();
    for (const QString &t : tables)
        EXPECT_TRUE(have.contains(t)) << t.toStdString();

    // VIEWVAPAG_ORDPG is a procedure with parameters in spite of its name, so it is looked up here
    // and not with the views.
    const QStringList procs = {"SET_CONTEXTO", "CALCULA_APAGAR", "CALCULA_SITUACAO", "CALCULA_SITUACAO_COM_ANULACAO",
                               "DESPESA_NIVEL", "RECEITA_NIVEL", "DEDUCOES_FUNDEB", "VIEWVAPAG_ORDPG"};
    QStringList haveProcs;
    for (const auto &r : rows(db, "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        haveProcs << r[0].toString();
    for (const QString &p : procs)
        EXPECT_TRUE(haveProcs.contains(p)) << p.toStdString();
}

// Columns whose names the reports write into their SQL text.
TEST_F(SchemaTest, ColumnsNamedByTheReportsExist)
{
    // The lists hold the columns the reports name and need not be complete, so a table may have
    // others without failing.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {"CADCLI", {"EST", "MEXER", "CGC", "SEMXML", "CLNT1", "CICLO_PPA", "CONTROLE_RESERVA", "CID", "ENDERE", "PCASP",
                    "CIDADE_IBGE", "CARREGA_XML", "EMPRESA", "CHAVE", "TRAVA", "TRAVADIARIO", "TRANSP_WEB", "BLOQBANCO",
                    "BLOQNOME", "BLOQMSG", "RREO_RCL_FUNDEB", "RD_DESPESANIVEL", "RGF_DP_PASEP", "DP_APURACAO_AUDESP",
                    "FONTE_REL", "ANX10_PUBLICA_RO", "DB"}},
        {"TABEMPRESA", {"EMPRESA", "NOME", "ENDERECO", "CGC", "TIPO", "ADM", "CODAUDESP"}},
        {"TAB_TRANSP_WEB", {"EXERCICIO", "ENTIDADE", "GRUPO", "SUBGRUPO", "CODIGOREL", "RELATORIO", "PERIODO", "ITEM",
                            "PDF", "CODIGO", "PK_TAB_TRANSP_WEB", "DB"}},
        {"PARAMORC", {"EXPORTLRF", "EMPENHADOSTN", "EMPENHADOSPR", "ANX_DP_ELEMENTO_34", "STN_ANX16_TIPO",
                      "VINGRUPO_SUS", "VINCODIGO_SUS"}},
        {"RECDIS", {"FICHA", "CODRE", "EMPRESA", "TOTOR", "TIPO", "EXTRA", "VINGRUPO", "VINCODIGO", "BALCO_TCE", "CONTA"}},
        {"RECEIT", {"FICHA", "FICHADEDUZ", "VAREC", "DTLAN"}},
        {"RECALP", {"FICHA", "FICHA_DEDUZ", "VALOR", "DTLAN"}},
        {"DESDIS", {"FICHA", "CATEC", "TIPO", "ELEMENTO", "DOTAC", "EXTRA", "FUNCAO", "SUBFUNCAO", "MODALIDADE",
                    "EMPRESA", "BALCO", "RPROC", "PODER", "ORGAO", "CFPRO", "PROGRAMA", "PROJATIV", "VINGRUPO",
                    "VINCODIGO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "EDCRECHE", "EDPREESCOLA"}},
        {"DESPES", {"PKEMP", "PKEMPA", "FICHA", "CATEC", "TIPO", "ELEMENTO", "TPEM", "VADEM", "DATAE", "VINGRUPO",
                    "VINCODIGO", "NEMPG", "CODIF", "SUBEM", "ANULA", "PRODU", "CODLO_ANT", "CATEC_ANT", "CFPRO_ANT",
                    "FRG", "FRI", "FRC", "FONRO", "PKEMPR", "ANO_RESTO", "DESDOBRO"}},
        {"VIEWLIQ", {"PKEMP", "NUMSUB", "DATAE", "VADEM", "VENCI"}},
        {"VIEWVAPAG", {"PKEMP", "DTPAG", "VAPAG"}},
        {"CONDIA_TCE", {"SEQUENCIA", "BALCO", "DEBIT", "CREDI", "DATAE", "UG", "IE", "EMPRESA", "ISF", "CDCATEC",
                        "CODRE", "NDOC", "ANO_DOC", "VINGRUPO", "VINCODIGO", "FONINDUSO", "FONGRUPO", "FONCODIGO",
                        "FONRO", "DISCRI"}},
        {"DESCON", {"CONTA", "EMPRESA", "BALCO", "BALCO_TCE", "TIPO", "VINGRUPO", "VINCODIGO", "SALDOINICIAL"}},
    };
    for (const auto &[table, cols] : expected) {
        QStringList have;
        // Blanks at the end do not count when Firebird compares strings, so the padded
        // RDB$RELATION_NAME matches the bound name without TRIM; the column names are compared in
        // C++ and do need it.
        for (const auto &r : rows(db, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?",
                                  {table}))
            have << r[0].toString();
        // A table that does not exist gives an empty list, so each of its columns is reported by
        // name instead of the test stopping.
        for (const QString &c : cols)
            EXPECT_TRUE(have.contains(c)) << table.toStdString() << "." << c.toStdString();
    }
}

// The portal and the account lists get their keys from the database when the
// program sends none (CODIGO 0, ID NULL), so two new rows never collide.
TEST_F(SchemaTest, NewPortalAndAccountListRowsAreNumberedByTheDatabase)
{
    // The two statements are identical, so a difference between the stored rows can only come from
    // the database. CODIGO is sent as 0 and PK_TAB_TRANSP_WEB as -1, and neither value may be
    // kept.
    dbtest::exec(db, "INSERT INTO TAB_TRANSP_WEB (CODIGO, EXERCICIO, GRUPO, PK_TAB_TRANSP_WEB, DB) VALUES (0, '2014', 'FISCAL', -1, -1)");
    dbtest::exec(db, "INSERT INTO TAB_TRANSP_WEB (CODIGO, EXERCICIO, GRUPO, PK_TAB_TRANSP_WEB, DB) VALUES (0, '2014', 'FISCAL', -1, -1)");
    const auto web = rows(db, "SELECT CODIGO, PK_TAB_TRANSP_WEB FROM TAB_TRANSP_WEB ORDER BY CODIGO");
    // Fatal because the checks below index both rows.
    ASSERT_EQ(web.size(), 2u);
    // The rows are sorted by CODIGO, so a first value above 0 means the second is above 0 as well.
    EXPECT_GT(web[0][0].toInt(), 0);
    EXPECT_NE(web[0][0].toInt(), web[1][0].toInt());
    EXPECT_GT(web[1][1].toInt(), 0);

    // Both ways of sending no key are tried, NULL here and 0 in the next row.
    dbtest::exec(db, "INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (NULL, 'RGF02', '2014', 95.1, '222140300', 'U')");
    dbtest::exec(db, "INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (0, 'RGF02', '2014', 95.1, '222140400', 'U')");
    // COUNT(DISTINCT) skips nulls, so 2 means that both rows got a key and that the keys differ.
    EXPECT_EQ(scalar(db, "SELECT COUNT(DISTINCT ID) FROM STN_SQL WHERE ITEM = 95.1").toInt(), 2);
}

// TIPO is written as a number and CLNT1 as text, and COALESCE must give one type for both. The
// query has to return text, "2" when the entity has a TIPO and the client's name when it has none,
// or the name could not come through at all.
TEST_F(SchemaTest, ChamberTestMixesEntityTypeAndNameAsText)
{
    dbtest::exec(db, "INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1) VALUES (2, '2014', 'CAMARA MUNICIPAL')");
    dbtest::exec(db, "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA MUNICIPAL', 2)");
    const char *sql = "SELECT COALESCE(TABEMPRESA.TIPO, CADCLI.CLNT1) AS TIPO FROM CADCLI "
                      "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA";
    // Trimmed so that the check does not depend on blanks padding the converted number.
    EXPECT_EQ(scalar(db, sql).toString().trimmed(), "2");
    dbtest::exec(db, "UPDATE TABEMPRESA SET TIPO = NULL");
    // With TIPO null the expression falls through to 'CAMARA MUNICIPAL', whose first letter is
    // enough to tell the name from a number.
    EXPECT_EQ(scalar(db, sql).toString().left(1), "C");
}

TEST_F(SchemaTest, RefusesAnExistingFileAndLeavesItAlone)
{
    // Closed before the size is read, so that this test's own connection is not writing to the
    // file between the two measurements.
    db.detach();
    const qint64 size = QFileInfo(path).size();
    EXPECT_THROW(sqlset::createFamilyDatabase(path), fb::Error);
    EXPECT_EQ(QFileInfo(path).size(), size);
    fb::ConnectParams p;
    p.database = path;
    // An equal size alone would not prove the contents intact, so the file is opened again and its
    // version row read.
    fb::Attachment again = fb::Attachment::attach(p);
    EXPECT_GT(scalar(again, "SELECT NROSCRIPT FROM VERSAO").toInt(), 0);
}

}  // namespace
