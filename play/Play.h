#pragma once
// The three records a rule of play works on: the world, the game in
// progress and the stage. The game runs on the globals; a test hands in
// its own.

struct World;
struct Session;
struct Stage;

struct Play {
    World& world;
    Session& session;
    Stage& stage;
};

// TheWorld, TheSession, TheStage.
Play ThePlay();
