#pragma once
// What an RGF dialog mirrors of its print run. The run keeps these values so
// that the batch exports and the tests drive it without widgets; the dialogs
// copy them to their controls and back (TFormControlesRGF).

#include "rgf/frame/FrameRGF.h"

#include <optional>

namespace rgf {

// The unit, the TCE-MS box and the TCE-PI layout, in every RGF dialog.
struct ControlesRGF {
    int grunid = 0; // 0 "R$1", 1 "R$1000"
    bool grunidHabilitado = true;
    bool ckms = false, ckmsVisivel = false, ckmsHabilitado = true;
    bool rgVisivel = false;
    int rg = 0; // 1: the TCE-PI layout
};

// With the period kind and the period, in the dialogs of a four-month period
// or a semester.
struct ControlesPeriodoRGF : ControlesRGF {
    int op = 0; // 0 four-month period, 1 semester
    bool opHabilitado = true;
    int comboQ = -1, comboS = -1;
    bool combosHabilitados = true;
};

// The period the controls name in exercise `ano`; nothing when none is chosen.
std::optional<PeriodoRGF> PeriodoEscolhido(const ControlesPeriodoRGF &c, int ano);

// How an export drives the controls. A SIGAP run locks the period kind, the
// periods and the unit, and hides the TCE-MS box. A TCE-MS run (`tag` 1
// four-month period, 2 semester) sets its period kind and, with `varMes`
// from 0, its period, locks them and the unit, and shows the TCE-MS box
// ticked and locked. A run from the list (`tag` 0) leaves them as they are.
void AplicaModoExportacao(ControlesPeriodoRGF &c, bool sigap, int tag, int varMes);

} // namespace rgf
