/*
 * Names a baked mesh by a 64-bit hash of its inputs and moves it between memory and one binary
 * file. store writes a header, then a record and the raw bytes for each tile; load reads in that
 * same order and recomputes the checksum over the tiles it now holds. The header repeats the key,
 * which exposes a file put under the wrong name. Structs are written as they lie in memory, so
 * changing their fields changes the format.
 */
#include "engine/nav/cache.hpp"

#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace eng {

namespace {

constexpr char Magic[8] = {'E', 'N', 'G', 'N', 'A', 'V', 'M', '1'};
// Bump when the bake changes what it produces for the same input.
constexpr uint32_t FormatVersion = 1;

/// Word-at-a-time 64-bit hash; fast enough to key a large scene on every load.
class Hasher {
public:
    // Takes eight bytes at a time, then one closing word with the leftover count above the
    // leftover bytes: for 01 02 03 it is 0x03010203. The count keeps leading zero bytes in the
    // leftovers from vanishing, and with at most 7 of them it still fits in 64 bits. Empty input
    // mixes in a zero word.
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        uint64_t tail = n;
        for (size_t i = 0; i < n; ++i)
            tail = (tail << 8) | p[i];
        word(tail);
    }
    // Hashes the object's bytes, so T must have no padding, whose content is not fixed.
    template <typename T> void value(const T& v) { bytes(&v, sizeof(v)); }
    uint64_t digest() const {
        uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    void word(uint64_t w) {
        w *= 0x87c37b91114253d5ull;
        w = (w << 31) | (w >> 33);
        h_ ^= w * 0x4cf5ad432745937full;
        h_ = ((h_ << 27) | (h_ >> 37)) * 5 + 0x52dce729;
    }
    uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

// Goes field by field, so padding in the struct stays out of the key. A setting that changes the
// bake has to be added here, or bakes that differ in it share one file.
void hashSettings(Hasher& h, const NavMeshSettings& s) {
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize,
                    s.cellHeight, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength,
                    s.maxEdgeError, s.detailSampleDistance, s.detailMaxError})
        h.value(f);
    h.value(s.tileSize);
    h.value(static_cast<int>(s.partition));
}

struct FileHeader {
    char magic[8];
    uint32_t version;
    int32_t detourVersion;
    uint64_t key;
    float origin[3];
    float tileWorldSize;
    int32_t maxTiles, maxPolysPerTile;
    uint32_t tileCount;
    uint64_t checksum; // of the tile records that follow
};

struct TileRecord {
    int32_t x, z;
    uint32_t size;
};

uint64_t checksumOf(const NavMeshData& d) {
    Hasher h;
    for (const auto& t : d.tiles) {
        h.value(TileRecord{t.x, t.z, static_cast<uint32_t>(t.bytes.size())});
        h.bytes(t.bytes.data(), t.bytes.size());
    }
    return h.digest();
}

Status corrupt(const std::filesystem::path& file, const char* what) {
    return Status::Error("navigation cache " + file.string() + ": " + what);
}

} // namespace

// The versions are part of the key, so raising either one gives new file names and old files are
// no longer looked up. Each count goes in before its array to mark where the array ends.
uint64_t navCacheKey(const NavGeometry& g, const NavMeshSettings& s) {
    Hasher h;
    h.value(FormatVersion);
    h.value(DT_NAVMESH_VERSION);
    hashSettings(h, s);
    h.value(g.verts.size());
    h.bytes(g.verts.data(), g.verts.size() * sizeof(Vec3));
    h.value(g.tris.size());
    h.bytes(g.tris.data(), g.tris.size() * sizeof(int));
    h.value(g.areas.size());
    h.bytes(g.areas.data(), g.areas.size());
    return h.digest();
}

std::filesystem::path NavMeshCache::fileFor(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(key));
    return folder_ / name;
}

// A file system error gives false rather than an exception. The content is not read, so load can
// still fail after true.
bool NavMeshCache::contains(uint64_t key) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(fileFor(key), ec);
}

// The file does not hold the settings: the caller passes the ones the key was made from, and they
// are copied into the result.
Result<NavMeshData> NavMeshCache::load(uint64_t key, const NavMeshSettings& settings) const {
    const auto file = fileFor(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return corrupt(file, "cannot be opened");
    FileHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof(h))) return corrupt(file, "truncated header");
    if (std::memcmp(h.magic, Magic, sizeof(Magic)) != 0 || h.version != FormatVersion ||
        h.detourVersion != DT_NAVMESH_VERSION)
        return corrupt(file, "unknown format");
    if (h.key != key) return corrupt(file, "holds another key");
    NavMeshData d;
    d.settings = settings;
    d.origin = {h.origin[0], h.origin[1], h.origin[2]};
    d.tileWorldSize = h.tileWorldSize;
    d.maxTiles = h.maxTiles;
    d.maxPolysPerTile = h.maxPolysPerTile;
    d.tiles.resize(h.tileCount);
    for (auto& t : d.tiles) {
        TileRecord r{};
        // A damaged size is caught here, before resize asks for more than 1 GiB; the checksum can
        // only be tested once all tiles are in memory.
        if (!in.read(reinterpret_cast<char*>(&r), sizeof(r)) || r.size > (1u << 30))
            return corrupt(file, "truncated tile");
        t.x = r.x;
        t.z = r.z;
        t.bytes.resize(r.size);
        if (!in.read(reinterpret_cast<char*>(t.bytes.data()), r.size))
            return corrupt(file, "truncated tile");
    }
    if (in.peek() != std::char_traits<char>::eof()) return corrupt(file, "trailing bytes");
    if (checksumOf(d) != h.checksum) return corrupt(file, "checksum mismatch");
    return d;
}

Status NavMeshCache::store(uint64_t key, const NavMeshData& d) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto file = fileFor(key);
    auto tmp = file;
    tmp += ".tmp";
    FileHeader h{};
    std::memcpy(h.magic, Magic, sizeof(Magic));
    h.version = FormatVersion;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = key;
    h.origin[0] = d.origin.x;
    h.origin[1] = d.origin.y;
    h.origin[2] = d.origin.z;
    h.tileWorldSize = d.tileWorldSize;
    h.maxTiles = d.maxTiles;
    h.maxPolysPerTile = d.maxPolysPerTile;
    h.tileCount = static_cast<uint32_t>(d.tiles.size());
    h.checksum = checksumOf(d);
    {
        // The enclosing block closes the stream before the rename, which Windows refuses while the
        // file is open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof(h));
        for (const auto& t : d.tiles) {
            const TileRecord r{t.x, t.z, static_cast<uint32_t>(t.bytes.size())};
            out.write(reinterpret_cast<const char*>(&r), sizeof(r));
            out.write(reinterpret_cast<const char*>(t.bytes.data()), t.bytes.size());
        }
        out.flush();
        // Stream errors stick, so this one test after the flush covers the open and all the
        // writes.
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return Status::Error("navigation cache: cannot write " + tmp.string());
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return Status::Error("navigation cache: cannot replace " + file.string());
    }
    return Status::Ok();
}

} // namespace eng
