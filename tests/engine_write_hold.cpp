// Holds the database engine at a chosen point of its own work, as a very slow disk would: loaded
// into a program (LD_PRELOAD), it stops, for good, the first thread that writes into a file whose
// name ends in REPQUIB_HOLD_WRITES_TO ("/copia.fbk", the backup a rewrite makes; "/novo.fdb", the
// file its restore makes), and makes the file "<that file>.retida" once the thread is held, for the
// test to wait on. Only that thread stops: the program's others go on, as they do while the engine
// works. It changes nothing else.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool endsWith(const char *text, const char *suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

// Stops the calling thread for good when the file open as fd is the one named.
void holdIfNamed(int fd)
{
    const char *named = std::getenv("REPQUIB_HOLD_WRITES_TO");
    if (named == nullptr || *named == '\0')
        return;
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const long length = ::syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    if (!endsWith(path, named))
        return;
    char mark[PATH_MAX + 16];
    if (std::snprintf(mark, sizeof mark, "%s.retida", path) < static_cast<int>(sizeof mark)) {
        const long made = ::syscall(SYS_openat, AT_FDCWD, mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (made >= 0)
            ::syscall(SYS_close, made);
    }
    for (;;)
        ::pause();
}

template <class Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *buffer, size_t size)
{
    holdIfNamed(fd);
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    return real(fd, buffer, size);
}

ssize_t pwrite(int fd, const void *buffer, size_t size, off_t offset)
{
    holdIfNamed(fd);
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return real(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t size, off64_t offset)
{
    holdIfNamed(fd);
    static const auto real = next<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
    return real(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    holdIfNamed(fd);
    static const auto real = next<ssize_t (*)(int, const struct iovec *, int)>("writev");
    return real(fd, parts, count);
}

} // extern "C"
