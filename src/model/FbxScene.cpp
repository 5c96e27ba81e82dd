// FbxScene: objects by id, the connections that hang models under the root
// and attributes under models, and the mesh arrays of a geometry.
#include "model/FbxScene.h"

#include "model/FbxArrays.h"
#include "model/FbxBudget.h"

#include <algorithm>
#include <unordered_map>

namespace Fbx {
namespace {

int64_t IdOf(const Node& object)
{
    return object.properties.empty() ? 0 : object.properties[0].integer;
}

std::string_view ClassOf(const Node& object)
{
    return object.properties.size() >= 3 && object.properties[2].kind == Property::Kind::Text
               ? std::string_view(object.properties[2].text)
               : std::string_view();
}

bool IsNumber(const Property& property)
{
    return property.kind == Property::Kind::Integer || property.kind == Property::Kind::Number;
}

// The node's array: its one array value, or (FBX 6.x ASCII) its list of
// numbers, made one array in place.
Property* ArrayOf(Node& parent, std::string_view name)
{
    Node* node = parent.Child(name);
    if (node == nullptr || node->properties.empty())
        return nullptr;
    std::vector<Property>& properties = node->properties;
    if (properties[0].kind != Property::Kind::Array) {
        if (!std::all_of(properties.begin(), properties.end(), IsNumber))
            return nullptr;
        Property array;
        array.kind = Property::Kind::Array;
        array.values.reserve(properties.size());
        for (const Property& number : properties)
            array.values.push_back(number.number);
        properties.assign(1, std::move(array));
    }
    return &properties[0];
}

std::string_view TextOf(const Node& parent, std::string_view name)
{
    const Node* node = parent.Child(name);
    if (node == nullptr || node->properties.empty() || node->properties[0].kind != Property::Kind::Text)
        return {};
    return node->properties[0].text;
}

Mapping MappingFrom(std::string_view text)
{
    if (text == "ByVertice" || text == "ByVertex" || text == "ByControlPoint") return Mapping::ByControlPoint;
    if (text == "ByPolygonVertex") return Mapping::ByPolygonVertex;
    if (text == "ByPolygon") return Mapping::ByPolygon;
    if (text == "AllSame") return Mapping::AllSame;
    return Mapping::None;
}

Reference ReferenceFrom(std::string_view text)
{
    if (text == "IndexToDirect") return Reference::IndexToDirect;
    if (text == "Index") return Reference::Index;
    return Reference::Direct;
}

// The first layer element of that kind with its data arrays; false with the
// reason when an array cannot be decoded.
bool ReadElement(Node& geometry, std::string_view kind, std::string_view data, std::string_view index,
                 LayerElement& element, ReadBudget& budget, std::string& error)
{
    Node* node = geometry.Child(kind);
    Property* values = node != nullptr ? ArrayOf(*node, data) : nullptr;
    if (values == nullptr)
        return true;
    element.present = true;
    element.mapping = MappingFrom(TextOf(*node, "MappingInformationType"));
    element.reference = ReferenceFrom(TextOf(*node, "ReferenceInformationType"));
    if (!TakeArray(*values, element.direct, budget, error))
        return false;
    Property* indices = ArrayOf(*node, index);
    return indices == nullptr || TakeArray(*indices, element.index, budget, error);
}

// Polygons from the corner list: a negative entry (-k - 1) is the last corner
// of its polygon; corners after the last such entry form one more polygon.
// The list becomes the mesh's corners in place.
bool ReadPolygons(Property& list, Mesh& mesh, ReadBudget& budget, std::string& error)
{
    LargeArray<int32_t>& corners = mesh.polygonVertices;
    if (!TakeArray(list, corners, budget, error))
        return false;
    size_t polygons = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (corners[i] == kNotAnIndex) {
            error = "polygon vertex " + std::to_string(i) + " is not an index";
            return false;
        }
        polygons += corners[i] < 0 || i + 1 == corners.size() ? 1 : 0;
    }
    if (!budget.Reserve(mesh.polygonStarts, polygons + 1)) {
        error = kOverBudget;
        return false;
    }
    mesh.polygonStarts.push_back(0);
    for (size_t i = 0; i < corners.size(); ++i) {
        const int32_t value = corners[i];
        corners[i] = value < 0 ? -(value + 1) : value;
        if (value < 0 || i + 1 == corners.size())
            mesh.polygonStarts.push_back(static_cast<uint32_t>(i + 1));
    }
    return true;
}

bool HasPolygons(Node& geometry)
{
    return ArrayOf(geometry, "Vertices") != nullptr && ArrayOf(geometry, "PolygonVertexIndex") != nullptr;
}

bool ReadMesh(Node& geometry, Mesh& mesh, ReadBudget& budget, std::string& error)
{
    Property* vertices = ArrayOf(geometry, "Vertices");
    Property* corners = ArrayOf(geometry, "PolygonVertexIndex");
    if (vertices == nullptr || corners == nullptr || ArrayLength(*vertices) % 3 != 0) {
        error = "mesh without whole vertices and polygons";
        return false;
    }
    return TakeArray(*vertices, mesh.controlPoints, budget, error) &&
           ReadElement(geometry, "LayerElementNormal", "Normals", "NormalsIndex", mesh.normals, budget, error) &&
           ReadElement(geometry, "LayerElementUV", "UV", "UVIndex", mesh.uvs, budget, error) &&
           ReadPolygons(*corners, mesh, budget, error);
}

AttributeType TypeOf(const Node& attribute)
{
    const std::string_view kind = ClassOf(attribute);
    if (attribute.name == "Geometry")
        return kind == "Mesh" ? AttributeType::Mesh : AttributeType::Unknown;
    if (kind == "Null")
        return AttributeType::Null;
    if (kind == "LimbNode" || kind == "Limb" || kind == "Root")
        return AttributeType::Skeleton;
    return AttributeType::Unknown;
}

struct Link {
    int64_t child, parent;
};

using ObjectsById = std::unordered_map<int64_t, Node*>;

bool IsAttribute(const Node& object)
{
    return object.name == "Geometry" || object.name == "NodeAttribute";
}

// Each parent's first attribute in link order, found in one pass over the
// links.
std::unordered_map<int64_t, Node*> FirstAttributes(const std::vector<Link>& links, const ObjectsById& objects)
{
    std::unordered_map<int64_t, Node*> first;
    for (const Link& link : links) {
        const auto attribute = objects.find(link.child);
        if (attribute != objects.end() && IsAttribute(*attribute->second))
            first.emplace(link.parent, attribute->second);
    }
    return first;
}

std::vector<Link> ObjectLinks(const Node& root)
{
    std::vector<Link> links;
    const Node* connections = root.Child("Connections");
    if (connections == nullptr)
        return links;
    for (const Node& c : connections->children) {
        if (c.name == "C" && c.properties.size() >= 3 && c.properties[0].text == "OO")
            links.push_back({c.properties[1].integer, c.properties[2].integer});
    }
    return links;
}

// A root child whose attribute is the mesh in `geometry`: read, or passed
// over with a note when it has no polygons.
bool AddMeshChild(Node& geometry, const std::string& name, Scene& scene, ReadBudget& budget, std::string& error)
{
    RootChild child;
    child.hasAttribute = true;
    child.type = AttributeType::Mesh;
    if (!HasPolygons(geometry)) {
        scene.notes.push_back("mesh '" + name + "' has no vertices or no polygons; passed over");
    } else {
        Mesh mesh;
        if (!ReadMesh(geometry, mesh, budget, error))
            return false;
        child.meshIndex = static_cast<int>(scene.meshes.size());
        scene.meshes.push_back(std::move(mesh));
    }
    scene.rootChildren.push_back(child);
    return true;
}

// The object's name: its first text value, up to the class that 7.x puts
// after a zero byte.
std::string NameOf(const Node& object)
{
    for (const Property& property : object.properties)
        if (property.kind == Property::Kind::Text)
            return property.text.substr(0, property.text.find('\0'));
    return {};
}

// A 6.x object's name as the ASCII form writes it, "Model::Box01"; the
// binary form writes "Box01", a zero and a one byte, then "Model".
std::string ClassAndName(std::string_view text)
{
    const size_t split = text.find(std::string_view("\0\1", 2));
    if (split == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(split + 2)) + "::" + std::string(text.substr(0, split));
}

// FBX 6.x: models under "Objects", linked by name under "Model::Scene" in
// "Connections"; 5.x: the models at the top of the file.
bool BuildNamedScene(Document& document, Scene& scene, ReadBudget& budget, std::string& error)
{
    std::vector<Node*> models;
    if (Node* list = document.root.Child("Objects")) {
        std::unordered_map<std::string, Node*> byName;
        for (Node& object : list->children)
            if (object.name == "Model" && !object.properties.empty())
                byName.emplace(ClassAndName(object.properties[0].text), &object);
        if (const Node* connections = document.root.Child("Connections")) {
            for (const Node& c : connections->children) {
                if (c.name != "Connect" || c.properties.size() < 3 || c.properties[0].text != "OO" ||
                    ClassAndName(c.properties[2].text) != "Model::Scene")
                    continue;
                const auto model = byName.find(ClassAndName(c.properties[1].text));
                if (model != byName.end())
                    models.push_back(model->second);
            }
        }
    } else {
        for (Node& node : document.root.children)
            if (node.name == "Model")
                models.push_back(&node);
    }
    for (Node* model : models) {
        const bool mesh = (model->properties.size() >= 2 && model->properties[1].text == "Mesh") ||
                          model->Child("Vertices") != nullptr;
        if (mesh && !AddMeshChild(*model, NameOf(*model), scene, budget, error))
            return false;
        if (!mesh)
            scene.rootChildren.push_back({true, AttributeType::Unknown, -1});
    }
    return true;
}

// The numbers of GlobalSettings' properties: "P" nodes under Properties70
// (7.x), "Property" nodes under Properties60 (6.x), each a name and its value
// last.
void ReadGlobals(const Node& root, GlobalSettings& globals)
{
    const Node* settings = root.Child("GlobalSettings");
    const Node* list = settings == nullptr ? nullptr
                       : settings->Child("Properties70") != nullptr ? settings->Child("Properties70")
                                                                    : settings->Child("Properties60");
    if (list == nullptr)
        return;
    const std::pair<std::string_view, double GlobalSettings::*> fields[] = {
        {"UpAxis", &GlobalSettings::upAxis},       {"UpAxisSign", &GlobalSettings::upAxisSign},
        {"FrontAxis", &GlobalSettings::frontAxis}, {"FrontAxisSign", &GlobalSettings::frontAxisSign},
        {"UnitScaleFactor", &GlobalSettings::unitScaleFactor},
    };
    for (const Node& property : list->children) {
        if (property.properties.size() < 2 || !IsNumber(property.properties.back()))
            continue;
        for (const auto& [name, field] : fields)
            if (property.properties[0].text == name)
                globals.*field = property.properties.back().number;
    }
}

} // namespace

bool BuildScene(Document&& document, Scene& scene, std::string& error)
{
    scene = Scene{};
    scene.version = document.version;
    scene.major = static_cast<int>(document.version / 1000);
    scene.minor = static_cast<int>(document.version / 100 % 10);
    scene.revision = static_cast<int>(document.version % 100);

    // The polygon lists count against what the arrays left of theirs.
    ReadBudget budget(document.arrayBudget != 0 ? document.arrayBudget : kMaxReaderBytes);
    budget.Charge(document.arrayBytes);
    ReadGlobals(document.root, scene.globals);
    if (document.version < 7000)
        return BuildNamedScene(document, scene, budget, error);
    ObjectsById objects;
    if (Node* list = document.root.Child("Objects")) {
        for (Node& object : list->children)
            objects.emplace(IdOf(object), &object);
    }
    const std::vector<Link> links = ObjectLinks(document.root);
    const auto attributes = FirstAttributes(links, objects);
    for (const Link& toRoot : links) {
        const auto model = objects.find(toRoot.child);
        if (toRoot.parent != 0 || model == objects.end() || model->second->name != "Model")
            continue;
        RootChild child;
        const auto attribute = attributes.find(toRoot.child);
        if (attribute != attributes.end()) {
            child.hasAttribute = true;
            child.type = TypeOf(*attribute->second);
            if (child.type == AttributeType::Mesh) {
                if (!AddMeshChild(*attribute->second, NameOf(*model->second), scene, budget, error))
                    return false;
                continue;
            }
        }
        scene.rootChildren.push_back(child);
    }
    return true;
}

} // namespace Fbx
