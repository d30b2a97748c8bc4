// The console's command language: getfromfile, set, move and exit.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/console/Console.h"
#include "engine/console/ConsoleText.h"

namespace {

constexpr int NAME_BUFFER_SIZE = 256;

const char* ErrorMessage(int code)
{
    switch (code) {
    case 1: return "Syntax Error : Command %s not found";
    case 2: return "Syntax Error : set 'var' asnumber .. | set 'var' asname ..";
    case 3: return "You must specify a .3DS, .ASC or .ASE file";
    case 4: return "This var has been already defined...";
    case 5: return "Syntax Error : move 'var' to x y z";
    case 6: return "This var does not exist...";
    default: return "";
    }
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p)
{
    while (IsDigit(*p))
        ++p;
    return p;
}

// A number as the console has always read one: the longest beginning of the
// word that is an optional sign, decimal digits with an optional point, and
// an optional exponent; 0 when the word does not begin so. Nothing else
// counts: "inf", "nan" and "0x10" give 0. False for a value a double cannot
// hold.
bool ReadNumber(const char* word, double* value)
{
    const char* p = word;
    if (*p == '+' || *p == '-')
        ++p;
    const char* integer = p;
    p = SkipDigits(p);
    bool anyDigit = p != integer;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = SkipDigits(fraction);
        anyDigit = anyDigit || p != fraction;
    }
    if (!anyDigit) {
        *value = 0.0;
        return true;
    }
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsDigit(*exponent))
            p = SkipDigits(exponent);
    }
    *value = std::strtod(std::string(word, p).c_str(), nullptr);
    return std::isfinite(*value);
}

bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

void Console::SplitWords(const char* text)
{
    words.wordCount = 0;
    words.word[0][0] = 0;
    const char* p = text;
    for (;;) {
        while (*p && IsSpace(*p))
            ++p;
        if (!*p)
            return;
        const char* start = p;
        while (*p && !IsSpace(*p))
            ++p;
        // Words past the table are counted, so that the command's count check
        // still sees them, but not kept.
        if (words.wordCount < CONSOLE_MAX_WORDS) {
            char* word = words.word[words.wordCount];
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(p - start), CONSOLE_LINE_LENGTH - 1);
            std::memcpy(word, start, length);
            word[length] = 0;
        }
        ++words.wordCount;
    }
}

int Console::FindVar(const char* name) const
{
    for (int i = 0; i < varCount; ++i)
        if (Same(varNames[i], name))
            return i;
    return -1;
}

ConsoleResult Console::ReportError(int code)
{
    // Only the command-not-found message names something: the command word.
    WriteLine(errorColour, ErrorMessage(code), words.word[0]);
    return ConsoleResult::Nothing;
}

ConsoleResult Console::Interpret(const char* line, char* nameBuffer)
{
    SplitWords(line[0] != 0 ? line + 1 : line);  // the prompt is no part of the command
    const int count = words.wordCount;
    const char* command = words.word[0];
    const char* var = words.word[1];

    if (Same(command, "getfromfile")) {
        if (count != 2)
            return ReportError(3);
        CopyText(nameBuffer, NAME_BUFFER_SIZE, words.word[1]);
        WriteLine(answerColour, "Getting file : '%s'", words.word[1]);
        return ConsoleResult::GetFile;
    }

    if (Same(command, "set")) {
        if (count != 4)
            return ReportError(2);
        const bool byNumber = Same(words.word[2], "asnumber");
        if (!byNumber && !Same(words.word[2], "asname"))
            return ReportError(2);
        if (FindVar(var) >= 0)
            return ReportError(4);
        if (varCount >= CONSOLE_MAX_VARS)
            return ReportFailure("Too many variables");
        CopyText(varNames[varCount], CONSOLE_LINE_LENGTH, var);
        varObject[varCount] = nullptr;
        currentVar = varCount++;
        CopyText(nameBuffer, NAME_BUFFER_SIZE, words.word[3]);
        // Written before the world looks for the mesh, so also when it finds none.
        WriteLine(answerColour, "%s is now object '%s'", var, words.word[3]);
        return byNumber ? ConsoleResult::BindByNumber : ConsoleResult::BindByName;
    }

    if (Same(command, "move")) {
        if (count != 6 || !Same(words.word[2], "to"))
            return ReportError(5);
        const int index = FindVar(var);
        if (index < 0)
            return ReportError(6);
        // A word that is no number reads as 0; a number too large to hold is
        // no place to move to.
        double x = 0.0, y = 0.0, z = 0.0;
        if (!ReadNumber(words.word[3], &x) || !ReadNumber(words.word[4], &y) || !ReadNumber(words.word[5], &z))
            return ReportError(5);
        currentVar = index;
        moveX = x;
        moveY = y;
        moveZ = z;
        WriteLine(answerColour, "Moving %s", var);
        return ConsoleResult::Move;
    }

    // No answer and no new prompt: the console just goes.
    if (Same(command, "exit"))
        return ConsoleResult::Exit;

    return ReportError(1);
}
