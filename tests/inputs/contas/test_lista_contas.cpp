// The account lists of the statement lines on the demo databases: balances
// against the ledger summed here row by row, the kinds of removal and the
// restore, additions numbered by the database, the picker's search with its
// typed text as a value, and the developer listing.
#include "shell/ShellFixture.h"

#include "inputs/contas/ListaContas.h"
#include "sqlset/SQLDataSet.h"

#include <map>

using namespace inputs;

namespace {

class ListaContasTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
    }

    // Prepares a list for one statement line over January to April 2014 without opening it. The
    // caller calls Abrir, and calls it again after changing a setting or the tables.
    std::unique_ptr<TListaContas> lista(const QString &anexo, double item, bool previdencia = false)
    {
        auto l = std::make_unique<TListaContas>(dm->Conexao);
        l->VAR_ANEXO = anexo;
        l->VAR_EXERCICIO = QStringLiteral("2014");
        l->VAR_ITEM = item;
        l->VAR_DTI = QDate(2014, 1, 1);
        l->VAR_DTF = QDate(2014, 4, 30);
        l->Previdencia = previdencia;
        return l;
    }
    // Reads the list from first to last and leaves the cursor at the end, so anything that depends
    // on the current row must be checked before this call or after a new Locate.
    static QStringList contas(TListaContas &l)
    {
        QStringList r;
        for (l.cdsFILTROS.First(); !l.cdsFILTROS.Eof(); l.cdsFILTROS.Next())
            r << l.cdsFILTROS.FieldByName(QStringLiteral("BALCO"))->AsString() + QLatin1Char('/') +
                     l.cdsFILTROS.FieldByName(QStringLiteral("TIPO"))->AsString();
        return r;
    }
    // Rows of STN_SQL of a line, as "BALCO/TIPO" ordered.
    QStringList linhasStn(const QString &anexo, const QString &item)
    {
        // Reads the stored table directly, so it also shows the removed rows (type "E") that the
        // list itself leaves out.
        TSQLQuery q;
        q.SetSQLConnection(&dm->Conexao);
        q.SQL.SetText(QStringLiteral("SELECT BALCO, TIPO FROM STN_SQL WHERE ANEXO = '%1' AND ITEM = %2 ORDER BY BALCO, TIPO")
                          .arg(anexo, item));
        QStringList r;
        for (q.Open(); !q.Eof(); q.Next())
            r << q.Fields().at(0)->AsString() + QLatin1Char('/') + q.Fields().at(1)->AsString();
        q.Close();
        return r;
    }

    // The balances of the accounts summed here from the raw ledger rows.
    struct Saldos {
        double anterior = 0, periodo = 0;
    };
    // Works out the expected balances on its own, row by row, instead of repeating the SQL under
    // test. With previdencia true only entities of type 8 count; with false, all the other known
    // entities. TABEMPRESA is read again on each call, so a changed type is taken into account.
    std::map<QString, Saldos> saldosDoRazao(bool previdencia, QDate dti, QDate dtf)
    {
        std::map<int, QVariant> tipos;
        TSQLQuery e;
        e.SetSQLConnection(&dm->Conexao);
        e.SQL.SetText(QStringLiteral("SELECT EMPRESA, TIPO FROM TABEMPRESA"));
        // A null type is kept as an invalid QVariant, so an entity without a type stays distinct
        // from one that is not in the table.
        for (e.Open(); !e.Eof(); e.Next())
            tipos[e.Fields().at(0)->AsInteger()] = e.Fields().at(1)->IsNull() ? QVariant() : QVariant(e.Fields().at(1)->AsInteger());
        e.Close();
        std::map<QString, Saldos> r;
        TSQLQuery q;
        q.SetSQLConnection(&dm->Conexao);
        q.SQL.SetText(QStringLiteral("SELECT UG, BALCO, DATAE, DEBIT, CREDI, IE FROM CONDIA_TCE"));
        for (q.Open(); !q.Eof(); q.Next()) {
            auto t = tipos.find(q.Fields().at(0)->AsInteger());
            // A ledger row whose entity is not registered counts for neither class.
            if (t == tipos.end())
                continue;
            const bool oito = t->second.isValid() && t->second.toInt() == 8;
            if (oito != previdencia)
                continue;
            // Credits minus debits: a row with debit 100 and credit 30 gives -70.
            const double mov = q.Fields().at(4)->AsFloat() - q.Fields().at(3)->AsFloat();
            Saldos &s = r[q.Fields().at(1)->AsString()];
            const QDate d = q.Fields().at(2)->AsDate();
            // Both end dates belong to the period.
            if (d >= dti && d <= dtf)
                s.periodo += mov;
            // The previous balance goes by IE alone, whatever the date. A row dated inside the
            // period with IE 2 therefore counts in both sums.
            if (!q.Fields().at(5)->IsNull() && q.Fields().at(5)->AsInteger() <= 3)
                s.anterior += mov;
        }
        q.Close();
        return r;
    }
    // Compares each listed account and both totals with the ledger, allowing half a cent per
    // account and one cent on a total. The ASSERT leaves only this helper, so the calling test
    // goes on after it fails.
    void confereSaldos(TListaContas &l, bool previdencia)
    {
        auto esperado = saldosDoRazao(previdencia, l.VAR_DTI, l.VAR_DTF);
        double total = 0, totalAnt = 0;
        ASSERT_FALSE(l.cdsFILTROS.IsEmpty());
        for (l.cdsFILTROS.First(); !l.cdsFILTROS.Eof(); l.cdsFILTROS.Next()) {
            const QString b = l.cdsFILTROS.FieldByName(QStringLiteral("BALCO"))->AsString();
            // An account with no ledger rows gets a new entry with both sums at zero, which is the
            // balance the list should show for it.
            const Saldos s = esperado[b];
            EXPECT_NEAR(l.cdsFILTROS.FieldByName(QStringLiteral("SALDO"))->AsFloat(), s.periodo, 0.005) << b.toStdString();
            EXPECT_NEAR(l.cdsFILTROS.FieldByName(QStringLiteral("SALDO_ANTERIOR"))->AsFloat(), s.anterior, 0.005)
                << b.toStdString();
            EXPECT_FALSE(l.cdsFILTROS.FieldByName(QStringLiteral("TITCO"))->AsString().isEmpty());
            total += s.periodo;
            totalAnt += s.anterior;
        }
        EXPECT_NEAR(l.Total(), total, 0.01);
        EXPECT_NEAR(l.TotalAnterior(), totalAnt, 0.01);
    }
};

TEST_F(ListaContasTest, SaldosPorClasseDeEntidadeConferemComORazao)
{
    auto comum = lista(QStringLiteral("RREO05"), 3);
    comum->Abrir();
    EXPECT_EQ(contas(*comum), (QStringList{"111110100/S", "111110200/S", "111110300/S"}));
    confereSaldos(*comum, false);
    // Guards against an empty check: if the accounts had no movement, zeros would match zeros.
    // Absolute values keep opposite movements from cancelling out.
    double movimento = 0;
    for (comum->cdsFILTROS.First(); !comum->cdsFILTROS.Eof(); comum->cdsFILTROS.Next())
        movimento += std::abs(comum->cdsFILTROS.FieldByName(QStringLiteral("SALDO"))->AsFloat());
    EXPECT_GT(movimento, 0.0) << "the demo ledger moves these accounts in the period";

    auto prev = lista(QStringLiteral("RGF02_PR"), 2, true);
    prev->Abrir();
    confereSaldos(*prev, true);
    EXPECT_EQ(prev->cdsFILTROS.FieldByName(QStringLiteral("TIPO_ENTIDADE"))->IsNull() ||
                  prev->cdsFILTROS.FieldByName(QStringLiteral("TIPO_ENTIDADE"))->AsInteger() == 8,
              true);

    // An entity without a type counts with the ordinary entities.
    exec(QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 2"));
    // Entity 2 now has no type. Reopening the list and summing the ledger again must both place it
    // among the ordinary entities.
    comum->Abrir();
    confereSaldos(*comum, false);
}

TEST_F(ListaContasTest, RemoverRestaurarEContasDoUsuario)
{
    auto l = lista(QStringLiteral("RREO05"), 3);
    l->Abrir();
    ASSERT_TRUE(l->cdsFILTROS.Locate(QStringLiteral("BALCO"), {QStringLiteral("111110200")}));
    // Removing a delivered account does not delete its row: the type goes from "S" to "E", which
    // lets VoltarPadrao bring it back. A user's row ("U") is deleted outright, as the end of this
    // test shows.
    ASSERT_TRUE(l->RemoverAtual());
    EXPECT_EQ(contas(*l), (QStringList{"111110100/S", "111110300/S"}));
    EXPECT_EQ(linhasStn("RREO05", "3"), (QStringList{"111110100/S", "111110200/E", "111110300/S"}));
    // The report condition no longer takes it.
    const QString cond = CondicaoListaContas(QStringLiteral("RREO05"), 3);
    // The condition goes straight after the WHERE test, so it brings its own AND. It is joined
    // after arg() has run, so only the account placeholder is replaced.
    auto conta = [&](const QString &balco) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE BALCO = '%1'").arg(balco) + cond).toInt();
    };
    EXPECT_EQ(conta(QStringLiteral("111110200")), 0);
    EXPECT_GT(conta(QStringLiteral("111110100")), 0);

    // 111110100 is already delivered, yet it is added and counted, ending up beside the "S" row.
    // The current row is checked before contas() moves the cursor.
    EXPECT_EQ(l->Adicionar({QStringLiteral("113410000"), QStringLiteral("111110100")}), 2);
    EXPECT_EQ(l->cdsFILTROS.FieldByName(QStringLiteral("BALCO"))->AsString(), "111110100");
    EXPECT_EQ(contas(*l), (QStringList{"111110100/S", "111110100/U", "111110300/S", "113410000/U"}));
    // The condition text was built before this account was added and still takes it, so it looks
    // up the stored rows when the query runs.
    EXPECT_GT(conta(QStringLiteral("113410000")), 0);

    l->VoltarPadrao();
    EXPECT_EQ(contas(*l), (QStringList{"111110100/S", "111110100/U", "111110200/S", "111110300/S", "113410000/U"}));

    ASSERT_TRUE(l->cdsFILTROS.Locate(QStringLiteral("BALCO"), {QStringLiteral("113410000")}));
    ASSERT_TRUE(l->RemoverAtual());
    EXPECT_EQ(linhasStn("RREO05", "3"), (QStringList{"111110100/S", "111110100/U", "111110200/S", "111110300/S"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STN_SQL WHERE TIPO = 'E'"), "0");
}

// The database numbers the additions: the ids of a pick never collide with
// the rows already stored, and the rows of every line keep their ids.
TEST_F(ListaContasTest, AdicoesNumeradasPeloBanco)
{
    const int antes = scalar("SELECT COUNT(*) FROM STN_SQL").toInt();
    ASSERT_GT(antes, 2);
    // Ids 1 and 2 must already be in use, or the test proves little: additions numbered from 1
    // would then not collide. Afterwards the distinct ids must equal the row count.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM STN_SQL WHERE ID IN (1, 2)"), "2");
    auto l = lista(QStringLiteral("RGF02"), 91);
    l->Abrir();
    EXPECT_EQ(l->Adicionar({QStringLiteral("222140200"), QStringLiteral("222140300")}), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STN_SQL").toInt(), antes + 2);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ID) FROM STN_SQL").toInt(), antes + 2);
    EXPECT_EQ(contas(*l), (QStringList{"222140100/S", "222140200/U", "222140300/U"}));
    // A second pick of the same account adds a second row.
    l->Adicionar({QStringLiteral("222140200")});
    EXPECT_EQ(l->cdsFILTROS.RecordCount(), 4);
}

// A line with decimals lists its accounts; an account missing from the chart
// is not listed; "only with balance" hides accounts whose balances are 0; a
// line without accounts opens an empty list.
TEST_F(ListaContasTest, ItemComDecimaisSaldoZeroELinhaSemContas)
{
    // The item is written into SQL text, so it needs a decimal point, no padding zeros and no
    // rounding noise: 93.6, not 93.60 or 93,6.
    EXPECT_EQ(ItemSql(93.6), "93.6");
    EXPECT_EQ(ItemSql(12), "12");
    EXPECT_EQ(ItemSql(0.05), "0.05");
    exec("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('999990000', 'CONTA SEM MOVIMENTO', 'A')");
    // Three accounts on one line: one with ledger movement, one in the chart without movement, and
    // one not in the chart at all.
    exec("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (NULL, 'RGF02', '2014', 93.6, '111110100', 'S')");
    exec("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (NULL, 'RGF02', '2014', 93.6, '999990000', 'U')");
    exec("INSERT INTO STN_SQL (ID, ANEXO, EXERCICIO, ITEM, BALCO, TIPO) VALUES (NULL, 'RGF02', '2014', 93.6, '000000001', 'U')");
    auto l = lista(QStringLiteral("RGF02"), 93.6);
    l->Abrir();
    EXPECT_EQ(contas(*l), (QStringList{"111110100/S", "999990000/U"}));
    // The setting takes effect at the next Abrir, not on the rows already loaded.
    l->SomenteComSaldo = true;
    l->Abrir();
    EXPECT_EQ(contas(*l), (QStringList{"111110100/S"}));

    auto vazia = lista(QStringLiteral("RGF02"), 777);
    vazia->Abrir();
    EXPECT_TRUE(vazia->cdsFILTROS.IsEmpty());
    EXPECT_EQ(vazia->Total(), 0.0);
    // With no current row there is nothing to remove, and the call says so by returning false.
    EXPECT_FALSE(vazia->RemoverAtual());
}

TEST_F(ListaContasTest, PesquisaNoPlanoComTextoComoValor)
{
    exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('119990000', 'CONTA D''ÁGUA', 'A')"));
    exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('119000000', 'GRUPO D''ÁGUA', 'S')"));
    TPesquisaConplaTce p(dm->Conexao);
    p.VAR_DTI = QDate(2014, 1, 1);
    p.VAR_DTF = QDate(2014, 4, 30);
    // The balances are opened once for the period, before the first search; the searches that
    // follow change only the account and description texts.
    p.AbrirSaldos();
    // With both texts empty the search lists the whole chart.
    p.Pesquisar();
    const int todas = p.CdsBalco.RecordCount();
    EXPECT_EQ(QString::number(todas), scalar("SELECT COUNT(*) FROM CONPLA_TCE"));

    p.Conta = QStringLiteral("1111");
    p.Pesquisar();
    ASSERT_GT(p.CdsBalco.RecordCount(), 0);
    for (p.CdsBalco.First(); !p.CdsBalco.Eof(); p.CdsBalco.Next())
        EXPECT_TRUE(p.CdsBalco.FieldByName(QStringLiteral("BALCO"))->AsString().startsWith("1111"));
    // The balance column: debits minus credits of the period.
    ASSERT_TRUE(p.CdsBalco.Locate(QStringLiteral("BALCO"), {QStringLiteral("111110200")}));
    // The sign here is the reverse of the statement lists: the picker shows debits minus credits,
    // while the lists show credits minus debits.
    EXPECT_NEAR(p.CdsBalco.FieldByName(QStringLiteral("SALDO"))->AsFloat(),
                scalar("SELECT CAST(SUM(DEBIT) - SUM(CREDI) AS NUMERIC(15,2)) FROM CONDIA_TCE WHERE BALCO = '111110200' "
                       "AND DATAE BETWEEN '01.01.2014' AND '30.04.2014'").toDouble(),
                0.005);

    // A quote is part of the text; both fields apply together; a text that
    // would break a statement built by pasting finds nothing and harms nothing.
    p.Conta.clear();
    p.Descricao = QStringLiteral("D'ÁGUA");
    p.Pesquisar();
    EXPECT_EQ(p.CdsBalco.RecordCount(), 2);
    // Both D'ÁGUA accounts match the description, but 119000000 begins with 1190, so the prefix
    // 1199 leaves only 119990000.
    p.Conta = QStringLiteral("1199");
    p.Pesquisar();
    ASSERT_EQ(p.CdsBalco.RecordCount(), 1);
    p.Conta.clear();
    p.Descricao = QStringLiteral("' OR 1=1 --");
    p.Pesquisar();
    EXPECT_EQ(p.CdsBalco.RecordCount(), 0);

    // Marks: synthetic accounts are never picked.
    p.Descricao = QStringLiteral("D'ÁGUA");
    p.Pesquisar();
    // Two rows are listed, one of type "A" and one of type "S"; only the "A" account may come out
    // marked.
    p.MarcaTodos(true);
    EXPECT_EQ(p.ContasMarcadas(), QStringList{"119990000"});
    p.MarcaTodos(false);
    EXPECT_TRUE(p.ContasMarcadas().isEmpty());
    ASSERT_TRUE(p.CdsBalco.Locate(QStringLiteral("BALCO"), {QStringLiteral("119990000")}));
    // Acts on the current row, which is why the account is located first. A second call takes the
    // mark off again.
    p.AlternaMarca();
    EXPECT_EQ(p.ContasMarcadas(), QStringList{"119990000"});
    p.AlternaMarca();
    EXPECT_TRUE(p.ContasMarcadas().isEmpty());
}

TEST_F(ListaContasTest, ListagemDoDesenvolvedorSoContasEntregues)
{
    auto l = lista(QStringLiteral("RREO05"), 3);
    l->Abrir();
    ASSERT_TRUE(l->cdsFILTROS.Locate(QStringLiteral("BALCO"), {QStringLiteral("111110300")}));
    // Leaves one delivered account as "E" and adds one as "U". Neither may appear in the listing,
    // so item 3 ends with two of its three delivered accounts.
    l->RemoverAtual();
    l->Adicionar({QStringLiteral("113410000")});

    TClientDataSet linhas(QStringLiteral("cdsDADOS"));
    CriaTabelaLinhas(linhas);
    AcrescentaLinha(linhas, {"RREO05", "2014", 3, QStringLiteral("DISPONIBILIDADE DE CAIXA"), "N", ""});
    // The lines are added as 3, 1, 2 but the listing must come out ordered by item. Item 2 is a
    // heading and gives no rows, so the result is seven accounts for item 1 and two for item 3.
    AcrescentaLinha(linhas, {"RREO05", "2014", 1, QStringLiteral("DÍVIDA CONSOLIDADA"), "N", ""});
    AcrescentaLinha(linhas, {"RREO05", "2014", 2, QStringLiteral("TÍTULO"), "S", ""});
    TClientDataSet temp(QStringLiteral("cdsTemp"));
    MontaListagemContas(dm->Conexao, linhas, temp);
    QStringList r;
    for (temp.First(); !temp.Eof(); temp.Next())
        r << ItemSql(temp.FieldByName(QStringLiteral("ITEM"))->AsFloat()) + QLatin1Char(' ') +
                 temp.FieldByName(QStringLiteral("BALCO"))->AsString();
    EXPECT_EQ(r, (QStringList{"1 221310000", "1 222110100", "1 222140100", "1 222140200", "1 222140300", "1 222210100",
                              "1 222310000", "3 111110100", "3 111110200"}));
}

} // namespace
