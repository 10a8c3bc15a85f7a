#pragma once
// Command-line tools for players and support to inspect and repair a save file:
//   shamble --save-dump FILE          prints the record as JSON
//   shamble --save-write JSON FILE    writes the record in JSON (a file, or - for standard input)
#include <iosfwd>
#include <optional>
#include <string>

namespace game {

// Exit code 0 on success; non-zero with a message on `err` when the file is missing or damaged.
int SaveDump(const std::string& file, std::ostream& out, std::ostream& err);
int SaveWrite(const std::string& jsonFile, const std::string& file, std::ostream& out, std::ostream& err);

// The exit code when the command line asks for one of the tools, nothing otherwise.
std::optional<int> RunSaveTool(int argc, char** argv);

}  // namespace game
