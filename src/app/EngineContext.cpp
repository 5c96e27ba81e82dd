// EngineContext: construction and the release of what it owns.
#include "app/EngineContext.h"

#include "world/PhysicsWorld.h"

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() = default;
