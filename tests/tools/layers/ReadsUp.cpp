// A lower layer that reads a global only a higher layer defines.
extern int RaisedCount;

int LowerCount() { return RaisedCount; }
