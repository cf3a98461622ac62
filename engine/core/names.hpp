#pragma once
// Interned names: operation and sequence names compared as small integers on
// hot paths (timed calls, cancel by name).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using NameId = std::uint32_t;
constexpr NameId kNoName = 0;

// The same text always gives the same id; the empty text gives kNoName.
NameId intern(std::string_view name);
// Returns kNoName for a name that was never interned (without interning it).
NameId find_name(std::string_view name);
const std::string& name_text(NameId id);

}  // namespace engine
