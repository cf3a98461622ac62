#include "engine/data/text_file.hpp"

#include <cstdio>
#include <memory>

namespace engine {

bool read_text_file(const std::filesystem::path& file, std::string& out, std::string& error) {
    // One sized read: a scene is most of a megabyte and a load reads a few
    // hundred files, so the stream machinery's per-character copy showed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out.clear();
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        if (const long size = std::ftell(f.get()); size > 0) out.reserve(static_cast<std::size_t>(size));
        std::rewind(f.get());
    }
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) out.append(buf, n);
    if (std::ferror(f.get())) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return true;
}

}  // namespace engine
