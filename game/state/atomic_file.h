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

enum class ReadResult { Ok, Missing, TooLarge, Error };
// Reads a whole file of at most maxBytes; a larger one is not read at all.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// Tests: the hook is asked before each step; returning true makes the process "die" there: the
// write stops on the spot, leaving whatever is on disk as a real crash would (at WriteData, half of
// the bytes have been written). Null clears the hook.
void SetWriteCrashHookForTesting(std::function<bool(WriteStep)> hook);

}  // namespace game
