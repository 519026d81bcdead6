#pragma once
// In-game tips. Only what the stage rules call so far: the tips file, its
// scheduler and the tip process come later; until then nothing is shown.

namespace Tips {
void Load();
// Asks for the tip of that key ("Monsters.Monsters_004").
void Trigger(const char* key);
void Update();
// The tip on screen goes (a game's end).
void Hide();
}  // namespace Tips
