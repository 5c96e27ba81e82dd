// FbxDocument: an FBX file as its node tree, read from the binary form
// (FBX 6.x and 7.x, 32-bit node records before 7500 and 64-bit from 7500 on,
// either byte order, arrays raw or zlib-compressed) or the ASCII form.
//
// Reading is bounded for hostile files: every offset and count is checked
// against the file, nesting is limited, decompressed arrays may not grow past
// what their compressed bytes can hold (zlib's 1032:1), and everything the
// reader holds counts against one memory budget (FbxBudget.h), charged before
// it is allocated.
#pragma once

#include "model/ArrayAllocator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Fbx {

// A binary file's array as the file stores it, decoded when the scene takes
// it (FbxArrays.h). Its bytes are the file's, which must outlive the document.
struct PackedArray {
    std::string_view stored; // the elements, raw or as a zlib stream
    uint32_t count = 0;
    char type = 0;           // 'f', 'd', 'i', 'l', 'b' or 'c'
    bool compressed = false;
    bool bigEndian = false;
    size_t end = 0;          // the byte after it in the file, for messages
};

struct Property {
    enum class Kind : uint8_t { Integer, Number, Text, Array };
    Kind kind = Kind::Integer;
    int64_t integer = 0;       // Integer (bools and all integer widths)
    double number = 0.0;       // Number, and Integer's value as a double
    std::string text;          // Text and raw bytes
    LargeArray<double> values; // Array read from text: its numbers
    PackedArray packed;        // Array read from a binary file: its bytes
};

struct Node {
    std::string name;
    std::vector<Property> properties;
    std::vector<Node> children;

    // The first child of that name; null when there is none.
    const Node* Child(std::string_view childName) const;
    Node* Child(std::string_view childName);
};

struct Document {
    uint32_t version = 0;  // 7400 for FBX 7.4
    Node root;             // the top-level records as its children
    size_t heldBytes = 0;   // what the nodes, properties and texts took of their budget
    size_t arrayBytes = 0;  // what the arrays of numbers took of theirs
    size_t arrayBudget = 0; // the arrays' budget, which the scene's lists share
};

inline constexpr size_t kMaxDepth = 64;
// The oldest version read: FBX 6.x and the 5.x files written in its layout
// (3000 in a 5.8 binary's header, 5800 in its ASCII form).
inline constexpr uint32_t kOldestVersion = 3000;

// Reads a whole file, binary or ASCII by its first bytes; false with a
// one-line reason in `error`. A binary file's arrays stay in `bytes`. The
// nodes, properties and texts hold at most BudgetFor the file's size
// (FbxBudget.h); the arrays of numbers, and the scene's lists built from
// them, at most `budgetBytes` (0: the same).
bool ReadDocument(std::string_view bytes, Document& document, std::string& error, size_t budgetBytes = 0);
bool ReadBinary(std::string_view bytes, Document& document, std::string& error, size_t budgetBytes = 0);
bool ReadAscii(std::string_view text, Document& document, std::string& error, size_t budgetBytes = 0);

} // namespace Fbx
