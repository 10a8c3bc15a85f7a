/*
 * Turns baked navigation meshes into a single flat byte block and back, so a later load can skip
 * the bake. Store writes a Header followed by a payload, which is a Grid and then each tile as a
 * 64-bit length and its bytes. Load and LoadShipped differ only in where the bytes come from; both
 * hand them to Decode, which checks everything before filling the result. The caller's key decides
 * whether a file is current. Structs are copied as raw memory, so their layout is the file format.
 */
#include "engine/navigation/nav_mesh_cache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/data/asset_folders.h"
#include "engine/navigation/detour_support.h"
#include "engine/platform/application.h"

namespace engine {
namespace {

// Exactly eight characters with no terminating zero, so it is compared with memcmp over its size,
// not as a C string.
constexpr char kMagic[8] = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when Header, Grid or the tile framing changes; files with another number are then
// rejected before their payload is interpreted.
constexpr uint32_t kFormat = 2;
// More than this is no level of ours: treat it as damage rather than allocate it.
constexpr uint64_t kMaxPayload = 256ull << 20;

// Written byte for byte, 40 bytes without padding. The checksum covers the payload only; the
// header's own fields are checked one by one in Decode.
struct Header {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t key;
    uint64_t payloadSize;
    uint64_t checksum;
};

// Opens the payload and takes 32 bytes. With one tile of 100 bytes the payload is 32 + 8 + 100 =
// 140 bytes, and the file 180.
struct Grid {
    float origin[3];
    float tileSize;
    int32_t maxTiles;
    int32_t maxPolygonsPerTile;
    int32_t tileCount;
    int32_t unused;
};

// Each byte is mixed in by xor, then multiply, so the order of bytes matters. Changing either
// constant makes the checksums of existing files mismatch.
uint64_t Fnv1a(const unsigned char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Copies the object's memory as it stands, so T must be trivially copyable and hold no pointers.
template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Needs `at` to be no larger than the input size, or the unsigned subtraction would wrap. On
// failure neither `at` nor `v` changes.
template <class T>
bool Get(std::string_view in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

std::string NavMeshCache::DefaultFolder() {
    return (std::filesystem::path(Application::cachePath()) / "navmesh-cache").string();
}

std::string NavMeshCache::ShippedName(const std::string& sceneName) {
    return std::string(kShippedFolder) + "/" + sceneName + ".navmesh";
}

bool NavMeshCache::LoadShipped(const std::string& sceneName, uint64_t key, NavMeshData& out, std::string& why) {
    std::string bytes;
    if (AssetFolders::Read(ShippedName(sceneName), bytes, why) != AssetReader::Status::Ok) return false;
    return Decode(bytes, key, out, why);
}

std::string NavMeshCache::FileFor(const std::string& folder, const std::string& sceneName) {
    return (std::filesystem::path(folder) / (sceneName + ".navmesh")).string();
}

bool NavMeshCache::Load(const std::string& file, uint64_t key, NavMeshData& out, std::string& why) {
    // The cache is the player's own folder, not content: a plain file.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "no cache file";
        return false;
    }
    // The stream was opened at its end, so the position is the file size; it is -1 if the position
    // cannot be told.
    const std::streamoff size = in.tellg();
    // More than a header and the largest payload is no file of ours: not read into memory.
    if (size < 0 || static_cast<uint64_t>(size) > sizeof(Header) + kMaxPayload) {
        why = "damaged (size)";
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        why = "cannot read the cache file";
        return false;
    }
    return Decode(bytes, key, out, why);
}

// `out` is written only after the last check, so a failed call leaves it as it was.
bool NavMeshCache::Decode(const std::string& bytes, uint64_t key, NavMeshData& out, std::string& why) {
    Header h{};
    size_t at = 0;
    if (!Get(bytes, at, h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat ||
        h.detourVersion != DT_NAVMESH_VERSION) {
        why = "not a cache file of this version";
        return false;
    }
    if (h.key != key) {
        why = "baked from other geometry or settings";
        return false;
    }
    if (h.payloadSize < sizeof(Grid) || h.payloadSize > kMaxPayload) {
        why = "damaged (size)";
        return false;
    }
    // The length is compared first, so the hash never reads past the end of the bytes.
    if (bytes.size() - at < h.payloadSize ||
        Fnv1a(reinterpret_cast<const unsigned char*>(bytes.data() + at), h.payloadSize) != h.checksum) {
        why = "damaged (checksum)";
        return false;
    }
    // Only the payload counts: bytes after it are ignored, as a stream reader would.
    const std::string_view payload(bytes.data() + at, h.payloadSize);
    // From here offsets count from the start of the payload, not of the file.
    at = 0;
    Grid g{};
    // The result can be ignored: the payload was already found to be at least as large as a Grid.
    Get(payload, at, g);
    // The negated comparison also rejects a NaN tile size, which `tileSize <= 0` would let
    // through.
    if (g.tileCount < 1 || g.tileCount > g.maxTiles || g.maxTiles < 1 || g.maxPolygonsPerTile < 1 ||
        !(g.tileSize > 0)) {
        why = "damaged (grid)";
        return false;
    }
    std::vector<std::vector<unsigned char>> tiles(static_cast<size_t>(g.tileCount));
    for (auto& t : tiles) {
        uint64_t n = 0;
        // Compared with what remains rather than as `at + n`, which could overflow for a huge
        // damaged length.
        if (!Get(payload, at, n) || n > payload.size() - at) {
            why = "damaged (tiles)";
            return false;
        }
        t.assign(payload.begin() + static_cast<long>(at), payload.begin() + static_cast<long>(at + n));
        at += n;
    }
    int polygons = 0;
    Bounds bounds;
    // Leftover bytes mean the tile count and the data disagree. Polygon count and bounds are not
    // stored in the file; they come from the tiles here.
    if (at != payload.size() || !nav::InspectTiles(tiles, polygons, bounds)) {
        why = "damaged (tile layout)";
        return false;
    }
    // Settings, source, fromCache and the bake time are not in the file and keep the values the
    // caller had in `out`.
    out.origin = {g.origin[0], g.origin[1], g.origin[2]};
    out.tileSize = g.tileSize;
    out.maxTiles = g.maxTiles;
    out.maxPolygonsPerTile = g.maxPolygonsPerTile;
    out.tiles = std::move(tiles);
    out.polygonCount = polygons;
    out.bounds = bounds;
    out.key = key;
    return true;
}

bool NavMeshCache::Store(const std::string& file, const NavMeshData& data, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (ec) {
        error = "cannot create " + fs::path(file).parent_path().string() + ": " + ec.message();
        return false;
    }
    std::vector<unsigned char> payload;
    Grid g{{data.origin.x, data.origin.y, data.origin.z},
           data.tileSize,
           data.maxTiles,
           data.maxPolygonsPerTile,
           static_cast<int32_t>(data.tiles.size()),
           0};
    // Grid, then length and bytes per tile: the order in which Decode reads them back.
    Put(payload, g);
    for (const auto& t : data.tiles) {
        Put(payload, static_cast<uint64_t>(t.size()));
        payload.insert(payload.end(), t.begin(), t.end());
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = data.key;
    h.payloadSize = payload.size();
    h.checksum = Fnv1a(payload.data(), payload.size());
    // Unique per writer: two loads of the same scene may bake at once, in one process or two.
    static std::atomic<uint64_t> counter{0};
    // The process id separates processes, the counter separates threads within one. The name
    // extends the target's path, so both lie in the same folder and the rename need not cross file
    // systems.
    const std::string tmp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        if (!out) {
            error = "cannot write " + tmp;
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // A reader opening the target finds the old file or the new one, not a half-written mix.
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
