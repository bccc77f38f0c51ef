// The period the controls of an RGF dialog name, and what each way of
// driving the dialog (the list, a TCE-MS export, SIGAP) makes of them.

#include "rgf/frame/ControlesRGF.h"

#include <gtest/gtest.h>

using namespace rgf;

TEST(ControlesRGF, PeriodChosenByKindAndBox)
{
    struct Caso {
        int op, comboQ, comboS;
        std::optional<PeriodoRGF> esperado;
    };
    const std::vector<Caso> casos = {
        {0, 1, 0, PeriodoRGF::quadrimestre(2, 2014)},
        {1, 1, 1, PeriodoRGF::semestre(2, 2014)},
        {0, -1, 0, std::nullopt}, // the other kind's box does not count
        {1, 0, -1, std::nullopt},
        {0, 3, -1, std::nullopt},
        {1, -1, 2, std::nullopt},
    };
    for (const Caso &c : casos) {
        ControlesPeriodoRGF k;
        k.op = c.op;
        k.comboQ = c.comboQ;
        k.comboS = c.comboS;
        const std::optional<PeriodoRGF> p = PeriodoEscolhido(k, 2014);
        SCOPED_TRACE(testing::Message() << c.op << ' ' << c.comboQ << ' ' << c.comboS);
        ASSERT_EQ(p.has_value(), c.esperado.has_value());
        if (p) {
            EXPECT_EQ(p->tipo, c.esperado->tipo);
            EXPECT_EQ(p->indice, c.esperado->indice);
            EXPECT_EQ(p->exercicio, 2014);
        }
    }
}

TEST(ControlesRGF, EachWayOfDrivingTheDialog)
{
    // From the list: the user's choices stay open.
    ControlesPeriodoRGF lista;
    lista.op = 1;
    lista.comboS = 0;
    AplicaModoExportacao(lista, false, 0, 1);
    EXPECT_TRUE(lista.opHabilitado && lista.combosHabilitados && lista.grunidHabilitado && lista.ckmsHabilitado);
    EXPECT_EQ(lista.op, 1);
    EXPECT_EQ(lista.comboS, 0);
    EXPECT_FALSE(lista.ckmsVisivel);

    // TCE-MS four-month and semester runs: the period preset and locked, the box ticked.
    for (int tag : {1, 2}) {
        ControlesPeriodoRGF ms;
        AplicaModoExportacao(ms, false, tag, 1);
        SCOPED_TRACE(tag);
        EXPECT_EQ(ms.op, tag - 1);
        EXPECT_EQ(tag == 1 ? ms.comboQ : ms.comboS, 1);
        EXPECT_EQ(tag == 1 ? ms.comboS : ms.comboQ, -1);
        EXPECT_FALSE(ms.opHabilitado || ms.combosHabilitados || ms.grunidHabilitado || ms.ckmsHabilitado);
        EXPECT_TRUE(ms.ckmsVisivel && ms.ckms);
    }
    // Without a period the kind is still preset.
    ControlesPeriodoRGF semPeriodo;
    AplicaModoExportacao(semPeriodo, false, 2, -1);
    EXPECT_EQ(semPeriodo.op, 1);
    EXPECT_EQ(semPeriodo.comboS, -1);

    // SIGAP, whatever the tag: everything locked, the TCE-MS box hidden, the period left to the run.
    ControlesPeriodoRGF sigap;
    sigap.grunid = 1; // "R$1000" chosen before: the court gets reais
    AplicaModoExportacao(sigap, true, 2, 1);
    EXPECT_EQ(sigap.grunid, 0);
    EXPECT_FALSE(sigap.opHabilitado || sigap.combosHabilitados || sigap.grunidHabilitado || sigap.ckmsHabilitado);
    EXPECT_FALSE(sigap.ckmsVisivel);
    EXPECT_FALSE(sigap.ckms);
    EXPECT_EQ(sigap.op, 0);
    EXPECT_EQ(sigap.comboS, -1);
}
