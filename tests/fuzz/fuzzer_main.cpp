// libFuzzer's entry for one harness, chosen at build time (FUZZ_HARNESS).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/harnesses.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FUZZ_HARNESS(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
