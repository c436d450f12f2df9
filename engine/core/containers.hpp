#pragma once
// The lists of components a service keeps: each one in a list at most once.
#include <algorithm>
#include <vector>

namespace eng {

template <typename T, typename U> bool contains(const std::vector<T>& v, const U& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

/// Appends `x` unless the list holds it already.
template <typename T, typename U> void addUnique(std::vector<T>& v, const U& x) {
    if (!contains(v, x)) v.push_back(x);
}

} // namespace eng
