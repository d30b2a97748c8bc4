// The console alone: what typed keys make of its lines, and what the command
// interpreter answers. Keys are handed over as KelInput delivers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConsoleTyping.h"
#include "engine/console/Console.h"
#include "support/ColourFormat.h"
#include "support/RecordingRenderer.h"

namespace {

constexpr unsigned WHITE = 0xFFFFFF;  // input lines
constexpr unsigned RED = 0x0000FF;    // errors (red in the low byte)
constexpr unsigned BLUE = 0xFF0000;   // answers

// A console line as the tests compare it: text and colour must both match.
struct Line {
    std::string text;
    unsigned colour;
};

// Found by gtest when a comparison fails. The stream goes back to decimal after the colour, so
// numbers printed later are not in hexadecimal.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << "{\"" << line.text << "\", " << std::hex << line.colour << std::dec << "}";
}

bool operator==(const Line& a, const Line& b) { return a.text == b.text && a.colour == b.colour; }

class ConsoleTest : public testing::Test {
protected:
    std::unique_ptr<Console> console;
    char name[256] = {};

    // Part of the typing state lives in kelApp.input and in Console's static members, outside the
    // console object, so a new Console alone would not clear what an earlier test left.
    void SetUp() override
    {
        StartTypingByHand();
        console = std::make_unique<Console>(640, 480);
    }

    // One frame of the console. The name buffer is cleared first, so what it holds afterwards was
    // written by this Update and not by an earlier frame.
    ConsoleResult Frame(const std::string& strokes)
    {
        TypeThisFrame(strokes);
        std::memset(name, 0, sizeof name);
        return console->Update(name);
    }

    // Lines 0 to the current one, with their colours.
    std::vector<Line> Lines() const
    {
        // Stops at curLine, so the last entry is the line being typed on, and a row that expects
        // too few or too many lines fails on the vector's size.
        std::vector<Line> shown;
        for (int i = 0; i <= console->curLine; ++i)
            shown.push_back({console->lines[i], console->lineColour[i]});
        return shown;
    }
};

// One row: the keys of each frame, what the last frame returned, the lines
// then shown and the name buffer the last frame filled.
struct TypingCase {
    const char* name;
    std::vector<std::string> frames;
    // Only the last frame's result is checked: SetTwice expects Nothing although its first frame
    // binds the variable.
    ConsoleResult result;
    std::vector<Line> lines;
    // Left out of a row, it requires that the last frame wrote no name.
    std::string nameBuffer = "";
};

// Makes gtest print the row's name in its messages instead of the bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class ConsoleTyping : public ConsoleTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(ConsoleTyping, LinesAndColours)
{
    const TypingCase& c = GetParam();
    ConsoleResult last = ConsoleResult::Nothing;
    for (const std::string& strokes : c.frames)
        last = Frame(strokes);
    EXPECT_EQ(last, c.result);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(std::string(name), c.nameBuffer);
}

// The expected texts are written out here, so a change of wording in the console must be repeated
// here. CMD_NOT_FOUND is only the beginning: the word typed and " not found" follow, which leaves
// two spaces in a row for an empty command. These strings must stay above typingCases, because its
// rows join them during static initialisation, which runs in order of definition.
const std::string CMD_NOT_FOUND = "Syntax Error : Command ";
const std::string SET_SYNTAX = "Syntax Error : set 'var' asnumber .. | set 'var' asname ..";
const std::string MOVE_SYNTAX = "Syntax Error : move 'var' to x y z";
const std::string NO_FILE = "You must specify a .3DS, .ASC or .ASE file";
const std::string NO_VAR = "This var does not exist...";

// Every stroke arrives doubled, so "all" reaches the console as "aallll" and must still show as
// "all". A finished command leaves its own line, an answer and a fresh prompt; exit leaves an
// empty line without a prompt. The twelve-word move names the unknown variable c and still gets
// the syntax error, so the word count is checked before the variable is looked up.
const TypingCase typingCases[] = {
    {"NothingTyped", {""}, ConsoleResult::Nothing, {{">", WHITE}}},
    {"TextShowsAsTyped", {"mo", "ve"}, ConsoleResult::Nothing, {{">move", WHITE}}},
    {"AKeyTwiceInARow", {"all"}, ConsoleResult::Nothing, {{">all", WHITE}}},
    {"BackspaceAtThePrompt", {"\b\b"}, ConsoleResult::Nothing, {{">", WHITE}}},
    {"BackspaceTakesTheLastCharacter", {"abc\b"}, ConsoleResult::Nothing, {{">ab", WHITE}}},
    {"TabInsideAWordLeavesNoTrace", {"mo\tve"}, ConsoleResult::Nothing, {{">move", WHITE}}},
    {"CharactersAfterEnterAreLost",
     {"teleport\nabc"},
     ConsoleResult::Nothing,
     {{">teleport", WHITE}, {CMD_NOT_FOUND + "teleport not found", RED}, {">", WHITE}}},
    {"EmptyLineIsAnEmptyCommand",
     {"\n"},
     ConsoleResult::Nothing,
     {{">", WHITE}, {CMD_NOT_FOUND + " not found", RED}, {">", WHITE}}},
    {"GetFile",
     {"getfromfile   boulemap.ase\n"},
     ConsoleResult::GetFile,
     {{">getfromfile   boulemap.ase", WHITE}, {"Getting file : 'boulemap.ase'", BLUE}, {">", WHITE}},
     "boulemap.ase"},
    {"GetFileAlone", {"getfromfile\n"}, ConsoleResult::Nothing, {{">getfromfile", WHITE}, {NO_FILE, RED}, {">", WHITE}}},
    {"GetFileOfTwoNames",
     {"getfromfile a b\n"},
     ConsoleResult::Nothing,
     {{">getfromfile a b", WHITE}, {NO_FILE, RED}, {">", WHITE}}},
    {"SetAsName",
     {"set a asname cube\n"},
     ConsoleResult::BindByName,
     {{">set a asname cube", WHITE}, {"a is now object 'cube'", BLUE}, {">", WHITE}},
     "cube"},
    {"SetAsNumber",
     {"set b asnumber 0\n"},
     ConsoleResult::BindByNumber,
     {{">set b asnumber 0", WHITE}, {"b is now object '0'", BLUE}, {">", WHITE}},
     "0"},
    {"SetTwice",
     {"set a asname cube\n", "set a asname box\n"},
     ConsoleResult::Nothing,
     {{">set a asname cube", WHITE},
      {"a is now object 'cube'", BLUE},
      {">set a asname box", WHITE},
      {"This var has been already defined...", RED},
      {">", WHITE}}},
    {"SetWithAWrongKeyword", {"set a as 0\n"}, ConsoleResult::Nothing, {{">set a as 0", WHITE}, {SET_SYNTAX, RED}, {">", WHITE}}},
    {"SetWithThreeWords", {"set a asname\n"}, ConsoleResult::Nothing, {{">set a asname", WHITE}, {SET_SYNTAX, RED}, {">", WHITE}}},
    {"Move",
     {"set b asnumber 0\n", "move b to 10 0 5\n"},
     ConsoleResult::Move,
     {{">set b asnumber 0", WHITE},
      {"b is now object '0'", BLUE},
      {">move b to 10 0 5", WHITE},
      {"Moving b", BLUE},
      {">", WHITE}}},
    {"MoveWithoutTo",
     {"set b asnumber 0\n", "move b 1 2 3\n"},
     ConsoleResult::Nothing,
     {{">set b asnumber 0", WHITE},
      {"b is now object '0'", BLUE},
      {">move b 1 2 3", WHITE},
      {MOVE_SYNTAX, RED},
      {">", WHITE}}},
    {"MoveOfAnUnknownVar", {"move c to 1 2 3\n"}, ConsoleResult::Nothing, {{">move c to 1 2 3", WHITE}, {NO_VAR, RED}, {">", WHITE}}},
    {"MoveWithTooManyWordsFailsItsCount",
     {"move c to 1 2 3 4 5 6 7 8 9\n"},
     ConsoleResult::Nothing,
     {{">move c to 1 2 3 4 5 6 7 8 9", WHITE}, {MOVE_SYNTAX, RED}, {">", WHITE}}},
    {"ExitWritesNothingMore", {"exit\n"}, ConsoleResult::Exit, {{">exit", WHITE}, {"", WHITE}}},
    {"ExitTakesAnyWords", {"exit now\n"}, ConsoleResult::Exit, {{">exit now", WHITE}, {"", WHITE}}},
    {"UnknownCommand",
     {"teleport\n"},
     ConsoleResult::Nothing,
     {{">teleport", WHITE}, {CMD_NOT_FOUND + "teleport not found", RED}, {">", WHITE}}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, ConsoleTyping, testing::ValuesIn(typingCases),
                         [](const testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

TEST_F(ConsoleTest, PlacedOnTheDisplayWith23LinesAt480)
{
    EXPECT_EQ(console->x0, 50);
    EXPECT_EQ(console->y0, 50);
    EXPECT_EQ(console->x1, 590);
    EXPECT_EQ(console->y1, 430);
    EXPECT_EQ(console->maxLines, 23);
    EXPECT_EQ(Console(1024, 768).maxLines, 42);
    EXPECT_EQ(Console(1920, 1200).maxLines, 64) << "never more than the table holds";
}

TEST_F(ConsoleTest, DrawsTheBoxThenEachLineFifteenPixelsApart)
{
    UseColourFormat888();
    Frame("teleport\n");
    RecordingRenderer renderer;
    console->Draw(&renderer);
    ASSERT_EQ(renderer.Ops(), (std::vector<std::string>{"FillRect", "DrawText", "DrawText", "DrawText"}));
    EXPECT_EQ(renderer.calls[0].text, "50,50,590,430");
    EXPECT_EQ(renderer.calls[0].flags, 0x888888u);
    for (int i = 0; i < 3; ++i) {
        // The recorder keeps the text's x in count and its y in oneSided, so the three lines are
        // expected at y = 80, 95 and 110.
        const RecordedCall& text = renderer.calls[1 + i];
        EXPECT_EQ(text.count, 65);
        EXPECT_EQ(text.oneSided, 80 + 15 * i);
        EXPECT_EQ(text.text, console->lines[i]);
        EXPECT_EQ(text.flags, console->lineColour[i]);
    }

    // The box's grey, in a 16-bit working format, is that format's grey, not
    // the low bits of 0x888888 (a dark purple there).
    UseColourFormat565();
    // Without this, calls[0] would still be the box of the first Draw.
    renderer.calls.clear();
    console->Draw(&renderer);
    EXPECT_EQ(renderer.calls[0].flags, (16u << 11) | (16u << 5) | 16u);
    EXPECT_EQ(renderer.calls[1].flags, 0xFFFFFFu) << "text colours are the text routines' own";
}

TEST_F(ConsoleTest, EnterOnTheLastLineScrollsEverythingUpWithItsColour)
{
    // Eleven commands fill the 23 lines: command, error, command, ..., prompt.
    for (int i = 0; i < 11; ++i)
        Frame(std::string(1, char('a' + i)) + "\n");
    ASSERT_EQ(console->curLine, 22);
    EXPECT_EQ(Lines().front(), (Line{">a", WHITE}));

    // Each command uses two lines, so after eleven the prompt is on index 22, the last. The error
    // and the new prompt each scroll the table by one: ">a" and its error drop out, ">b" comes to
    // the top and ">z" moves from 22 to 20.
    Frame("z\n");
    const std::vector<Line> shown = Lines();
    ASSERT_EQ(shown.size(), 23u);
    EXPECT_EQ(shown[0], (Line{">b", WHITE}));
    EXPECT_EQ(shown[1], (Line{CMD_NOT_FOUND + "b not found", RED}));
    EXPECT_EQ(shown[20], (Line{">z", WHITE}));
    EXPECT_EQ(shown[21], (Line{CMD_NOT_FOUND + "z not found", RED}));
    EXPECT_EQ(shown[22], (Line{">", WHITE}));
}

TEST_F(ConsoleTest, AFullLineDropsWhatFollowsAndStaysTerminated)
{
    std::string strokes;
    for (int i = 0; i < 300; ++i)
        strokes += char('a' + i % 2);
    // Sent in pieces because TypeThisFrame cuts a frame's doubled keys to the size of the input
    // buffer; 100 strokes already make 200 characters.
    for (std::size_t at = 0; at < strokes.size(); at += 100)
        Frame(strokes.substr(at, 100));
    // The prompt and 253 typed characters make 254, which is also where the cursor stops.
    const std::string kept = ">" + strokes.substr(0, 253);
    EXPECT_EQ(std::string(console->lines[0]), kept);
    EXPECT_EQ(console->cursor, 254);

    Frame("\b");  // still edits a full line
    EXPECT_EQ(std::string(console->lines[0]), kept.substr(0, 253));
    // The character just erased was stroke 252, counted from 0, an even one and so an 'a'. Typing
    // it again restores the same full line.
    Frame("a\n");
    EXPECT_EQ(std::string(console->lines[0]), kept);
    // The error quotes the whole word and is cut to the line.
    const std::string error = console->lines[1];
    EXPECT_EQ(error.size(), 254u);
    // The message's beginning takes 23 characters, so 231 of the word's 253 fit and " not found"
    // is lost.
    EXPECT_EQ(error, (CMD_NOT_FOUND + kept.substr(1)).substr(0, 254));
}

// Numbers are read as the console has always read them: the longest
// beginning of the word made of a sign, decimal digits, a point and an
// exponent, 0 when there is none; a value a double cannot hold is refused.
TEST_F(ConsoleTest, MoveReadsDecimalNumbersOnlyAndRefusesOnesTooLargeToHold)
{
    // The reading stops at the first character that does not fit: "1e" has no digits in its
    // exponent and gives 1, "0x10" stops at the x and gives 0. "1e-400" is too small for a double
    // and is accepted as 0, while 1e400 further down is refused.
    const struct {
        const char* word;
        double value;
    } numbers[] = {
        {"10", 10.0},  {"1.5", 1.5},    {"2e1", 20.0},  {"2E+1", 20.0}, {"+3.", 3.0},    {".5", 0.5},
        {"7abc", 7.0}, {"1e", 1.0},     {"4e+", 4.0},   {"abc", 0.0},   {"inf", 0.0},    {"infinity", 0.0},
        {"nan", 0.0},  {"0x10", 0.0},   {"0x1p3", 0.0}, {".", 0.0},     {"1e-400", 0.0}, {"-2.5e2", -250.0},
    };
    Frame("set b asnumber 0\n");
    for (const auto& n : numbers) {
        // 99 is none of the expected values, so a coordinate that Update failed to write shows up.
        console->moveX = console->moveY = console->moveZ = 99.0;
        const std::string line = std::string("move b to ") + n.word + " 1 " + n.word + "\n";
        EXPECT_EQ(Frame(line), ConsoleResult::Move) << n.word;
        EXPECT_EQ(console->moveX, n.value) << n.word;
        EXPECT_EQ(console->moveY, 1.0) << n.word;
        EXPECT_EQ(console->moveZ, n.value) << n.word;
    }

    // One number is too large in x, the other in z. In the second line x and y are readable, yet
    // they must not be stored either: all three numbers are checked before one is written.
    for (const char* tooLarge : {"move b to 1e400 0 0\n", "move b to 0 0 2e308\n"}) {
        console->moveX = console->moveY = console->moveZ = 99.0;
        EXPECT_EQ(Frame(tooLarge), ConsoleResult::Nothing) << tooLarge;
        // The prompt is already on curLine, so the answer is the line above it.
        EXPECT_EQ(Lines()[console->curLine - 1], (Line{MOVE_SYNTAX, RED})) << tooLarge;
        EXPECT_EQ(console->moveX + console->moveY + console->moveZ, 3 * 99.0) << "nothing is moved";
    }
}

TEST_F(ConsoleTest, AVariableTableThatIsFullRefusesTheNextWithoutBinding)
{
    // Interpret is called directly, with the prompt character that a typed line would carry. The
    // names v0 to v254 fill the table.
    for (int i = 0; i < CONSOLE_MAX_VARS; ++i)
        ASSERT_EQ(console->Interpret((">set v" + std::to_string(i) + " asname m").c_str(), name),
                  ConsoleResult::BindByName);
    EXPECT_EQ(console->varCount, 255);
    EXPECT_EQ(console->Interpret(">set w asname m", name), ConsoleResult::Nothing);
    EXPECT_EQ(console->varCount, 255);
    // The refused name must not be left half entered, where a later move could find it.
    EXPECT_EQ(console->FindVar("w"), -1);
    EXPECT_EQ(Lines()[console->curLine - 1], (Line{"Too many variables", RED}));
    EXPECT_EQ(Lines()[console->curLine], (Line{">", WHITE}));
}

TEST_F(ConsoleTest, WordsPastTheTenthAreCountedButNotKept)
{
    // Leading, trailing and doubled spaces make no empty words. The full count of 12 lets a
    // command reject a line that is too long, although only indexes 0 to 9 are stored.
    console->SplitWords("  one two  three 4 5 6 7 8 9 ten eleven twelve ");
    EXPECT_EQ(console->words.wordCount, 12);
    EXPECT_STREQ(console->words.word[0], "one");
    EXPECT_STREQ(console->words.word[9], "ten");
    console->SplitWords("   ");
    EXPECT_EQ(console->words.wordCount, 0);
    // The first word is emptied too, so a blank line cannot run the previous line's command again.
    EXPECT_STREQ(console->words.word[0], "");
}

TEST_F(ConsoleTest, ALongNameIsCutInTheAnswerButWholeInTheNameBuffer)
{
    // The text before the name takes 16 characters, so the answer keeps 238 of the 240 and loses
    // the closing quote. The name buffer has 256 bytes and takes the whole name.
    const std::string file(240, 'f');
    EXPECT_EQ(console->Interpret((">getfromfile " + file).c_str(), name), ConsoleResult::GetFile);
    EXPECT_EQ(std::string(name), file);
    const std::string answer = console->lines[console->curLine - 1];
    EXPECT_EQ(answer, ("Getting file : '" + file + "'").substr(0, 254));
}

TEST_F(ConsoleTest, ShownAgainAfterExitItStartsANewPromptBelow)
{
    Frame("ab\n");
    EXPECT_EQ(Frame("exit\n"), ConsoleResult::Exit);
    console->awake = false;  // the world's frames without the console
    Frame("");
    EXPECT_EQ(console->curLine, 3);
    EXPECT_EQ(Lines().back(), (Line{">", WHITE}));
    Frame("set\n");
    EXPECT_EQ(console->lines[3], std::string(">set"));
    EXPECT_EQ(console->lines[4], SET_SYNTAX);
}

TEST_F(ConsoleTest, ATinyDisplayStillKeepsTwoLines)
{
    // A world made before the display mode is set sees a height of 0.
    Console small(0, 0);
    // Two is the least that holds an answer and the prompt below it. Each command here scrolls the
    // previous answer away, but the variable a outlives its line, so the move still finds it.
    EXPECT_EQ(small.maxLines, 2);
    for (const char* line : {">teleport", ">set a asname b", ">move a to 1 2 3"})
        small.Interpret(line, name);
    EXPECT_EQ(small.curLine, 1);
    EXPECT_STREQ(small.lines[0], "Moving a");
    EXPECT_STREQ(small.lines[1], ">");
}

}  // namespace
