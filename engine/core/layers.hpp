#pragma once
// Layer names of the project (0-31). Unknown names read -1.
#include <initializer_list>
#include <string>

namespace eng {

class Layers {
public:
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Mask with the bits of every named layer; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    static void set(int layer, const std::string& name);
    /// Back to the built-in names only.
    static void reset();
};

} // namespace eng
