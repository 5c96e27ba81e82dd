// WorldFiles: the loadmap, save, load and model commands on the engine.
//
// `loadmap NAME` replaces the world with Maps/NAME.map; `save NAME` writes
// the moment to Saves/NAME.vsave; `load NAME` restores one. A file that
// cannot be read leaves the world as it was, with a warning naming the file
// (and the line, for a map). While a demo records or plays, loadmap and load
// are refused: the demo would no longer match its world. `model NAME` loads
// Models/NAME.fbx as the character; a file that cannot be read keeps the
// model there is. Each ends its frame's console lines.
#pragma once

struct EngineContext;

void RegisterWorldFileCommands(EngineContext& ctx);
