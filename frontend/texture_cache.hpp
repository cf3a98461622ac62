#pragma once
// GPU textures of the content's images, made on first use and kept for the
// run; and the textures cameras draw into, known by name. An image that
// cannot be read shows a checker (and says so once in the log) rather than
// stopping the game.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/data/assets.hpp"

namespace engine {
class ContentLibrary;
}

namespace frontend {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

// A texture a camera draws into, shown by a raw image or a material by name.
struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint depth = 0;
    Texture color;
};

class TextureCache {
public:
    explicit TextureCache(engine::ContentLibrary* content) : content_(content) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A sprite asset's image.
    const Texture& sprite(const engine::Sprite& s);
    // By name: a render target first, then the sprite asset of that name;
    // nullptr for an empty name, the checker for a name nothing answers to.
    const Texture* named(const std::string& name);
    const Texture& white();
    const Texture& checker();

    // The render target of `name`, made or resized to `width` x `height`.
    RenderTarget& target(const std::string& name, int width, int height);

private:
    const Texture& file(const std::filesystem::path& path, const std::string& label);

    engine::ContentLibrary* content_;
    std::map<std::filesystem::path, Texture> files_;
    std::map<std::string, RenderTarget> targets_;
    std::set<std::string> reported_;
    Texture white_;
    Texture checker_;
};

}  // namespace frontend
