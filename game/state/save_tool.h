#pragma once
// Command-line tools for players and support to inspect and repair a save file:
//   shamble --save-dump FILE          prints the record as JSON
//   shamble --save-write JSON FILE    writes the record in JSON (a file, or - for standard input)
#include <iosfwd>
#include <optional>
#include <string>

namespace game {

// SaveDump prints any file that decodes exactly as stored, and names on `err` each value the game
// would change on loading it (exit 1 then); it exits 1 with the reason when the file is missing, is
// no regular file or does not decode. SaveWrite refuses, naming them, keys given twice, missing or
// unknown members and every value the game would not load as it is.
int SaveDump(const std::string& file, std::ostream& out, std::ostream& err);
int SaveWrite(const std::string& jsonFile, const std::string& file, std::ostream& out, std::ostream& err);

// The exit code when the command line asks for one of the tools, nothing otherwise.
std::optional<int> RunSaveTool(int argc, char** argv);

}  // namespace game
