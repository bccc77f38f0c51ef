#pragma once

// Switching a data-entry form between browsing and editing: its input
// controls are enabled with the edit background (or disabled on the button
// face), plain edits and memos emptied and numeric edits set to 0; the
// include/change/delete/search buttons follow the inputs and the confirm and
// cancel buttons do the opposite. A form placed inside the main window (not
// an MDI child) also switches the main window's menus, buttons and group bar,
// so that nothing else is opened while it is being edited.
//
// Kinds, in Qt terms: data-aware controls are those whose dynamic property
// "DataField" names a field (their text belongs to the record and is kept);
// QToolButton is the speed button, QPushButton the bitmap button; buttons are
// known by their objectName, as the family names them (case ignored).

class QWidget;

void HABILITA_EDICAO(QWidget *form);
void DESABILITA_EDICAO(QWidget *form);
