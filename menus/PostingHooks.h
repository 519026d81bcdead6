#pragma once
// Fills the shell's slot that stops the score post's worker at shutdown.
void RegisterPostingHooks();
