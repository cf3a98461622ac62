// The designer's texts file: what it refuses, and that every refusal is a
// csv::Error naming the file, never another exception.
#include <gtest/gtest.h>

#include "tools/gen_gameplay/texts.hpp"

namespace {

TEST(Texts, ABadFileIsRefusedNamingTheFile) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"a\": ", "texts.json: not valid JSON"},
        // A number no double holds: nlohmann's out_of_range, not a parse error.
        {"{\"a\": 1e309}", "texts.json: not valid JSON"},
        {"[\"a\"]", "texts.json: expected an object"},
        {"{\"a\": []}", "texts.json, \"a\": expected a text or a list of texts"},
        {"{\"a\": [\"x\", 2]}", "texts.json, \"a\": expected a text or a list of texts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            gen::Texts::parse(c.text, "texts.json");
            ADD_FAILURE() << "accepted";
        } catch (const gen::csv::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
