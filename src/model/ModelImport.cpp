// ModelImport: nothing to create until the FBX reader lands.
#include "model/ModelImport.h"

HRESULT InitModelImport(EngineContext&) { return S_OK; }
void ReleaseModelImport(EngineContext&) {}
