// ModelImport: nothing to create and nothing read until the FBX reader lands.
#include "model/ModelImport.h"

HRESULT InitModelImport(EngineContext&) { return S_OK; }
void LoadModel(EngineContext&, Model&, std::string_view) {}
void ReleaseModelImport(EngineContext&) {}
