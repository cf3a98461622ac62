// gen-gameplay [--data DATA_DIR] CONTENT_DIR: writes the gameplay scene
// "_gamePlay", the menu scenes and the templates and assets they use into the content folder,
// from the designer's data files in DATA_DIR (CONTENT_DIR/data unless given).
// The output depends on nothing but this program and those files, so
// regenerating is one build step and the content check test can compare a
// fresh run in a scratch folder with the committed files.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/gen_gameplay/gameplay.hpp"
#include "tools/gen_gameplay/menus.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path root, data;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--data" && k + 1 < argc)
            data = argv[++k];
        else if (root.empty() && !a.starts_with("--"))
            root = a;
        else
            root.clear(), k = argc;
    }
    if (root.empty()) {
        std::cerr << "usage: gen-gameplay [--data DATA_DIR] CONTENT_DIR\n";
        return 2;
    }
    if (data.empty()) data = root / "data";
    try {
        gen::Output out;
        gen::generate(out, data);
        gen::generate_menus(out, data);
        out.write_under(root);
        std::cout << "gen-gameplay: wrote " << out.files().size() << " files to " << root.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "gen-gameplay: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
