// Controllers: the four game-controller slots' probing, polling and end of
// frame.
#pragma once

struct EngineContext;

// Start-up probe of the four slots.
void ProbeControllers(EngineContext& ctx);
// A controller reported: every slot reads its controller again.
void PollControllers(EngineContext& ctx);
// End of frame of each connected slot, slot 0 first.
void EndControllerFrames(EngineContext& ctx);
