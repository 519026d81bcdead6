// Never compiled: the checker's broken case reads it as the code's source,
// asking for a text, a sound and a file the pack lacks.
struct Table {
    const char16_t* GetText(const char*) const { return u""; }
};
void FXPlaySound(const char*, int, int) {}

void Asks(const Table& texts) {
    texts.GetText("Nowhere_text");
    FXPlaySound("Effects.NowhereSound", 100, 50);
    const char* menu = "Menu\\Nowhere.ini";
    (void)menu;
}
