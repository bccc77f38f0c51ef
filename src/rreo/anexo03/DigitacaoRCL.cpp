/*
 * Readies the stored totals table, then opens the RCL typing dialog by bimester or by month. Both
 * registered actions go through abreDigitacao, which shows the dialog only if the preparation
 * ended without an exception.
 */
#include "rreo/anexo03/DigitacaoRCL.h"

#include "inputs/rcl/ParamRCL.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "rreo/anexo03/RREO_ANX3_RCL.h"
#include "rreo/frame/ContextoTdm.h"
#include "shell/RegistroFormularios.h"

namespace rreo {

void PreparaTotaisRcl(IStoredTables &store, int exercicio)
{
    // A missing table is first stored with default parameters; the check below then runs on it as
    // well.
    if (!store.exists(kAnx3Tot))
        TRREO_ANX3_RCL::SALVA_RCL_TOT(store, TRclParametros{}, exercicio);
    TClientDataSet tot(QStringLiteral("cdsTotRcl"));
    // MES1 stands for all twelve monthly fields. The dataset is closed before the engine changes
    // the stored table.
    if (store.load(kAnx3Tot, tot) && !tot.FindField(QStringLiteral("MES1"))) {
        tot.Close();
        TRREO_ANX3_RCL::Cria_Campos_Mes_RCL(store);
    }
}

namespace {

void abreDigitacao(inputs::QuadroRCL quadro, QWidget *dono)
{
    const int exercicio = inputs::ExercicioCabecalho();
    try {
        TTabelasTdm tabelas;
        PreparaTotaisRcl(tabelas, exercicio);
    } catch (const EAbort &) {
        // An abort ends the action without a message, unlike the failures below, which are shown.
        return;
    } catch (const EDatabaseError &e) {
        w284::ui::erro(QStringLiteral("Não foi possível preparar a tabela da Receita Corrente Líquida (%1).\n"
                                      "Nada foi alterado.\n\n%2")
                           .arg(kAnx3Tot, e.message()));
        return;
    } catch (const std::exception &e) {
        w284::ui::erro(QStringLiteral("Não foi possível preparar a tabela da Receita Corrente Líquida (%1).\n"
                                      "Nada foi alterado.\n\n%2")
                           .arg(kAnx3Tot, QString::fromLocal8Bit(e.what())));
        return;
    }
    inputs::MostraParamRCL(quadro, dono);
}

} // namespace

void RegistraDigitacaoRCL()
{
    formularios::REGISTRA_ACAO(QStringLiteral("FrmparamRCL"),
                               [](QWidget *dono) { abreDigitacao(inputs::QuadroRCL::Bimestral, dono); });
    formularios::REGISTRA_ACAO(QStringLiteral("FrmparamRCL_mes"),
                               [](QWidget *dono) { abreDigitacao(inputs::QuadroRCL::Mensal, dono); });
}

} // namespace rreo
