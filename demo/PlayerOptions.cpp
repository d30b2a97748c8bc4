/*
 * Turns the command line into a PlayerOptions and holds the usage text. The parser walks the
 * arguments once, telling plain flags from options that take the next argument as their value, and
 * the first mistake stops it with a sentence in `problem`. Options read before the mistake stay in
 * the result, so a caller must look at `problem` before using them. Usage and error message both
 * take the renderer names from BackEndNames(), so the two lists agree.
 */
#include "demo/PlayerOptions.h"

#include "apps/common/BackEnds.h"
#include "apps/common/WindowSize.h"

std::string PlayerUsage()
{
    return "usage: quorin [--window WxH] [--renderer " + BackEndNames() +
           "] [--scale fit|integer|stretch] [--pace clock|display] [--stats]\n"
           "             [--data DIR] [--hold-scene S] [--version]\n"
           "  --window WxH   a window of that size instead of the full screen\n"
           "  --renderer R   the back-end that draws the show (direct3d, the demo's own, by default)\n"
           "  --scale S      the 640 x 480 frame on the screen: as large as fits keeping its shape (fit,\n"
           "                 the default), at the largest whole multiple (integer), or stretched\n"
           "  --pace P       clock: 60 steps of the show a second, whatever the display (the default);\n"
           "                 display: one step per frame shown, as fast as the display shows them\n"
           "  --stats        on standard error: when each scene begins, and at the end the steps, the\n"
           "                 frames drawn and not drawn, and the frame times\n"
           "  --data DIR     the show's data folder (default: the working folder when it holds the show,\n"
           "                 else the show installed with the program)\n"
           "  --hold-scene S the show stops at the first frame of scene S (1 to 10) and keeps it on the\n"
           "                 screen until Escape, for a look or a picture\n"
           "  --version      the program's version\n"
           "  Alt+Enter or F11 switches between window and full screen; Escape ends the show.\n";
}

PlayerOptions ParsePlayerOptions(int argc, const char* const* argv, std::string* problem)
{
    PlayerOptions options;
    problem->clear();
    // Starts at 1 to pass over the program's name. An option may be repeated and the last one
    // wins: --scale fit --scale integer gives Integer.
    for (int i = 1; i < argc && problem->empty(); ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Reading goes on after --help, so a later mistake still sets `problem`; main looks at
            // that first and then prints the mistake, not the usage.
            options.help = true;
            continue;
        }
        if (arg == "--stats") {
            options.stats = true;
            continue;
        }
        const bool takesValue = arg == "--window" || arg == "--renderer" || arg == "--scale" || arg == "--pace" ||
                                arg == "--data" || arg == "--hold-scene";
        if (!takesValue) {
            *problem = "unknown option " + arg;
            break;
        }
        // A value option at the very end has nothing to read; this check keeps the ++i below
        // inside argv.
        if (i + 1 >= argc) {
            *problem = arg + " wants a value";
            break;
        }
        const std::string value = argv[++i];
        if (arg == "--window") {
            options.windowed = true;
            if (!ReadWindowSize(value, &options.width, &options.height))
                *problem = "--window wants WxH, each side from 160 to 8192";
        } else if (arg == "--data") {
            options.data = value;
        } else if (arg == "--hold-scene") {
            // One or two digits only, so std::stoi can neither throw nor overflow. 07 gives 7; 12
            // is read and then refused by the range; 007 or x becomes 0, which the same range
            // check refuses.
            const bool digits = !value.empty() && value.size() <= 2 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            options.holdScene = digits ? std::stoi(value) : 0;
            if (options.holdScene < 1 || options.holdScene > 10)
                *problem = "--hold-scene wants a scene from 1 to 10";
        } else if (arg == "--renderer") {
            options.renderer = value;
            if (!FindBackEnd(value))
                *problem = "--renderer is " + BackEndNames();
        } else if (arg == "--scale") {
            if (value == "fit")
                options.scaling = platform::FrameScaling::Fit;
            else if (value == "integer")
                options.scaling = platform::FrameScaling::Integer;
            else if (value == "stretch")
                options.scaling = platform::FrameScaling::Stretch;
            else
                *problem = "--scale is fit, integer or stretch";
        } else {
            // Only --pace is left here. A new option added to takesValue needs its own branch
            // above, or its value would be read as a pace.
            if (value == "clock")
                options.pace = ShowPace::Clock;
            else if (value == "display")
                options.pace = ShowPace::Display;
            else
                *problem = "--pace is clock or display";
        }
    }
    return options;
}
