// ModelImport: the FBX importer's lifetime.
#pragma once

#include "diagnostics/StatusCodes.h"

struct EngineContext;

HRESULT InitModelImport(EngineContext& ctx);
void ReleaseModelImport(EngineContext& ctx);
