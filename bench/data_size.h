#pragma once

namespace repquib::bench {

// The benchmarks run on their full data unless REPQUIB_BENCH_SMALL is set to anything but
// "0": the smoke run, which only shows that every benchmark and its twin still run, on
// data small enough for the unoptimised test build.
bool smallData();

// A count of the benchmark's data: `full`, or `small` in a smoke run.
int dataSize(int full, int small);

// The iterations a benchmark asks for: `full`, or one in a smoke run.
int iterations(int full);

} // namespace repquib::bench
