#pragma once

#include <benchmark/benchmark.h>

namespace repquib::bench {

using BenchmarkFunction = void (*)(benchmark::State &);

// Registers a benchmark under its name. An exception out of it (the engine's, the system's or
// any other) ends it with State::SkipWithError and its message, so the error shows in the
// results and the next benchmark runs. In a smoke run (bench/data_size.h) it makes one iteration.
benchmark::internal::Benchmark *registerBenchmark(const char *name, BenchmarkFunction function);

} // namespace repquib::bench

// Use as BENCHMARK: REPQUIB_BENCHMARK(BM_Name)->Unit(benchmark::kMillisecond);
#define REPQUIB_BENCHMARK(function)                                                                                    \
    [[maybe_unused]] ::benchmark::internal::Benchmark *const function##Registration =                                  \
        ::repquib::bench::registerBenchmark(#function, function)
