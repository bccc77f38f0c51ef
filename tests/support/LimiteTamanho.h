#pragma once
// A file-size limit on the process stands in for a full disk: the kernel
// refuses a write past it (EFBIG) where a full disk refuses it (ENOSPC),
// with no file system to mount. The limit holds while the object lives.

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class LimiteTamanho
{
public:
    explicit LimiteTamanho(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteTamanho()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    LimiteTamanho(const LimiteTamanho &) = delete;
    LimiteTamanho &operator=(const LimiteTamanho &) = delete;

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};

} // namespace testsupport
