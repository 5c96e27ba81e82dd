// FbxDocument: choosing the form of a file, and node lookup.
#include "model/FbxDocument.h"

namespace Fbx {

bool ReadDocument(std::string_view bytes, Document& document, std::string& error, size_t budgetBytes)
{
    // Compares 18 of the magic's 21 bytes, so a file damaged just after them is refused by
    // ReadBinary, not parsed as text.
    if (bytes.substr(0, 18) == "Kaydara FBX Binary")
        return ReadBinary(bytes, document, error, budgetBytes);
    return ReadAscii(bytes, document, error, budgetBytes);
}

const Node* Node::Child(std::string_view childName) const
{
    for (const Node& child : children) {
        if (child.name == childName)
            return &child;
    }
    return nullptr;
}

Node* Node::Child(std::string_view childName)
{
    // Casts away only the const added here, as this overload's node is non-const.
    return const_cast<Node*>(static_cast<const Node&>(*this).Child(childName));
}

} // namespace Fbx
