/*
 * Uploads images on first request and keeps their textures until the cache is destroyed, and makes
 * the framebuffers that cameras draw into. Sprites go through file(), which looks in files_ before
 * reading the disk, while named() tries render targets first. A GL context has to be current
 * whenever textures are made or deleted, the destructor included. References handed out stay valid
 * as entries are added, since std::map does not move its nodes.
 */
#include "frontend/texture_cache.hpp"

#include "engine/core/log.hpp"
#include "engine/data/content.hpp"
#include "frontend/gl_util.hpp"
#include "frontend/image_file.hpp"

namespace frontend {

TextureCache::~TextureCache() {
    // Paths that failed to load hold a copy of the checker's id, which is deleted once, further
    // down.
    for (auto& [p, t] : files_)
        if (t.id != checker_.id) glDeleteTextures(1, &t.id);
    for (auto& [n, rt] : targets_) {
        glDeleteFramebuffers(1, &rt.framebuffer);
        glDeleteRenderbuffers(1, &rt.depth);
        glDeleteTextures(1, &rt.color.id);
    }
    if (white_.id) glDeleteTextures(1, &white_.id);
    if (checker_.id) glDeleteTextures(1, &checker_.id);
}

const Texture& TextureCache::white() {
    if (!white_.id) {
        Pixels p;
        p.width = p.height = 1;
        p.rgba = {255, 255, 255, 255};
        white_ = {gl::upload_rgba(p), 1, 1};
    }
    return white_;
}

const Texture& TextureCache::checker() {
    if (!checker_.id) {
        Pixels p = checker_pixels();
        checker_ = {gl::upload_rgba(p), p.width, p.height};
    }
    return checker_;
}

const Texture& TextureCache::file(const std::filesystem::path& path, const std::string& label) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    std::string error;
    std::optional<Pixels> px = read_image(path, error);
    Texture t;
    if (px) {
        t = {gl::upload_rgba(*px), px->width, px->height};
    } else {
        // Labels from sprite() carry quotes and the names named() records do not, so the two
        // reports never silence each other.
        if (reported_.insert(label).second) engine::log_warning("texture " + label + ": " + error + "; showing a checker");
        // Storing the checker under the failed path keeps the file from being read again on each
        // request.
        t = checker();
    }
    return files_.emplace(path, t).first->second;
}

const Texture& TextureCache::sprite(const engine::Sprite& s) { return file(s.file(), "\"" + s.name() + "\""); }

const Texture* TextureCache::named(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = targets_.find(name); it != targets_.end()) return &it->second.color;
    if (content_) {
        std::string error;
        auto asset = content_->find_asset(engine::AssetKind::Sprite, name, &error);
        if (auto* s = dynamic_cast<const engine::Sprite*>(asset.get())) return &sprite(*s);
        if (reported_.insert(name).second)
            engine::log_warning("texture \"" + name + "\": " + (error.empty() ? "no such sprite" : error) + "; showing a checker");
    }
    return &checker();
}

RenderTarget& TextureCache::target(const std::string& name, int width, int height) {
    RenderTarget& rt = targets_[name];
    // A target that already has the right size is returned untouched, with its picture and without
    // a change of binding.
    if (rt.framebuffer && rt.color.width == width && rt.color.height == height) return rt;
    if (!rt.framebuffer) {
        glGenFramebuffers(1, &rt.framebuffer);
        glGenRenderbuffers(1, &rt.depth);
        glGenTextures(1, &rt.color.id);
    }
    rt.color.width = width;
    rt.color.height = height;
    glBindTexture(GL_TEXTURE_2D, rt.color.id);
    // Null data reserves storage without filling it. On a resize this replaces the storage under
    // the same id, so copies of that id keep working.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.color.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
    // Framebuffer 0 is left bound, so a caller has to bind the target itself before drawing into
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return rt;
}

}  // namespace frontend
