// The relationships form and the look-up dialog, offscreen on a copy of the
// demo database with the demo lists: automatic relationship, a page change
// that saves, closing with unsaved edits on any page, the PCASP note, a
// missing list, and a look-up that can always be left.

#include "support/DemoConexao.h"

#include "exports/siconfi/ArquivosDemoSiconfi.h"
#include "exports/siconfi/UListasiconfi.h"
#include "exports/siconfi/URelacionar.h"
#include "platform/ui/MessageRecorder.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace siconfi;
using testsupport::escalar;
using w284::ui::MessageRecorder;

namespace {

constexpr int kAno = 2014;

QApplication &app()
{
    static int argc = 1;
    static char nome[] = "test";
    static char *argv[] = {nome, nullptr};
    static QApplication *a = qobject_cast<QApplication *>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication *>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
    return *a;
}

struct Ambiente {
    QTemporaryDir copia, td;
    std::unique_ptr<TSQLConnection> c = testsupport::conectaDemo(kAno, &copia);
    std::shared_ptr<MessageRecorder> rec = std::make_shared<MessageRecorder>();
    w284::ui::ScopedMessageSink sink{rec};
    Ambiente()
    {
        app();
        EscreveListasDemo(*c, td.path());
        for (const char *t : {"CONPLA_TCE", "RECTAB", "TABCATEC", "TABFUNCAOSUBFUNCAO"})
            c->ExecuteDirect(QStringLiteral("UPDATE %1 SET CONTA_SICONFI = NULL").arg(QLatin1String(t)));
    }
    double relacionadas(const char *tabela)
    {
        return escalar(*c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CONTA_SICONFI IS NOT NULL").arg(QLatin1String(tabela)));
    }
};

} // namespace

TEST(URelacionar, AutomaticRelationshipPageChangeAndCloseSaveEveryPage)
{
    Ambiente a;
    TFRelacionar f(*a.c, kAno, a.td.path(), true);
    f.FormShow();
    EXPECT_EQ(a.rec->count(), 0u);
    ASSERT_GT(f.Grade(AnexoLista::AB)->rowCount(), 0);

    f.BitRelacionarClick();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Relacionamento Automático Executado com Sucesso!"));
    EXPECT_FALSE(f.Grade(AnexoLista::AB)->item(0, 0)->text().isEmpty());
    EXPECT_EQ(a.relacionadas("CONPLA_TCE"), 0);

    // A page change saves the pending page without a message.
    const size_t antes = a.rec->count();
    f.RzPageControlR->setCurrentIndex(int(AnexoLista::DF));
    EXPECT_EQ(a.rec->count(), antes);
    EXPECT_GT(a.relacionadas("CONPLA_TCE"), 0);

    // Edits on a page other than the first are offered on close (and the close box does the same).
    f.BitRelacionarClick();
    EXPECT_TRUE(f.Dados().Pendente(AnexoLista::DF));
    a.rec->answerNext(w284::ui::mrYes);
    f.close();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
    EXPECT_GT(a.relacionadas("TABCATEC"), 0);
    EXPECT_FALSE(f.isVisible());
}

TEST(URelacionar, SaveReportsThePageAndNonPcaspBalancePagesAreLeftAlone)
{
    Ambiente a;
    TFRelacionar f(*a.c, kAno, a.td.path(), false);
    f.FormShow();
    f.BitRelacionarClick();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Não será necessário correlacionar os códigos da aba \"Anexo1-AB\" pois os "
                                                 "mesmos só serão exportados se o plano for PCASP!"));
    EXPECT_FALSE(f.Dados().Pendente(AnexoLista::AB));

    f.RzPageControlR->setCurrentIndex(int(AnexoLista::EG));
    f.BitRelacionarClick();
    f.Grade(AnexoLista::EG)->setCurrentCell(0, 0);
    f.LimparCampo();  // clears the row on this page as on the others
    EXPECT_TRUE(f.Dados().Linhas(AnexoLista::EG).front().conta.isEmpty());
    f.btnOKClick();
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Alteração Salva Com Sucesso [SICONFI ANEXO I-E/G]"));
    EXPECT_EQ(a.rec->last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(a.relacionadas("TABFUNCAOSUBFUNCAO"), double(f.Dados().Linhas(AnexoLista::EG).size() - 1));
}

TEST(URelacionar, MissingListIsToldAndTheLookUpCanAlwaysBeLeft)
{
    Ambiente a;
    QTemporaryDir vazia;
    TFRelacionar f(*a.c, kAno, vazia.path(), true);
    f.FormShow();
    EXPECT_EQ(a.rec->last().text.left(30), QStringLiteral("Tabdef está desatualizado! Atu"));
    f.BitRelacionarClick();
    EXPECT_FALSE(f.Dados().Pendente(AnexoLista::AB));

    TFListasiconfi dlg;
    dlg.CarregaLista({{QStringLiteral("1.0.0.0.0.00.00"), QStringLiteral("Ativo"), QStringLiteral("S")},
                      {QStringLiteral("1.1.1.1.1.01.00"), QStringLiteral("Caixa"), QStringLiteral("A")}});
    dlg.DefineMascara(QStringLiteral("!9.9.9.9.9.99.99;1;_"));
    dlg.mesmo_tipo = QStringLiteral("A");
    dlg.DefineCodigo(QStringLiteral("1.1"), 4);
    EXPECT_EQ(dlg.LinhasVisiveis(), 1);
    dlg.DefineCodigo(QString(), 0);
    EXPECT_EQ(dlg.LinhasVisiveis(), 2);
    dlg.show();
    dlg.btnOKClick();  // the synthetic row is refused and the dialog stays
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(a.rec->last().text, QStringLiteral("Faça o Relacionamento com contas do mesmo TIPO nesse caso o TIPO: A !"));
    dlg.btncancelar->click();  // leaving without a pick always works
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
