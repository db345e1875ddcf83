#include "tests/page_write_kill.h"

#include <atomic>
#include <csignal>

#include <dlfcn.h>
#include <sys/types.h>

namespace {

// The writes left before the kill; 0 when none is coming.
std::atomic<int> writesLeft{0};

} // namespace

namespace repquib::testing {

void killAtPageWrite(int write)
{
    writesLeft = write;
}

} // namespace repquib::testing

// Found before the C library's by the engine, which is loaded into the program later: every
// write of it passes here.
extern "C" ssize_t pwrite64(int fd, const void *buffer, size_t size, off_t offset)
{
    using Write = ssize_t (*)(int, const void *, size_t, off_t);
    static const auto write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    if (writesLeft.load() > 0 && --writesLeft == 0)
        std::raise(SIGKILL);
    return write(fd, buffer, size, offset);
}
