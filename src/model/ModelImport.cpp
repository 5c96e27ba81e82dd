// ModelImport: reading the file, finding the mesh, and the conversion into
// the engine's Model.
#include "model/ModelImport.h"

#include "core/FileRead.h"
#include "core/TextEncoding.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/Log.h"
#include "model/Model.h"
#include "model/FbxBudget.h"
#include "model/ModelFit.h"
#include "platform/Graphics.h"

#include <algorithm>

#include <cstdio>
#include <utility>


namespace {

// The text needs its own line end: callers here finish each message with a newline.
void Warn(Diagnostics& diagnostics, std::wstring_view text)
{
    Log(diagnostics, LineKind::Warning, true, text);
}

// Stands the model by its file's axes, or warns when the fixed rule draws it
// at a height no one would want.
void PlaceModel(Diagnostics& diagnostics, Model& model, const Fbx::Scene& scene, std::string_view fileName, bool fit)
{
    const std::wstring name = FromUtf8(fileName);
    std::string description;
    // `description` is filled only when the fit succeeds. A model with no finite extent along its
    // up axis keeps `fit` unset and falls through, and the height check below then passes over it
    // because `fit` is true.
    if (fit && FitModel(model, AxisSystemOf(scene), kFittedModelHeight, description)) {
        Log(diagnostics, LineKind::Progress, true, L"Model '" + name + L"' fitted: " + FromUtf8(description) + L"\n");
        return;
    }
    const float height = FixedRuleHeight(model);
    // A mesh 1000 units tall along Z comes to 1.6 m and passes; one of 20 units comes to 0.032 m
    // and is warned about. With no finite Z the height is 0, which warns too. An empty index list
    // is left out because ImportModel has already reported it.
    if (!fit && !model.indices.empty() && (height < kSmallestModelHeight || height > kTallestModelHeight)) {
        char metres[32];
        std::snprintf(metres, sizeof metres, "%g", static_cast<double>(height));
        Warn(diagnostics, L"Model '" + name + L"' stands " + FromUtf8(metres) +
                              L" m tall in the game (0.0016 m a unit, +Z up); ModelFit=1 stands it up by its file's "
                              L"axes at the player's height\n");
    }
}

// The load itself: the file's scene lives as long as this call.
void ImportModel(Diagnostics& diagnostics, Model& model, std::string_view fileName, bool fit)
{
    Fbx::Scene scene;
    if (!ImportScene(diagnostics, scene, fileName))
        return;
    // These point into `scene.meshes`, so the scene must outlive them and its mesh list must not
    // change meanwhile.
    const std::vector<Fbx::Mesh*> meshes = CollectMeshes(scene);
    if (meshes.empty()) {
        Warn(diagnostics, L"FBX scene '" + FromUtf8(fileName) + L"' has no mesh among the root's children\n");
        return;
    }
    // ExtractMesh clears its target before checking the mesh, so it works on a local one and a
    // failure leaves the caller's model untouched.
    Model extracted;
    std::string error;
    if (!ExtractMesh(std::move(*meshes.front()), extracted, error)) {
        Warn(diagnostics, L"FBX mesh in '" + FromUtf8(fileName) + L"' is unusable: " + FromUtf8(error) + L"\n");
        return;
    }
    // No return here: a model without triangles still replaces the previous one.
    if (extracted.indices.empty())
        Warn(diagnostics, L"FBX mesh in '" + FromUtf8(fileName) +
                              L"' has no triangles (only points, edges or polygons of fewer than three corners): "
                              L"the character is not drawn\n");
    PlaceModel(diagnostics, extracted, scene, fileName, fit);
    extracted.source = fileName;
    model = std::move(extracted); // the derived draw batches go with the old lists
}

} // namespace

HRESULT InitModelImport()
{
    return S_OK;
}

bool ImportScene(Diagnostics& diagnostics, Fbx::Scene& scene, std::string_view fileName)
{
    // Without this check the path would be the bare folder.
    if (fileName.empty()) {
        Warn(diagnostics, L"Could not open FBX scene from null path!\n");
        return false;
    }
    const std::string path = kModelFolder + std::string(fileName);
    std::string bytes, error;
    Fbx::Document document;
    // The order matters: the budget depends on the size of the bytes just read, and BuildScene
    // consumes the parsed document. The first step to fail ends the chain with its reason in
    // `error`.
    if (ReadRegularFile(path, bytes, error) != FileReadError::None ||
        !Fbx::ReadDocument(bytes, document, error, ModelReaderBudget(bytes.size())) ||
        !Fbx::BuildScene(std::move(document), scene, error)) {
        Warn(diagnostics, L"Call to FbxImporter::Initialize() failed! error: " + FromUtf8(error) + L"\n");
        return false;
    }
    Log(diagnostics, LineKind::Notable, true,
        L"Loaded FBX scene from file '" + FromUtf8(fileName) + L"' (FBX v" + std::to_wstring(scene.major) + L"." +
            std::to_wstring(scene.minor) + L"." + std::to_wstring(scene.revision) + L")\n");
    // Notes come from a scene that was built, so they are logged without failing the load.
    for (const std::string& note : scene.notes)
        Warn(diagnostics, L"FBX scene '" + FromUtf8(fileName) + L"': " + FromUtf8(note) + L"\n");
    return true;
}

void LoadModel(Diagnostics& diagnostics, Model& model, std::string_view fileName, bool fit)
{
    ImportModel(diagnostics, model, fileName, fit);
    // The file's node tree and arrays are gone; their many blocks go back to
    // the system too, whichever way the model was asked for.
    Platform::ReturnFreedMemory();
}

size_t ModelReaderBudget(size_t fileBytes)
{
    uint64_t machine = 0;
    // The cap is applied in 64 bits, before the cast to size_t. With 16 GiB of memory the quarter
    // is 4 GiB, or the cap if that is smaller. If the query fails, 0 lets the file's own budget
    // win below.
    const size_t spare = Platform::TotalPhysicalMemory(machine) == 0
                             ? static_cast<size_t>(std::min<uint64_t>(machine / 4, Fbx::kLargestReaderBytes))
                             : 0;
    return std::max(Fbx::BudgetFor(fileBytes), spare);
}

// Nothing to free: each load keeps its working data in locals.
void ReleaseModelImport() {}
