// mechcity-sim: the headless console. See app/sim/README.md.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/sim/console.hpp"

#ifndef MECHCITY_CONTENT_DIR
#define MECHCITY_CONTENT_DIR "content"
#endif

namespace {

// A folder "opens" as a stream that reads nothing, which would pass as an
// empty script; a device may never end. Only a regular file is a script.
bool is_script_file(const std::string& script) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(script, ec)) return true;
    std::cerr << "mechcity-sim: " << script
              << (std::filesystem::exists(script, ec) ? " is not a regular file" : " does not exist")
              << " (give a script file, or - for standard input)\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    options.content = MECHCITY_CONTENT_DIR;
    std::string script;
    int status = sim::parse_args(argc, argv, options, script, std::cerr);
    if (status >= 0) return status;
    std::ifstream in;
    if (script != "-") {
        if (!is_script_file(script)) return 2;
        in.open(script);
        if (!in) {
            std::cerr << "mechcity-sim: cannot read " << script << "\n";
            return 2;
        }
    }
    try {
        sim::Console console(options, std::cout);
        if (script == "-") return console.run(std::cin, "-");
        return console.run(in, script);
    } catch (const engine::StoreInUse& e) {
        // Another run holds this store: say so with a status of its own.
        std::cerr << "mechcity-sim: " << e.what() << "\n";
        return 4;
    } catch (const engine::StoreError& e) {
        std::cerr << "mechcity-sim: " << e.what() << "\n";
        return 2;
    }
}
