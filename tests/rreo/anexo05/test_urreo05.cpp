// The annex V dialog: "Contas" opens the account lists with the statement's
// 13 lines for the year up to the bimester's end; "Parâmetros" shows the goal
// in the unit chosen, a text that is not a number keeps the panel open with
// what was typed, and a confirmed goal is stored in reais.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo05/URREO05.h"
#include "sqlset/SQLConnection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rreo;

namespace {

using ContextoFormTeste = testsupport::ContextoFormRreoTeste;

} // namespace

TEST(FormAnx5, ContasAndTheGoalPanel)
{
    auto c = testsupport::conectaArquivo(testsupport::demoDatabasePath(2014));
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    TMemoryStoredTables store;
    QTemporaryDir raiz;
    TFrmRREO05 f(nullptr, std::make_unique<ContextoFormTeste>(*c, store, raiz.path()));
    QList<inputs::LinhaConfSQL> linhas;
    QDate dti, dtf;
    int aberturas = 0;
    f.mostraContas = [&](const QList<inputs::LinhaConfSQL> &l, const QDate &i, const QDate &e) {
        linhas = l;
        dti = i;
        dtf = e;
        ++aberturas;
    };
    f.show();
    EXPECT_EQ(f.windowTitle().left(16), QStringLiteral("RREO - Anexo V -"));

    // No bimester: told, no dialog.
    f.combomes->setCurrentIndex(-1);
    f.BtnContasClick();
    EXPECT_EQ(aberturas, 0);
    ASSERT_FALSE(mensagens->texts().isEmpty());
    EXPECT_EQ(mensagens->texts().last(), kEscolhaBimestreAnx5);
    f.combomes->setCurrentIndex(2);
    f.BtnContasClick();
    ASSERT_EQ(aberturas, 1);
    EXPECT_EQ(linhas.size(), 13);
    EXPECT_EQ(dti, QDate(2014, 1, 1));
    EXPECT_EQ(dtf, QDate(2014, 6, 30));

    // The goal typed in thousands is kept in reais.
    f.unidade1000->setChecked(true);
    f.BitBtn1Click();
    ASSERT_TRUE(f.Panel4->isVisible());
    EXPECT_EQ(f.edMETA->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(f.lblUnidadeMeta->text().contains(QStringLiteral("R$ Milhares")));
    f.edMETA->setText(QStringLiteral("doze mil"));
    f.BitBtn2Click();
    EXPECT_TRUE(f.Panel4->isVisible());
    EXPECT_EQ(f.edMETA->text(), QStringLiteral("doze mil"));
    EXPECT_TRUE(mensagens->texts().last().contains(QStringLiteral("não é um número")));
    f.edMETA->setText(QStringLiteral("12.500,5"));
    f.BitBtn2Click();
    EXPECT_FALSE(f.Panel4->isVisible());
    TClientDataSet meta;
    ASSERT_TRUE(store.load(kAnx5Meta, meta));
    meta.First();
    EXPECT_DOUBLE_EQ(meta.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 12500500.0);
    EXPECT_EQ(meta.FieldByName(QStringLiteral("NOME"))->AsString(), kNomeMetaAnx5);

    // Shown again in reais; "Fechar" keeps what is stored.
    f.unidade1->setChecked(true);
    f.BitBtn1Click();
    EXPECT_EQ(f.edMETA->text(), QStringLiteral("12500500,00"));
    f.edMETA->setText(QStringLiteral("1"));
    f.BitBtn3Click();
    EXPECT_FALSE(f.Panel4->isVisible());
    ASSERT_TRUE(store.load(kAnx5Meta, meta));
    meta.First();
    EXPECT_DOUBLE_EQ(meta.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 12500500.0);
}
