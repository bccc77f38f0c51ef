#pragma once
// The calling thread's processor time, for the few tests that bound how much
// work a step does (a parse done once, a match without backtracking): unlike
// the wall clock, it does not grow with the machine's load.

#include <ctime>

namespace testsupport {

inline long long msProcessadorDaThread()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace testsupport
