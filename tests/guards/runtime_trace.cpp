// Records what a process takes from the system as it runs, for scripts/check-deps.py: the programs
// started, the shared objects it asks for by their path once started (Qt's plugins, the database
// engine's, Python's extension modules), the fonts, translations and Python modules opened, and the
// other files it reads from the system's folders (the certificate store TLS trusts, the engine's
// configuration, the type database). Loaded into every process of a test run both as
// LD_PRELOAD (the program and the opens and starts it makes) and as LD_AUDIT (the loads, which the
// dynamic linker makes without calling any function another library could stand in for). Each
// record is one line, "<kind>\t<absolute path>", appended to the file "trace" of the folder named by
// REPQUIB_RUNTIME_TRACE; nothing is recorded without it. It changes nothing a process does.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Appends a record with one write, which O_APPEND keeps whole among those of other processes.
// Made with system calls only, so that no function this file stands in for is called again.
void record(const char *kind, const char *path)
{
    const char *folder = std::getenv("REPQUIB_RUNTIME_TRACE");
    if (folder == nullptr || *folder == '\0' || path == nullptr || *path == '\0')
        return;
    const int savedErrno = errno;
    char line[PATH_MAX * 2 + 64];
    char cwd[PATH_MAX];
    const char *separator = "";
    const char *base = "";
    if (path[0] != '/' && ::syscall(SYS_getcwd, cwd, sizeof cwd) > 0) {
        base = cwd;
        separator = "/";
    }
    const int length = std::snprintf(line, sizeof line, "%s\t%s%s%s\n", kind, base, separator, path);
    char file[PATH_MAX];
    if (length > 0 && static_cast<size_t>(length) < sizeof line
        && std::snprintf(file, sizeof file, "%s/trace", folder) < static_cast<int>(sizeof file)) {
        const long fd = ::syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const long written = ::syscall(SYS_write, fd, line, static_cast<size_t>(length));
            ::syscall(SYS_close, fd);
        }
    }
    errno = savedErrno;
}

bool endsWith(const char *text, const char *suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

// Whether the path lies in a folder whose files a package installs or its installation makes.
bool inSystemFolder(const char *path)
{
    for (const char *folder : {"/etc/", "/usr/", "/opt/"}) {
        if (std::strncmp(path, folder, std::strlen(folder)) == 0)
            return true;
    }
    return false;
}

// A shared object read as a file (Qt reads a plugin's metadata so); its load is what counts.
bool sharedObject(const char *path)
{
    const char *name = std::strrchr(path, '/');
    for (const char *found = std::strstr(name != nullptr ? name : path, ".so"); found != nullptr;
         found = std::strstr(found + 1, ".so")) {
        if (found[3] == '\0' || found[3] == '.')
            return true;
    }
    return false;
}

bool regularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The kind of a file opened for reading that the run takes from a package; nullptr for others.
const char *openedKind(const char *path, int fd)
{
    if (path == nullptr)
        return nullptr;
    for (const char *suffix : {".ttf", ".otf", ".ttc", ".otc", ".pfb", ".pfa", ".pcf", ".pcf.gz", ".woff", ".woff2"}) {
        if (endsWith(path, suffix))
            return "font";
    }
    if (endsWith(path, ".qm"))
        return "translation";
    if (endsWith(path, ".py") || endsWith(path, ".pyc"))
        return "python";
    if (inSystemFolder(path) && !sharedObject(path) && regularFile(fd))
        return "data";
    return nullptr;
}

void recordOpen(const char *path, int flags, long result)
{
    if (result >= 0 && (flags & O_ACCMODE) == O_RDONLY)
        if (const char *kind = openedKind(path, static_cast<int>(result)))
            record(kind, path);
}

void recordFopen(const char *path, const char *mode, FILE *result)
{
    if (result != nullptr && mode != nullptr && mode[0] == 'r' && std::strchr(mode, '+') == nullptr)
        if (const char *kind = openedKind(path, ::fileno(result)))
            record(kind, path);
}

// A program about to be started; one named without a folder as execvp and posix_spawnp find it in
// PATH. Only one that can be run is recorded: a caller that tries several (Python's subprocess
// tries each folder of PATH itself) runs the first of those.
void recordStart(const char *program, bool searched)
{
    if (program == nullptr)
        return;
    if (!searched || std::strchr(program, '/') != nullptr) {
        if (::access(program, X_OK) == 0)
            record("exec", program);
        return;
    }
    const char *path = std::getenv("PATH");
    if (path == nullptr)
        path = "/usr/local/bin:/usr/bin:/bin";
    char candidate[PATH_MAX];
    while (*path != '\0') {
        const char *end = std::strchr(path, ':');
        const size_t length = end != nullptr ? static_cast<size_t>(end - path) : std::strlen(path);
        const int written = std::snprintf(candidate, sizeof candidate, "%.*s/%s", static_cast<int>(length), path, program);
        if (written > 0 && static_cast<size_t>(written) < sizeof candidate && ::access(candidate, X_OK) == 0) {
            record("exec", candidate);
            return;
        }
        path += length;
        if (*path == ':')
            ++path;
    }
}

template <class Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// Each process records the program it runs, also one started without the calls below (by a
// library's own system calls, or a shell's).
[[gnu::constructor]] void recordProgram()
{
    char program[PATH_MAX];
    const long length = ::syscall(SYS_readlinkat, AT_FDCWD, "/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
        record("exec", program);
    }
}

// Past the start-up: the objects loaded from then on are loaded on request (dlopen).
bool g_started = false;

} // namespace

extern "C" {

// The opens: each under the names a program may call it by (the _2 ones are those of programs
// built with _FORTIFY_SOURCE).
int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    const int fd = real(path, flags, mode);
    recordOpen(path, flags, fd);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    const int fd = real(path, flags, mode);
    recordOpen(path, flags, fd);
    return fd;
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    const int fd = real(folder, path, flags, mode);
    if (folder == AT_FDCWD || path[0] == '/')
        recordOpen(path, flags, fd);
    return fd;
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    const int fd = real(folder, path, flags, mode);
    if (folder == AT_FDCWD || path[0] == '/')
        recordOpen(path, flags, fd);
    return fd;
}

int __open_2(const char *path, int flags)
{
    static const auto real = next<int (*)(const char *, int)>("__open_2");
    const int fd = real(path, flags);
    recordOpen(path, flags, fd);
    return fd;
}

int __open64_2(const char *path, int flags)
{
    static const auto real = next<int (*)(const char *, int)>("__open64_2");
    const int fd = real(path, flags);
    recordOpen(path, flags, fd);
    return fd;
}

FILE *fopen(const char *path, const char *mode)
{
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen");
    FILE *file = real(path, mode);
    recordFopen(path, mode, file);
    return file;
}

FILE *fopen64(const char *path, const char *mode)
{
    static const auto real = next<FILE *(*)(const char *, const char *)>("fopen64");
    FILE *file = real(path, mode);
    recordFopen(path, mode, file);
    return file;
}

// The starts, recorded before they are made (a successful one does not return).
int execve(const char *path, char *const argv[], char *const envp[]) noexcept
{
    recordStart(path, false);
    static const auto real = next<int (*)(const char *, char *const[], char *const[])>("execve");
    return real(path, argv, envp);
}

int execv(const char *path, char *const argv[]) noexcept
{
    recordStart(path, false);
    static const auto real = next<int (*)(const char *, char *const[])>("execv");
    return real(path, argv);
}

int execvp(const char *file, char *const argv[]) noexcept
{
    recordStart(file, true);
    static const auto real = next<int (*)(const char *, char *const[])>("execvp");
    return real(file, argv);
}

int execvpe(const char *file, char *const argv[], char *const envp[]) noexcept
{
    recordStart(file, true);
    static const auto real = next<int (*)(const char *, char *const[], char *const[])>("execvpe");
    return real(file, argv, envp);
}

int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions, const posix_spawnattr_t *attributes,
                char *const argv[], char *const envp[])
{
    recordStart(path, false);
    static const auto real = next<int (*)(pid_t *, const char *, const posix_spawn_file_actions_t *,
                                          const posix_spawnattr_t *, char *const[], char *const[])>("posix_spawn");
    return real(pid, path, actions, attributes, argv, envp);
}

int posix_spawnp(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions, const posix_spawnattr_t *attributes,
                 char *const argv[], char *const envp[])
{
    recordStart(file, true);
    static const auto real = next<int (*)(pid_t *, const char *, const posix_spawn_file_actions_t *,
                                          const posix_spawnattr_t *, char *const[], char *const[])>("posix_spawnp");
    return real(pid, file, actions, attributes, argv, envp);
}

// The dynamic linker's audit interface (rtld-audit(7)).
unsigned int la_version(unsigned int)
{
    return LAV_CURRENT;
}

void la_preinit(uintptr_t *)
{
    g_started = true;
}

// A load asked for by its path, as Qt and the database engine load their plugins and Python its
// extension modules, is recorded. One asked for by a bare name is left to the libraries' own
// dependencies (a plugin's libraries come with its package) or is a probe of something the caller
// does without (Qt's X11 cursor themes, a name service module the system's configuration lists).
char *la_objsearch(const char *name, uintptr_t *, unsigned int flag)
{
    if (g_started && flag == LA_SER_ORIG && name != nullptr && std::strchr(name, '/') != nullptr)
        record("object", name);
    return const_cast<char *>(name);
}

} // extern "C"
