/*
 * Builds bounded console lines by substituting texts into a pattern; plain copying is the pattern
 * "%s".
 */
#include "engine/console/ConsoleText.h"

#include <cstring>

void FormatLine(char* line, std::size_t size, const char* pattern, const char* first, const char* second)
{
    if (size == 0)
        return;
    // Both loops stop at size - 1, so this clearing supplies the terminator.
    std::memset(line, 0, size);
    const char* texts[2] = {first, second};
    int nextText = 0;
    std::size_t at = 0;
    for (const char* p = pattern; *p && at + 1 < size; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            const char* text = nextText < 2 ? texts[nextText++] : "";
            for (; *text && at + 1 < size; ++text)
                line[at++] = *text;
            ++p;
        } else {
            line[at++] = *p;
        }
    }
}

void CopyText(char* to, std::size_t size, const char* text)
{
    // Inserted text is not scanned again, so a "%s" typed by the user stays literal.
    FormatLine(to, size, "%s", text);
}
