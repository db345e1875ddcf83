/*
 * Runs a registered function behind a wrapper that turns an exception into a skipped result, with
 * the engine's status formatted into readable text first.
 */
#include "bench/benchmark_registration.h"

#include "bench/data_size.h"

#include <firebird/Interface.h>

#include <exception>
#include <string>

namespace repquib::bench {

namespace {

std::string engineMessage(const Firebird::FbException &error)
{
    char text[1024];
    Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
    return "engine error: " + std::string(text);
}

void runReportingErrors(benchmark::State &state, BenchmarkFunction function)
{
    // Holds its own copy of the text, because what() points into an exception that is gone once
    // its handler ends.
    std::string message;
    try {
        function(state);
        return;
    } catch (const Firebird::FbException &error) {
        message = engineMessage(error);
    } catch (const std::exception &error) {
        message = error.what();
    } catch (...) {
        message = "an exception of unknown type";
    }
    state.SkipWithError(message.c_str());
}

} // namespace

benchmark::internal::Benchmark *registerBenchmark(const char *name, BenchmarkFunction function)
{
    benchmark::internal::Benchmark *registered = benchmark::RegisterBenchmark(
        name, [function](benchmark::State &state) { runReportingErrors(state, function); });
    // A chained Iterations() at the registration runs after this and replaces the count.
    if (smallData())
        registered->Iterations(1);
    return registered;
}

} // namespace repquib::bench
