// SdlProcess: the close request that SIGINT and SIGTERM leave for the event
// translation.
#pragma once

namespace Platform {

// True once per signal received since the last call.
bool TakeCloseRequest();

} // namespace Platform
