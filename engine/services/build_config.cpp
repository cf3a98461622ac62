/*
 * Turns JSON text into a BuildConfig, checking each field it reads, and answers lookups of ad
 * units by name or kind. load_build_config reads the file and passes its text to
 * parse_build_config, which reads fields through a Reader and leaves each ad kind's settings to
 * read_kind. The first bad field throws a ConfigError, so a caller gets a full configuration or
 * none. Unknown fields are refused inside ad_network but passed over at the top level.
 */
#include "engine/services/build_config.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/json_read.hpp"

namespace engine {

// An unknown name gives an empty text, just as a unit configured as empty does, so callers cannot
// tell the two apart.
std::string BuildConfig::unit(const std::string& name) const {
    auto it = ad_units.find(name);
    return it == ad_units.end() ? std::string() : it->second;
}

// Looks up by the kind's word, the same words parse_build_config demands of the test_units keys.
// Not every kind has to be listed; an unlisted one gives an empty text.
std::string BuildConfig::test_unit(AdKind kind) const {
    auto it = test_units.find(to_string(kind));
    return it == test_units.end() ? std::string() : it->second;
}

namespace {

using nlohmann::json;

// Holds the file name by reference, so the name must outlive the reader.
struct Reader {
    const std::string& file;
    // Never returns, so the checks below can use the value straight after a failed test would have
    // thrown.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw ConfigError(file + ": " + field + ": " + what);
    }
    // `path` is a prefix with its own closing dot: "ad_network.reward." and "type" report as
    // "ad_network.reward.type". The presence test comes first because indexing a const object by
    // an absent key is undefined.
    std::string string(const json& obj, const char* key, const std::string& path) const {
        if (!obj.contains(key)) fail(path + key, "missing");
        if (!obj[key].is_string()) fail(path + key, "expected a text");
        return obj[key].get<std::string>();
    }
    double number(const json& v, const std::string& field) const {
        if (!v.is_number()) fail(field, "expected a number");
        return v.get<double>();
    }
    std::map<std::string, std::string> strings(const json& obj, const char* key) const {
        if (!obj.contains(key)) fail(key, "missing");
        if (!obj[key].is_object()) fail(key, "expected an object of texts");
        std::map<std::string, std::string> out;
        for (auto& [k, v] : obj[key].items()) {
            if (!v.is_string()) fail(std::string(key) + "." + k, "expected a text");
            out[k] = v.get<std::string>();
        }
        return out;
    }
};

// Starts from the defaults of AdKindBehaviour, so a key left out keeps its default.
AdKindBehaviour read_kind(const Reader& r, const json& j, const std::string& path) {
    AdKindBehaviour b;
    if (!j.is_object()) r.fail(path, "expected an object");
    for (auto& [k, v] : j.items()) {
        const std::string field = path + "." + k;
        if (k == "fill") {
            b.fill = r.number(v, field);
            if (b.fill < 0 || b.fill > 1) r.fail(field, "expected a share from 0 to 1");
        } else if (k == "latency") {
            if (!v.is_array() || v.size() != 2) r.fail(field, "expected [MIN, MAX] in seconds");
            b.latency_min = r.number(v[0], field + "[0]");
            b.latency_max = r.number(v[1], field + "[1]");
            // Equal bounds pass: [0.5, 0.5] is a fixed latency, while [2, 1] is refused.
            if (b.latency_min < 0 || b.latency_max < b.latency_min)
                r.fail(field, "expected 0 <= MIN <= MAX seconds");
        } else if (k == "failure_texts") {
            if (!v.is_array() || v.empty()) r.fail(field, "expected a list of one or more texts");
            // The file's texts replace the default ones instead of joining them.
            b.failure_texts.clear();
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string()) r.fail(field + "[" + std::to_string(i) + "]", "expected a text");
                b.failure_texts.push_back(v[i].get<std::string>());
            }
        } else {
            r.fail(field, "unknown field");
        }
    }
    return b;
}

}  // namespace

BuildConfig parse_build_config(const std::string& text, const std::string& file_name) {
    Reader r{file_name};
    json j;
    std::string error;
    if (!json_read::parse(file_name, text, j, error)) throw ConfigError(error);
    if (!j.is_object()) r.fail("(top)", "expected an object");
    BuildConfig c;
    c.app_id = r.string(j, "app_id", "");
    c.ad_units = r.strings(j, "ad_units");
    c.test_units = r.strings(j, "test_units");
    for (auto& [k, v] : c.test_units) {
        AdKind kind;
        if (!ad_kind_from(k, kind)) r.fail("test_units." + k, "not an ad kind (banner, interstitial, rewarded, app_open)");
    }
    c.store_page = r.string(j, "store_page", "");
    c.maker_listing = r.string(j, "maker_listing", "");
    c.privacy_policy = r.string(j, "privacy_policy", "");
    c.terms = r.string(j, "terms", "");
    // Optional, unlike the fields above, but it may not be empty when given.
    if (j.contains("product_name")) {
        c.product_name = r.string(j, "product_name", "");
        if (c.product_name.empty()) r.fail("product_name", "expected a name, not an empty text");
    }
    if (j.contains("ad_network")) {
        const json& n = j["ad_network"];
        if (!n.is_object()) r.fail("ad_network", "expected an object");
        for (auto& [k, v] : n.items()) {
            const std::string field = "ad_network." + k;
            if (k == "seed") {
                // Takes 7 but refuses -1 and 7.0, since only an unsigned integer value passes.
                if (!v.is_number_unsigned()) r.fail(field, "expected a whole number 0 or more");
                c.ad_network.seed = v.get<std::uint64_t>();
            } else if (k == "video_seconds" || k == "close_countdown_seconds") {
                double s = r.number(v, field);
                if (s < 0) r.fail(field, "expected seconds, 0 or more");
                (k == "video_seconds" ? c.ad_network.video_seconds : c.ad_network.close_countdown_seconds) = s;
            } else if (k == "reward") {
                if (!v.is_object()) r.fail(field, "expected {\"amount\": N, \"type\": TEXT}");
                // A missing amount becomes a JSON null, which number() refuses with the field's
                // name.
                c.ad_network.reward.amount = r.number(v.value("amount", json()), field + ".amount");
                c.ad_network.reward.type = r.string(v, "type", field + ".");
            } else if (k == "kinds") {
                if (!v.is_object()) r.fail(field, "expected an object by ad kind");
                for (auto& [kw, kv] : v.items()) {
                    AdKind kind;
                    if (!ad_kind_from(kw, kind))
                        r.fail(field + "." + kw, "not an ad kind (banner, interstitial, rewarded, app_open)");
                    // The enum value is the index, so "rewarded" fills kinds[2]. The whole entry
                    // is replaced.
                    c.ad_network.kinds[static_cast<int>(kind)] = read_kind(r, kv, field + "." + kw);
                }
            } else {
                r.fail(field, "unknown field");
            }
        }
    }
    return c;
}

// The path also serves as the file name in parse errors.
BuildConfig load_build_config(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_build_config(ss.str(), file.string());
}

}  // namespace engine
