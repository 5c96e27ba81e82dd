// DevConsole: output list and drawing.
//
// The console's line editor, output list and drawing come with the console
// itself; until then keys and logged pieces are not kept and nothing is drawn.
#include "console/DevConsole.h"

void DevConsole::AddLine(uint8_t, std::wstring_view) {}

void DevConsole::OnKeyDown(EngineContext&, const Message&) {}

void DevConsole::Update(EngineContext&) {}
