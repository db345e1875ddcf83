// Runs a program and writes what it took to a file: "processor seconds, peak kilobytes, exit
// status". The benchmarks start it rather than the program itself: a process keeps as its
// peak memory the largest of its own and of the process it was started from, and this one is
// small, while a benchmark holds its data.
//
//     repquib-bench-measure REPORT OUTPUT PROGRAM [ARGUMENTS...]
//
// The program's standard output goes to OUTPUT ("-" throws it away), its errors are thrown away.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const pid_t child = fork();
    if (child < 0)
        return 3;
    if (child == 0) {
        const char *output = std::strcmp(argv[2], "-") == 0 ? "/dev/null" : argv[2];
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errors = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || errors < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(errors, 2) < 0)
            _exit(126);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return 4;
    }
    std::FILE *report = std::fopen(argv[1], "w");
    if (!report)
        return 5;
    const double seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::fprintf(report, "%.6f %ld %d\n", seconds, usage.ru_maxrss,
                 WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return std::fclose(report) == 0 ? 0 : 5;
}
