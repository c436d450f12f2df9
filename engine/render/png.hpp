#pragma once
// PNG files for screenshots and test pictures (stb_image / stb_image_write).
#include "engine/core/status.hpp"
#include "engine/render/draw2d.hpp"

#include <string>

namespace eng::render {

/// Writes an RGBA image whose rows run bottom-up (as GL reads them).
Status writePng(const std::string& path, const Image2D& image);
/// Reads a PNG as RGBA, rows bottom-up.
Result<Image2D> readPng(const std::string& path);

} // namespace eng::render
