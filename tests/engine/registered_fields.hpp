#pragma once
// Checks that each listed type can be added from data and registers the
// listed field: what scene files and the game write by name.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/reflect/registry.hpp"

namespace engine::test {

struct TypeField {
    const char* type;
    const char* field;
};

inline void expect_registered(std::initializer_list<TypeField> cases) {
    for (const TypeField& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* t = registry().find(c.type);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->create);
        EXPECT_NE(t->field(c.field), nullptr);
    }
}

}  // namespace engine::test
