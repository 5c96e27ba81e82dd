// SdlProcess: the close request that SIGINT, SIGTERM and SIGHUP leave for the
// event translation and the error box.
#pragma once

namespace Platform {

// True once per signal received since the last call.
bool TakeCloseRequest();
// Whether a close signal is waiting, without taking it.
bool CloseRequested();

} // namespace Platform
