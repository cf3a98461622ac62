#include "app/sim/run.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/sim/console.hpp"
#include "engine/store/store_journal.hpp"

namespace sim {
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

// After a kill: the store must open cleanly (its integrity check runs on
// open) and hold every write the journal says was acknowledged. One key may
// hold a newer value than the journal: the write committed in the instant
// before the kill, whose journal line never came.
int check_journal(const Options& options) {
    if (options.store.empty()) {
        std::cerr << "mechcity-sim: --check-journal needs --store\n";
        return 2;
    }
    std::string error;
    const auto journal = engine::StoreJournal::read(options.check_journal, error);
    if (!journal) {
        std::cerr << "mechcity-sim: " << error << "\n";
        return 2;
    }
    const auto store = engine::SettingsStore::open(options.store);
    for (const auto& n : store->notices()) std::cout << "store: " << n << "\n";
    const auto diffs = engine::StoreJournal::differences(*journal, *store);
    for (const auto& d : diffs) std::cout << "journal: " << d << "\n";
    const bool ok = store->notices().empty() && diffs.size() <= 1;
    std::cout << (ok ? "store intact: " : "STORE DAMAGED: ") << journal->last.size() << " keys, " << journal->lines
              << " acknowledged writes, " << diffs.size() << " in flight\n";
    return ok ? 0 : 1;
}

}  // namespace


int run_main(int argc, char** argv, const char* default_content) {
    Options options;
    options.content = default_content;
    std::string script;
    int status = parse_args(argc, argv, options, script, std::cerr);
    if (status >= 0) return status;
    if (!options.check_journal.empty()) {
        try {
            return check_journal(options);
        } catch (const engine::StoreError& e) {
            std::cerr << "mechcity-sim: " << e.what() << "\n";
            return 1;
        }
    }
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
        Console console(options, std::cout);
        std::unique_ptr<engine::StoreJournal> journal;
        if (!options.store_journal.empty()) journal = engine::StoreJournal::attach(console.store(), options.store_journal);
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

}  // namespace sim
