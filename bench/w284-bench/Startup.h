#pragma once
// Launch-to-main-window time of the program, as a user starts it: the family's
// main module (w284-familia, when built) starting W284, offscreen, on scale-1
// demo databases of the given exercise (made once in the temporary folder).
// The program is told to print when its main window is first painted and to
// end (W284_MEDE_INICIO); the time runs from the launch to that line.
//
// Prints "main_window_s" (median wall time of `runs` launches),
// "main_window_process_s" (median of the program's own figure: from its
// process start) and "main_window_runs"; "main_window_error" when it fails.

namespace bench {

void printStartupTimes(int year, int runs = 5);

}  // namespace bench
