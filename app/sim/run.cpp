#include "app/sim/run.hpp"

#include <fstream>
#include <iostream>
#include <string>

#include "app/sim/console.hpp"

namespace sim {

int run_main(int argc, char** argv, const char* default_content) {
    Options options;
    options.content = default_content;
    std::string script;
    int status = parse_args(argc, argv, options, script, std::cerr);
    if (status >= 0) return status;
    try {
        Console console(options, std::cout);
        if (script == "-") return console.run(std::cin, "-");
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

}  // namespace sim
