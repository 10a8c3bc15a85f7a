#pragma once
// The binary serialisation format of the save file: Microsoft's .NET Remoting Binary Format
// (MS-NRBF), cut down to what one flat record needs. A stream holds one class object whose members
// are Int32 or Boolean primitives and single-dimension arrays of them:
//
//   SerializationHeader(0) BinaryLibrary(12) ClassWithMembersAndTypes(5) <member values>
//   ArraySinglePrimitive(15)... MessageEnd(11)
//
// The decoder knows no class and loads no type: it reads the records into a plain description of
// the object, and whoever asked checks the class name and the members. It is strict (anything the
// format forbids, any record this file never holds) and it never allocates more
// than the stream itself can fill: every declared count is checked against the bytes that are left
// before anything is reserved. It runs in one loop over the records, without recursion.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game::nrbf {

// Primitive type codes of the format (PrimitiveTypeEnumeration) that the save file uses.
enum class PrimitiveType : uint8_t { Boolean = 1, Int32 = 8 };

struct Member {
    std::string name;
    bool isArray = false;                       // PrimitiveArray when true, Primitive when false
    PrimitiveType type = PrimitiveType::Int32;  // of the value or of the array's elements
    int32_t value = 0;                          // a primitive: an Int32, or a Boolean as 0 / 1
    std::vector<int32_t> elements;              // an array's elements (Booleans as 0 / 1)
};

struct ClassObject {
    std::string className;
    std::string libraryName;  // the name of the code module that defines the class; not interpreted
    std::vector<Member> members;
    // Bytes of the input after the message end: not part of the stream, and not written by Encode.
    size_t trailingBytes = 0;
};

struct DecodeLimits {
    size_t maxMembers = 64;        // members of the class
    size_t maxArrayLength = 4096;  // elements of one array
    size_t maxStringBytes = 1024;  // bytes of one length-prefixed string
    size_t maxLibraries = 8;       // BinaryLibrary records
};

// Reads a stream of exactly one class object from the start of `bytes`; whatever follows its message
// end is counted in `trailingBytes` and not read. False, with a short reason in `error` and `out`
// left as it was, when the bytes do not start with such a stream.
bool Decode(std::span<const uint8_t> bytes, ClassObject& out, std::string& error, const DecodeLimits& limits = {});

// Writes `obj` as a stream: root object id 1, library id 2, the arrays as ids 3, 4, ... in member
// order, each referenced from its member and written after the class record.
std::vector<uint8_t> Encode(const ClassObject& obj);

}  // namespace game::nrbf
