// Every loader's harness over every file of its corpus, in the sanitized
// debug build: the seeds the fuzzers start from and every input that once
// broke a loader. A crash or a sanitizer report fails the run; an input that
// makes a harness throw fails its case here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/harnesses.hpp"

namespace fuzz {
// CTest lists each case by the harness's name, not its bytes.
void PrintTo(const Harness& h, std::ostream* os) { *os << h.name; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CorpusReplay : public testing::TestWithParam<fuzz::Harness> {};

TEST_P(CorpusReplay, EveryKeptInputLoadsOrIsRefused) {
    fuzz::init();
    const fs::path dir = fs::path(MECHCITY_FIXTURE_DIR) / "fuzz_corpus" / GetParam().name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        SCOPED_TRACE(e.path().filename().string());
        ++files;
        try {
            GetParam().run(read(e.path()));
        } catch (const std::exception& ex) {
            ADD_FAILURE() << "threw: " << ex.what();
        } catch (...) {
            ADD_FAILURE() << "threw something that is not an exception";
        }
    }
    EXPECT_GT(files, 0u) << "an empty corpus tests nothing";
    // The harness must hold up to what a truncation leaves: nothing at all.
    GetParam().run("");
}

INSTANTIATE_TEST_SUITE_P(Loaders, CorpusReplay, testing::ValuesIn(fuzz::harnesses()),
                         [](const testing::TestParamInfo<fuzz::Harness>& info) { return std::string(info.param.name); });

}  // namespace
