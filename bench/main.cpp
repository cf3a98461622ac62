// The benchmarks' main: registers the engine's types, as a program does at
// start-up, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include "engine/engine_types.hpp"

int main(int argc, char** argv) {
    engine::register_engine_types();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
