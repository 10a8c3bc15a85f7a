#include "game/state/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace game {
namespace {

std::function<bool(WriteStep)>& CrashHook() {
    static std::function<bool(WriteStep)> hook;
    return hook;
}

bool CrashesAt(WriteStep step) {
    auto& hook = CrashHook();
    return hook && hook(step);
}

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// write() may write less than asked, and may be interrupted.
bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

void SetWriteCrashHookForTesting(std::function<bool(WriteStep)> hook) { CrashHook() = std::move(hook); }

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    constexpr const char* kCrashed = "simulated crash";

    if (CrashesAt(WriteStep::CreateTemp)) {
        error = kCrashed;
        return false;
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", temp);
        return false;
    }
    if (CrashesAt(WriteStep::WriteData)) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        ::close(fd);
        error = kCrashed;
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        error = Reason("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (CrashesAt(WriteStep::FlushData)) {
        ::close(fd);
        error = kCrashed;
        return false;
    }
    // The data must be on disk before the rename makes it the save file; otherwise a power cut
    // could leave a renamed but empty file.
    if (::fsync(fd) != 0) {
        error = Reason("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Reason("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (CrashesAt(WriteStep::Rename)) {
        error = kCrashed;
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    if (CrashesAt(WriteStep::FlushFolder)) {
        error = kCrashed;
        return false;
    }
    // The new file is in place; flushing the folder makes the rename survive a power cut. Some file
    // systems cannot flush a folder, which leaves the write as safe as they allow.
    std::filesystem::path folderPath = std::filesystem::path(path).parent_path();
    if (folderPath.empty()) folderPath = std::filesystem::path(".");
    const std::string folder = folderPath.string();
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

ReadResult ReadFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, uint64_t& fileSize,
                         std::string& error) {
    // Looked at before it is opened: opening a FIFO for reading waits for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Reason("cannot look at", path);
        return ReadResult::Error;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return ReadResult::NotRegular;
    }
    // Non-blocking all the same, in case something else took its place in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Reason("cannot open", path);
        return ReadResult::Error;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = path + " is not a regular file";
        ::close(fd);
        return ReadResult::NotRegular;
    }
    fileSize = static_cast<uint64_t>(opened.st_size);
    const size_t want = static_cast<size_t>(std::min<uint64_t>(fileSize, maxBytes));
    std::vector<uint8_t> buf(want);
    size_t got = 0;
    while (got < want) {
        const ssize_t r = ::read(fd, buf.data() + got, want - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot read", path);
            ::close(fd);
            return ReadResult::Error;
        }
        if (r == 0) break;  // shorter than it said: what is there is what is read
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    buf.resize(got);
    out = std::move(buf);
    return ReadResult::Ok;
}

namespace {

constexpr uint64_t kCopyBytesUpTo = 1024 * 1024;

// The numbers n of the "<name>.damaged.<n>" files in `folder`.
std::vector<unsigned long> DamagedCopyNumbers(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<unsigned long> out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        out.push_back(std::stoul(digits));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A byte copy into a new file that must not exist yet; a partial copy is removed.
bool CopyInto(const std::string& from, const std::string& to, std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        error = Reason("cannot open", from);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int why = errno;  // EEXIST tells the caller to try the next name
        error = Reason("cannot create", to);
        ::close(in);
        errno = why;
        return false;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    bool ok = true;
    for (;;) {
        const ssize_t r = ::read(in, chunk.data(), chunk.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            error = Reason("cannot read", from);
            ok = false;
            break;
        }
        if (r == 0) break;
        if (!WriteAll(out, chunk.data(), static_cast<size_t>(r))) {
            error = Reason("cannot write", to);
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        error = Reason("cannot close", to);
        ok = false;
    }
    if (!ok) ::unlink(to.c_str());
    return ok;
}

}  // namespace

std::string KeepDamagedCopy(const std::string& path, int keep, std::string& error) {
    const std::filesystem::path p(path);
    std::filesystem::path folder = p.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = p.filename().string() + ".damaged.";
    const std::vector<unsigned long> numbers = DamagedCopyNumbers(folder, prefix);
    unsigned long next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string copy;
    // A small file is copied byte for byte, so that nothing done to the original later can change
    // the copy. A large one becomes a second link to the same bytes, which takes no space: the game
    // itself never writes into an existing file (a save renames a new one over it).
    struct stat st {};
    const bool large = ::stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) > kCopyBytesUpTo;
    // A name that appears in between (another copy of the game) is skipped, never replaced.
    for (int attempt = 0; attempt < 100; ++attempt, ++next) {
        const std::string candidate = path + ".damaged." + std::to_string(next);
        if (large) {
            if (::link(path.c_str(), candidate.c_str()) == 0) {
                copy = candidate;
                break;
            }
            if (errno == EEXIST) continue;
            // No hard links on this file system (some phone storage has none): bytes after all.
        }
        if (!CopyInto(path, candidate, error)) {
            if (errno == EEXIST) continue;
            return "";
        }
        copy = candidate;
        break;
    }
    if (copy.empty()) {
        error = "no free name for a copy of " + path;
        return "";
    }
    // The oldest go once more than `keep` are there.
    std::vector<unsigned long> all = DamagedCopyNumbers(folder, prefix);
    const size_t keepCount = static_cast<size_t>(std::max(keep, 1));
    for (size_t i = 0; i + keepCount < all.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(folder / (prefix + std::to_string(all[i])), ec);
    }
    return copy;
}

}  // namespace game
