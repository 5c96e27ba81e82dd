// ScenePasses: nothing is drawn over the cleared frame yet.
#include "render/ScenePasses.h"

void GridPass(EngineContext&) {}
void WorldPass(EngineContext&) {}
void GameStatePass(EngineContext&) {}
