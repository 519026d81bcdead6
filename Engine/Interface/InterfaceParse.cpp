// The menu-definition reader: one block per control, opened by a kind
// keyword and the control's name, holding "*KEYWORD value" lines.
//
// Every value is read into a buffer of its field's size and cut there.
// The buffer is cleared before each keyword, and an empty value gives the
// keyword's own default (an empty TERMINATE stays 1, an empty HOTKEY means
// no hotkey), never the value of the line before.

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Core/Convert.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/KeyNames.h"

namespace {

constexpr size_t kNameCapacity = 64;     // 63 characters
constexpr size_t kKeywordCapacity = 32;  // 31
constexpr size_t kValueCapacity = 2048;  // 2047
constexpr size_t kTextCapacity = 2048;   // UTF-16 characters of Text and Tip

// ---- reading numbers ----

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks, a sign and digits, up to the first other character; 0 without
// digits. Values beyond int32 are held at its ends. *next (when given) is
// set after what was read.
int ReadInt(const char* s, const char** next = nullptr) {
    while (IsBlank(*s)) ++s;
    const char* p = s;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        if (next) *next = s;
        return 0;
    }
    long long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
    if (next) *next = p;
    if (neg) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// Hexadecimal, "0x" optional. False when there are no digits.
bool ReadHex(const char* s, int32_t* out) {
    while (IsBlank(*s)) ++s;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && std::isxdigit(static_cast<unsigned char>(s[2])))
        s += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*s))) return false;
    uint32_t v = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*s)); ++s) {
        int d = std::isdigit(static_cast<unsigned char>(*s)) ? *s - '0' : (std::tolower(*s) - 'a' + 10);
        v = (v << 4) | uint32_t(d);  // keeps the last eight digits
    }
    *out = int32_t(v);
    return true;
}

// A sign, digits, a fraction and an exponent; 0.0 without a number. Only
// that grammar is taken (no "inf", "nan" or hexadecimal floats), and a
// result too large for a float is 0.0.
float ReadFraction(const char* s) {
    while (IsBlank(*s)) ++s;
    const char* p = s;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    bool any = false;
    for (const char* q = digits; q < p; ++q) any = any || std::isdigit(static_cast<unsigned char>(*q));
    if (!any) return 0.0f;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            p = e;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
    }
    double v = std::strtod(std::string(s, p).c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return 0.0f;
    return float(v);
}

// Skips blanks and commas: the separators of the items of a value.
const char* SkipSeparators(const char* s) {
    while (IsBlank(*s) || *s == ',') ++s;
    return s;
}

// n integers separated by blanks or commas; missing ones are 0.
void ReadInts(const char* s, int* out, int n) {
    for (int i = 0; i < n; ++i) {
        s = SkipSeparators(s);
        const char* next = s;
        out[i] = ReadInt(s, &next);
        if (next == s) {
            // Not a number: the rest reads as 0.
            for (int j = i + 1; j < n; ++j) out[j] = 0;
            return;
        }
        s = next;
    }
}

// The first item of a value and the rest: split at the first comma, or,
// when there is none, at the first blank after the item; blanks around each
// dropped. ("SlideLX, 0.5" and "SlideLX 0.5" are the same.)
void SplitFirst(const char* s, std::string& first, std::string& rest) {
    while (IsBlank(*s)) ++s;
    const char* cut = std::strchr(s, ',');
    if (!cut) {
        cut = s;
        while (*cut && !IsBlank(*cut)) ++cut;
    }
    first.assign(s, size_t(cut - s));
    rest = *cut ? cut + 1 : "";
    auto trim = [](std::string& t) {
        size_t a = 0, b = t.size();
        while (a < b && IsBlank(t[a])) ++a;
        while (b > a && IsBlank(t[b - 1])) --b;
        t = t.substr(a, b - a);
    };
    trim(first);
    trim(rest);
}

// Names that are looked up: blanks at the end of the line are not part of
// them.
std::string TrimEnd(const char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return std::string(s, n);
}

void CopyNarrow(char* dst, size_t capacity, const char* src) { std::snprintf(dst, capacity, "%s", src); }

void CopyWide(char16_t* dst, size_t capacity, const char16_t* src) {
    size_t i = 0;
    if (src)
        for (; i + 1 < capacity && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

// ---- kinds ----

constexpr uint32_t Bit(int kind) { return 1u << kind; }
constexpr uint32_t kAllKinds = 0xFFFFFFFFu;
constexpr uint32_t kText = Bit(CONTROL_TEXT);
constexpr uint32_t kKey = Bit(CONTROL_KEY);
constexpr uint32_t kJoy = Bit(CONTROL_JOY);
constexpr uint32_t kSlider = Bit(CONTROL_SLIDER);
constexpr uint32_t kAnimation = Bit(CONTROL_ANIMATION);
constexpr uint32_t kEditing = Bit(CONTROL_EDIT) | Bit(CONTROL_PASSWORD);

// The defaults of the format that depend on the kind.
struct KindDefaults {
    int32_t active;
    int32_t antialiasMode;
    int32_t antialiasColor;
    int32_t shadow;
    int32_t font;
};

KindDefaults DefaultsOf(int kind) {
    if (kind == CONTROL_TEXT) return {0, 1, 0x244429, 0, 0};
    if (kind == CONTROL_PICTURE || kind == CONTROL_ANIMATION) return {0, 0, 0, 2, 1};
    return {1, 0, 0, 2, 1};
}

void ApplyDefaults(Control& c) {
    KindDefaults d = DefaultsOf(c.Kind);
    c.Text[0] = 0;
    c.Tip[0] = 0;
    c.Active = d.active;
    c.Focusable = d.active;
    c.ColorNormal = 0xFFFFFF;
    c.ColorSelect = 0xFFFFFF;
    c.ColorDisable = 0x808080;
    c.Terminate = 1;
    c.Align = 4;
    c.TextSize = 16;
    c.Command = 0;
    c.X = 0;
    c.Y = 0;
    CopyNarrow(c.AppearEffect, sizeof c.AppearEffect, "None");
    CopyNarrow(c.DisappearEffect, sizeof c.DisappearEffect, "None");
    c.AppearDelay = 0.0f;
    c.DisappearDelay = 0.0f;
    c.AntialiasMode = d.antialiasMode;
    c.AntialiasColor = d.antialiasColor;
    c.Shadow = d.shadow;
    c.Font = d.font;
}

// ---- keywords ----

struct ParseState {
    int lastX = 0;
    int lastY = 0;
    // Where the keyword being applied stands, for the log.
    const char* source = "";
    const char* text = nullptr;
    const char* at = nullptr;

    int Line() const {
        int line = 1;
        for (const char* p = text; p && p < at; ++p) line += *p == '\n';
        return line;
    }
};

// value is never null; it is empty for an empty value.
using ApplyFn = void (*)(Control& c, const char* value, ParseState& st);

struct KeywordEntry {
    const char* keyword;
    uint32_t kinds;
    ApplyFn apply;
};

// a + b held within int32.
int AddHeld(int a, int b) { return int(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX)); }

int IntOr(const char* v, int dflt) { return *v ? ReadInt(v) : dflt; }

// Sizes that the text drawing computes with: held within what the screen
// can show, so the sums stay in range and an outline cannot take minutes.
int IntHeld(const Control& c, const char* keyword, const char* v, int dflt, int lo, int hi) {
    const int n = IntOr(v, dflt);
    if (n >= lo && n <= hi) return n;
    const int held = n < lo ? lo : hi;
    LogPrintf("Interface: %s: %s %d is not within %d..%d, %d used\n", c.Name, keyword, n, lo, hi, held);
    return held;
}
// A third of the screen's height: three times the largest title shipped. An
// outline costs (2r + 1)^2 per letter pixel: eight is more than twice the
// widest shipped, and with the largest text a menu still opens at once.
constexpr int kMaxTextSize = 200;
constexpr int kMaxShadow = 800;  // the screen's width
constexpr int kMaxOutline = 8;

void LoadPicture(Bitmap& picture, const char* path) {
    if (!*path) {
        picture.Free();
        return;
    }
    picture.Load(path, 1);
}

void SetColor(int32_t& field, const char* v, int32_t dflt) {
    if (!*v) {
        field = dflt;
        return;
    }
    ReadHex(v, &field);  // unchanged when it does not parse
}

// A menu takes no input until every control has appeared: a delay without
// end, or a drop onto a place far below the screen (it falls frame by frame),
// would keep it appearing for ever.
constexpr float kMaxEffectDelay = 60.0f;
constexpr int kMaxPlace = 1600;  // two screens' width: on the screen or just off it

void SetEffect(const Control& c, const char* keyword, char* name, size_t capacity, float& delay,
               const char* v) {
    std::string effect, seconds;
    SplitFirst(v, effect, seconds);
    CopyNarrow(name, capacity, effect.empty() ? "None" : effect.c_str());
    delay = ReadFraction(seconds.c_str());
    if (delay < 0.0f || delay > kMaxEffectDelay) {
        const float held = delay < 0.0f ? 0.0f : kMaxEffectDelay;
        LogPrintf("Interface: %s: %s delay %g is not within 0..%g seconds, %g used\n", c.Name, keyword,
                  double(delay), double(kMaxEffectDelay), double(held));
        delay = held;
    }
}

int PlaceHeld(const Control& c, int v) {
    if (v >= -kMaxPlace && v <= kMaxPlace) return v;
    const int held = v < 0 ? -kMaxPlace : kMaxPlace;
    LogPrintf("Interface: %s: place %d is not within -%d..%d, %d used\n", c.Name, v, kMaxPlace, kMaxPlace,
              held);
    return held;
}

void SetTextFromFile(Control& c, const char* path, bool unicode) {
    c.Text[0] = 0;
    if (!*path) return;
    FileBuffer buffer = DataLoadFile(path);
    if (!buffer) {
        LogPrintf("Interface: text file '%s' not found\n", path);
        return;
    }
    int size = DataGetFileSize();
    if (unicode) {
        // UTF-16LE after the two bytes of the byte-order mark; only what the
        // file holds is read.
        size_t chars = size > 2 ? size_t(size - 2) / 2 : 0;
        if (chars > kTextCapacity - 1) chars = kTextCapacity - 1;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(buffer) + 2;
        size_t i = 0;
        for (; i < chars; ++i) c.Text[i] = char16_t(b[2 * i] | (b[2 * i + 1] << 8));
        c.Text[i] = 0;
    } else {
        AnsiToWide(c.Text, kTextCapacity, buffer);
    }
    DataFreeFile(buffer);
}

const KeywordEntry kKeywords[] = {
    {"ACTIVE", kAllKinds,
     [](Control& c, const char* v, ParseState&) { c.Active = IntOr(v, DefaultsOf(c.Kind).active); }},
    {"SHADOW", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         c.Shadow = IntHeld(c, "SHADOW", v, DefaultsOf(c.Kind).shadow, -kMaxShadow, kMaxShadow);
     }},
    {"EFFECT", kText,
     [](Control& c, const char* v, ParseState&) { static_cast<TextControl&>(c).Effect = IntOr(v, 1); }},
    {"OUTLINE", kText,
     [](Control& c, const char* v, ParseState&) {
         static_cast<TextControl&>(c).Outline = IntHeld(c, "OUTLINE", v, 4, 0, kMaxOutline);
     }},
    // Decimal, not hexadecimal: 16777215 is white.
    {"OUTLINE_COLOR", kText,
     [](Control& c, const char* v, ParseState&) {
         static_cast<TextControl&>(c).OutlineColor = IntOr(v, 0xFFFFFF);
     }},
    {"ALLIGN", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         static const char* const names[9] = {"LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB"};
         if (!*v) {
             c.Align = 4;
             return;
         }
         const std::string name = TrimEnd(v);
         for (int i = 0; i < 9; ++i)
             if (strcasecmp(name.c_str(), names[i]) == 0) c.Align = i;
     }},
    {"NORMAL", kAllKinds, [](Control& c, const char* v, ParseState&) { LoadPicture(c.ImageNormal, v); }},
    {"FONT", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         int f = IntOr(v, DefaultsOf(c.Kind).font);
         if (f < 0 || f > 2) {
             LogPrintf("Interface: %s: FONT %d is not 0, 1 or 2, ignored\n", c.Name, f);
             return;
         }
         c.Font = f;
     }},
    {"SELECT", kAllKinds, [](Control& c, const char* v, ParseState&) { LoadPicture(c.ImageSelect, v); }},
    {"DISABLE", kAllKinds, [](Control& c, const char* v, ParseState&) { LoadPicture(c.ImageDisable, v); }},
    {"TEXT_LANG", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         if (c.Kind == CONTROL_LIST) {
             if (*v) static_cast<ListControl&>(c).SetItemsLang(v);
             return;
         }
         if (!*v) {
             c.Text[0] = 0;
             return;
         }
         CopyWide(c.Text, kTextCapacity, Texts.GetText(v));
     }},
    {"TEXT", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         if (c.Kind == CONTROL_LIST) {
             if (*v) static_cast<ListControl&>(c).SetItems(v);
             return;
         }
         WidenString(v, c.Text, kTextCapacity);
     }},
    {"TIP", kAllKinds, [](Control& c, const char* v, ParseState&) { WidenString(v, c.Tip, kTextCapacity); }},
    {"TIP_LANG", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         if (!*v) {
             c.Tip[0] = 0;
             return;
         }
         CopyWide(c.Tip, kTextCapacity, Texts.GetText(v));
     }},
    {"TEXT_FILE_UNICODE", kAllKinds,
     [](Control& c, const char* v, ParseState&) { SetTextFromFile(c, v, true); }},
    {"TEXT_FILE", kAllKinds, [](Control& c, const char* v, ParseState&) { SetTextFromFile(c, v, false); }},
    {"TEXT_SIZE", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         c.TextSize = IntHeld(c, "TEXT_SIZE", v, 16, 0, kMaxTextSize);
     }},
    {"COMMAND", kAllKinds, [](Control& c, const char* v, ParseState&) { c.Command = IntOr(v, 0); }},
    {"TTFAA_TOCOLOR", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         if (!*v) {
             c.AntialiasMode = DefaultsOf(c.Kind).antialiasMode;
             c.AntialiasColor = DefaultsOf(c.Kind).antialiasColor;
             return;
         }
         c.AntialiasMode = 1;
         int32_t color = 0;
         c.AntialiasColor = ReadHex(v, &color) ? color : 0;
     }},
    // A name the key table lacks would leave the button without its key
    // and nobody the wiser.
    {"HOTKEY", kAllKinds,
     [](Control& c, const char* v, ParseState& st) {
         c.HotKey = *v ? KeyNameToCode(TrimEnd(v).c_str()) : 0;
         if (*v && !c.HotKey)
             LogPrintf("Interface: %s line %d: %s: HOTKEY '%s' names no key, no hotkey\n", st.source,
                       st.Line(), c.Name, TrimEnd(v).c_str());
     }},
    {"SORT", kAllKinds, [](Control& c, const char* v, ParseState&) { c.Sort = IntOr(v, -1); }},
    {"TERMINATE", kAllKinds, [](Control& c, const char* v, ParseState&) { c.Terminate = IntOr(v, 1); }},
    {"COLOR_NORMAL", kAllKinds,
     [](Control& c, const char* v, ParseState&) { SetColor(c.ColorNormal, v, 0xFFFFFF); }},
    {"COLOR_SELECT", kAllKinds,
     [](Control& c, const char* v, ParseState&) { SetColor(c.ColorSelect, v, 0xFFFFFF); }},
    {"COLOR_DISABLE", kAllKinds,
     [](Control& c, const char* v, ParseState&) { SetColor(c.ColorDisable, v, 0x808080); }},
    {"XY", kAllKinds,
     [](Control& c, const char* v, ParseState& st) {
         int xy[2];
         ReadInts(v, xy, 2);
         c.X = st.lastX = PlaceHeld(c, xy[0]);
         c.Y = st.lastY = PlaceHeld(c, xy[1]);
     }},
    {"OFSXY", kAllKinds,
     [](Control& c, const char* v, ParseState& st) {
         int d[2];
         ReadInts(v, d, 2);
         c.X = st.lastX = PlaceHeld(c, AddHeld(st.lastX, d[0]));
         c.Y = st.lastY = PlaceHeld(c, AddHeld(st.lastY, d[1]));
     }},
    {"APPEAR", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         SetEffect(c, "APPEAR", c.AppearEffect, sizeof c.AppearEffect, c.AppearDelay, v);
     }},
    {"DISAPPEAR", kAllKinds,
     [](Control& c, const char* v, ParseState&) {
         SetEffect(c, "DISAPPEAR", c.DisappearEffect, sizeof c.DisappearEffect, c.DisappearDelay, v);
     }},
    {"KEY", kKey,
     [](Control& c, const char* v, ParseState&) {
         auto& k = static_cast<KeyControl&>(c);
         k.KeyCode = *v ? KeyNameToCode(TrimEnd(v).c_str()) : 0;
         WidenString(v, c.Text, kTextCapacity);
     }},
    {"JOY", kJoy,
     [](Control& c, const char* v, ParseState&) {
         auto& j = static_cast<JoyControl&>(c);
         std::string number, button;
         SplitFirst(v, number, button);
         int n = ReadInt(number.c_str());
         // There are two joystick slots; a number past them means the nearest,
         // as the control itself reads it.
         if (n < 0 || n > 1) {
             const int held = n < 0 ? 0 : 1;
             LogPrintf("Interface: %s: joystick %d is not 0 or 1, %d used\n", c.Name, n, held);
             n = held;
         }
         j.JoystickNumber = n;
         j.Button = *v ? JoyButtonNameToIndex(button.c_str()) : 0;
         WidenString(button.c_str(), c.Text, kTextCapacity);
     }},
    {"SLIDER", kSlider,
     [](Control& c, const char* v, ParseState&) {
         LoadPicture(static_cast<SliderControl&>(c).ImageTrack, v);
     }},
    {"JOG", kSlider,
     [](Control& c, const char* v, ParseState&) { LoadPicture(static_cast<SliderControl&>(c).ImageJog, v); }},
    {"MAX_POS", kSlider,
     [](Control& c, const char* v, ParseState&) { static_cast<SliderControl&>(c).MaxPos = IntOr(v, 100); }},
    {"WIDTH", kSlider,
     [](Control& c, const char* v, ParseState&) { static_cast<SliderControl&>(c).Width = IntOr(v, 0); }},
    {"ANIMATION", kAnimation,
     [](Control& c, const char* v, ParseState&) {
         std::string script, dir;
         SplitFirst(v, script, dir);
         // Without a directory there is nothing to load.
         if (script.empty() || dir.empty()) return;
         static_cast<AnimationControl&>(c).LoadAnimation(script.c_str(), dir.c_str());
     }},
    {"ACTION", kAnimation,
     [](Control& c, const char* v, ParseState&) {
         auto& a = static_cast<AnimationControl&>(c);
         CopyNarrow(a.ActionName, sizeof a.ActionName, v);
     }},
    {"DIR", kAnimation,
     [](Control& c, const char* v, ParseState&) { static_cast<AnimationControl&>(c).Dir = IntOr(v, 0); }},
    {"TEXT_RECT", kText,
     [](Control& c, const char* v, ParseState&) {
         auto& t = static_cast<TextControl&>(c);
         int r[4];
         ReadInts(v, r, 4);
         t.TextRect = {r[0], r[1], r[2], r[3]};
         t.TextRectOn = *v ? 1 : 0;
     }},
    {"BLINKING", kText,
     [](Control& c, const char* v, ParseState&) { static_cast<TextControl&>(c).Blinking = IntOr(v, 0); }},
    {"STRING_SIZE", kEditing,
     [](Control& c, const char* v, ParseState&) { static_cast<EditControl&>(c).StringSize = IntOr(v, 0); }},
};

// The first keyword of that name that applies to the kind, or null. A name
// no kind knows is logged: it is most likely a typing error.
const KeywordEntry* FindSetting(const char* keyword, int kind, const char* controlName) {
    for (const KeywordEntry& k : kKeywords)
        if (strcasecmp(keyword, k.keyword) == 0) return (k.kinds & Bit(kind)) ? &k : nullptr;
    LogPrintf("Interface: %s: unknown keyword '%s' ignored\n", controlName, keyword);
    return nullptr;
}

// The end of the value that starts at text (blanks skipped): the first
// line feed, carriage return, tab or the end of the text.
const char* ValueEnd(const char* text) {
    while (IsBlank(*text)) ++text;
    while (*text && *text != '\n' && *text != '\r' && *text != '\t') ++text;
    return text;
}

}  // namespace

void Interface::Parse(const char* begin, const char* end, const char* source) {
    if (!begin || !end || end <= begin) return;
    // A terminated copy: the script reader walks up to a zero, and the
    // caller's text need not have one before end.
    const std::string text(begin, size_t(end - begin));
    const char* pos = text.c_str();

    ParseState st;
    st.source = source && *source ? source : "menu text";
    st.text = pos;
    bool fullLogged = false;
    char keyword[kKeywordCapacity];
    char name[kNameCapacity];
    char value[kValueCapacity];

    while (const char* after = Script::NextKeyword(pos, nullptr, keyword, sizeof keyword)) {
        const char* blockEnd = Script::FindBlockEnd(after);
        int kind = ControlKindFromName(keyword);
        if (kind < 0 || Count >= kMaxInterfaceControls) {
            if (kind < 0) {
                LogPrintf("Interface: '%s' is no kind of control, the block after it is skipped\n", keyword);
            } else if (!fullLogged) {
                LogPrintf("Interface: more than %d controls, the rest are skipped\n", kMaxInterfaceControls);
                fullLogged = true;
            }
            // An unknown kind takes the block that follows with it.
            if (!blockEnd) break;
            pos = blockEnd;
            continue;
        }

        name[0] = 0;
        Script::ReadValue(after, name, sizeof name, 1);
        Control* c = CreateControl(kind);
        if (!c) break;
        // Menus find their controls by name: blanks at the end of the line are
        // not part of it.
        CopyNarrow(c->Name, sizeof c->Name, TrimEnd(name).c_str());
        ApplyDefaults(*c);

        if (blockEnd) {
            for (const char* k = Script::NextKeyword(ValueEnd(after), blockEnd, keyword, sizeof keyword); k;
                 k = Script::NextKeyword(k, blockEnd, keyword, sizeof keyword)) {
                const KeywordEntry* setting = FindSetting(keyword, kind, c->Name);
                if (!setting) continue;
                value[0] = 0;
                Script::ReadValue(k, value, sizeof value, 1);
                st.at = k;
                setting->apply(*c, value, st);
            }
        }

        c->BuildSurfaces();
        Controls[Count++] = c;
        if (!blockEnd) break;  // nothing more can follow a block that never opens
        pos = blockEnd;
    }
}
