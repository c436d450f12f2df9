// The stb implementations are compiled static here so no other module can clash with them.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/png.hpp"

namespace eng::render {

Status writePng(const std::string& path, const Image2D& image) {
    // The product is taken in size_t so that large sizes do not overflow int. A 2 x 2 image needs
    // 16 bytes; a longer buffer passes and its tail is ignored.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return Status::Error("cannot write an empty image to " + path);
    // PNG stores the top row first while the image starts at the bottom one, so stb turns the rows
    // over.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                            image.width * 4);
    if (!ok) return Status::Error("could not write " + path);
    return Status::Ok();
}

Result<Image2D> readPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    // The 4 makes stb convert to RGBA whatever the file holds; `n` receives the file's own channel
    // count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return Status::Error("could not read " + path + ": " + stbi_failure_reason());
    Image2D img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

} // namespace eng::render
