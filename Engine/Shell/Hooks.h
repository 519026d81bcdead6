#pragma once
// Steps of the start-up, activation and shutdown that belong to the layers
// above the engine (world, play, menus). The engine never includes them:
// they fill these slots before AppMain runs (app/main.cpp). An empty slot is
// skipped.

struct ShellHooks {
    // Engine start, in its order: after the editor workspace, the world
    // takes the episode file it names (empty: the default one, logged), no
    // level is current and the grid stands at (0, 0).
    void (*ClearCurrentLevel)(const char* episodeIni) = nullptr;
    // After the effects: the item definitions (its result is not tested).
    int (*LoadItemDefs)() = nullptr;

    // Right after the settings are read, while the instance lock is held:
    // the temporaries that killed writes of the player's files left.
    void (*RemoveLeftTemporaries)() = nullptr;

    // Engine release, in its order around the engine's own steps.
    void (*ClearElementDefs)() = nullptr;  // after the light map
    void (*FreeLevels)() = nullptr;
    void (*ReleaseLifts)() = nullptr;     // before the 3-D effects
    void (*ReleaseItemDefs)() = nullptr;  // last

    // Engine activation, after the graphics and the effects: the item
    // definitions, the lifts of a loaded world, the element animations and
    // the level picture.
    void (*ActivateWorld)(int active) = nullptr;

    // The first activity: a two-player game with shared lives in episode 0
    // when no settings file was read, else the main menu with its cursor.
    void (*StartGameDirectly)() = nullptr;
    void (*StartMainMenu)() = nullptr;

    // The application switched to or away: a game in progress releases or
    // reloads its graphics (it checks itself whether one runs).
    void (*ActivateGame)(int active) = nullptr;

    // The very start of the shutdown, while the log and the texts stand:
    // the score post's worker is cancelled and joined.
    void (*StopWorkers)() = nullptr;

    // Shutdown, after the current screen is released: the game session ends
    // whether or not one runs.
    void (*EndGame)() = nullptr;
};

extern ShellHooks Hooks;
