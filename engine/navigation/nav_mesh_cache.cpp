#include "engine/navigation/nav_mesh_cache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/navigation/detour_support.h"
#include "engine/platform/application.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormat = 2;
// More than this is no level of ours: treat it as damage rather than allocate it.
constexpr uint64_t kMaxPayload = 256ull << 20;

struct Header {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t key;
    uint64_t payloadSize;
    uint64_t checksum;
};

struct Grid {
    float origin[3];
    float tileSize;
    int32_t maxTiles;
    int32_t maxPolygonsPerTile;
    int32_t tileCount;
    int32_t unused;
};

uint64_t Fnv1a(const unsigned char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

template <class T>
bool Get(const std::vector<unsigned char>& in, size_t& at, T& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

std::string NavMeshCache::DefaultFolder() {
    return (std::filesystem::path(Application::cachePath()) / "navmesh-cache").string();
}

namespace {
#ifdef SHAMBLE_NAVMESH_BAKES_DIR
std::string g_shippedFolder = SHAMBLE_NAVMESH_BAKES_DIR;
#else
std::string g_shippedFolder;
#endif
}  // namespace

const std::string& NavMeshCache::ShippedFolder() { return g_shippedFolder; }
void NavMeshCache::SetShippedFolder(std::string folder) { g_shippedFolder = std::move(folder); }

std::string NavMeshCache::FileFor(const std::string& folder, const std::string& sceneName) {
    return (std::filesystem::path(folder) / (sceneName + ".navmesh")).string();
}

bool NavMeshCache::Load(const std::string& file, uint64_t key, NavMeshData& out, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "no cache file";
        return false;
    }
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.format != kFormat || h.detourVersion != DT_NAVMESH_VERSION) {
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
    std::vector<unsigned char> payload(h.payloadSize);
    if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())) ||
        Fnv1a(payload.data(), payload.size()) != h.checksum) {
        why = "damaged (checksum)";
        return false;
    }
    size_t at = 0;
    Grid g{};
    Get(payload, at, g);
    if (g.tileCount < 1 || g.tileCount > g.maxTiles || g.maxTiles < 1 || g.maxPolygonsPerTile < 1 || !(g.tileSize > 0)) {
        why = "damaged (grid)";
        return false;
    }
    std::vector<std::vector<unsigned char>> tiles(static_cast<size_t>(g.tileCount));
    for (auto& t : tiles) {
        uint64_t n = 0;
        if (!Get(payload, at, n) || n > payload.size() - at) {
            why = "damaged (tiles)";
            return false;
        }
        t.assign(payload.begin() + static_cast<long>(at), payload.begin() + static_cast<long>(at + n));
        at += n;
    }
    int polygons = 0;
    Bounds bounds;
    if (at != payload.size() || !nav::InspectTiles(tiles, polygons, bounds)) {
        why = "damaged (tile layout)";
        return false;
    }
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
    Grid g{{data.origin.x, data.origin.y, data.origin.z}, data.tileSize, data.maxTiles, data.maxPolygonsPerTile,
           static_cast<int32_t>(data.tiles.size()), 0};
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
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
