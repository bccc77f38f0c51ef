// The main window's RCL items make the totals table ready before the typing
// dialogs open: stored by SALVA_RCL_TOT when missing, given MES1 ... MES12
// when it lacks them (values kept), untouched otherwise.

#include "rreo/anexo03/DigitacaoRCL.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"

#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace rreo;

TEST(DigitacaoRcl, MissingTableIsStoredWithTheExerciseRowAndMonthlyColumns)
{
    TMemoryStoredTables store;
    // The store is empty here, so the call has to build the table, save it and give it the 2014
    // row.
    PreparaTotaisRcl(store, 2014);
    TClientDataSet t;
    ASSERT_TRUE(store.load(kAnx3Tot, t));
    EXPECT_NE(t.FindField("MES1"), nullptr);
    EXPECT_NE(t.FindField("MES12"), nullptr);
    // Locate also moves the cursor to the 2014 row, and the NOME read next belongs to that row.
    EXPECT_TRUE(t.Locate("ANO", {2014}));
    EXPECT_EQ(t.FieldByName("NOME")->AsString(), kNomeTotalRcl);
}

TEST(DigitacaoRcl, TableWithoutMonthsGainsThemKeepingTypedValuesAndACompleteTableIsLeftAlone)
{
    TMemoryStoredTables store;
    TClientDataSet velha;
    // The old layout: six bimester columns and the previous balance, but no MES fields. Its one
    // row is for 2013, not the exercise asked for, so the typed value has to survive in another
    // year's row.
    velha.FieldDefs().Add("ANO", ftInteger);
    velha.FieldDefs().Add("NOME", ftString, 40);
    for (int b = 1; b <= 6; ++b)
        velha.FieldDefs().Add(QStringLiteral("BIM%1").arg(b), ftCurrency);
    velha.FieldDefs().Add("SALD_ANT", ftCurrency);
    velha.CreateDataSet();
    velha.Append();
    velha.FieldByName("ANO")->SetAsInteger(2013);
    velha.FieldByName("BIM4")->SetAsCurrency(4321.5);
    velha.Post();
    store.save(kAnx3Tot, velha);

    PreparaTotaisRcl(store, 2014);
    TClientDataSet t;
    ASSERT_TRUE(store.load(kAnx3Tot, t));
    ASSERT_NE(t.FindField("MES6"), nullptr);
    ASSERT_TRUE(t.Locate("ANO", {2013}));
    EXPECT_DOUBLE_EQ(t.FieldByName("BIM4")->AsFloat(), 4321.5);

    // Both the number of saves and the stored bytes are kept: equal bytes alone would also be
    // found after a needless save of the same content.
    const int gravacoes = store.saveCount;
    const QByteArray pacote = store.packets.value(kAnx3Tot);
    PreparaTotaisRcl(store, 2014);
    EXPECT_EQ(store.saveCount, gravacoes);
    EXPECT_EQ(store.packets.value(kAnx3Tot), pacote);
}
