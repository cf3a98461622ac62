// mechcity-sim: the headless console. See app/sim/README.md.
#include <fstream>
#include <iostream>

#include "app/sim/console.hpp"

#ifndef MECHCITY_CONTENT_DIR
// Used when the build does not define the directory; being relative, it is then looked up from the
// working directory.
#define MECHCITY_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    sim::Options options;
    options.content = MECHCITY_CONTENT_DIR;
    std::string script;
    int status = sim::parse_args(argc, argv, options, script, std::cerr);
    // A status of zero or more ends the program with that exit code; a negative one means carry
    // on.
    if (status >= 0) return status;
    try {
        sim::Console console(options, std::cout);
        if (script == "-") return console.run(std::cin, "-");
        // The console is built before the script is opened, so a StoreError from its constructor
        // is reported ahead of an unreadable script. Both exit with 2.
        std::ifstream in(script);
        if (!in) {
            std::cerr << "mechcity-sim: cannot read " << script << "\n";
            return 2;
        }
        return console.run(in, script);
    } catch (const engine::StoreError& e) {
        std::cerr << "mechcity-sim: " << e.what() << "\n";
        return 2;
    }
}
