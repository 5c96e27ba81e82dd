// World: no player or camera motion yet.
#include "world/World.h"

void UpdatePlayer(EngineContext&) {}
void UpdateCamera(EngineContext&, double) {}
