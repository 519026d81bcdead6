// The program: everything lives in the game library; this only hands over
// the command line.

#include "Engine/Core/App.h"

int main(int argc, char** argv) { return AppMain(argc, argv); }
