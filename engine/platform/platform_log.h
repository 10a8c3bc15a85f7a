#pragma once
// The game's log lines through SDL's log, so they reach a phone's console (Android's logcat,
// Apple's unified log) with their level. On the desktop the bare line goes to standard error as
// it always has.
namespace engine {

void RouteLogThroughSdl();

}  // namespace engine
