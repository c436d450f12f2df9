/*
 * Maps 32 layer numbers to names in one process-wide table and builds bit masks from names.
 */
#include "engine/core/layers.hpp"

#include <array>

namespace eng {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
} // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3 in the built-in table.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[size_t(layer)];
}

int Layers::GetMask(std::initializer_list<std::string> list) {
    int mask = 0;
    for (auto& n : list) {
        int l = NameToLayer(n);
        // "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void Layers::set(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) names()[size_t(layer)] = name;
}

// Repeats the table built in names(); a change to the built-in layers has to be made in both.
void Layers::reset() {
    auto& n = names();
    for (auto& s : n)
        s.clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

} // namespace eng
