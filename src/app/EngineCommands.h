// EngineCommands: every subsystem's console commands, registered in the
// engine's one registry in the order `help` lists them.
#pragma once

struct EngineContext;

void RegisterEngineCommands(EngineContext& ctx);
