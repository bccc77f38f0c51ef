/*
 * Works on the controls' mirror alone, with no widget: one function reads a period out of it, the
 * other presets it for an export run.
 */
#include "rgf/frame/ControlesRGF.h"

namespace rgf {

std::optional<PeriodoRGF> PeriodoEscolhido(const ControlesPeriodoRGF &c, int ano)
{
    // The indices count from 0 and -1 means no choice: comboQ 2 gives quadrimestre(3, ano), -1
    // gives nothing.
    if (c.op == 0)
        return c.comboQ >= 0 && c.comboQ < 3 ? std::optional(PeriodoRGF::quadrimestre(c.comboQ + 1, ano)) : std::nullopt;
    return c.comboS >= 0 && c.comboS < 2 ? std::optional(PeriodoRGF::semestre(c.comboS + 1, ano)) : std::nullopt;
}

void AplicaModoExportacao(ControlesPeriodoRGF &c, bool sigap, int tag, int varMes,
                          const std::optional<PeriodoRGF> &periodoSigap)
{
    if (sigap) {
        // A monthly period has no box here, so kind and index stay, but the lock below still
        // applies.
        if (periodoSigap && !periodoSigap->mensal()) {
            c.op = periodoSigap->semestral() ? 1 : 0;
            (c.op == 0 ? c.comboQ : c.comboS) = periodoSigap->indice;
        }
        TravaControlesExportacao(c, true);
        return;
    }
    if (tag != 1 && tag != 2)
        return;
    c.op = tag == 1 ? 0 : 1;
    if (varMes >= 0)
        (tag == 1 ? c.comboQ : c.comboS) = varMes;
    TravaControlesExportacao(c, false);
}

} // namespace rgf
