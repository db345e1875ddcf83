// The reader of workbooks: started by the program for one file, it parses the first worksheet
// and writes the answer to its standard output line by line as it reads, then ends. Whatever a
// damaged file does to the parsers (an abort, a read out of bounds, a run without end) happens
// in this short-lived process, never in the program.
#include "platform/spreadsheet_parser.h"
#include "platform/spreadsheet_wire.h"

#include <QFile>

#include <cstdio>

#include <sys/resource.h>

namespace {

// A file that makes the parsers run away costs this process, and no more than this.
void limitResources()
{
    const auto limit = [](int resource, rlim_t value) {
        const rlimit wanted{value, value};
        setrlimit(resource, &wanted);
    };
    limit(RLIMIT_CORE, 0);       // no core file of a crash on a damaged file
    limit(RLIMIT_CPU, 15);       // seconds; the program stops it after 10
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer of the test build reserves far more address space than it uses.
    limit(RLIMIT_AS, rlim_t(repquib::kReaderMemoryBytes));
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    limitResources();
    if (argc != 2)
        return 2;
    repquib::SpreadsheetAnswerWriter answer([](QByteArrayView bytes) {
        return std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stdout)
               == static_cast<std::size_t>(bytes.size());
    });
    const auto end = repquib::parseSpreadsheet(QFile::decodeName(argv[1]), answer);
    const bool written = std::visit([&answer](const auto &last) { return answer.finish(last); }, end);
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
