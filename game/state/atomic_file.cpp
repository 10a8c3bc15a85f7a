#include "game/state/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Reason("cannot open", path);
        return ReadResult::Error;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        return ReadResult::Error;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = path + " is " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes);
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // One byte more than fstat said, to notice a file that grows under us.
    std::vector<uint8_t> buf(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (got < buf.size()) {
        const ssize_t r = ::read(fd, buf.data() + got, buf.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            error = Reason("cannot read", path);
            ::close(fd);
            return ReadResult::Error;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    if (got > static_cast<size_t>(st.st_size)) {
        error = path + " grew while it was read";
        return ReadResult::Error;
    }
    buf.resize(got);
    out = std::move(buf);
    return ReadResult::Ok;
}

}  // namespace game
