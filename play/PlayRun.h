#pragma once
// What play keeps for the whole program run, across games: the panel's
// faces, the tips with their scheduler, which secret stage comes next, the
// joystick pause buttons seen last and the snapshot a save writes. One
// instance, ThePlayRun; a test starts from a fresh one by assigning it.

#include "play/Hud.h"
#include "play/Snapshot.h"
#include "play/Tips.h"

struct PlayRun {
    // The faces run on from stage to stage; an episode load sets them back.
    HudRecord Hud;
    // Read again with each episode (the shown counts start again); the
    // scheduler runs on.
    TipsRecord Tips;
    // The next entry of SecretLevels; never reset.
    int SecretIndex = 0;
    // Per player, the joystick's pause button at the last ask: a press is
    // the edge from up to down.
    int PauseButtonWasDown[2] = {};
    // Taken at every normal stage start; what the save menu writes. Hero 2's
    // block keeps what it held through a one-player game.
    GameRecordBytes GameRecord;
    int Captures = 0;  // how many were taken (a secret stage takes none); the tests read it
};

extern PlayRun ThePlayRun;
