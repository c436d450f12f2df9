#include "engine/render/draw2d.hpp"

namespace eng::render {

TextureId TextureStore::create(Image2D image) {
    TextureId id = next_++;
    entries_[id] = {std::move(image), 1};
    return id;
}

void TextureStore::update(TextureId id, Image2D image) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.image = std::move(image);
    ++it->second.version;
}

Image2D* TextureStore::pixels(TextureId id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.image;
}

void TextureStore::touch(TextureId id) {
    if (auto it = entries_.find(id); it != entries_.end()) ++it->second.version;
}

void TextureStore::release(TextureId id) {
    entries_.erase(id);
}

const Image2D* TextureStore::get(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.image;
}

uint64_t TextureStore::version(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? 0 : it->second.version;
}

TextureStore& TextureStore::shared() {
    static TextureStore s;
    return s;
}

OverlayQueue& OverlayQueue::shared() {
    static OverlayQueue q;
    return q;
}

} // namespace eng::render
