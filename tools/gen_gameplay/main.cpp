// gen-gameplay CONTENT_DIR: writes the gameplay scene "_gamePlay" and the
// templates and assets it uses into the content folder. The output depends
// on nothing but this program, so regenerating is one build step and the
// content check test can compare a fresh run with the committed files.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/gen_gameplay/gameplay.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen-gameplay CONTENT_DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    try {
        gen::Output out;
        gen::generate(out);
        for (const auto& [rel, bytes] : out.files()) {
            fs::path file = root / rel;
            fs::create_directories(file.parent_path());
            std::ofstream f(file, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!f) {
                std::cerr << "gen-gameplay: cannot write " << file.string() << "\n";
                return 1;
            }
        }
        std::cout << "gen-gameplay: wrote " << out.files().size() << " files to " << root.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "gen-gameplay: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
