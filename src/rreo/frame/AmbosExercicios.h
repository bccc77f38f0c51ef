#pragma once
// The previous exercise's part of a calculation on a thread of its own while
// the current exercise's part runs on the caller's: each reads its own
// database through its own connection, so on two cores a print waits for the
// longer of the two instead of their sum. Neither part may touch the user
// interface or the store: the caller stores what they computed afterwards,
// in its own order.

#include <exception>
#include <functional>
#include <future>

namespace rreo {

struct ErrosExercicios {
    std::exception_ptr anterior, atual;
};

// Runs both parts (`anterior` may be empty) and returns their errors: the
// caller decides which one it reports (run one after the other, the previous
// exercise's part came first).
inline ErrosExercicios AmbosExercicios(const std::function<void()> &anterior, const std::function<void()> &atual)
{
    ErrosExercicios e;
    std::future<void> f;
    if (anterior)
        f = std::async(std::launch::async, anterior);
    try {
        atual();
    } catch (...) {
        e.atual = std::current_exception();
    }
    if (f.valid()) {
        try {
            f.get();
        } catch (...) {
            e.anterior = std::current_exception();
        }
    }
    return e;
}

} // namespace rreo
