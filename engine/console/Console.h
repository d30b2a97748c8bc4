#pragma once
// The text overlay of a world: a grey box over the 3-D view with a column of
// lines, the last of which takes typed commands after the prompt ">". The
// world's ConsoleStep draws it, feeds it the keys typed since the last frame
// and carries out what the interpreter asks for.

class Renderer;
class Mesh;

constexpr int CONSOLE_MAX_LINES = 64;
constexpr int CONSOLE_LINE_LENGTH = 255;  // bytes, the terminating zero included
constexpr int CONSOLE_MAX_VARS = 255;
constexpr int CONSOLE_MAX_WORDS = 10;

// What the world has to do after a console step.
enum class ConsoleResult : int {
    Nothing = 1,        // no line, or an error was reported
    Exit = -1,          // close the console
    GetFile = -2,       // load the model file named in the name buffer
    BindByNumber = -3,  // bind `currentVar` to the mesh at the name buffer's position in the world
    BindByName = -4,    // bind `currentVar` to the mesh of the name buffer's name
    Move = -5,          // put the mesh of `currentVar` at (moveX, moveY, moveZ)
};

// The words of the last line interpreted. Words past the tenth are counted
// but not kept.
struct CommandWords {
    char word[CONSOLE_MAX_WORDS][CONSOLE_LINE_LENGTH];
    int wordCount;
};

class Console {
public:
    // Placed on a display of the video object's present size.
    Console();
    Console(int displayWidth, int displayHeight);

    // The box, then every line up to the current one.
    void Draw(Renderer* renderer) const;
    // Reads the keys typed since the last frame into the input line; when Enter
    // completes it, the interpreter's result, else Nothing. `nameBuffer` (256
    // characters) receives the file name or mesh word of the command.
    ConsoleResult Update(char* nameBuffer);

    // The command interpreter (ConsoleInterpreter.cpp).
    ConsoleResult Interpret(const char* line, char* nameBuffer);
    void SplitWords(const char* text);
    int FindVar(const char* name) const;
    // The message of an error code as a red line, then a new prompt; Nothing.
    ConsoleResult ReportError(int code);
    // A red line of the world's own (a file it cannot load, a variable bound to
    // no mesh), `pattern` with its "%s" replaced by `text`, then a new prompt; Nothing.
    ConsoleResult ReportFailure(const char* pattern, const char* text = "");

    int x0, y0, x1, y1;  // the box, in screen pixels
    unsigned promptColour = 0xFFFFFF;
    unsigned errorColour = 0x0000FF;  // colours are 0x00BBGGRR, red in the low byte
    unsigned answerColour = 0xFF0000;
    unsigned boxColour = 0x888888;
    int maxLines;
    char lines[CONSOLE_MAX_LINES][CONSOLE_LINE_LENGTH];
    unsigned lineColour[CONSOLE_MAX_LINES];
    int curLine = 0;
    int cursor = 0;

    char varNames[CONSOLE_MAX_VARS][CONSOLE_LINE_LENGTH];
    int varCount = 0;
    CommandWords words;
    Mesh* varObject[CONSOLE_MAX_VARS];
    int currentVar = 0;
    double moveX = 0.0, moveY = 0.0, moveZ = 0.0;

    // False while the console did not run in the last frame (the world clears
    // it): keys typed then were not meant for it, and are dropped when it runs again.
    bool awake = false;

    // The last character taken into a line by any console, and how often it
    // came again since: each stroke arrives twice, once pressed, once released.
    static int lastChar;
    static int repeatCount;

private:
    // The line after the current one, scrolling everything up by one line
    // when the current one is the last shown.
    void AdvanceLine();
    // The current line as one coloured text, then a new prompt line.
    void WriteLine(unsigned colour, const char* pattern, const char* first = "", const char* second = "");
    void StartPrompt();
    // Takes one typed character into the input line; true for Enter.
    bool Take(char c);
};
