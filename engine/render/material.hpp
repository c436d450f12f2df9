#pragma once
// Flat-colour materials by name. Renderers multiply a material's colour by their own.
#include "engine/core/math.hpp"

#include <optional>
#include <string>
#include <unordered_map>

namespace eng::render {

struct Material {
    Color color{1, 1, 1, 1};
    bool unlit = false; // ignores lights, ambient and fog darkening (glowing things)
};

class MaterialLibrary {
public:
    std::optional<Material> find(const std::string& name) const;
    void add(const std::string& name, const Material& m) { materials_[name] = m; }
    void clear() { materials_.clear(); }
    static MaterialLibrary& shared();

private:
    std::unordered_map<std::string, Material> materials_;
};

} // namespace eng::render
