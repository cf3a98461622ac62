// check-layers: refuses an #include that goes against the build's layers.
//
//   check-layers RULES ROOT [--stamp FILE]
//
// RULES is a layers file (tools/check_layers/layers.txt describes the
// format); ROOT is the source root every include is written from. Each
// source file under a unit's folders is read, and every #include "..." that
// names a file of another unit must name one the unit may include. A wrong
// one is reported as
//
//   engine/core/x.cpp:3: engine/core/x.cpp includes game/y.hpp: the engine core may not include the game
//
// and the program exits 1. With --stamp, FILE is written when all is well,
// so the build reruns the check only when a source changes.
//
// Linking alone cannot catch this: every include is written from the source
// root, so any library sees every header.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Unit {
    std::string name;
    std::string description;
    std::vector<std::string> folders;  // "engine/kits/*" keeps the star
    std::vector<std::string> allowed;
    int line = 0;
};

// Where a file belongs: its unit, and for a starred folder which subfolder.
struct Place {
    const Unit* unit = nullptr;
    std::string instance;  // the subfolder of a starred folder, or empty
};

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::string> split_bars(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '|') {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

// Reads the rules; on a bad line returns nullopt with `error` naming it.
std::optional<std::vector<Unit>> read_rules(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::vector<Unit> units;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        auto parts = split_bars(t);
        std::string where = file.string() + ":" + std::to_string(n) + ": ";
        if (parts.size() != 4) {
            error = where + "expected \"unit | description | folders | may include\"";
            return std::nullopt;
        }
        Unit u{parts[0], parts[1], words(parts[2]), words(parts[3]), n};
        if (u.name.empty() || words(u.name).size() != 1) {
            error = where + "the unit needs a one-word name";
            return std::nullopt;
        }
        if (u.description.empty()) {
            error = where + "unit \"" + u.name + "\" needs a description";
            return std::nullopt;
        }
        if (u.folders.empty()) {
            error = where + "unit \"" + u.name + "\" has no folder";
            return std::nullopt;
        }
        for (const auto& other : units)
            if (other.name == u.name) {
                error = where + "unit \"" + u.name + "\" is named twice";
                return std::nullopt;
            }
        units.push_back(std::move(u));
    }
    for (const auto& u : units)
        for (const auto& a : u.allowed)
            if (std::none_of(units.begin(), units.end(), [&](const Unit& x) { return x.name == a; })) {
                error = file.string() + ":" + std::to_string(u.line) + ": unit \"" + u.name +
                        "\" may include \"" + a + "\", which is no unit";
                return std::nullopt;
            }
    return units;
}

// The unit of a root-relative path (generic form, '/' separated), by the
// longest folder that holds it.
Place place_of(const std::vector<Unit>& units, const std::string& path) {
    Place best;
    std::size_t best_len = 0;
    for (const auto& u : units) {
        for (const auto& f : u.folders) {
            bool starred = f.size() > 2 && f.compare(f.size() - 2, 2, "/*") == 0;
            std::string base = starred ? f.substr(0, f.size() - 2) : f;
            if (path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0 || path[base.size()] != '/')
                continue;
            std::string rest = path.substr(base.size() + 1);
            std::string instance;
            std::size_t len = base.size();
            if (starred) {
                auto slash = rest.find('/');
                if (slash == std::string::npos) continue;  // a file beside the subfolders is not in one
                instance = rest.substr(0, slash);
                len += 1 + instance.size();
            }
            if (len > best_len) {
                best_len = len;
                best = Place{&u, instance};
            }
        }
    }
    return best;
}

bool is_source(const fs::path& p) {
    auto e = p.extension().string();
    return e == ".cpp" || e == ".hpp" || e == ".h" || e == ".cc" || e == ".inl";
}

// The quoted includes of a file, with their line numbers.
std::vector<std::pair<int, std::string>> includes_of(const fs::path& file) {
    std::vector<std::pair<int, std::string>> out;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        auto q1 = line.find('"', i + 7);
        if (q1 == std::string::npos) continue;  // <library> headers are the linker's business
        auto q2 = line.find('"', q1 + 1);
        if (q2 == std::string::npos) continue;
        out.emplace_back(n, line.substr(q1 + 1, q2 - q1 - 1));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string stamp;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--stamp" && i + 1 < args.size()) {
            stamp = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    if (args.size() != 2) {
        std::cerr << "usage: check-layers RULES ROOT [--stamp FILE]\n";
        return 2;
    }
    std::string error;
    auto units = read_rules(args[0], error);
    if (!units) {
        std::cerr << "check-layers: " << error << "\n";
        return 2;
    }
    const fs::path root = args[1];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::cerr << "check-layers: " << root.string() << ": no such folder\n";
        return 2;
    }

    // Every file under every unit's folders, once, in a stable order.
    std::vector<std::string> files;
    for (const auto& u : *units)
        for (auto f : u.folders) {
            if (f.size() > 2 && f.compare(f.size() - 2, 2, "/*") == 0) f.resize(f.size() - 2);
            fs::path dir = root / f;
            if (!fs::is_directory(dir, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
                if (it->is_regular_file() && is_source(it->path()))
                    files.push_back(fs::relative(it->path(), root).generic_string());
        }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    int wrong = 0;
    for (const auto& file : files) {
        Place from = place_of(*units, file);
        if (!from.unit) continue;
        for (const auto& [line, inc] : includes_of(root / file)) {
            // Written from the root as a rule; a bare name next to the file is
            // the file's own folder.
            std::string target = inc;
            fs::path beside = (root / file).parent_path() / inc;
            if (!fs::exists(root / inc, ec) && fs::exists(beside, ec))
                target = fs::relative(beside, root).lexically_normal().generic_string();
            Place to = place_of(*units, target);
            if (!to.unit) continue;  // outside every unit (a generated header, a library's own)
            bool ok;
            if (to.unit == from.unit)
                ok = to.instance == from.instance;
            else
                ok = std::find(from.unit->allowed.begin(), from.unit->allowed.end(), to.unit->name) !=
                     from.unit->allowed.end();
            if (ok) continue;
            ++wrong;
            std::string why = to.unit == from.unit ? from.unit->description + " may not include another (" +
                                                         to.instance + ")"
                                                   : from.unit->description + " may not include " + to.unit->description;
            std::cerr << file << ":" << line << ": " << file << " includes " << inc << ": " << why << "\n";
        }
    }
    if (wrong) {
        std::cerr << "check-layers: " << wrong << " include" << (wrong == 1 ? "" : "s")
                  << " against the layers in " << args[0] << "\n";
        return 1;
    }
    if (!stamp.empty()) std::ofstream(stamp) << files.size() << " files checked\n";
    return 0;
}
