// WorldFiles: the loadmap, save and load commands carried out on the engine.
//
// `loadmap NAME` replaces the world with Maps/NAME.map; `save NAME` writes
// the moment to Saves/NAME.vsave; `load NAME` restores one. A file that
// cannot be read leaves the world as it was, with a warning naming the file
// (and the line, for a map). While a demo records or plays, loadmap and load
// are refused: the demo would no longer match its world.
#pragma once

#include "console/DevConsole.h"

struct EngineContext;

void RunWorldFileCommand(EngineContext& ctx, const WorldFileRequest& request);
