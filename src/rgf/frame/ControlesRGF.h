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

// Locks what an export presets: the period kind, the periods and the unit.
// A SIGAP run (`sigap`) also fixes the unit at reais, in which its copies go
// to the court, and hides the TCE-MS box; a TCE-MS run shows that box ticked
// and locked. `C` is any dialog's controls with those members.
template <class C>
void TravaControlesExportacao(C &c, bool sigap)
{
    c.opHabilitado = false;
    c.combosHabilitados = false;
    c.grunidHabilitado = false;
    c.ckmsHabilitado = false;
    c.ckmsVisivel = !sigap;
    if (sigap)
        c.grunid = 0;
    else
        c.ckms = true;
}

// The period the controls name in exercise `ano`; nothing when none is chosen.
std::optional<PeriodoRGF> PeriodoEscolhido(const ControlesPeriodoRGF &c, int ano);

// How an RGF annex dialog and its print run were called. From the list
// `Tag` is 0. The TCE-MS export sets 1 (four-month periods) or 2
// (semesters) and the period's index in `varMes`. The SIGAP export, with
// GeraSIGAP on, sets 2 and the period it chose in `periodoSigap` (none for
// the annexes of the year's end). The cancel button sets 33; a run still at
// 2 after its print completed and closed its dialog.
struct ChamadaRGF {
    int Tag = 0;
    int varMes = -1;
    std::optional<PeriodoRGF> periodoSigap;

    // What an export sets on a dialog before showing it.
    void chamaTceMs(int tag, int indice)
    {
        Tag = tag;
        varMes = indice;
        periodoSigap.reset();
    }
    void chamaSigap(const std::optional<PeriodoRGF> &periodo)
    {
        Tag = 2;
        varMes = periodo ? periodo->indice : -1;
        periodoSigap = periodo;
    }
    // The dialog hands its call over to its run as it shows.
    ChamadaRGF &chamada() { return *this; }
    const ChamadaRGF &chamada() const { return *this; }
};

// How an export drives the controls. A SIGAP run sets the period kind and
// period of `periodoSigap` when it names one of the dialog's kinds, locks
// them and the unit, and hides the TCE-MS box. A TCE-MS run (`tag` 1
// four-month period, 2 semester) sets its period kind and, with `varMes`
// from 0, its period, locks them and the unit, and shows the TCE-MS box
// ticked and locked. A run from the list (`tag` 0) leaves them as they are.
void AplicaModoExportacao(ControlesPeriodoRGF &c, bool sigap, int tag, int varMes,
                          const std::optional<PeriodoRGF> &periodoSigap = std::nullopt);
inline void AplicaModoExportacao(ControlesPeriodoRGF &c, bool sigap, const ChamadaRGF &chamada)
{
    AplicaModoExportacao(c, sigap, chamada.Tag, chamada.varMes, chamada.periodoSigap);
}

} // namespace rgf
