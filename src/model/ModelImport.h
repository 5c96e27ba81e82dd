// ModelImport: the FBX importer's lifetime and loading a model from a file.
#pragma once

#include "platform/StatusCodes.h"

#include <string_view>

struct EngineContext;
struct Model;

HRESULT InitModelImport(EngineContext& ctx);
// Fills `model` from Models/<fileName>; a file that cannot be read leaves the
// model as it was.
void LoadModel(EngineContext& ctx, Model& model, std::string_view fileName);
void ReleaseModelImport(EngineContext& ctx);
