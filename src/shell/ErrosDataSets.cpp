#include "shell/ErrosDataSets.h"

#include "shell/BaseDados.h"
#include "shell/TrataErro.h"

void LIGA_ERROS_DATASETS(Tdm &modulo)
{
    for (TClientDataSet *ds : {&modulo.cdsParamOrc, &modulo.cdsParamEdu, &modulo.cdsClasse, &modulo.cdsAUX, &modulo.DSTABWEB})
        ds->OnPostError = TRATA_ERRO_POST;
    // A failed delete comes back, any other failed change stays pending.
    modulo.cdsClasse.OnReconcileError = TRATA_RECONCILE_ERRO;
    modulo.cdsAUX.OnReconcileError = TRATA_RECONCILE_ERRO;
    // The parameters keep the provider's default action.
    modulo.cdsParamOrc.OnReconcileError = TRATA_RECONCILE_ERRO_PADRAO;
}
