#pragma once
// Designer texts as JSON: one object whose keys name the texts. A value is a
// text, or a list of texts. Templates name the values they take in braces
// ("score {score} points"). Every key must be used: a key nobody reads is a
// misspelt one, and the run fails on it rather than drop the designer's text.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/gen_gameplay/csv.hpp"

namespace gen {

class Texts {
public:
    // Throws csv::Error naming the file (and the key) on a bad file.
    static Texts read(const std::filesystem::path& file);
    static Texts parse(const std::string& text, const std::string& file);

    const std::string& text(const std::string& key) const;
    // A list of at least one text.
    const std::vector<std::string>& list(const std::string& key) const;
    // The text at `key` with each {name} replaced by values.at(name); a
    // placeholder without a value fails, naming the ones it may use.
    std::string fill(const std::string& key, const std::map<std::string, std::string>& values) const;
    // Fails on the first key no call above has read.
    void expect_all_used() const;
    const std::string& file() const { return file_; }

private:
    [[noreturn]] void fail(const std::string& key, const std::string& message) const;
    std::string file_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::vector<std::string>> lists_;
    mutable std::set<std::string> used_;
};

}  // namespace gen
