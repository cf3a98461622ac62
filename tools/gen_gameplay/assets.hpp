#pragma once
// The assets the gameplay scene needs, written next to it: materials,
// generated sounds, animation clips and state machines, small PNG sprites and
// spawnable templates. Every name gets the "GP" prefix, so the files are
// recognisably generated (the one exception is a clip the game plays by a
// fixed name).
#include <functional>
#include <set>
#include <string>

#include "tools/gen_gameplay/model.hpp"

namespace gen {

class Assets {
public:
    explicit Assets(Output& out) : out_(out) {}

    // Each returns the asset's name. Asking again for a name with the same
    // description returns it; a different description is a generator bug.
    std::string material(const std::string& name, const C4& color, const std::string& shader = "lit");
    std::string sound(const std::string& name, json desc);
    std::string clip(const std::string& name, json clip);
    // A clip the game plays by this exact name.
    std::string clip_named(const std::string& exact_name, json clip);
    std::string controller(const std::string& name, json controller);
    // A w x h RGBA image; `shade` gets pixel centres in 0..1 (y down).
    std::string sprite(const std::string& name, int w, int h, const std::function<C4(double, double)>& shade);
    // The same with a frame `border` pixels wide on every side, kept
    // unstretched when an image draws it nine-sliced (framed cards, pills).
    std::string sliced_sprite(const std::string& name, int w, int h, int border,
                              const std::function<C4(double, double)>& shade);
    std::string templ(const std::string& name, const Node& root);
    // A mesh file shared by every filter with these parts; named "GP" + hint
    // the first time (a number added when the name is taken).
    std::string mesh(const std::string& hint, const json& mesh);
    // content/prefabs/GPname.json made from `source`; call once the scene's meshes are shared.
    std::string prefab(const std::string& name, const Node& source);
    MeshNamer mesh_namer() {
        return [this](const std::string& hint, const json& m) { return mesh(hint, m); };
    }

private:
    std::string put(const std::string& folder, const std::string& name, const std::string& ext, std::string bytes);
    Output& out_;
    std::map<std::string, std::string> written_;
    std::map<std::string, std::string> mesh_names_;  // by file contents
};

}  // namespace gen
