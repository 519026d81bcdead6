#pragma once
// The program's entry: start-up, the main loop and the shutdown.

int AppMain(int argc, char** argv);
