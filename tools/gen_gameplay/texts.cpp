/*
 * Loads a JSON object of designer texts into two maps, one for single strings and one for lists,
 * and hands entries out by key. Reading a file ends in the same parse step as text given directly,
 * and bad content is reported as csv::Error naming the file. Successful lookups record their key
 * in the mutable used_ set, even through const methods. The final check for unused keys therefore
 * belongs after the last lookup, or it would reject keys still to be read.
 */
#include "tools/gen_gameplay/texts.hpp"

#include <fstream>
#include <sstream>

namespace gen {

Texts Texts::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw csv::Error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

Texts Texts::parse(const std::string& text, const std::string& file) {
    Texts t;
    t.file_ = file;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a parse error, or a number no double holds
        throw csv::Error(file + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc.is_object()) throw csv::Error(file + ": expected an object of texts keyed by name");
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            t.texts_[key] = value.get<std::string>();
            continue;
        }
        // Refusing an empty list here is what lets list() promise at least one text. Checking the
        // elements also keeps the conversion below, which is outside the try, from throwing a JSON
        // type error.
        bool texts = value.is_array() && !value.empty();
        if (texts)
            for (const auto& v : value) texts = texts && v.is_string();
        if (!texts) t.fail(key, "expected a text or a list of texts");
        t.lists_[key] = value.get<std::vector<std::string>>();
    }
    return t;
}

void Texts::fail(const std::string& key, const std::string& message) const {
    throw csv::Error(file_ + ", \"" + key + "\": " + message);
}

const std::string& Texts::text(const std::string& key) const {
    auto it = texts_.find(key);
    // fail() does not return, so the iterator is dereferenced only when it points at an entry.
    if (it == texts_.end()) fail(key, lists_.count(key) ? "expected a text, not a list" : "missing");
    used_.insert(key);
    return it->second;
}

const std::vector<std::string>& Texts::list(const std::string& key) const {
    auto it = lists_.find(key);
    if (it == lists_.end()) fail(key, texts_.count(key) ? "expected a list of texts, not one text" : "missing");
    used_.insert(key);
    return it->second;
}

std::string Texts::fill(const std::string& key, const std::map<std::string, std::string>& values) const {
    const std::string& pattern = text(key);
    // Only the error message needs this: the names a and b become "{a}, {b}".
    std::string names;
    for (const auto& [name, v] : values) names += (names.empty() ? "{" : ", {") + name + "}";
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '}') fail(key, "a \"}\" without its \"{\"");
        if (pattern[i] != '{') {
            out += pattern[i];
            continue;
        }
        const std::size_t end = pattern.find('}', i);
        if (end == std::string::npos) fail(key, "a \"{\" without its \"}\"");
        const std::string name = pattern.substr(i + 1, end - i - 1);
        auto v = values.find(name);
        if (v == values.end()) fail(key, "unknown placeholder {" + name + "}; it may use " + names);
        out += v->second;
        // The loop's increment then steps past the brace. For "{score} points", i goes from 0 to 6
        // and copying resumes at the space. Inserted values are not scanned again, so braces
        // inside them are kept as they are.
        i = end;
    }
    return out;
}

void Texts::expect_all_used() const {
    for (const auto& [key, v] : texts_)
        if (!used_.count(key)) fail(key, "no such text is shown; check its spelling");
    for (const auto& [key, v] : lists_)
        if (!used_.count(key)) fail(key, "no such text is shown; check its spelling");
}

}  // namespace gen
