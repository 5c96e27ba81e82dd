// ModelImport: the FBX importer's lifetime.
#pragma once

#include "platform/StatusCodes.h"

struct EngineContext;

HRESULT InitModelImport(EngineContext& ctx);
void ReleaseModelImport(EngineContext& ctx);
