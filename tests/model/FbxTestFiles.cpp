/*
 * Builds FBX files in memory, as text or as binary, for tests that read models. The test objects
 * first become a tree of named nodes, which knows nothing of either format except how object names
 * are joined; one of two writers then walks the tree recursively. Both formats therefore describe
 * the same scene. Two of the functions bypass the tree and write their bytes directly, to get very
 * many properties or nodes from a simple count. The mesh makers supply geometry to put into the
 * objects.
 */
#include "model/FbxTestFiles.h"

#include <cstdio>

#include <zlib.h>

#include <cstring>
#include <sstream>

namespace {

// ---- a format-neutral node tree ------------------------------------------------

struct Value {
    // Tells which member below holds the value; Int and Long share integer. The two differ only in
    // binary, where they take four and eight bytes.
    enum class Kind { Int, Long, Text, Doubles, Ints } kind;
    int64_t integer = 0;
    std::string text;
    std::vector<double> doubles;
    std::vector<int32_t> ints;
};

// Owns its children by value, so copying a node copies the whole branch.
struct TreeNode {
    std::string name;
    std::vector<Value> values;
    std::vector<TreeNode> children;
};

// These makers fill Value by position, so they depend on the order of its members.
Value Int(int64_t v) { return {Value::Kind::Int, v, {}, {}, {}}; }
Value Long(int64_t v) { return {Value::Kind::Long, v, {}, {}, {}}; }
Value Text(std::string t) { return {Value::Kind::Text, 0, std::move(t), {}, {}}; }
Value Doubles(std::vector<double> d) { return {Value::Kind::Doubles, 0, {}, std::move(d), {}}; }
Value Ints(std::vector<int32_t> i) { return {Value::Kind::Ints, 0, {}, {}, std::move(i)}; }

// Adds one layer element, such as normals or UVs, under the geometry. An empty mapping means the
// mesh has none, and no node is written.
void AddElement(TreeNode& geometry, const TestElement& element, const char* kind, const char* data, const char* index)
{
    if (element.mapping.empty())
        return;
    TreeNode node{kind, {Int(0)}, {}};
    node.children.push_back({"MappingInformationType", {Text(element.mapping)}, {}});
    node.children.push_back({"ReferenceInformationType", {Text(element.reference)}, {}});
    node.children.push_back({data, {Doubles(element.direct)}, {}});
    // The index list is written only when there is one; without it the values are taken directly.
    if (!element.index.empty())
        node.children.push_back({index, {Ints(element.index)}, {}});
    geometry.children.push_back(std::move(node));
}

// Each object takes two ids, one for its model and one for its geometry or null attribute: 101 and
// 102, then 103 and 104. Connections name the child first and the parent second, with 0 for the
// root of the scene.
std::vector<TreeNode> SceneTree(const std::vector<TestObject>& objects, uint32_t version, bool binaryNames)
{
    TreeNode header{"FBXHeaderExtension", {}, {{"FBXVersion", {Int(version)}, {}}}};
    TreeNode list{"Objects", {}, {}};
    TreeNode connections{"Connections", {}, {}};
    // Binary files put the name first, then a 0 and a 1 byte, then the class; text files write
    // Model::m. The length 2 is needed because a plain string literal would end at the zero byte.
    auto name = [&](const std::string& object, const std::string& kind) {
        return binaryNames ? object + std::string("\0\1", 2) + kind : kind + "::" + object;
    };
    int64_t id = 100;
    int64_t previousModel = 0;
    for (const TestObject& object : objects) {
        const int64_t model = ++id;
        const int64_t attribute = ++id;
        list.children.push_back({"Model", {Long(model), Text(name("m", "Model")), Text("Mesh")}, {}});
        // A nested mesh hangs under the object just before it, of whatever kind. As the first
        // object it has no such parent and goes under the root.
        const bool nested = object.kind == TestObject::Kind::NestedMesh && previousModel != 0;
        connections.children.push_back({"C", {Text("OO"), Long(model), Long(nested ? previousModel : 0)}, {}});
        if (object.kind == TestObject::Kind::Null) {
            list.children.push_back({"NodeAttribute", {Long(attribute), Text(name("n", "NodeAttribute")), Text("Null")}, {}});
        } else {
            TreeNode geometry{"Geometry", {Long(attribute), Text(name("g", "Geometry")), Text("Mesh")}, {}};
            geometry.children.push_back({"Vertices", {Doubles(object.mesh.points)}, {}});
            geometry.children.push_back({"PolygonVertexIndex", {Ints(object.mesh.corners)}, {}});
            AddElement(geometry, object.mesh.normals, "LayerElementNormal", "Normals", "NormalsIndex");
            AddElement(geometry, object.mesh.uvs, "LayerElementUV", "UV", "UVIndex");
            list.children.push_back(std::move(geometry));
        }
        // Links geometry and null attributes alike to their model, since both use the attribute
        // id.
        connections.children.push_back({"C", {Text("OO"), Long(attribute), Long(model)}, {}});
        previousModel = model;
    }
    return {header, list, connections};
}

// ---- ASCII -----------------------------------------------------------------------

template <typename T>
void WriteArray(std::ostringstream& out, const std::vector<T>& values)
{
    // The count stands ahead of the values: three numbers begin as "*3 {".
    out << "*" << values.size() << " {\n\ta: ";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << values[i] << (i % 8 == 7 ? ",\n" : "");
    out << "\n}";
}

// Writes the name, the values separated by commas and then the children in braces. A node without
// children gets no braces.
void WriteAscii(std::ostringstream& out, const TreeNode& node)
{
    out << node.name << ": ";
    for (size_t i = 0; i < node.values.size(); ++i) {
        const Value& v = node.values[i];
        out << (i ? ", " : "");
        switch (v.kind) {
        case Value::Kind::Int:
        case Value::Kind::Long: out << v.integer; break;
        case Value::Kind::Text: out << '"' << v.text << '"'; break;
        case Value::Kind::Doubles: WriteArray(out, v.doubles); break;
        case Value::Kind::Ints: WriteArray(out, v.ints); break;
        }
    }
    if (!node.children.empty()) {
        out << " {\n";
        for (const TreeNode& child : node.children)
            WriteAscii(out, child);
        out << "}";
    }
    out << "\n";
}

// ---- binary ----------------------------------------------------------------------

template <typename T>
void Append(std::string& out, T value)
{
    // Copies the value as it lies in memory, so the files come out little-endian, as FBX wants, on
    // a little-endian machine. The type decides the width, which is why callers name it.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// An array is its type letter, the number of elements, a flag for compression, the stored length
// in bytes and the data. Three plain doubles give d, 3, 0, 24 and 24 bytes.
template <typename T>
void AppendArray(std::string& out, char type, const std::vector<T>& values, bool compress)
{
    const std::string raw(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    std::string stored = raw;
    if (compress) {
        // compressBound gives the largest size the result can have. compress2 replaces length with
        // the size really used, and the buffer is then cut to it.
        uLongf length = compressBound(static_cast<uLong>(raw.size()));
        stored.resize(length);
        compress2(reinterpret_cast<Bytef*>(stored.data()), &length, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9);
        stored.resize(length);
    }
    out += type;
    Append<uint32_t>(out, static_cast<uint32_t>(values.size()));
    Append<uint32_t>(out, compress ? 1 : 0);
    Append<uint32_t>(out, static_cast<uint32_t>(stored.size()));
    out += stored;
}

// Built apart from the file because the record's head states the length of the properties before
// they appear.
std::string Properties(const TreeNode& node, bool compress)
{
    std::string out;
    for (const Value& v : node.values) {
        switch (v.kind) {
        case Value::Kind::Int: out += 'I'; Append<int32_t>(out, static_cast<int32_t>(v.integer)); break;
        case Value::Kind::Long: out += 'L'; Append<int64_t>(out, v.integer); break;
        // The length goes ahead of the text, so the zero byte inside binary names does no harm.
        case Value::Kind::Text: out += 'S'; Append<uint32_t>(out, static_cast<uint32_t>(v.text.size())); out += v.text; break;
        case Value::Kind::Doubles: AppendArray(out, 'd', v.doubles, compress); break;
        case Value::Kind::Ints: AppendArray(out, 'i', v.ints, compress); break;
        }
    }
    return out;
}

// The three numbers in a record's head take eight bytes each from version 7500 on and four before.
void AppendOffset(std::string& out, uint64_t value, bool wide)
{
    if (wide)
        Append<uint64_t>(out, value);
    else
        Append<uint32_t>(out, static_cast<uint32_t>(value));
}

// Appends one record and everything under it. End offsets count from the start of the file, so out
// must already hold all that comes before, the file header included. The name's length is a single
// byte.
void WriteBinary(std::string& out, const TreeNode& node, bool wide, bool compress)
{
    // Kept as an index, not a pointer, because out may move in memory as it grows.
    const size_t start = out.size();
    const std::string properties = Properties(node, compress);
    AppendOffset(out, 0, wide); // end offset, filled in below
    AppendOffset(out, node.values.size(), wide);
    AppendOffset(out, properties.size(), wide);
    out += static_cast<char>(node.name.size());
    out += node.name;
    out += properties;
    if (!node.children.empty()) {
        for (const TreeNode& child : node.children)
            WriteBinary(out, child, wide, compress);
        // A list of children ends with an empty record, a head of zeros: three numbers and the
        // name length, 3 * 8 + 1 = 25 bytes or 3 * 4 + 1 = 13.
        out.append(wide ? 25 : 13, '\0');
    }
    // The end is known only now, after the children and their closing record, and is written over
    // the zero put at start.
    const uint64_t end = out.size();
    std::memcpy(&out[start], &end, wide ? 8 : 4);
}

} // namespace

std::string AsciiFbx(const std::vector<TestObject>& objects, uint32_t version)
{
    std::ostringstream out;
    // 17 digits are enough to read a double back unchanged; the stream's usual 6 are not.
    out.precision(17);
    // Version 7400 is written as 7.4.0: 7400 / 1000 = 7 and 7400 / 100 % 10 = 4.
    out << "; FBX " << version / 1000 << "." << version / 100 % 10 << ".0 project file\n";
    for (const TreeNode& node : SceneTree(objects, version, false))
        WriteAscii(out, node);
    return out.str();
}

std::string BinaryFbx(const std::vector<TestObject>& objects, uint32_t version, bool compress)
{
    // The length is given because the signature contains zero bytes: 20 characters and then three
    // bytes.
    std::string out("Kaydara FBX Binary  \0\x1a\0", 23);
    Append<uint32_t>(out, version);
    const bool wide = version >= 7500;
    for (const TreeNode& node : SceneTree(objects, version, true))
        WriteBinary(out, node, wide, compress);
    // The list of top-level nodes is closed by an empty record too.
    out.append(wide ? 25 : 13, '\0');
    return out;
}

TestMesh Triangle()
{
    TestMesh mesh;
    mesh.points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The last corner of a polygon is stored as -index - 1, so -3 is point 2 and ends the
    // triangle.
    mesh.corners = {0, 1, -3};
    return mesh;
}

// Makes a single node with count properties of two bytes each, a type letter and one data byte.
// With count 3 the record starts at 27 and ends at 27 + 13 + 1 + 6 = 47. Version 7400 means a head
// with four-byte numbers.
std::string BinaryNodeOfOneByteProperties(uint32_t count)
{
    std::string file("Kaydara FBX Binary  \0\x1A\0", 23);
    Append<uint32_t>(file, 7400);
    const uint32_t propertyBytes = 2 * count;
    // The record's head (end, count, length, name length), its one-letter
    // name, then the properties.
    Append<uint32_t>(file, static_cast<uint32_t>(file.size()) + 13 + 1 + propertyBytes);
    Append<uint32_t>(file, count);
    Append<uint32_t>(file, propertyBytes);
    // The name's length, 1, and the name P. The escape ends there because P is no hexadecimal
    // digit.
    file += "\x01P";
    for (uint32_t i = 0; i < count; ++i)
        file += "C\x01";
    return file + std::string(13, '\0');
}

// Each node is three bytes with neither values nor children, so a short text holds a great many
// nodes. The header in front states the version.
std::string AsciiOfEmptyNodes(size_t count)
{
    std::string file = "FBXHeaderExtension: {\nFBXVersion: 7400\n}\n";
    for (size_t i = 0; i < count; ++i)
        file += "A:\n";
    return file;
}

// The bits of i choose the side: 1 for x, 2 for y, 4 for z. Corner 5 is thus +x, -y, +z. The sizes
// are full edge lengths, and the box is centred on the origin.
TestMesh UprightBox(double sx, double sy, double sz)
{
    TestMesh box;
    for (int i = 0; i < 8; ++i)
        box.points.insert(box.points.end(), {(i & 1 ? 0.5 : -0.5) * sx, (i & 2 ? 0.5 : -0.5) * sy,
                                             (i & 4 ? 0.5 : -0.5) * sz});
    // Six faces of four corners, each closed by a negative one: 0, 2, 3, -2 is 0, 2, 3, 1, the -z
    // side. Seen from outside, the corners run counterclockwise.
    box.corners = {0, 2, 3, -2, 4, 5, 7, -7, 0, 1, 5, -5, 2, 6, 7, -4, 0, 4, 6, -3, 1, 3, 7, -6};
    return box;
}

// Writes the box's points as given and only declares the axes and unit they are meant in;
// converting them is left to the reader of the file. Axes are numbered 0, 1, 2 for x, y, z.
std::string AsciiFbxWithAxes(const TestMesh& box, int up, int front, int frontSign, double centimetres)
{
    TestObject object;
    object.mesh = box;
    char globals[400];
    std::snprintf(globals, sizeof globals,
                  "GlobalSettings: {\n Properties70: {\n  P: \"UpAxis\", \"int\", \"Integer\", \"\",%d\n"
                  "  P: \"UpAxisSign\", \"int\", \"Integer\", \"\",1\n  P: \"FrontAxis\", \"int\", \"Integer\", \"\",%d\n"
                  "  P: \"FrontAxisSign\", \"int\", \"Integer\", \"\",%d\n"
                  "  P: \"UnitScaleFactor\", \"double\", \"Number\", \"\",%g\n }\n}\n",
                  up, front, frontSign, centimetres);
    return AsciiFbx({object}) + globals;
}

