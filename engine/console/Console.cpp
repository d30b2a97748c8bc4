#include "engine/console/Console.h"

#include <algorithm>
#include <cstring>

#include "engine/console/ConsoleText.h"
#include "engine/render/Renderer.h"
#include "engine/world/Shading.h"
#include "tools/Globals.h"

int Console::lastChar = 0;  // no key types 0
int Console::repeatCount = 0;

namespace {

constexpr int MARGIN = 50;       // from the display's edges to the box
constexpr int TEXT_INSET = 15;   // from the box's left edge to the text
constexpr int LINE_PITCH = 15;

// The lines that fit between the box's top margin and its bottom. At least
// two, the completed line and the one after it, whatever the display (a world
// made before the display mode is set sees a height of 0); at most the table.
int LinesShown(int displayHeight)
{
    return std::clamp((displayHeight - 130) / LINE_PITCH, 2, CONSOLE_MAX_LINES);
}

// A 0xRRGGBB colour in the working colour format, where FillRect takes its
// colours: unchanged in 8:8:8, each component scaled to 0..31 in the 16-bit
// format, where the value itself would read as another colour altogether.
unsigned WorkingColour(unsigned rgb)
{
    auto scale = [rgb](int shift, int maximum) { return int((rgb >> shift) & 0xFF) * maximum / 255; };
    return PackColour(scale(16, kelVideo.maxR), scale(8, kelVideo.maxG), scale(0, kelVideo.maxB));
}

}  // namespace

Console::Console() : Console(kelVideo.width, kelVideo.height) {}

Console::Console(int displayWidth, int displayHeight)
    : x0(MARGIN), y0(MARGIN), x1(displayWidth - MARGIN), y1(displayHeight - MARGIN),
      maxLines(LinesShown(displayHeight))
{
    std::memset(lines, 0, sizeof lines);
    std::fill(std::begin(lineColour), std::end(lineColour), promptColour);
    std::memset(varNames, 0, sizeof varNames);
    std::memset(&words, 0, sizeof words);
    std::fill(std::begin(varObject), std::end(varObject), nullptr);
    lines[0][0] = '>';
    cursor = 1;
}

void Console::Draw(Renderer* renderer) const
{
    renderer->FillRect(x0, y0, x1, y1, WorkingColour(boxColour));
    for (int i = 0; i <= curLine; ++i)
        renderer->DrawText(x0 + TEXT_INSET, y0 + LINE_PITCH * (i + 1) + LINE_PITCH, lines[i], lineColour[i]);
}

ConsoleResult Console::Update(char* nameBuffer)
{
    KelInput& input = kelApp.input;
    if (!awake) {
        input.DiscardKeys();
        // After "exit" the line below the command was left without a prompt.
        if (lines[curLine][0] == 0) {
            lineColour[curLine] = promptColour;
            lines[curLine][0] = '>';
            cursor = 1;
        }
        awake = true;
    }

    input.ReadKeys();
    bool entered = false;
    for (int i = 0; i < input.typedCount && !entered; ++i) {
        const char c = input.typed[i];
        // The second arrival of a stroke is dropped; a key typed twice in a
        // row arrives four times and is taken twice.
        if (c == lastChar && ++repeatCount < 2)
            continue;
        repeatCount = 0;
        lastChar = c;
        entered = Take(c);
    }
    // Whatever followed Enter in this frame is gone.
    if (!entered)
        return ConsoleResult::Nothing;

    lines[curLine][cursor - 1] = 0;
    AdvanceLine();
    return Interpret(lines[curLine - 1], nameBuffer);
}

bool Console::Take(char c)
{
    char* line = lines[curLine];
    const bool editing = c == '\b' || c == '\t' || c == '\n';
    // A full line keeps its terminator: further characters are dropped, while
    // backspace, tab and Enter still work.
    if (!editing && cursor >= CONSOLE_LINE_LENGTH - 1)
        return false;
    line[cursor++] = c;
    if (c == '\t') {
        --cursor;
        line[cursor] = 0;
    } else if (c == '\b') {
        cursor = std::max(cursor - 2, 1);  // the prompt stays
        line[cursor] = 0;
        line[cursor + 1] = 0;
    }
    return c == '\n';
}

void Console::AdvanceLine()
{
    ++curLine;
    if (curLine < maxLines)
        return;
    for (int i = 0; i <= maxLines - 2; ++i) {
        std::memcpy(lines[i], lines[i + 1], CONSOLE_LINE_LENGTH);
        lineColour[i] = lineColour[i + 1];
    }
    curLine = maxLines - 1;
    std::memset(lines[curLine], 0, CONSOLE_LINE_LENGTH);
}

void Console::StartPrompt()
{
    AdvanceLine();
    lineColour[curLine] = promptColour;
    lines[curLine][0] = '>';
    cursor = 1;
}

void Console::WriteLine(unsigned colour, const char* pattern, const char* first, const char* second)
{
    lineColour[curLine] = colour;
    FormatLine(lines[curLine], CONSOLE_LINE_LENGTH, pattern, first, second);
    StartPrompt();
}

ConsoleResult Console::ReportFailure(const char* pattern, const char* text)
{
    WriteLine(errorColour, pattern, text);
    return ConsoleResult::Nothing;
}
