/*
 * Builds the whole text in a string first and cuts it to the buffer at the end.
 */
#include "menus/MenuText.h"

#include <string>

void FormatMenuNumbers(const char16_t* pattern, const int* numbers, int count, char16_t* out,
                       size_t capacity) {
    if (!out || capacity == 0) return;
    std::u16string s;
    int used = 0;
    // "Page %d / %d" with 3 and 12 gives "Page 3 / 12"; with only the 3 it gives "Page 3 / %d". A
    // null pattern gives an empty text.
    for (const char16_t* p = pattern; p && *p; ++p) {
        if (*p != u'%') {
            s += *p;
            continue;
        }
        const char16_t next = p[1];
        if (next == u'%') {
            s += u'%';
            ++p;
        } else if ((next == u'd' || next == u'i' || next == u'u') && used < count) {
            const std::string digits =
                next == u'u' ? std::to_string(unsigned(numbers[used])) : std::to_string(numbers[used]);
            ++used;
            s.append(digits.begin(), digits.end());
            ++p;
        } else {
            s += u'%';
        }
    }
    // The capacity is at least 1 here, so the subtraction cannot wrap.
    const size_t n = s.size() < capacity - 1 ? s.size() : capacity - 1;
    s.copy(out, n);
    out[n] = 0;
}
