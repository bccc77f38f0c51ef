#pragma once
// What an RGF dialog mirrors of its print run. The run keeps these values so
// that the batch exports and the tests drive it without widgets; the dialogs
// copy them to their controls and back (TFormControlesRGF).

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

} // namespace rgf
