/*
 * Turns kelview's arguments into a ViewerOptions in two stages. A loop reads the arguments one by
 * one and stops at the first mistake; the options are then checked against each other, which is
 * done only when each was good by itself. Mistakes are not thrown: the reason goes into the
 * caller's string, and the options returned with it may be half filled. File names are collected
 * as they stand, and their extensions are looked at in a separate call on the finished options.
 */
#include "apps/kelview/ViewerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "apps/common/BackEnds.h"
#include "apps/common/WindowSize.h"
#include "engine/loaders/ReaderChoice.h"

namespace {

// The whole text has to be one finite number; on failure `value` keeps what it had.
bool ReadDouble(const std::string& text, double* value)
{
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an error left from
    // earlier would otherwise make a good number fail.
    errno = 0;
    const double number = std::strtod(text.c_str(), &end);
    // In order: out of range, as "1e999"; no number at all, as an empty text; something after the
    // number, as "30deg"; and "inf" or "nan", which strtod itself accepts.
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// Splits at the first comma, so "30,20" gives yaw 30 and pitch 20, while "30,20,5" fails because
// "20,5" is no number. A bad pitch is found after the yaw is already written, so the outputs count
// only on true.
bool ReadAngles(const std::string& text, double* yaw, double* pitch)
{
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && ReadDouble(text.substr(0, comma), yaw) &&
           ReadDouble(text.substr(comma + 1), pitch);
}

// "WxH", or one number N for N x 3N/4.
bool ReadShotSize(const std::string& text, int* width, int* height)
{
    if (text.find('x') != std::string::npos)
        return ReadWindowSize(text, width, height);
    int side = 0;
    // The height multiplies before it divides, since 3 / 4 alone is 0 in integers: 32 gives 32 x
    // 24, and 33 gives 99 / 4, again 24.
    if (!ReadSide(text, SMALLEST_SHOT_SIDE, &side))
        return false;
    *width = side;
    *height = side * 3 / 4;
    return true;
}

}  // namespace

// The limits here are put in from the constants and follow them; the parser's messages about WxH
// hold their numbers as plain text.
std::string ViewerUsage()
{
    const std::string renderer = "[--renderer " + BackEndNames() + "]";
    return "usage: kelview [--window WxH] [--keys layout|azerty] " + renderer +
           " FILE...\n"
           "       kelview --shot OUT.png [--size WxH|N] [--angle YAW,PITCH] " +
           renderer +
           " FILE...\n"
           "       kelview --list FILE...\n"
           "       kelview --version\n"
           "--size N: N x 3N/4 pixels, N from " + std::to_string(SMALLEST_SHOT_SIDE) + " to " +
           std::to_string(LARGEST_SIDE) +
           " (WxH: each side from " + std::to_string(SMALLEST_SIDE) + ").\n"
           "--list: a line for each file on standard output, nothing drawn; exit 1 when a file could not be read:\n"
           "  FILE: meshes=M vertices=V faces=F textures-found=T textures-missing=U scale=1eK\n"
           "  FILE: error: REASON\n"
           "  (the counts as kelinfo gives them; the textures NAME.bmp the meshes name, looked for beside\n"
           "  FILE; the power of ten the viewer draws the model at)\n"
           "In the viewer, H lists the keys.\n";
}

ViewerOptions ParseViewerOptions(int argc, const char* const* argv, std::string* problem)
{
    ViewerOptions options;
    problem->clear();
    bool sized = false, angled = false;
    // Keeps the first reason only, so a later check cannot replace the one that matters.
    auto fail = [&](const std::string& why) {
        if (problem->empty())
            *problem = why;
    };
    for (int i = 1; i < argc && problem->empty(); ++i) {
        const std::string arg = argv[i];
        // Handled before a value is looked for: --list takes none, and would otherwise swallow the
        // first file name.
        if (arg == "--list") {
            options.list = true;
            continue;
        }
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : "";
        // Only a leading "--" makes an option; anything else is a file, a name with a single dash
        // included. The value looked up above is not used up yet, so the next turn still reads it
        // as an argument.
        if (arg.rfind("--", 0) != 0) {
            options.files.push_back(arg);
            continue;
        }
        if (!hasValue) {
            fail(arg + " wants a value");
            break;
        }
        // From here the next argument belongs to this option whatever it looks like, which lets
        // --angle take "-30,20".
        ++i;
        if (arg == "--window") {
            options.windowed = true;
            if (!ReadWindowSize(value, &options.width, &options.height))
                fail("--window wants WxH, each side from 160 to 8192");
        } else if (arg == "--size") {
            // Remembered apart, because a size equal to the default 640 x 480 could not be told
            // from no --size at all.
            sized = true;
            if (!ReadShotSize(value, &options.width, &options.height))
                fail(value.find('x') != std::string::npos
                         ? "--size wants WxH, each side from 160 to 8192"
                         : "--size wants WxH or N, N from " + std::to_string(SMALLEST_SHOT_SIDE) + " to " +
                               std::to_string(LARGEST_SIDE));
        } else if (arg == "--keys") {
            if (value == "azerty")
                options.keys = KelInput::KeyTable::Azerty;
            else if (value != "layout")
                fail("--keys is layout or azerty");
        } else if (arg == "--renderer") {
            options.renderer = value;
            if (!FindBackEnd(value))
                fail("--renderer is " + BackEndNames());
        } else if (arg == "--shot") {
            options.shot = value;
        } else if (arg == "--angle") {
            angled = true;
            if (!ReadAngles(value, &options.yaw, &options.pitch))
                fail("--angle wants YAW,PITCH in degrees");
        } else {
            fail("unknown option " + arg);
        }
    }
    if (!problem->empty())
        return options;
    const bool viewingOptions = options.windowed || options.keys != KelInput::KeyTable::DesktopLayout ||
                                !options.renderer.empty() || !options.shot.empty() || sized || angled;
    // The first rule that matches gives the message, so a conflict with --list is told before the
    // rules of --shot. No file at all is an error for --list and --shot alone; the viewer may
    // start empty.
    if (options.list && viewingOptions)
        fail("--list takes model files alone");
    else if (options.list && options.files.empty())
        fail("--list wants a model file");
    else if (options.shot.empty() && (sized || angled))
        fail("--size and --angle go with --shot");
    else if (!options.shot.empty() && options.windowed)
        fail("--shot draws without a window: --size, not --window");
    else if (!options.shot.empty() && options.files.empty())
        fail("--shot wants a model file");
    return options;
}

std::string FirstUnsupportedFile(const ViewerOptions& options)
{
    for (const std::string& file : options.files)
        if (ModelFormatAnyCase(file.c_str()) == ModelFormat::Unsupported)
            return file;
    return {};
}
