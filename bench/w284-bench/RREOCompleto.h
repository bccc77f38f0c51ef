#pragma once
// w284-bench --rreo: the whole RREO of one bimester as a user prints it from
// the RREO list — every built annex I to XIV one after the other, each through
// its whole print run headless (table, stored tables, report and PDF, import
// file), as w284-anexo runs it. Prints each annex's seconds and statements,
// the annexes not built yet, and the whole RREO's seconds.

class TSQLConnection;

namespace bench {

// Returns the number of annexes whose print did not reach its end.
int executaRREOCompleto(int bimestre);

} // namespace bench
