// Holds the database engine at a chosen point of its own work, as a very slow disk would: loaded
// into a program (LD_PRELOAD), it stops, for good, the first thread that writes into a file whose
// name ends in REPQUIB_HOLD_WRITES_TO ("/copia.fbk", the backup a rewrite makes; "/novo.fdb", the
// file its restore makes), and makes the file "<that file>.retida" once the thread is held, for the
// test to wait on. Only that thread stops: the program's others go on, as they do while the engine
// works. Each read of a file whose name ends in REPQUIB_SLOW_READS_OF waits REPQUIB_SLOW_READ_MS
// milliseconds first, as on a slow disk, so that work reading all of that file takes long; the file
// "<that file>.outra-linha" is made when a thread other than the first one reads its first page, as
// the engine does when a service (its validation) attaches to the file on a thread of its own. With
// REPQUIB_SLOW_READS_BY set to "others", only the reads of those other threads wait: the work of the
// first reader runs at full speed up to them. It changes nothing else.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool endsWith(const char *text, const char *suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

// Whether the file open as fd has a name ending in the value of the environment variable given,
// and its path.
bool isNamed(int fd, const char *variable, char (&path)[PATH_MAX])
{
    const char *named = std::getenv(variable);
    if (named == nullptr || *named == '\0')
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const long length = ::syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return endsWith(path, named);
}

// Makes the empty file "<path><suffix>" for the test to wait on.
void makeMark(const char *path, const char *suffix)
{
    char mark[PATH_MAX + 16];
    if (std::snprintf(mark, sizeof mark, "%s%s", path, suffix) < static_cast<int>(sizeof mark)) {
        const long made = ::syscall(SYS_openat, AT_FDCWD, mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (made >= 0)
            ::syscall(SYS_close, made);
    }
}

// Stops the calling thread for good when the file open as fd is the one named.
void holdIfNamed(int fd)
{
    char path[PATH_MAX];
    if (!isNamed(fd, "REPQUIB_HOLD_WRITES_TO", path))
        return;
    makeMark(path, ".retida");
    for (;;)
        ::pause();
}

// The first thread that read the file whose reads are slowed, and whether another one was told.
std::atomic<long> firstReader{0};
std::atomic<bool> secondReaderMarked{false};

// Waits as a slow disk would before a read of the file open as fd, when it is the one named.
void slowIfNamed(int fd, off64_t offset)
{
    char path[PATH_MAX];
    if (!isNamed(fd, "REPQUIB_SLOW_READS_OF", path))
        return;
    const long thread = ::syscall(SYS_gettid);
    long first = 0;
    const bool firstReads = firstReader.compare_exchange_strong(first, thread) || first == thread;
    if (!firstReads && offset == 0 && !secondReaderMarked.exchange(true))
        makeMark(path, ".outra-linha");
    const char *by = std::getenv("REPQUIB_SLOW_READS_BY");
    if (firstReads && by != nullptr && std::strcmp(by, "others") == 0)
        return;
    const char *wait = std::getenv("REPQUIB_SLOW_READ_MS");
    const long ms = wait == nullptr ? 0 : std::strtol(wait, nullptr, 10);
    if (ms <= 0)
        return;
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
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

ssize_t pread(int fd, void *buffer, size_t size, off_t offset)
{
    slowIfNamed(fd, offset);
    static const auto real = next<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return real(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void *buffer, size_t size, off64_t offset)
{
    slowIfNamed(fd, offset);
    static const auto real = next<ssize_t (*)(int, void *, size_t, off64_t)>("pread64");
    return real(fd, buffer, size, offset);
}

ssize_t writev(int fd, const struct iovec *parts, int count)
{
    holdIfNamed(fd);
    static const auto real = next<ssize_t (*)(int, const struct iovec *, int)>("writev");
    return real(fd, parts, count);
}

} // extern "C"
