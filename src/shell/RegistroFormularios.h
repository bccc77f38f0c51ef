#pragma once

// The forms that the main window opens but that live in the layers above the
// shell (report lists, annex dialogs, exports). Those layers register a maker
// under the form's component name at program start (src/app/main.cpp); the
// main window asks here. A name nobody registered opens a placeholder window
// that says what will be there.
//
// Names of MDI children: "FrmMenuRREO", "FrmMenuRGF", "FrmMenuARF",
// "FrmMenuAMF", "FrmDigita", "FormWEB".
// Names of actions (modal forms and their preparation, run with the main
// window as owner): "FrmparamRCL", "FrmparamRCL_mes", "FrmSigapRO",
// "FrmSigapRO2014", "FrmLRFTransparenciaMS", "FrmAnexo101siconfi.Imprimir",
// "FrmAnexo101siconfi.Planilha", "BTN_NET".

#include <QString>

#include <functional>

class QWidget;

namespace formularios {

// Makes a widget that the main window turns into a maximised MDI child; the
// child is freed when closed.
using FabricaMdi = std::function<QWidget *()>;
// Runs a modal form (created, shown and freed inside) with `dono` as owner.
using Acao = std::function<void(QWidget *dono)>;

void REGISTRA_MDI(const QString &nome, FabricaMdi fabrica);
void REGISTRA_ACAO(const QString &nome, Acao acao);
// Empty functions when not registered.
FabricaMdi FABRICA_MDI(const QString &nome);
Acao ACAO(const QString &nome);
void LIMPA_REGISTRO(); // tests

// What each placeholder says will be there.
QString DESCRICAO_FORMULARIO(const QString &nome);

} // namespace formularios
