#pragma once
// The console program's body, shared by mechcity-sim and the test-only
// console that also knows the fixture types (tests/sim_fixtures): reads the
// arguments, runs the script, returns the exit status. The caller has
// registered the types its content names.
namespace sim {

int run_main(int argc, char** argv, const char* default_content);

}  // namespace sim
