#pragma once
// w284-bench --rreo and --rgf: a whole report of one period as a user prints
// it from its list — every built annex one after the other, each through its
// whole print run headless (table, stored tables, report and PDF, import
// file), as w284-anexo runs it. Prints each annex's seconds and statements,
// the annexes not built yet, and the whole report's seconds and statements.
//
// In the same run, before and after the prints, it times the floors of the
// engines of the annexes printed (Motores.h: each engine's plain grouped
// scans, for the period printed) and prints the whole report against them:
// on a shared machine the seconds move with the load, the ratio much less.

namespace bench {

struct Ambiente;

// Both return the number of annexes whose print did not reach its end.
int executaRREOCompleto(Ambiente &amb, int bimestre);
// The RGF of the four-month period (1 to 3); annexes V and VI, which print
// the whole exercise, as the RGF list prints them. RREO annex III of the
// period's last bimester is printed first (untimed within the RGF), because
// the RGF annexes take its net current revenue, as they do for a user.
int executaRGFCompleto(Ambiente &amb, int quadrimestre);

// The process's processor seconds (user and system, every thread: the
// embedded database runs inside it). On a shared machine the wall time
// carries the other processes' load; this does not.
double cpuSegundos();

} // namespace bench
