// FbxTestFiles: small FBX files written by the tests themselves, binary (32-
// or 64-bit node records) or ASCII, around one description of a scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestElement {
    std::string mapping;   // empty: no such element
    std::string reference;
    std::vector<double> direct;
    std::vector<int32_t> index;
};

struct TestMesh {
    std::vector<double> points;   // x, y, z each
    std::vector<int32_t> corners; // the last corner of a polygon as -k - 1
    TestElement normals;
    TestElement uvs;
};

// A root child: a model with a mesh, a model with a null attribute, or a
// model with a mesh that hangs under the previous model instead of the root.
struct TestObject {
    enum class Kind { Mesh, Null, NestedMesh } kind = Kind::Mesh;
    TestMesh mesh;
};

std::string AsciiFbx(const std::vector<TestObject>& objects, uint32_t version = 7400);
std::string BinaryFbx(const std::vector<TestObject>& objects, uint32_t version = 7400, bool compress = true);

// A box of the given size centred on the origin: eight points, six quads.
TestMesh UprightBox(double sx, double sy, double sz);
// The ASCII file of one mesh with GlobalSettings' axis system (axis numbers
// 0 to 2, the front's sign) and centimetres a unit.
std::string AsciiFbxWithAxes(const TestMesh& mesh, int up, int front, int frontSign, double centimetres);

// One triangle (0, 1, 2) over three points, with no elements.
TestMesh Triangle();

// Files of a few megabytes that would take hundreds in a naive reader: a
// binary node of `count` one-byte properties, and `count` empty ASCII nodes.
std::string BinaryNodeOfOneByteProperties(uint32_t count);
std::string AsciiOfEmptyNodes(size_t count);
