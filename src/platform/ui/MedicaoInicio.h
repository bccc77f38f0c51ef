#pragma once
// Start-up figure of the benchmark: with W284_MEDE_INICIO set, the first
// paint of the main window prints "janela_principal_ms: N" (milliseconds
// since the process started, from the kernel's own start time) on the standard
// output and ends the program. Without it, nothing happens.

class QWidget;

namespace w284::ui {

void instalaMedicaoInicio(QWidget *janelaPrincipal);

// Milliseconds since this process started (-1 when the system does not say).
long long msDesdeInicioDoProcesso();

}  // namespace w284::ui
