// ModelImport: loading the character model from an FBX file in Models/.
//
// The engine reads FBX itself (binary 7.x and ASCII, see FbxDocument.h): the
// first mesh among the root node's direct children becomes the model, as a
// triangle list over per-control-point positions, normals and texture
// coordinates. Loading logs one line: the file and its FBX version, or why
// the file gave no model.
#pragma once

#include "model/FbxScene.h"
#include "platform/StatusCodes.h"

#include <string>
#include <string_view>
#include <vector>

struct Diagnostics;
struct Model;

inline constexpr const char* kModelFolder = "Models/";
// The character's model, in kModelFolder.
inline constexpr const char* kCharacterFile = "chara.fbx";
// How tall a fitted model stands: the player's body, in metres.
inline constexpr float kFittedModelHeight = 0.6f;

// The reader needs no set-up; always 0.
HRESULT InitModelImport();
// Fills `model` from Models/<fileName>. A file that cannot be read, or holds
// no usable mesh, leaves the model as it was, with a warning in the log; a
// model with no triangles is logged too. With `fit` the model is stood up by
// its file's axes and scaled to kFittedModelHeight (ModelFit.h); without, a
// model the fixed rule draws under 5 cm or over 20 m tall is warned about.
void LoadModel(Diagnostics& diagnostics, Model& model, std::string_view fileName, bool fit = false);
// Reads and logs the file; false, with the warning logged, when it cannot.
bool ImportScene(Diagnostics& diagnostics, Fbx::Scene& scene, std::string_view fileName);
// The meshes of the root's direct children, in child order.
std::vector<Fbx::Mesh*> CollectMeshes(Fbx::Scene& scene);
// The mesh as a model holding only the control points its polygons name
// (renumbered in control-point order); false with the reason when a corner
// names a control point the mesh does not have. The mesh's normal and UV
// values go as they are taken.
bool ExtractMesh(Fbx::Mesh&& mesh, Model& model, std::string& error);
// The model the engine makes of a whole file's bytes: the document, its
// scene (kept in `scene`), the first mesh among the root's children that has
// polygons, extracted; false with the reason.
bool ModelFromBytes(std::string_view bytes, Fbx::Scene& scene, Model& model, std::string& error,
                    size_t budgetBytes = 0);
// The memory a character's file's arrays (and the lists made from them) may
// take: what a file of its size can need, more when the machine has it to
// spare (a quarter of its memory, at most Fbx::kLargestReaderBytes), as the
// compressed arrays of a dense mesh take many times their file's size.
size_t ModelReaderBudget(size_t fileBytes);
void ReleaseModelImport();
