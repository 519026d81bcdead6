// A lower layer that calls a function only a higher layer defines.
int RaiseStep();

int LowerStep() { return RaiseStep() + 1; }
