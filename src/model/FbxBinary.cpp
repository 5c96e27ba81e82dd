// FbxBinary: the binary FBX node records.
//
// Layout: a 27-byte header ("Kaydara FBX Binary  \0", 0x1A, the byte order
// (0 little-endian, 1 big-endian), version), then node records until an
// all-zero record. A record is its end offset, property count and
// property-list length (32-bit before version 7500, 64-bit after), a name,
// the properties, then the nested records closed by an all-zero record. An
// end offset of 0 (some exporters' plug-ins) ends the node at the all-zero
// record after its children. FBX 6.x and the 5.x files that share its
// layout (header versions from 3000) use the same records.
#include "model/FbxArrays.h"
#include "model/FbxBudget.h"
#include "model/FbxDocument.h"

#include <cstring>

namespace Fbx {
namespace {

constexpr std::string_view kMagic{"Kaydara FBX Binary  \0", 21};
constexpr size_t kHeaderSize = 27;

class BinaryReader {
public:
    BinaryReader(std::string_view source, uint32_t version, bool bigEndianFile, size_t budgetBytes)
        : budget(BudgetFor(source.size())), arrayBudget(budgetBytes != 0 ? budgetBytes : BudgetFor(source.size())),
          bytes(source), wide(version >= 7500), bigEndian(bigEndianFile)
    {
    }

    bool ReadNodeList(Node& parent, size_t end, size_t depth);

    std::string error;
    ReadBudget budget; // nodes, properties, texts
    size_t arrayBudget; // for the arrays once the scene decodes them

private:
    bool Fail(const std::string& reason)
    {
        if (error.empty())
            error = reason + " at byte " + std::to_string(position);
        return false;
    }

    bool Has(size_t count) const { return count <= bytes.size() - position; }

    template <typename T>
    bool Take(T& value)
    {
        if (!Has(sizeof value))
            return Fail("unexpected end of file");
        std::memcpy(&value, bytes.data() + position, sizeof value);
        if (bigEndian)
            value = Swapped(value);
        position += sizeof value;
        return true;
    }

    bool TakeOffset(uint64_t& value)
    {
        if (wide)
            return Take(value);
        uint32_t narrow = 0;
        const bool ok = Take(narrow);
        value = narrow;
        return ok;
    }

    bool ReadNode(Node& node, bool& isNull, size_t limit, size_t depth);
    template <typename T>
    bool TakeScalar(Property& property, Property::Kind kind);
    bool ReadProperty(Property& property);
    bool ReadArray(char type, Property& property);
    bool Charge(size_t size) { return budget.Charge(size) || Fail(kOverBudget); }

    std::string_view bytes;
    bool wide;
    bool bigEndian;
    size_t position = kHeaderSize;
};

bool BinaryReader::ReadArray(char type, Property& property)
{
    uint32_t count = 0, encoding = 0, storedLength = 0;
    if (!Take(count) || !Take(encoding) || !Take(storedLength))
        return false;
    if (!Has(storedLength))
        return Fail("array past the end of the file");
    const std::string_view stored = bytes.substr(position, storedLength);
    position += storedLength;
    property.kind = Property::Kind::Array;
    if (ElementSize(type) == 0)
        return true; // an array of a type no mesh uses: skipped by its length
    const size_t decodedSize = static_cast<size_t>(count) * ElementSize(type);
    // zlib cannot expand data by more than about 1032:1.
    if (encoding > 1 || (encoding == 0 && decodedSize != storedLength) ||
        (encoding == 1 && decodedSize / 1032 > storedLength + 64))
        return Fail("array length does not fit its data");
    // Kept as stored: the scene decodes the arrays it takes, into their types.
    property.packed = {stored, count, type, encoding == 1, bigEndian, position};
    return true;
}

template <typename T>
bool BinaryReader::TakeScalar(Property& property, Property::Kind kind)
{
    T value{};
    if (!Take(value))
        return false;
    property.kind = kind;
    property.number = static_cast<double>(value);
    property.integer = kind == Property::Kind::Integer ? static_cast<int64_t>(value) : 0;
    return true;
}

bool BinaryReader::ReadProperty(Property& property)
{
    char type = 0;
    if (!Take(type))
        return false;
    switch (type) {
    case 'C': return TakeScalar<uint8_t>(property, Property::Kind::Integer);
    case 'Z': return TakeScalar<int8_t>(property, Property::Kind::Integer);
    case 'Y': return TakeScalar<int16_t>(property, Property::Kind::Integer);
    case 'I': return TakeScalar<int32_t>(property, Property::Kind::Integer);
    case 'L': return TakeScalar<int64_t>(property, Property::Kind::Integer);
    case 'F': return TakeScalar<float>(property, Property::Kind::Number);
    case 'D': return TakeScalar<double>(property, Property::Kind::Number);
    case 'S': case 'R': {
        uint32_t length = 0;
        if (!Take(length))
            return false;
        if (!Has(length))
            return Fail("string past the end of the file");
        if (!Charge(length))
            return false;
        property.kind = Property::Kind::Text;
        property.text.assign(bytes.data() + position, length);
        position += length;
        return true;
    }
    default:
        // Every lower-case type is an array with its length in front.
        if (type >= 'a' && type <= 'z')
            return ReadArray(type, property);
        return Fail(std::string("unknown property type '") + (type >= 32 && type < 127 ? type : '?') + "'");
    }
}

bool BinaryReader::ReadNode(Node& node, bool& isNull, size_t limit, size_t depth)
{
    const size_t start = position;
    uint64_t end = 0, propertyCount = 0, propertyBytes = 0;
    uint8_t nameLength = 0;
    if (!TakeOffset(end) || !TakeOffset(propertyCount) || !TakeOffset(propertyBytes) || !Take(nameLength))
        return false;
    isNull = end == 0 && propertyCount == 0 && propertyBytes == 0 && nameLength == 0;
    if (isNull)
        return true;
    const bool unknownEnd = end == 0;
    if (unknownEnd)
        end = limit;
    if ((!unknownEnd && end <= start) || end > bytes.size())
        return Fail("node end offset outside the file");
    if (!Has(nameLength))
        return Fail("node name past the end of the file");
    if (!Charge(nameLength))
        return false;
    node.name.assign(bytes.data() + position, nameLength);
    position += nameLength;
    // Every property takes at least two bytes.
    if (position > end || propertyBytes > end - position || propertyCount > propertyBytes / 2 + 1)
        return Fail("property list does not fit its node");
    const size_t propertiesEnd = position + propertyBytes;
    if (!budget.Reserve(node.properties, propertyCount))
        return Fail(kOverBudget);
    node.properties.resize(propertyCount);
    for (Property& property : node.properties) {
        if (!ReadProperty(property))
            return false;
    }
    if (position != propertiesEnd)
        return Fail("property list length does not match its properties");
    if (position < end && !ReadNodeList(node, end, depth + 1))
        return false;
    if (!unknownEnd)
        position = end;
    return true;
}

bool BinaryReader::ReadNodeList(Node& parent, size_t end, size_t depth)
{
    if (depth > kMaxDepth)
        return Fail("nodes nested too deeply");
    while (position < end) {
        Node child;
        bool isNull = false;
        if (!ReadNode(child, isNull, end, depth))
            return false;
        if (isNull)
            return true;
        if (!budget.Append(parent.children, std::move(child)))
            return Fail(kOverBudget);
    }
    return true;
}

} // namespace

bool ReadBinary(std::string_view bytes, Document& document, std::string& error, size_t budgetBytes)
{
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a binary FBX file";
        return false;
    }
    const bool bigEndian = bytes[22] == 1;
    const auto version = Load<uint32_t>(bytes.data() + 23, bigEndian);
    if (version < kOldestVersion || version >= 8000) {
        error = "unsupported FBX version " + std::to_string(version) + (bigEndian ? " (big-endian)" : "");
        return false;
    }
    BinaryReader reader(bytes, version, bigEndian, budgetBytes);
    document = Document{};
    document.version = version;
    if (!reader.ReadNodeList(document.root, bytes.size(), 0)) {
        error = reader.error;
        return false;
    }
    document.heldBytes = reader.budget.Used();
    document.arrayBudget = reader.arrayBudget;
    return true;
}

} // namespace Fbx
