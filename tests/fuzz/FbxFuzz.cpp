// Fuzz target: any bytes through the FBX reader, the scene and the mesh
// conversion. Nothing may crash, read out of bounds or hang.
#include "model/FbxScene.h"
#include "model/Model.h"
#include "model/ModelImport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Fbx::Document document;
    Fbx::Scene scene;
    std::string error;
    if (!Fbx::ReadDocument(bytes, document, error) || !Fbx::BuildScene(std::move(document), scene, error))
        return 0;
    for (Fbx::Mesh* mesh : CollectMeshes(scene)) {
        Model model;
        ExtractMesh(std::move(*mesh), model, error);
    }
    return 0;
}
