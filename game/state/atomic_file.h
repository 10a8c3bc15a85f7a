#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to "<path>.tmp", which is flushed to disk
// and then renamed over <path>, and the folder is flushed so that the rename itself is durable. At
// any moment the file at <path> is either the old one or the new one, whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace game {

// The steps of a write, in order.
enum class WriteStep { CreateTemp, WriteData, FlushData, Rename, FlushFolder };

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

enum class ReadResult { Ok, Missing, NotRegular, Error };
// Reads at most maxBytes from the start of the file at `path`; `fileSize` gets the whole file's size.
// Only a regular file is opened: a FIFO, a device or a folder is refused at once (NotRegular), since
// opening or reading one could block the game for good.
ReadResult ReadFileStart(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, uint64_t& fileSize,
                         std::string& error);

// Keeps a copy of the regular file at `path` as "<path>.damaged.<n>", n one more than that of any
// copy already there, so that no earlier copy is ever overwritten; of the copies, the `keep` newest
// stay and older ones are removed. A file of up to 1 MiB is copied byte for byte; a larger one, of
// any size, becomes a second link to the same bytes where the file system allows (it takes no
// space), else it is copied too. The copy's path, or "" with `error` set.
std::string KeepDamagedCopy(const std::string& path, int keep, std::string& error);

// Tests: the hook is asked before each step; returning true makes the process "die" there: the
// write stops on the spot, leaving whatever is on disk as a real crash would (at WriteData, half of
// the bytes have been written). Null clears the hook.
void SetWriteCrashHookForTesting(std::function<bool(WriteStep)> hook);

}  // namespace game
