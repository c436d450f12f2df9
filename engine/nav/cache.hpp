#pragma once
// A folder of baked meshes keyed by what they were baked from: the triangle soup and the
// settings. A second load of the same geometry reads the file instead of baking again.
//
// Files are "<key as 16 hex digits>.navmesh", written to a temporary file and renamed over
// the old one. A file that fails its checksum or format check is reported and left alone;
// the next store replaces it.
#include "engine/core/status.hpp"
#include "engine/nav/bake.hpp"
#include "engine/nav/types.hpp"

#include <cstdint>
#include <filesystem>

namespace eng {

/// Hash of the geometry (vertices, indices, areas), the settings and the file format.
uint64_t navCacheKey(const NavGeometry& geometry, const NavMeshSettings& settings);

class NavMeshCache {
public:
    explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileFor(uint64_t key) const;
    bool contains(uint64_t key) const;

    /// The stored mesh. Errors: no file, unreadable, wrong key, format or checksum.
    Result<NavMeshData> load(uint64_t key, const NavMeshSettings& settings) const;
    /// Stores atomically, creating the folder. Errors: the folder or file cannot be written.
    Status store(uint64_t key, const NavMeshData& data) const;

private:
    std::filesystem::path folder_;
};

} // namespace eng
