#pragma once
// The in-game messages ("Press_any_key", "Hurry_up", "P2_join"), shown
// through the menus' message slot.

#include "Engine/Core/Process.h"

enum class MessageKind { PressAnyKey, HurryUp, JoinPlayer2, JoinPlayer1 };

namespace Messages {
// Kills the process of previous first (a gone one is no error), then shows
// the message; its handle (empty without the menus' slot).
ProcessHandle Show(MessageKind kind, ProcessHandle previous = {});
// Kills the message and forgets its handle.
void Kill(ProcessHandle& handle);
// 1 while that message's process runs.
int Running(const ProcessHandle& handle);
}  // namespace Messages
