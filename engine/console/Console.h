#pragma once
/// @file
/// Console, the text console every world carries.
///
/// The text overlay of a world: a grey box over the 3-D view with a column of
/// lines, the last of which takes typed commands after the prompt ">". The
/// world's ConsoleStep draws it, feeds it the keys typed since the last frame
/// and carries out what the interpreter asks for.
///
/// The commands: `getfromfile file` reads a model file into the world,
/// `set var asnumber n` or `set var asname name` binds a new variable to a
/// mesh by its position or name, `move var to x y z` places the variable's
/// mesh, and `exit` closes the console.

class Renderer;
class Mesh;

/// Rows of the line table; the box shows as many as fit the display, at most these.
constexpr int CONSOLE_MAX_LINES = 64;
constexpr int CONSOLE_LINE_LENGTH = 255;  ///< bytes of a line, the terminating zero included
/// Variables one console can define; `set` refuses more with a message.
constexpr int CONSOLE_MAX_VARS = 255;
/// Words of a command line that are kept; further ones are only counted.
constexpr int CONSOLE_MAX_WORDS = 10;

/// What the world has to do after a console step.
enum class ConsoleResult : int {
    Nothing = 1,        ///< no line, or an error was reported
    Exit = -1,          ///< close the console
    GetFile = -2,       ///< load the model file named in the name buffer
    BindByNumber = -3,  ///< bind `currentVar` to the mesh at the name buffer's position in the world
    BindByName = -4,    ///< bind `currentVar` to the mesh of the name buffer's name
    Move = -5,          ///< put the mesh of `currentVar` at (moveX, moveY, moveZ)
};

/// The words of the last line interpreted. Words past the tenth are counted
/// but not kept.
struct CommandWords {
    /// The words kept, each cut to 254 characters and ended with a zero.
    char word[CONSOLE_MAX_WORDS][CONSOLE_LINE_LENGTH];
    /// Words on the line, those past the tenth included.
    int wordCount;
};

/// A world's text console: its box, its lines, the line being typed and the
/// variables its commands have bound to meshes.
class Console {
public:
    /// Placed on a display of the video object's present size.
    Console();
    /// Placed on a display of the given size in pixels: the box 50 pixels in from each edge.
    Console(int displayWidth, int displayHeight);

    /// The box, then every line up to the current one.
    void Draw(Renderer* renderer) const;
    /// Reads the keys typed since the last frame into the input line; when Enter
    /// completes it, the interpreter's result, else Nothing. `nameBuffer` (256
    /// characters) receives the file name or mesh word of the command.
    ConsoleResult Update(char* nameBuffer);

    // The command interpreter (ConsoleInterpreter.cpp).
    /// Carries out one typed line (its prompt character skipped), writing the
    /// answer or error as a line; what the world has to do is the result, with
    /// the file name or mesh word in `nameBuffer` (256 characters).
    ConsoleResult Interpret(const char* line, char* nameBuffer);
    /// Splits `text` at white space into `words`.
    void SplitWords(const char* text);
    /// The index of the variable `name` that `set` defined, or -1.
    int FindVar(const char* name) const;
    /// The message of an error code as a red line, then a new prompt; Nothing.
    ConsoleResult ReportError(int code);
    /// A red line of the world's own (a file it cannot load, a variable bound to
    /// no mesh), `pattern` with its `"%s"` replaced by `text`, then a new prompt; Nothing.
    ConsoleResult ReportFailure(const char* pattern, const char* text = "");

    /// The box, in screen pixels.
    ///@{
    int x0, y0, x1, y1;
    ///@}
    /// Colour of the prompt lines, white. Text colours are 0x00BBGGRR, red in the low byte.
    unsigned promptColour = 0xFFFFFF;
    unsigned errorColour = 0x0000FF;  ///< colour of error lines, red
    unsigned answerColour = 0xFF0000; ///< colour of the answers to commands, blue
    /// Colour of the box as 0xRRGGBB, turned into the working colour format when drawn.
    unsigned boxColour = 0x888888;
    /// Lines the box shows, from the display's height: 2 to CONSOLE_MAX_LINES.
    int maxLines;
    /// The text of every line, the prompt included.
    char lines[CONSOLE_MAX_LINES][CONSOLE_LINE_LENGTH];
    /// The text colour of every line.
    unsigned lineColour[CONSOLE_MAX_LINES];
    /// The line being typed, 0 to maxLines - 1; the lines above it scroll up when it is the last.
    int curLine = 0;
    /// Where the next typed character goes in the current line (1 just after the prompt).
    int cursor = 0;

    /// The names of the variables `set` defined, varCount of them.
    char varNames[CONSOLE_MAX_VARS][CONSOLE_LINE_LENGTH];
    /// Variables defined.
    int varCount = 0;
    /// The words of the last line interpreted.
    CommandWords words;
    /// The mesh each variable is bound to, null when the world found none.
    Mesh* varObject[CONSOLE_MAX_VARS];
    /// The variable the last `set` or `move` named, which the world binds or moves.
    int currentVar = 0;
    /// Where the last `move` puts the mesh, in world coordinates.
    ///@{
    double moveX = 0.0, moveY = 0.0, moveZ = 0.0;
    ///@}

    /// False while the console did not run in the last frame (the world clears
    /// it): keys typed then were not meant for it, and are dropped when it runs again.
    bool awake = false;

    /// The last character taken into a line by any console.
    static int lastChar;
    /// How often lastChar came again since: each stroke arrives twice, once pressed, once released.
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
