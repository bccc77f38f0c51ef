/*
 * Runs a print body and brings the wait form, bar and cursor back to rest, whether the body
 * returned or threw.
 */
#include "rgf/frame/ExecucaoRGF.h"

#include "platform/data/DataSet.h"
#include "shell/TrataErro.h"

namespace rgf {

bool ExecutaImpressao(rreo::IAnnexUi &ui, const int &tag, int partes, const std::function<bool()> &corpo)
{
    bool concluido = false;
    try {
        concluido = corpo();
    } catch (const EAbort &) {
    } catch (const EDatabaseError &e) {
        ui.fechaAguarde();
        TRATA_ERRO_BANCO(e.message());
    } catch (const std::exception &e) {
        ui.fechaAguarde();
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
    ui.fechaAguarde();
    ui.progresso(0, partes);
    ui.cursorOcupado(false);
    // An exception leaves `concluido` false, so a failed export run keeps its form open.
    if (concluido && tag == 2)
        ui.fechaFormulario();
    return concluido;
}

} // namespace rgf
