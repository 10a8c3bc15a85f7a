/*
 * Converts a ClassObject to and from its byte stream. Decode wraps the input in a Reader, whose
 * one position only moves forward and whose first recorded failure becomes the caller's error
 * text. Its record loop fills a local object, a list of arrays and a list of links from members to
 * arrays; the links are resolved only after the message end, because a member may name an array
 * that comes later. Encode writes the same kinds of record in one fixed order through the Put
 * helpers. Both directions hold a Boolean as 0 or 1 in an int32_t, so one element type serves
 * every array.
 */
#include "game/state/nrbf_codec.h"

#include <algorithm>

namespace game::nrbf {
namespace {

// Record type codes (RecordTypeEnumeration) of the records this file is made of.
enum RecordType : uint8_t {
    kSerializationHeader = 0,
    kClassWithMembersAndTypes = 5,
    kMemberReference = 9,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kArraySinglePrimitive = 15,
};

// Binary type codes (BinaryTypeEnumeration) of a class's members.
enum BinaryType : uint8_t { kPrimitive = 0, kPrimitiveArray = 7 };

// Bytes per element in the stream, not in memory: 100 Booleans take 100 bytes of input but fill
// 100 int32_t values once decoded.
size_t ElementSize(PrimitiveType t) { return t == PrimitiveType::Boolean ? 1 : 4; }

// Has to pass before a code is cast to PrimitiveType. ElementSize takes whatever is not Boolean as
// 4 bytes and Reader::Primitive takes whatever is not Int32 as a Boolean, so accepting a further
// code here means extending both of them and PutPrimitive.
bool KnownPrimitive(uint8_t code) {
    return code == static_cast<uint8_t>(PrimitiveType::Boolean) || code == static_cast<uint8_t>(PrimitiveType::Int32);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::span<const uint8_t> s) {
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = s[i];
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // n counts the continuation bytes after the lead byte, and cp starts with the payload
            // bits of the lead byte.
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte (0x80-0xBF) with no lead byte before it, and by
            // 0xF8-0xFF, which start no sequence.
            return false;
        }
        // The lead byte and its n followers need n + 1 bytes. With a two-byte lead as the last
        // byte, 1 <= 1 holds and the text is refused before s[i + k] could read past the end.
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each follower adds six bits: C3 A9 starts with cp = 3 and becomes 3 << 6 | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code point that needs n followers, indexed by n; entry 0 is a filler, as
        // ASCII never gets here. C0 80 decodes to 0, below 0x80, and is refused as overlong.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// A cursor over bytes it does not own, so the buffer has to outlive it. The reading methods return
// false on failure, and nothing rewinds the position, so a caller is expected to give up at the
// first false.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : b_(bytes) {}

    // Cannot wrap below zero, because each read checks this count before it advances pos_.
    size_t left() const { return b_.size() - pos_; }
    const std::string& error() const { return error_; }

    // Returns false so that a check can record its message and leave in one statement. The first
    // message wins, which keeps the root cause. The position is that of the next unread byte: a
    // wrong first byte of the stream is reported at byte 1, since it has been consumed by then.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + what;
        return false;
    }

    bool U8(uint8_t& v) {
        if (left() < 1) return Fail("the stream ends early");
        v = b_[pos_++];
        return true;
    }

    bool I32(int32_t& v) {
        if (left() < 4) return Fail("the stream ends early");
        // Little-endian whatever the host's byte order. The bytes are widened to unsigned first,
        // because shifting a promoted int by 24 could run into its sign bit; FF FF FF FF gives -1
        // after the final cast.
        const uint32_t u = static_cast<uint32_t>(b_[pos_]) | static_cast<uint32_t>(b_[pos_ + 1]) << 8 |
                           static_cast<uint32_t>(b_[pos_ + 2]) << 16 | static_cast<uint32_t>(b_[pos_ + 3]) << 24;
        pos_ += 4;
        v = static_cast<int32_t>(u);
        return true;
    }

    // A value of primitive type `t`; Booleans must be 0 or 1.
    bool Primitive(PrimitiveType t, int32_t& v) {
        if (t == PrimitiveType::Int32) return I32(v);
        uint8_t b = 0;
        if (!U8(b)) return false;
        if (b > 1) return Fail("a Boolean is " + std::to_string(b) + ", not 0 or 1");
        v = b;
        return true;
    }

    // LengthPrefixedString: a length of 1 to 5 bytes, 7 bits each, low bits first, the high bit
    // saying another byte follows; the fifth byte may only use its low 3 bits. Then UTF-8 bytes.
    bool String(std::string& s, size_t maxBytes) {
        // Worked example: AC 02 gives 0x2C = 44 from the first byte, whose high bit asks for
        // another, then 2 << 7 = 256, so the length is 300.
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            // Four bytes have supplied 28 bits by now. The mask refuses the continuation bit as
            // well as the excess value bits, so the loop ends here at the latest and the largest
            // length is 7 << 28 plus 28 set bits, which is 2^31 - 1.
            if (i == 4) {
                if (b & 0xF8) return Fail("a string length runs beyond 2^31 - 1");
                length |= static_cast<uint32_t>(b) << 28;
                break;
            }
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > maxBytes) return Fail("a string of " + std::to_string(length) + " bytes is too long");
        // Has to come before subspan, whose behaviour is undefined when the range runs past the
        // end.
        if (length > left()) return Fail("a string of " + std::to_string(length) + " bytes runs past the end");
        const auto text = b_.subspan(pos_, length);
        if (!ValidUtf8(text)) return Fail("a string is not valid UTF-8");
        s.assign(reinterpret_cast<const char*>(text.data()), text.size());
        pos_ += length;
        return true;
    }

private:
    std::span<const uint8_t> b_;
    size_t pos_ = 0;
    std::string error_;
};

struct ArrayRecord {
    int32_t id = 0;
    PrimitiveType type = PrimitiveType::Int32;
    std::vector<int32_t> elements;
    // Set once a member has taken the elements, which are moved out and not copied, so a record
    // can serve one member only.
    bool used = false;
};

// After the record type byte of an ArraySinglePrimitive: object id, length, element type, elements.
bool ReadArray(Reader& r, const DecodeLimits& limits, ArrayRecord& a) {
    int32_t length = 0;
    uint8_t type = 0;
    if (!r.I32(a.id) || !r.I32(length) || !r.U8(type)) return false;
    if (a.id <= 0) return r.Fail("array object id " + std::to_string(a.id) + " is not positive");
    if (length < 0) return r.Fail("array length " + std::to_string(length) + " is negative");
    if (!KnownPrimitive(type)) return r.Fail("array element type " + std::to_string(type) + " is not Int32 or Boolean");
    a.type = static_cast<PrimitiveType>(type);
    // The negative case has been turned away above, so the cast keeps the value.
    const size_t n = static_cast<size_t>(length);
    // The check after this one divides the bytes left instead of multiplying the length, so it
    // cannot overflow: with 10 bytes left an Int32 array may declare at most 10 / 4 = 2 elements.
    if (n > limits.maxArrayLength) return r.Fail("array length " + std::to_string(n) + " is too large");
    // The declared length must be backed by bytes before anything is allocated for it.
    if (n > r.left() / ElementSize(a.type)) return r.Fail("array length " + std::to_string(n) + " runs past the end");
    a.elements.resize(n);
    for (size_t i = 0; i < n; ++i)
        if (!r.Primitive(a.type, a.elements[i])) return false;
    return true;
}

void PutU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }

// The mirror of Reader::I32, lowest byte first: 300 becomes 2C 01 00 00. Shifting the unsigned
// copy keeps negative values well defined.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, const std::string& s) {
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.size(), 0x7FFFFFFF));
    // The body runs at least once, so an empty string still gets its single length byte 0. For 300
    // the first byte is 44 with the high bit set, AC, and the second is 02.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
}

void PutPrimitive(std::vector<uint8_t>& out, PrimitiveType t, int32_t v) {
    // Any non-zero value is written as 1, since Decode refuses a Boolean byte above 1.
    if (t == PrimitiveType::Boolean) PutU8(out, v ? 1 : 0);
    else PutI32(out, v);
}

}  // namespace

bool Decode(std::span<const uint8_t> bytes, ClassObject& out, std::string& error, const DecodeLimits& limits) {
    Reader r(bytes);
    // Copies the reader's recorded message to the caller, so a check made in this function has to
    // call r.Fail before it; otherwise only the general text is reported. On success error is not
    // touched.
    auto failed = [&] {
        error = r.error().empty() ? "not a valid stream" : r.error();
        return false;
    };

    // Serialization header.
    uint8_t type = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!r.U8(type)) return failed();
    if (type != kSerializationHeader) {
        r.Fail("the stream does not start with a serialization header");
        return failed();
    }
    // With the type byte the header takes 17 bytes: four Int32 values follow in this fixed order.
    if (!r.I32(rootId) || !r.I32(headerId) || !r.I32(major) || !r.I32(minor)) return failed();
    if (major != 1 || minor != 0) {
        r.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        return failed();
    }
    // -1 says the stream carries no header objects; a save file has none.
    if (headerId != -1) {
        r.Fail("header id " + std::to_string(headerId) +
               ": the stream names header objects, which a save file has none of");
        return failed();
    }
    if (rootId == 0) {
        r.Fail("the stream has no root object");
        return failed();
    }

    // Everything is gathered in locals and moved to out as the very last step, which is what keeps
    // out unchanged on each failing path.
    ClassObject obj;
    std::vector<int32_t> libraries;
    std::vector<ArrayRecord> arrays;
    // Holds indices and not pointers, because arrays may reallocate as it grows. Only one of id
    // and inlineArray is used for the lookup, chosen by isInline.
    struct Reference {
        size_t member;
        int32_t id;          // of the array, when referenced
        size_t inlineArray;  // index into arrays, when written in place
        bool isInline;
    };
    std::vector<Reference> references;
    bool haveClass = false;

    // Records are taken in the order they come, and arrays may even precede the class. Two rules
    // of order remain: the class's library has to be defined before it, and a message end has to
    // close the stream, since running out of bytes fails in U8.
    for (bool end = false; !end;) {
        if (!r.U8(type)) return failed();
        switch (type) {
            case kBinaryLibrary: {
                int32_t id = 0;
                std::string name;
                if (!r.I32(id) || !r.String(name, limits.maxStringBytes)) return failed();
                if (id <= 0) {
                    r.Fail("library id " + std::to_string(id) + " is not positive");
                    return failed();
                }
                if (std::find(libraries.begin(), libraries.end(), id) != libraries.end()) {
                    r.Fail("library id " + std::to_string(id) + " is defined twice");
                    return failed();
                }
                // The cap also keeps the linear searches through libraries short.
                if (libraries.size() >= limits.maxLibraries) {
                    r.Fail("too many library records");
                    return failed();
                }
                if (libraries.empty()) obj.libraryName = name;
                libraries.push_back(id);
                break;
            }
            case kClassWithMembersAndTypes: {
                if (haveClass) {
                    r.Fail("a second class record; the stream holds one object");
                    return failed();
                }
                haveClass = true;
                int32_t id = 0, count = 0;
                if (!r.I32(id) || !r.String(obj.className, limits.maxStringBytes) || !r.I32(count)) return failed();
                // The stream's only object has to be the root; arrays get their ids checked
                // against the root id after the loop.
                if (id != rootId) {
                    r.Fail("the class record's object id " + std::to_string(id) + " is not the root id " +
                           std::to_string(rootId));
                    return failed();
                }
                // Each member takes at least a one-byte name, a type byte and a type info byte.
                if (count < 0 || static_cast<size_t>(count) > limits.maxMembers ||
                    static_cast<size_t>(count) > r.left() / 3) {
                    r.Fail("member count " + std::to_string(count) + " is out of range");
                    return failed();
                }
                // The members get their final number here, so the member indices stored in
                // references stay valid.
                obj.members.resize(static_cast<size_t>(count));
                for (auto& m : obj.members)
                    if (!r.String(m.name, limits.maxStringBytes)) return failed();
                // Compares each pair once. The count is already capped, so with the default limit
                // of 64 members this is at most 64 * 63 / 2 = 2016 comparisons.
                for (size_t i = 0; i < obj.members.size(); ++i)
                    for (size_t k = 0; k < i; ++k)
                        if (obj.members[k].name == obj.members[i].name) {
                            r.Fail("member '" + obj.members[i].name + "' appears twice");
                            return failed();
                        }
                // The stream stores columns, not rows: all the names, then all the binary types,
                // then all the primitive types. These loops therefore cannot be merged into one
                // pass over the members.
                for (auto& m : obj.members) {
                    uint8_t bt = 0;
                    if (!r.U8(bt)) return failed();
                    if (bt != kPrimitive && bt != kPrimitiveArray) {
                        r.Fail("member '" + m.name + "' has binary type " + std::to_string(bt) +
                               "; only primitives and primitive arrays are read");
                        return failed();
                    }
                    m.isArray = bt == kPrimitiveArray;
                }
                // One info byte per member is right only because the loop above lets nothing but
                // primitives and primitive arrays through. Other binary types carry different
                // information or none, and accepting one would shift everything read after it.
                for (auto& m : obj.members) {
                    uint8_t pt = 0;
                    if (!r.U8(pt)) return failed();
                    if (!KnownPrimitive(pt)) {
                        r.Fail("member '" + m.name + "' has primitive type " + std::to_string(pt) +
                               "; only Int32 and Boolean are read");
                        return failed();
                    }
                    m.type = static_cast<PrimitiveType>(pt);
                }
                int32_t libraryId = 0;
                if (!r.I32(libraryId)) return failed();
                if (std::find(libraries.begin(), libraries.end(), libraryId) == libraries.end()) {
                    r.Fail("the class names library " + std::to_string(libraryId) + ", which is not defined before it");
                    return failed();
                }
                // Member values, in member order.
                for (size_t i = 0; i < obj.members.size(); ++i) {
                    Member& m = obj.members[i];
                    // A primitive's value stands bare in the stream, while an array member starts
                    // with a record type byte that says how the array is given.
                    if (!m.isArray) {
                        if (!r.Primitive(m.type, m.value)) return failed();
                        continue;
                    }
                    // Two forms are accepted: a reference to an array record elsewhere, or the
                    // array itself in place. A null record falls into the last branch and is
                    // refused, so an array member always has an array, if perhaps an empty one.
                    uint8_t rt = 0;
                    if (!r.U8(rt)) return failed();
                    if (rt == kMemberReference) {
                        int32_t ref = 0;
                        if (!r.I32(ref)) return failed();
                        // Array ids are positive, and the root id belongs to the class object
                        // itself, so neither value could ever name an array.
                        if (ref <= 0 || ref == rootId) {
                            r.Fail("member '" + m.name + "' refers to object id " + std::to_string(ref));
                            return failed();
                        }
                        // Not looked up yet, because the array usually follows the class record.
                        references.push_back({i, ref, 0, false});
                    } else if (rt == kArraySinglePrimitive) {
                        ArrayRecord a;
                        if (!ReadArray(r, limits, a)) return failed();
                        arrays.push_back(std::move(a));
                        // The id is taken from the stored record, as a has just been moved from.
                        // Keeping the index lets the array be found later without a search by id.
                        references.push_back({i, arrays.back().id, arrays.size() - 1, true});
                    } else {
                        r.Fail("member '" + m.name + "' holds record type " + std::to_string(rt) +
                               " instead of its array");
                        return failed();
                    }
                }
                break;
            }
            case kArraySinglePrimitive: {
                // Every array belongs to a member, so there can be no more of them than members.
                if (arrays.size() >= limits.maxMembers) {
                    r.Fail("more arrays than a class may have members");
                    return failed();
                }
                ArrayRecord a;
                if (!ReadArray(r, limits, a)) return failed();
                arrays.push_back(std::move(a));
                break;
            }
            // This break leaves only the switch; the flag is what stops the loop.
            case kMessageEnd: end = true; break;
            default: r.Fail("record type " + std::to_string(type) + " does not belong in this file"); return failed();
        }
    }
    // A stream that ends properly is whole, whatever the file holds after it.
    obj.trailingBytes = r.left();
    if (!haveClass) {
        r.Fail("the stream holds no class record");
        return failed();
    }
    // Faults of the object graph as a whole have no byte position of their own.
    auto invalid = [&](const std::string& what) { error = what; };

    // Object ids are unique; each array belongs to exactly one member, in whatever order the arrays came.
    for (size_t i = 0; i < arrays.size(); ++i) {
        if (arrays[i].id == rootId) {
            invalid("array id " + std::to_string(arrays[i].id) + " is the root object's id");
            return false;
        }
        // Unique ids are what make the later search by id unambiguous.
        for (size_t k = 0; k < i; ++k)
            if (arrays[k].id == arrays[i].id) {
                invalid("object id " + std::to_string(arrays[i].id) + " is used twice");
                return false;
            }
    }
    for (const Reference& ref : references) {
        Member& m = obj.members[ref.member];
        ArrayRecord* a = nullptr;
        if (ref.isInline) {
            a = &arrays[ref.inlineArray];
        } else {
            // Runs through the whole list without stopping early; at most one entry can match, as
            // duplicate ids were refused above.
            for (auto& candidate : arrays)
                if (candidate.id == ref.id) a = &candidate;
        }
        if (!a) {
            invalid("member '" + m.name + "' refers to object " + std::to_string(ref.id) +
                    ", which is not in the stream");
            return false;
        }
        // Without this check a second member naming the same array would receive the emptied
        // vector. If two members both refer to id 3, the second one fails here.
        if (a->used) {
            invalid("array " + std::to_string(a->id) + " belongs to two members");
            return false;
        }
        // The element type is declared twice, in the class record and in the array record, and the
        // elements were read by the array's own. A mismatch would leave m.type describing values
        // of another kind.
        if (a->type != m.type) {
            invalid("member '" + m.name + "' expects another element type than array " + std::to_string(a->id) +
                    " has");
            return false;
        }
        a->used = true;
        m.elements = std::move(a->elements);
    }
    // Together with the check for double use this gives a one-to-one match: each array has exactly
    // one member.
    for (const auto& a : arrays)
        if (!a.used) {
            invalid("array " + std::to_string(a.id) + " belongs to no member");
            return false;
        }

    out = std::move(obj);
    return true;
}

// Checks nothing itself. For Decode to accept the result, the caller has to supply distinct member
// names, valid UTF-8 strings, and counts and lengths within the DecodeLimits used for reading.
std::vector<uint8_t> Encode(const ClassObject& obj) {
    constexpr int32_t kRootId = 1;
    constexpr int32_t kLibraryId = 2;
    std::vector<uint8_t> out;
    // Only a size estimate to save reallocations; the vector still grows past it when arrays or
    // names are long.
    out.reserve(256 + obj.members.size() * 24);

    PutU8(out, kSerializationHeader);
    PutI32(out, kRootId);
    PutI32(out, -1);  // header id: no headers
    PutI32(out, 1);   // major version
    PutI32(out, 0);   // minor version

    PutU8(out, kBinaryLibrary);
    PutI32(out, kLibraryId);
    PutString(out, obj.libraryName);

    PutU8(out, kClassWithMembersAndTypes);
    PutI32(out, kRootId);
    PutString(out, obj.className);
    PutI32(out, static_cast<int32_t>(obj.members.size()));
    // Three separate passes, because Decode expects the names, the binary types and the primitive
    // types as three consecutive runs.
    for (const auto& m : obj.members) PutString(out, m.name);
    for (const auto& m : obj.members) PutU8(out, m.isArray ? kPrimitiveArray : kPrimitive);
    for (const auto& m : obj.members) PutU8(out, static_cast<uint8_t>(m.type));
    // The library id closes the class description and has to equal the id in the library record
    // above, or Decode refuses the class.
    PutI32(out, kLibraryId);

    // Ids 1 and 2 are taken, so arrays start at 3. For a primitive followed by two arrays, this
    // pass writes the value, then references to 3 and 4.
    int32_t nextId = kLibraryId + 1;
    for (const auto& m : obj.members) {
        if (m.isArray) {
            PutU8(out, kMemberReference);
            PutI32(out, nextId++);
        } else {
            PutPrimitive(out, m.type, m.value);
        }
    }
    // Starts the numbering again so that this pass gives each array the id its member's reference
    // already carries. Both passes have to walk the members in the same order and skip the same
    // ones.
    nextId = kLibraryId + 1;
    for (const auto& m : obj.members) {
        if (!m.isArray) continue;
        PutU8(out, kArraySinglePrimitive);
        PutI32(out, nextId++);
        // The length comes before the element type, the order in which ReadArray takes them. An
        // empty array still gets its record, with length 0, because its member refers to it.
        PutI32(out, static_cast<int32_t>(m.elements.size()));
        PutU8(out, static_cast<uint8_t>(m.type));
        for (int32_t e : m.elements) PutPrimitive(out, m.type, e);
    }
    PutU8(out, kMessageEnd);
    return out;
}

}  // namespace game::nrbf
