// The Senate limits tables: created once with their default rows, taken
// over from the previous exercise instead when it has one, a description cut
// to 45 characters, values kept to four decimals, and a damaged table
// reported without being half-written.

#include "rgf/frame/Limites_SF.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

using namespace rgf;

namespace {

TEST(LimitesSF, DefaultRowsOnceOrThePreviousExercisesTable)
{
    rreo::TMemoryStoredTables store;
    int pedidos = 0;
    const ImportaAnterior nada = [&](const QString &) {
        ++pedidos;
        return false;
    };
    EXPECT_TRUE(GaranteLimites(store, kLimites, nada));
    EXPECT_FALSE(GaranteLimites(store, kLimites, nada));
    EXPECT_EQ(pedidos, 1); // the exercise's own table is never replaced
    const std::vector<LinhaLimite> l = LeLimites(store, kLimites);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].tipo, QStringLiteral("DCL"));
    EXPECT_EQ(l[1].discricao, QStringLiteral("GARANTIAS E CONTRAGARANTIAS DE VALORES"));
    EXPECT_EQ(l[3].discricao, QStringLiteral("OPER. CRÉDITO POR ANTECIPAÇÃO DA RECEITA"));

    EXPECT_TRUE(GaranteLimites(store, kLimitesOpr, nada));
    const std::vector<LinhaLimite> o = LeLimites(store, kLimitesOpr);
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[2].discricao, QStringLiteral("OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEI"));

    // A table of the previous exercise is taken over as it is, with no default rows.
    rreo::TMemoryStoredTables nova;
    const ImportaAnterior anterior = [&](const QString &chave) {
        TClientDataSet t;
        DefineCamposLimitesSF(t);
        Incluir_Limite(t, chave, 2, QStringLiteral("DGC"), QStringLiteral("LIMITE DEFINIDO RES."), 22.123456, 22, 22, 22);
        nova.save(chave, t);
        return true;
    };
    EXPECT_FALSE(GaranteLimites(nova, kLimites, anterior));
    const std::vector<LinhaLimite> a = LeLimites(nova, kLimites);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_DOUBLE_EQ(a[0].saldAnt, 22.1235);
}

TEST(LimitesSF, DamagedTableIsReportedAndLeftAsItWas)
{
    auto recorder = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(recorder);
    TClientDataSet t;
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("TIPO"), ftString, 3);
    t.CreateDataSet();
    EXPECT_THROW(Conteudo_Limites(t, QStringLiteral("/dados/RGF_LIMITES.XML")), EAbort);
    EXPECT_EQ(t.RecordCount(), 0);
    ASSERT_EQ(recorder->texts().size(), 1);
    EXPECT_TRUE(recorder->texts().at(0).startsWith(
        QStringLiteral("Ocorreram erros na estrutura do arquivo XML usados para emitir esse relatório.\r\nExclua o arquivo:\r\n"
                       "/dados/RGF_LIMITES.XML\r\nSe necessário")));
}

} // namespace
