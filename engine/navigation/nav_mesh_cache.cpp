#include "engine/navigation/nav_mesh_cache.h"

#include <DetourNavMesh.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/application.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormat = 1;

struct Header {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t key;
    uint64_t size;
    uint64_t checksum;
};

uint64_t Fnv1a(const unsigned char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string NavMeshCache::DefaultFolder() {
    return (std::filesystem::path(Application::persistentDataPath()) / "navmesh-cache").string();
}

std::string NavMeshCache::FileFor(const std::string& folder, const std::string& sceneName) {
    return (std::filesystem::path(folder) / (sceneName + ".navmesh")).string();
}

bool NavMeshCache::Load(const std::string& file, uint64_t key, std::vector<unsigned char>& tile, std::string& why) {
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
    // A tile larger than this is no level of ours: treat it as damage rather than allocate it.
    if (h.size == 0 || h.size > (256u << 20)) {
        why = "damaged (size)";
        return false;
    }
    tile.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(h.size)) ||
        Fnv1a(tile.data(), tile.size()) != h.checksum) {
        tile.clear();
        why = "damaged (checksum)";
        return false;
    }
    return true;
}

bool NavMeshCache::Store(const std::string& file, uint64_t key, const std::vector<unsigned char>& tile, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (ec) {
        error = "cannot create " + fs::path(file).parent_path().string() + ": " + ec.message();
        return false;
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = key;
    h.size = tile.size();
    h.checksum = Fnv1a(tile.data(), tile.size());
    // Unique per writer: two loads of the same scene may bake at once, in one process or two.
    static std::atomic<uint64_t> counter{0};
    const std::string tmp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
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
