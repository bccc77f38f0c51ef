// The three account-list dialogs driven headless over the demo databases.
#include "shell/ShellFixture.h"

#include "inputs/contas/PesConplaTce.h"
#include "inputs/contas/UConfFiltro.h"
#include "inputs/contas/UConfSQL.h"
#include "platform/report/ReportDocument.h"
#include "shell/Dialogos.h"
#include "shell/SaidaRelatorio.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace inputs;

namespace {

// Takes the place of the report viewer: it keeps the document it is handed instead of showing it,
// so a test can look at the printed texts afterwards. A second preview replaces the first.
struct VisualizadorFalso : IVisualizadorRelatorio {
    std::shared_ptr<const rpt::Document> documento;
    void visualiza(std::shared_ptr<const rpt::Document> d, const ConfiguracaoVisualizacao &, const QString &) override
    {
        documento = d;
    }
    // Collects the non-empty texts in page order, then drawing order. If no document arrived the
    // list is empty, so a missing preview shows up as failed expectations, not as a null access.
    QStringList textos() const
    {
        QStringList r;
        if (documento)
            for (const rpt::Page &p : documento->pages)
                for (const rpt::DrawOp &op : p.ops)
                    if (!op.text.isEmpty())
                        r << op.text;
        return r;
    }
};

class DialogosContasTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
    }
    void TearDown() override
    {
        // The viewer is set globally, so it is cleared after each test, before the shell goes
        // down. Otherwise the one installed by ListagemDoDesenvolvedor would still be in place for
        // the next test.
        DEFINE_VISUALIZADOR_RELATORIO(nullptr);
        ShellFixture::TearDown();
    }
    // Two ordinary lines, one heading ("S") and one pension line ("PR"), added out of order on
    // purpose. The dataset has to present them as RREO05 items 2, 3 and 93.6, and then RGF02_PR
    // item 2.
    void preencheLinhas(TfrmConfSQL &f)
    {
        AcrescentaLinha(f.cdsDADOS, {"RGF02_PR", "2014", 2, QStringLiteral("PROVISÕES MATEMÁTICAS"), "N", "PR"});
        AcrescentaLinha(f.cdsDADOS, {"RREO05", "2014", 3, QStringLiteral("DISPONIBILIDADE DE CAIXA"), "N", ""});
        AcrescentaLinha(f.cdsDADOS, {"RREO05", "2014", 2, QStringLiteral("DEDUÇÕES"), "S", ""});
        AcrescentaLinha(f.cdsDADOS, {"RREO05", "2014", 93.6, QStringLiteral("LINHA COM DECIMAIS"), "N", ""});
    }
    // Walks the rows by record number, which starts at 1, and leaves the cursor on the last row. A
    // test that then acts on the current account has to locate it again first.
    static QStringList contas(TfrmConfFiltro &f)
    {
        QStringList r;
        TClientDataSet &c = f.cdsFILTROS();
        for (int i = 0; i < c.RecordCount(); ++i) {
            c.SetRecNo(i + 1);
            r << c.FieldByName(QStringLiteral("BALCO"))->AsString() + QLatin1Char('/') +
                     c.FieldByName(QStringLiteral("TIPO"))->AsString();
        }
        return r;
    }
};

TEST_F(DialogosContasTest, LinhasAbremAListaOuAvisamTitulo)
{
    TfrmConfSQL f(dm->Conexao);
    preencheLinhas(f);
    f.VAR_DTI = QDate(2014, 1, 1);
    f.VAR_DTF = QDate(2014, 2, 28);
    EXPECT_TRUE(f.pnAdm->isHidden());
    EXPECT_TRUE(TfrmConfSQL::ModoDesenvolvedor({"W284", "0001", "design"}));
    EXPECT_FALSE(TfrmConfSQL::ModoDesenvolvedor({"W284", "0001"}));

    QStringList abertas;
    // Runs where the dialog would be shown, so the test sees what AbreListaLinha filled in without
    // a window waiting for input.
    f.mostraFiltro = [&](TfrmConfFiltro &filtro) {
        abertas << filtro.VAR_ANEXO + QLatin1Char(' ') + ItemSql(filtro.VAR_ITEM) + QLatin1Char(' ') + filtro.VAR_TIPO +
                       QLatin1Char(' ') + filtro.lblCONTA->text();
        EXPECT_EQ(filtro.VAR_DTF, QDate(2014, 2, 28));
    };
    // Ordinary lines first, ordered by item; the pension part after them.
    f.cdsDADOS.First();
    // Both the heading and the pension line have item 2, so this value alone does not tell them
    // apart. The title warning from the next call does.
    EXPECT_EQ(f.cdsDADOS.FieldByName(QStringLiteral("ITEM"))->AsFloat(), 2.0);
    f.AbreListaLinha(); // the heading line
    EXPECT_TRUE(abertas.isEmpty());
    ASSERT_EQ(recorder->texts(), QStringList{QStringLiteral("Linha Referente à Título!")});
    // Two steps pass over item 3 and stop at 93.6, the item with a decimal part. Its VAR_TIPO is
    // empty, which explains the two spaces after "93.6" in the expected text.
    f.cdsDADOS.Next();
    f.cdsDADOS.Next();
    f.AbreListaLinha();
    f.cdsDADOS.Next();
    f.AbreListaLinha();
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("RREO05 93.6  LINHA COM DECIMAIS"),
                                    QStringLiteral("RGF02_PR 2 PR PROVISÕES MATEMÁTICAS")}));
}

TEST_F(DialogosContasTest, FiltroRemoveAdicionaERestaura)
{
    TfrmConfFiltro f(dm->Conexao);
    f.VAR_ANEXO = QStringLiteral("RREO05");
    f.VAR_EXERCICIO = QStringLiteral("2014");
    f.VAR_ITEM = 3;
    f.VAR_DTI = QDate(2014, 1, 1);
    f.VAR_DTF = QDate(2014, 2, 28);
    // The line, the exercise and the period are set before this call, which loads the list from
    // them.
    f.Iniciar();
    EXPECT_TRUE(f.chPrevidencia->isHidden());
    EXPECT_FALSE(f.chPrevidencia->isChecked());
    EXPECT_EQ(contas(f), (QStringList{"111110100/S", "111110200/S", "111110300/S"}));
    EXPECT_TRUE(f.lblAviso->isHidden());

    // "No" keeps the account; "Yes" turns a delivered one into "E".
    ASSERT_TRUE(f.cdsFILTROS().Locate(QStringLiteral("BALCO"), {QStringLiteral("111110100")}));
    // The answer is queued before the click because the question is asked inside RemoverClick. The
    // account was located again since contas() had moved the cursor.
    recorder->answerNext(w284::ui::mrNo);
    f.RemoverClick();
    EXPECT_EQ(f.cdsFILTROS().RecordCount(), 3);
    ASSERT_TRUE(f.cdsFILTROS().Locate(QStringLiteral("BALCO"), {QStringLiteral("111110100")}));
    recorder->answerNext(w284::ui::mrYes);
    f.RemoverClick();
    EXPECT_EQ(recorder->entries().back().text, QStringLiteral("Deseja remover da Lista a Conta 111110100 ?"));
    EXPECT_EQ(recorder->entries().back().caption, QStringLiteral("Aviso"));
    EXPECT_EQ(contas(f), (QStringList{"111110200/S", "111110300/S"}));

    // A cancelled pick adds nothing; a pick adds the user's rows.
    f.escolheContas = [](TfrmConfFiltro &) { return std::optional<QStringList>(); };
    // An empty optional means the pick was cancelled, which is different from a pick holding a
    // list of accounts.
    f.AdicionarClick();
    EXPECT_EQ(f.cdsFILTROS().RecordCount(), 2);
    f.escolheContas = [](TfrmConfFiltro &) { return std::optional<QStringList>(QStringList{"113410000"}); };
    f.AdicionarClick();
    EXPECT_EQ(contas(f), (QStringList{"111110200/S", "111110300/S", "113410000/U"}));

    // Restoring brings the removed 111110100 back as "S" but does not drop the user's own
    // 113410000, so the list grows from three rows to four.
    f.VoltarPadraoClick();
    EXPECT_EQ(recorder->entries().back().text, QStringLiteral("Contas Padrões Restauradas com Sucesso!"));
    EXPECT_EQ(contas(f), (QStringList{"111110100/S", "111110200/S", "111110300/S", "113410000/U"}));

    // The balance-only box filters at once.
    exec("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('999990000', 'CONTA SEM MOVIMENTO', 'A')");
    // The new account has no ledger rows, so its balances are zero. It makes five rows, and
    // ticking the box leaves the four that have a balance.
    f.escolheContas = [](TfrmConfFiltro &) { return std::optional<QStringList>(QStringList{"999990000"}); };
    f.AdicionarClick();
    EXPECT_EQ(f.cdsFILTROS().RecordCount(), 5);
    // No reload is called here: changing the box must refilter by itself.
    f.chSaldo->setChecked(true);
    EXPECT_EQ(f.cdsFILTROS().RecordCount(), 4);
    EXPECT_FALSE(f.cdsFILTROS().Locate(QStringLiteral("BALCO"), {QStringLiteral("999990000")}));
}

// A pension-regime line opens with its box ticked; a line without accounts
// says so in the dialog.
TEST_F(DialogosContasTest, LinhaPrevidenciariaELinhaSemContas)
{
    TfrmConfFiltro f(dm->Conexao);
    f.VAR_ANEXO = QStringLiteral("RGF02_PR");
    f.VAR_EXERCICIO = QStringLiteral("2014");
    f.VAR_ITEM = 2;
    f.VAR_TIPO = QStringLiteral("PR");
    f.VAR_DTI = QDate(2014, 1, 1);
    f.VAR_DTF = QDate(2014, 12, 31);
    f.Iniciar();
    // The "PR" in VAR_TIPO is what sets this line apart from the RREO05 one, where the same box
    // stays hidden and unticked.
    EXPECT_FALSE(f.chPrevidencia->isHidden());
    EXPECT_TRUE(f.chPrevidencia->isChecked());
    EXPECT_TRUE(f.lista.Previdencia);
    EXPECT_EQ(f.cdsFILTROS().RecordCount(), 1);
    EXPECT_NE(f.lblTotal->text(), QStringLiteral("0,00"));

    // No accounts are stored for item 555. The dialog must still open, with the notice visible, a
    // zero total and nothing to remove.
    TfrmConfFiltro vazia(dm->Conexao);
    vazia.VAR_ANEXO = QStringLiteral("RGF02");
    vazia.VAR_EXERCICIO = QStringLiteral("2014");
    vazia.VAR_ITEM = 555;
    vazia.Iniciar();
    EXPECT_FALSE(vazia.lblAviso->isHidden());
    EXPECT_TRUE(vazia.lblAviso->text().contains(QStringLiteral("não tem contas")));
    EXPECT_FALSE(vazia.btnRemover->isEnabled());
    EXPECT_EQ(vazia.lblTotal->text(), QStringLiteral("0,00"));
}

TEST_F(DialogosContasTest, PesquisaMarcaSelecionaAnaliticas)
{
    // The doubled quote is SQL escaping, so the stored title is CONTA D'ÁGUA. The search below
    // types it with a single quote.
    exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, FUNCAO) VALUES ('119990000', 'CONTA D''ÁGUA', 'A', 'Registra a água.')"));
    TFrmPesConplaTce p(dm->Conexao);
    p.VAR_DTI = QDate(2014, 1, 1);
    p.VAR_DTF = QDate(2014, 2, 28);
    p.Iniciar();
    EXPECT_GT(p.CdsBalco().RecordCount(), 10);
    EXPECT_TRUE(p.pesquisa.CdsSaldo.Active());
    p.edDescricao->setText(QStringLiteral("D'ÁGUA"));
    p.PesquisarClick();
    ASSERT_EQ(p.CdsBalco().RecordCount(), 1);
    EXPECT_EQ(p.memoFuncao->toPlainText(), QStringLiteral("Registra a água."));
    p.MarcarTodos();
    EXPECT_EQ(p.pesquisa.ContasMarcadas(), QStringList{"119990000"});
    // The wait window must be gone once the search and the marking are done.
    EXPECT_EQ(frmAguardeVista, nullptr);
    // The marks and row colours paint.
    p.resize(900, 400);
    p.show();
    // Grabbing the widget makes it paint its cells even without a screen. Only a non-null image is
    // checked; W284_TELA_TESTE may name a file to save it for viewing.
    const QImage tela = p.grab().toImage();
    EXPECT_FALSE(tela.isNull());
    if (!qEnvironmentVariableIsEmpty("W284_TELA_TESTE"))
        tela.save(qEnvironmentVariable("W284_TELA_TESTE"));
}

// The developer listing: the delivered accounts of the lines, stored as XML
// and previewed as "LISTA DE CONTAS - LC 101".
TEST_F(DialogosContasTest, ListagemDoDesenvolvedor)
{
    auto vis = std::make_shared<VisualizadorFalso>();
    DEFINE_VISUALIZADOR_RELATORIO(vis);
    QTemporaryDir pasta;
    TfrmConfSQL f(dm->Conexao);
    preencheLinhas(f);
    // The LC101 folder does not exist yet inside the temporary one, so the click has to create it.
    // The trailing slash matters because the file name is simply appended.
    f.pastaListagem = pasta.path() + QStringLiteral("/LC101/");
    f.ImprimirClick();
    EXPECT_TRUE(QFile::exists(f.pastaListagem + QStringLiteral("TEMP.XML"))) << recorder->texts().join(" | ").toStdString();
    const QStringList t = vis->textos();
    EXPECT_TRUE(t.contains(QStringLiteral("LISTA DE CONTAS - LC 101")));
    EXPECT_TRUE(t.contains(QStringLiteral("DISPONIBILIDADE DE CAIXA")));
    EXPECT_TRUE(t.contains(QStringLiteral("PROVISÕES MATEMÁTICAS")));
    EXPECT_TRUE(t.contains(QStringLiteral("111110300")));
    EXPECT_TRUE(t.contains(QStringLiteral("227210000")));
    // The heading line has no accounts of its own, so its title must not be printed.
    EXPECT_FALSE(t.contains(QStringLiteral("DEDUÇÕES")));
}

} // namespace
