#pragma once
// A desktop logout, `kill` or Ctrl+C ask the program to end (SIGTERM,
// SIGINT, SIGHUP): instead of dying where it stands, the program is told on
// its message loop and ends as when its main window closes — the work in
// hand finishes or is abandoned whole, connections close, nothing is left
// half-written.
#include <functional>

namespace w284::ui {

// From now on, the signals run `encerra` on the main thread's message loop
// (once per signal received). Returns false when they cannot be caught.
bool encerraAoReceberSinal(std::function<void()> encerra);

} // namespace w284::ui
