#pragma once

// The program's own icons, drawn at run time so no image file travels with
// the program: the family mark for every window (title bars, the task bar and
// the corner of the menu bar when an MDI child is maximised) and a light exit
// icon for the black top band.

#include <QIcon>

QIcon ICONE_PROGRAMA();
QIcon ICONE_SAIR_CLARO();
