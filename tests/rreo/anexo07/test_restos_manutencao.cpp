// The previous-year classification fixer on the demo database: the error
// flags (outside São Paulo and with the court chart of São Paulo), the check
// before a row is written, the write of a row with its FRESPA registration in
// one transaction of its own, "Corrigir p/ 99" with the rows it must leave
// alone, the copy to the cancellations and RPAUDESP.TXT; the lookup's
// statements.

#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "rreo/anexo07/Localizadespesa.h"
#include "rreo/anexo07/RestosManutencao.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace rreo;

namespace {

using testsupport::kAno;

// Runs the fixer on a demo database opened in a temporary directory and judges most writes by
// reading the tables back in SQL, apart from the dataset that made them. The fixture gives each
// test its own directory and connection; the test then opens TRestosManutencao for a state, moves
// Query1 to a row and posts, or calls one of the batch operations. Rows changed by direct SQL must
// be changed before Abre if Query1 is to see them. The lookup test needs no fixer: it takes a
// statement and its values and executes them on the same connection.
std::unique_ptr<TSQLConnection> copiaDemo(QTemporaryDir &copia) { return testsupport::conectaDemo(kAno, &copia); }

using testsupport::umTexto;

// Moves Query1 to the row of a commitment whose category is `catec` (the
// demo's rows that need the fixer); false when there is none.
bool vaiPara(TRestosManutencao &r, const char *campo, const QString &valor)
{
    TClientDataSet &q = r.Query1;
    // Stops with the cursor on the match, so the caller can read or edit that row at once.
    for (q.First(); !q.Eof(); q.Next())
        if (q.FieldByName(QString::fromLatin1(campo))->AsString().trimmed() == valor)
            return true;
    // The cursor is now past the last row, so callers assert the result before they read a key.
    return false;
}

// Returned as text because the tests append it to their SQL; it belongs to whichever row Query1
// stands on.
QString pkemp(TRestosManutencao &r) { return r.Query1.FieldByName(QStringLiteral("PKEMP"))->AsString(); }

// The framework builds a new object for each test, so what one test writes, triggers included,
// does not reach the next.
class Restos : public ::testing::Test {
protected:
    // Must be declared before the connection: members are initialised in this order, and destroyed
    // in reverse, so the connection closes before its directory is removed.
    QTemporaryDir copia;
    std::unique_ptr<TSQLConnection> c = copiaDemo(copia);
};

// Two fixers on one connection differ only in the state they are given, so a different verdict on
// the same category comes from the state's rule.
TEST_F(Restos, FlagsOutsideAndInsideSaoPaulo)
{
    TRestosManutencao fora(*c, QStringLiteral("PR"));
    fora.Abre();
    TRestosManutencao sp(*c, QStringLiteral("SP"));
    sp.Abre();
    ASSERT_GT(fora.Query1.RecordCount(), 6);
    // Outside São Paulo only the modality counts.
    const std::pair<const char *, bool> foraCasos[] = {
        {"3.3.90.39.00", false}, {"3.3.90.39", false}, {"3.3", true}, {"", true}, {"3.3.  .39.00", true}};
    for (const auto &[catec, erro] : foraCasos)
        EXPECT_EQ(fora.ErroCatec(QString::fromLatin1(catec)), erro) << catec;
    // In São Paulo the court chart decides: the demo breaks element 39 into
    // sub-elements, so its element account is synthetic.
    struct Caso {
        const char *catec;
        bool invalida;
        // How many digits the search zeroed before it met an account of the chart: 0 for a direct
        // match, -1 when it gave up.
        int substituidos;
    };
    // Finding an account is not enough: "3.3.90.39.00" matches with no digit replaced and is still
    // invalid, while sub-element 99 passes.
    const Caso spCasos[] = {{"3.3.90.39.00", true, 0}, {"3.3.90.39.99", false, 0}, {"3.3.90.39", true, 0}};
    for (const Caso &k : spCasos) {
        const ContaCategoria conta = sp.ContaDaCategoria(QString::fromLatin1(k.catec));
        EXPECT_EQ(conta.invalida, k.invalida) << k.catec;
        EXPECT_EQ(conta.substituidos, k.substituidos) << k.catec;
    }
    EXPECT_TRUE(sp.ErroCatec(QStringLiteral("3.3")));
    // The same text passed outside São Paulo above.
    EXPECT_TRUE(sp.ErroCatec(QStringLiteral("3.3.90.39.00")));
    EXPECT_FALSE(sp.ErroCatec(QStringLiteral("3.3.90.39.99")));
    // An element unknown to the chart: the walk zeroes every digit and gives up.
    EXPECT_EQ(sp.ContaDaCategoria(QStringLiteral("9.9.99.99.99")).substituidos, -1);

    // The demo's rows: a unit the exercise lacks, categories to complete.
    int erroUnidade = 0, erroCategoria = 0, ambos = 0;
    TClientDataSet &q = sp.Query1;
    for (q.First(); !q.Eof(); q.Next()) {
        const bool u = q.FieldByName(QStringLiteral("ERROCODLO"))->AsBoolean();
        const bool k = q.FieldByName(QStringLiteral("ERROCATEC"))->AsBoolean();
        erroUnidade += u;
        erroCategoria += k;
        // A bool adds 0 or 1, so this counts the rows with both errors, the number that the filter
        // must leave.
        ambos += u && k;
        // The flag kept in the row must agree with the check called directly on the row's unit.
        EXPECT_EQ(u, sp.ErroCodlo(q.FieldByName(QStringLiteral("CODLO_ANT"))->AsString()));
    }
    EXPECT_GE(erroUnidade, 1);
    EXPECT_GE(erroCategoria, 3);
    // "Visualizar apenas Erros": both flags.
    q.SetFilter(QStringLiteral("ERROCODLO = TRUE AND ERROCATEC = TRUE"));
    // The filter text takes effect only once filtering is on, and RecordCount then counts the
    // filtered rows. The loop above had to see all rows, so it comes first.
    q.SetFiltered(true);
    EXPECT_EQ(q.RecordCount(), ambos);
}

// Each case edits the same row and is refused; Cancel drops the typed values so that the next case
// starts from the stored row.
TEST_F(Restos, PostCheckKeepsTheRowInEditAndWritesNothing)
{
    TRestosManutencao r(*c, QStringLiteral("SP"));
    r.Abre();
    QStringList avisos;
    // Collecting the messages instead of showing them lets the test check the text and also that a
    // refusal gives exactly one.
    r.aviso = [&](const QString &m) { avisos << m; };
    r.Query1.First();
    const QString pk = pkemp(r);
    const QString antes = umTexto(*c, QStringLiteral("SELECT CODLO_ANT FROM DESPES WHERE PKEMP = ") + pk);
    struct Caso {
        // A null codlo asks for a unit that exists, which leaves the category as the only cause of
        // the refusal.
        const char *codlo, *catec;
        const QString &mensagem;
    };
    const QString codloValido = umTexto(*c, QStringLiteral("SELECT MIN(CODLO) FROM TABUNIDADE"));
    // In the first case the category "3.3.90.39.00" is invalid in São Paulo too, yet only the
    // unit's message is expected: the unit is checked first and its failure ends the check. The
    // third case holds quotes and SQL words and must be treated as one unknown unit.
    const Caso casos[] = {{"999999", "3.3.90.39.00", kUnidadeInvalida},
                          {nullptr, "3.3.99.99.77", kCategoriaInvalida},
                          {"01' OR '1'='1", "3.3.90.39.00", kUnidadeInvalida}};
    for (const Caso &k : casos) {
        avisos.clear();
        r.Query1.Edit();
        r.Query1.FieldByName(QStringLiteral("CODLO_ANT"))->SetAsString(k.codlo ? QString::fromLatin1(k.codlo) : codloValido);
        r.Query1.FieldByName(QStringLiteral("CATEC_ANT"))->SetAsString(QString::fromLatin1(k.catec));
        // EAbort is the silent exception: the message has already gone out through aviso, so no
        // second one should appear.
        EXPECT_THROW(r.Query1.Post(), EAbort);
        EXPECT_EQ(avisos, QStringList{k.mensagem});
        // Still in edit, so the user can correct what was typed instead of typing it again.
        EXPECT_EQ(r.Query1.State(), dsEdit);
        r.Query1.Cancel();
    }
    // Read from the table, because the dataset would show a cancelled edit as undone even if
    // something had been written.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CODLO_ANT FROM DESPES WHERE PKEMP = ") + pk), antes);
}

// Posts the same row twice: first with another transaction open on the connection, then with a
// trigger that makes the registration's update fail.
TEST_F(Restos, RowAndItsRegistrationWrittenTogetherInTheirOwnTransaction)
{
    TRestosManutencao r(*c, QStringLiteral("SP"));
    r.Abre();
    // A demo row with a unit the exercise lacks and a FRESPA registration.
    TClientDataSet &q = r.Query1;
    bool achou = false;
    for (q.First(); !q.Eof() && !achou; q.Next())
        achou = q.FieldByName(QStringLiteral("ERROCODLO"))->AsBoolean() && !q.FieldByName(QStringLiteral("PKEMPR"))->IsNull();
    ASSERT_TRUE(achou);
    q.Prior();
    const QString pk = pkemp(r);
    const QString unidade = umTexto(*c, QStringLiteral("SELECT MIN(CODLO) FROM TABUNIDADE WHERE CODLO NOT STARTING WITH '9'"));
    const QString catec = q.FieldByName(QStringLiteral("CATEC_ANT"))->AsString();
    // Kept to show afterwards that a field nobody edited has the same value in the table.
    const QString cfpro = umTexto(*c, QStringLiteral("SELECT CFPRO_ANT FROM DESPES WHERE PKEMP = ") + pk);

    // Somebody else's work open on the same connection stays theirs.
    TDBXTransaction *alheia = c->BeginTransaction();
    // An uncommitted mark in an unrelated table; its fate shows whether the post touched the outer
    // transaction.
    c->ExecuteDirect(QStringLiteral("UPDATE PARAMORC SET EXPORTLRF = 'X'"));

    q.Edit();
    q.FieldByName(QStringLiteral("CODLO_ANT"))->SetAsString(unidade);
    // An empty answer means that the row would be accepted. The demo row's own category may be
    // invalid; then one from the exercise's table replaces it, or Post would be refused for a
    // reason this test is not about.
    if (TRestosManutencao(*c, QStringLiteral("SP")).VerificaLinha(unidade, catec).isEmpty()) {
        q.Post();
    } else {
        q.FieldByName(QStringLiteral("CATEC_ANT"))->SetAsString(umTexto(*c, QStringLiteral("SELECT MIN(CATEC) FROM TABCATEC")));
        q.Post();
    }
    // The rollback must come before the checks. Had Post committed the outer transaction, the 'X'
    // would survive; had Post written inside it, the new unit would be gone.
    c->RollbackFreeAndNil(alheia);
    EXPECT_NE(umTexto(*c, QStringLiteral("SELECT EXPORTLRF FROM PARAMORC")), QStringLiteral("X"));
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CODLO_ANT FROM DESPES WHERE PKEMP = ") + pk), unidade);
    // PKEMPR of the commitment is the key of its registration, so the join reaches the second
    // table that the post had to write.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT F.CODLO_ANT FROM FRESPA F JOIN DESPES E ON E.PKEMPR = F.PKEMP WHERE E.PKEMP = ") + pk),
              unidade);
    // Unchanged fields are not written.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CFPRO_ANT FROM DESPES WHERE PKEMP = ") + pk), cfpro);
    // The flag follows the new unit without the dataset being opened again.
    EXPECT_FALSE(q.FieldByName(QStringLiteral("ERROCODLO"))->AsBoolean());

    // A registration that cannot be written: neither table changes.
    c->ExecuteDirect(QStringLiteral("CREATE EXCEPTION E_FRESPA 'FRESPA bloqueada'"));
    // Any update of FRESPA now raises an error, so the post breaks off between its two tables.
    c->ExecuteDirect(QStringLiteral("CREATE TRIGGER T_FRESPA FOR FRESPA BEFORE UPDATE AS BEGIN EXCEPTION E_FRESPA; END"));
    // The largest unit, where the first post took the smallest, so that the edit brings a real
    // change to write.
    const QString outra = umTexto(*c, QStringLiteral("SELECT MAX(CODLO) FROM TABUNIDADE WHERE CODLO NOT STARTING WITH '9'"));
    q.Edit();
    q.FieldByName(QStringLiteral("CODLO_ANT"))->SetAsString(outra);
    EXPECT_ANY_THROW(q.Post());
    // The failed post must end its own transaction, or later statements on the connection would
    // run inside it.
    EXPECT_FALSE(c->InTransaction());
    // The value of the first post, not the one just typed: the write to DESPES was undone with the
    // failed registration.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CODLO_ANT FROM DESPES WHERE PKEMP = ") + pk), unidade);
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT F.CODLO_ANT FROM FRESPA F JOIN DESPES E ON E.PKEMPR = F.PKEMP WHERE E.PKEMP = ") + pk),
              unidade);
}

// Checks the two mappings on plain text first, then the whole run on rows that it may correct,
// must skip or must report.
TEST_F(Restos, CompleteWith99ChangesOnlyWholeCategoriesThatTheExerciseKnows)
{
    const std::pair<const char *, const char *> casos[] = {
        {"3.3.90.39.00", "3.3.90.39.99"}, {"3.3.90.39", "3.3.90.39.99"}, {"3.3.90.39.5", "3.3.90.39.99"},
        {"3.3", ""}, {"", ""}, {"3.3.9.39.00", ""}, {"3.3.90.3x.00", ""}};
    for (const auto &[de, para] : casos)
        EXPECT_EQ(TRestosManutencao::CategoriaCom99(QString::fromLatin1(de)), QString::fromLatin1(para)) << de;
    // Kinds with a group of their own; "PR" stands for a kind without one and gives an empty text.
    const std::pair<const char *, const char *> grupos[] = {{"EI", "210"}, {"EF", "220"}, {"SD", "310"}, {"FM", "251"},
                                                            {"FO", "252"}, {"PR", ""}};
    for (const auto &[tipo, grupo] : grupos)
        EXPECT_EQ(TRestosManutencao::VinGrupoDoTipo(QString::fromLatin1(tipo)), QString::fromLatin1(grupo));

    // A row flagged for a category with no c.g.mm.ee part at all.
    const QString curta = umTexto(*c, QStringLiteral("SELECT MIN(E.PKEMP) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                   " WHERE D.BALCO LIKE '3211%' AND E.VADEM > 0 AND E.CATEC_ANT <> '3.3.90.39'"));
    c->ExecuteDirect(QStringLiteral("UPDATE DESPES SET CATEC_ANT = '3.3' WHERE PKEMP = ") + curta);

    TRestosManutencao r(*c, QStringLiteral("SP"));
    r.Abre();
    ASSERT_TRUE(vaiPara(r, "CATEC_ANT", QStringLiteral("3.3.90.39")));
    const QString sd = pkemp(r);
    ASSERT_TRUE(vaiPara(r, "CATEC_ANT", QStringLiteral("3.3.90.93")));
    const QString semNoventaENove = pkemp(r);
    // Works through the rows in one call and returns the number corrected with a line for each row
    // it reports as skipped.
    const auto resultado = r.CorrigePara99();
    EXPECT_GE(resultado.corrigidos, 2);
    // "3.3.90.39" of kind SD with own resources: sub-element 99, application 310/000.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CATEC_ANT || '|' || VINGRUPO || '|' || VINCODIGO FROM DESPES WHERE PKEMP = ") + sd),
              QStringLiteral("3.3.90.39.99|310|000"));
    // Left alone and listed: no "99" in the exercise, and no whole category.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CATEC_ANT FROM DESPES WHERE PKEMP = ") + semNoventaENove), QStringLiteral("3.3.90.93"));
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT CATEC_ANT FROM DESPES WHERE PKEMP = ") + curta), QStringLiteral("3.3"));
    const QString lista = resultado.ignorados.join(QLatin1Char('\n'));
    // A whole category is listed with the target that was tried, an incomplete one with its
    // reason, as it has no target.
    EXPECT_TRUE(lista.contains(QStringLiteral("3.3.90.93 -> 3.3.90.93.99"))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral(": 3.3 (categoria incompleta"))) << lista.toStdString();
    // Every changed row is a category of the exercise and passes the chart.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT COUNT(*) FROM DESPES E WHERE E.CATEC_ANT LIKE '%.99'"
                                       " AND NOT EXISTS (SELECT 1 FROM TABCATEC T WHERE T.CATEC = E.CATEC_ANT)")),
              QStringLiteral("0"));
    // The run leaves no transaction open behind it.
    EXPECT_FALSE(c->InTransaction());
}

// Blanks the codes of one cancellation, runs the copy and then compares the cancellations with the
// commitments that PKEMPA points to.
TEST_F(Restos, LeavingCopiesTheCodesToTheCancellations)
{
    const QString cancelamento = umTexto(*c, QStringLiteral("SELECT MIN(E.PKEMP) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                          " WHERE D.BALCO LIKE '3211%' AND E.VADEM < 0 AND E.PKEMPA IS NOT NULL"));
    // MIN over no rows gives null, which umTexto returns as "<null>"; the update below needs a
    // real key.
    ASSERT_NE(cancelamento, QStringLiteral("<null>"));
    c->ExecuteDirect(QStringLiteral("UPDATE DESPES SET CODLO_ANT = NULL, CATEC_ANT = NULL, CFPRO_ANT = NULL WHERE PKEMP = ") +
                     cancelamento);
    TRestosManutencao r(*c, QStringLiteral("PR"));
    // The copy needs no open Query1, so Abre is not called; the result counts the rows written, at
    // least the one just blanked.
    EXPECT_GE(r.CopiaParaCancelamentos(), 1);
    // IS DISTINCT FROM takes two nulls as equal and a null against a value as different. With <> a
    // code left blank would compare as null and go unnoticed.
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT COUNT(*) FROM DESPES X JOIN DESPES A ON A.PKEMP = X.PKEMPA"
                                       " JOIN DESDIS D ON D.FICHA = X.FICHA WHERE D.BALCO LIKE '3211%' AND X.VADEM < 0"
                                       " AND (X.CODLO_ANT IS DISTINCT FROM A.CODLO_ANT OR X.CATEC_ANT IS DISTINCT FROM A.CATEC_ANT"
                                       " OR X.CFPRO_ANT IS DISTINCT FROM A.CFPRO_ANT)")),
              QStringLiteral("0"));
}

// Tests the two checks on plain values first, then the list made from the demo's rows.
TEST_F(Restos, ErrorListOfSaoPaulo)
{
    // A 9 in front does not change the verdict: "97" passes like " 7" and "98" fails like "8". A
    // leading blank is accepted, an empty text is not.
    const std::pair<const char *, bool> fontes[] = {{"92", true}, {"8", false}, {"", false}, {" 7", true}, {"97", true}, {"98", false}};
    for (const auto &[f, ok] : fontes)
        EXPECT_EQ(TRestosManutencao::FonteValida(QString::fromLatin1(f)), ok) << f;
    EXPECT_TRUE(TRestosManutencao::GrupoAplicacaoValido(QStringLiteral("001")));
    EXPECT_FALSE(TRestosManutencao::GrupoAplicacaoValido(QStringLiteral("999")));
    // Text with a letter raises an error instead of counting as an invalid source.
    EXPECT_THROW(TRestosManutencao::FonteValida(QStringLiteral("X1")), std::runtime_error);

    QTemporaryDir pasta;
    TRestosManutencao r(*c, QStringLiteral("SP"));
    r.Abre();
    const QString lista = r.GeraListaErros(pasta.path());
    QFile f(pasta.filePath(kArquivoErrosRestos));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is written in Latin-1, so it is read as such; the accented headings would not match
    // the returned text otherwise.
    EXPECT_EQ(QString::fromLatin1(f.readAll()), lista);
    // These literals are UTF-8 in the source, hence the conversion below. The blank at the end
    // belongs to each heading.
    for (const char *esperado : {"<<  EMPENHOS SEM FUNCIONAL PROGRAMÁTICA  >> ", "<<  EMPENHOS COM UNIDADE ORÇAMENTÁRIA INVÁLIDA >> ",
                                 "<<  F.R. INVÁLIDA (Grupo da fonte de recurso inválido) >> ",
                                 "<<  C.A. INVÁLIDA (Grupo do código de Aplicação inválido) >> ",
                                 "<<  CATEGORIA INVÁLIDA (Informe o subelemento) >> "})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(esperado))) << esperado;
    // An entry: number padded to 10, date, the failing value, the amount in 15.
    const QString nempg = umTexto(*c, QStringLiteral("SELECT NEMPG FROM DESPES WHERE FRG = '8'"));
    const QString vadem = umTexto(*c, QStringLiteral("SELECT VADEM FROM DESPES WHERE FRG = '8'"));
    // The padding goes after the number: 123 is followed by seven blanks before the date.
    const QString inicio = QStringLiteral(" EMPENHO N ->") + nempg.leftJustified(10) + QStringLiteral(" 02/01/2014  F.R.8  ");
    EXPECT_TRUE(lista.contains(inicio)) << lista.toStdString();
    EXPECT_FALSE(lista.contains(QStringLiteral("FALHA->")));
    Q_UNUSED(vadem);
}

// ---------------------------------------------------------------- lookup

std::vector<QVariantList> executa(TSQLConnection &c, const ConsultaLocaliza &k, const QStringList &colunas)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(k.sql);
    // The statement names its parameters V0, V1 and so on, in the order of its values; a value out
    // of order would be compared with another column.
    for (int i = 0; i < k.valores.size(); ++i)
        q.ParamByName(QStringLiteral("V%1").arg(i)).SetValue(k.valores[i]);
    q.Open();
    std::vector<QVariantList> r;
    for (; !q.Eof(); q.Next()) {
        QVariantList l;
        // Trimmed because columns of fixed width come back padded with blanks, which would spoil
        // the comparisons.
        for (const QString &col : colunas)
            l << q.FieldByName(col)->AsString().trimmed();
        r.push_back(l);
    }
    q.Close();
    return r;
}

// Runs the built statements and compares them with conditions written out by hand in SQL.
TEST_F(Restos, LookupByCodeAndByName)
{
    const int todas = umTexto(*c, QStringLiteral("SELECT COUNT(*) FROM TABUNIDADE")).toInt();
    // Kind 3, "0102" typed in "999999": units of power 01, organ 02.
    const auto unidades = executa(*c, ConsultaPorCodigo(3, QStringLiteral("0102  ")), {QStringLiteral("PODER"), QStringLiteral("ORGAO")});
    EXPECT_EQ(int(unidades.size()),
              umTexto(*c, QStringLiteral("SELECT COUNT(*) FROM TABUNIDADE WHERE PODER = '01' AND ORGAO = '02'")).toInt());
    // An equal count alone could hide wrong rows, so each one is checked for its code.
    for (const QVariantList &u : unidades)
        EXPECT_EQ(u[0].toString() + u[1].toString(), QStringLiteral("0102"));
    // Empty: the whole table.
    EXPECT_EQ(int(executa(*c, ConsultaPorCodigo(3, QStringLiteral("      ")), {QStringLiteral("CODLO")}).size()), todas);
    // Kind 13, "3.3.90" typed: every category of group 3.3, modality 90.
    const auto categorias = executa(*c, ConsultaPorCodigo(13, QStringLiteral("3.3.90.  .  ")), {QStringLiteral("CATEC")});
    // With no rows at all, the equal counts below would prove nothing.
    ASSERT_FALSE(categorias.empty());
    EXPECT_EQ(int(categorias.size()), umTexto(*c, QStringLiteral("SELECT COUNT(*) FROM TABCATEC WHERE CATEC STARTING WITH '3.3.90.'")).toInt());
    // Names: the first word begins it, the others occur anywhere.
    const auto nomes = executa(*c, ConsultaPorNome(13, QStringLiteral("outros;desdobr")), {QStringLiteral("NOME")});
    ASSERT_FALSE(nomes.empty());
    // The words were typed in small letters and separated by ";", and still find names in
    // capitals.
    for (const QVariantList &n : nomes)
        EXPECT_TRUE(n[0].toString().startsWith(QStringLiteral("OUTROS")) && n[0].toString().contains(QStringLiteral("DESDOBR")));
    // Typed text is data, never SQL.
    EXPECT_TRUE(executa(*c, ConsultaPorNome(1, QStringLiteral("X' OR '1'='1")), {QStringLiteral("PODER")}).empty());
    // The kinds end at 13; a number beyond them gives an empty statement, not an error.
    EXPECT_TRUE(ConsultaPorCodigo(14, QStringLiteral("1")).sql.isEmpty());
}

} // namespace
