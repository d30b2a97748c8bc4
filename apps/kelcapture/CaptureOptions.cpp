/*
 * Turns the command line into a CaptureOptions, or into the first problem found with it. The
 * readers at the top check one value each, with its range, and store it only when it is good.
 * ParseCaptureOptions goes through the arguments in order and stops at the first problem; only
 * when there was none does it compare options with one another, so those checks can rely on the
 * values read being in range. Asking for help skips them.
 */
#include "apps/kelcapture/CaptureOptions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "apps/common/BackEnds.h"

namespace {

// The refusal message and the usage text spell out the 8, so they change with it.
constexpr int LARGEST_SCALE = 8;

bool ReadLong(const std::string& text, long smallest, long largest, long* value)
{
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // strtol reports overflow through errno and stops at the first character it cannot use, so
    // "12x" is refused by *end. Empty text needs its own test, because there *end is already the
    // terminator.
    if (text.empty() || errno != 0 || *end != '\0' || number < smallest || number > largest)
        return false;
    *value = number;
    return true;
}

bool ReadSeconds(const std::string& text, double* value)
{
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", which isfinite turns away.
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(number) || number < 0.0)
        return false;
    *value = number;
    return true;
}

// "50", "30000/1001": at most the show's own 60 steps a second.
bool ReadRate(const std::string& text, FrameRate* rate)
{
    const std::size_t slash = text.find('/');
    long numerator = 0, denominator = 1;
    // Without a slash, substr up to npos is the whole text and the denominator stays 1.
    if (!ReadLong(text.substr(0, slash), 1, 60000000, &numerator))
        return false;
    if (slash != std::string::npos && !ReadLong(text.substr(slash + 1), 1, 1000000, &denominator))
        return false;
    // Compares without dividing, so the limit is exact: 60000/1001 passes, as 60000 is at most 60
    // * 1001 = 60060, while 61 does not.
    if (numerator > 60 * denominator)
        return false;
    *rate = {numerator, denominator};
    return true;
}

}  // namespace

// Gives the lower-case extension when it is one of the three known containers, so "Show.MP4" gives
// "mp4"; anything else, or a name without a dot, gives an empty string, which the parser takes as
// a refusal.
std::string VideoContainer(const std::string& file)
{
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = file.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == "mp4" || extension == "mkv" || extension == "webm" ? extension : std::string();
}

std::string CaptureUsage()
{
    return "usage: kelcapture [--data DIR] (--video FILE | --out DIR | both) [options]\n"
           "  --data DIR         the show's data folder (default: the current folder, or the show\n"
           "                     installed with the program when the current folder lacks it)\n"
           "  --video FILE       .mp4 or .mkv (H.264), .webm (VP9): the frames and the sound straight\n"
           "                     into ffmpeg; --crf N (default 18) or --lossless\n"
           "  --out DIR          the frames as frame-NNNNN.png and the sound as sound.wav;\n"
           "                     --every K keeps every K-th frame only\n"
           "  --scale N          each pixel N x N (1 to 8; 3 gives 1920 x 1440)\n"
           "  --fps R            the frames' rate: 60 (default), 50, 30, 60000/1001...; the show still\n"
           "                     steps 60 times a second; --blend: a frame is the mean of its steps\n"
           "                     (for a rate that divides 60), else the last of them\n"
           "  --from-scene S, --to-scene S, --from SECONDS, --to SECONDS, --frames N\n"
           "                     a part of the show (default: until the music has played once)\n"
           "  --renderer " + BackEndNames() + "   --display 555|565   --version\n";
}

CaptureOptions ParseCaptureOptions(int argc, const char* const* argv, std::string* problem)
{
    CaptureOptions options;
    problem->clear();
    // Keeps the first reason, so a later one cannot hide it.
    auto fail = [&](const std::string& why) {
        if (problem->empty())
            *problem = why;
    };
    for (int i = 1; i < argc && problem->empty(); ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--lossless") {
            options.lossless = true;
            continue;
        }
        if (arg == "--blend") {
            options.blend = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            fail("unknown argument " + arg);
            break;
        }
        // The options that stand alone were dealt with above, so whatever gets here needs a
        // following argument, known option or not.
        if (i + 1 >= argc) {
            fail(arg + " wants a value");
            break;
        }
        // Takes the next argument as it is, even one that starts with dashes, and steps i past it.
        const std::string value = argv[++i];
        long number = 0;
        if (arg == "--data") {
            options.data = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--video") {
            options.video = value;
            if (VideoContainer(value).empty())
                fail("--video wants a file ending in .mp4, .mkv or .webm");
        } else if (arg == "--every") {
            if (!ReadLong(value, 1, 1L << 40, &options.every))
                fail("--every wants a positive number");
        } else if (arg == "--frames") {
            if (!ReadLong(value, 1, 1L << 40, &options.frames))
                fail("--frames wants a positive number");
        } else if (arg == "--crf") {
            // Remembered apart from the number, so that --crf is noticed beside --lossless even
            // when it repeats the default.
            options.crfGiven = true;
            if (!ReadLong(value, 0, 51, &number))
                fail("--crf wants a number from 0 to 51");
            options.crf = int(number);
        } else if (arg == "--scale") {
            if (!ReadLong(value, 1, LARGEST_SCALE, &number))
                fail("--scale wants a whole number from 1 to 8");
            options.scale = int(number);
        } else if (arg == "--fps") {
            if (!ReadRate(value, &options.rate))
                fail("--fps wants a rate up to 60, such as 50, 30 or 60000/1001");
        } else if (arg == "--from-scene" || arg == "--to-scene") {
            if (!ReadLong(value, 1, 10, &number))
                fail(arg + " wants a scene from 1 to 10");
            (arg == "--from-scene" ? options.fromScene : options.toScene) = int(number);
        } else if (arg == "--from" || arg == "--to") {
            // A time that was read is never negative, so the checks below can take >= 0 to mean
            // that it was given.
            if (!ReadSeconds(value, arg == "--from" ? &options.fromSeconds : &options.toSeconds))
                fail(arg + " wants a time in seconds");
        } else if (arg == "--renderer") {
            options.renderer = value;
            if (!FindBackEnd(value))
                fail("--renderer is " + BackEndNames());
        } else if (arg == "--display") {
            options.display = value;
            if (value != "555" && value != "565")
                fail("--display is 555 or 565");
        } else {
            fail("unknown argument " + arg);
        }
    }
    if (!problem->empty() || options.help)
        return options;
    // The 60 steps of a second must split evenly: a rate of 30 gives 2 steps a frame, while 50
    // leaves a remainder of 10. ReadRate takes no numerator below 1, so a rate it read cannot
    // divide by zero here.
    const bool wholeRate = options.rate.denominator == 1 && 60 % options.rate.numerator == 0;
    if (options.out.empty() && options.video.empty())
        fail("--video FILE or --out DIR (or both) says where the capture goes");
    else if (options.crfGiven && options.lossless)
        fail("--crf and --lossless do not go together");
    else if (options.blend && !wholeRate)
        fail("--blend wants a rate that divides 60 (60, 30, 20, 15...)");
    else if (options.fromScene != 0 && options.fromSeconds >= 0)
        fail("--from-scene and --from do not go together");
    else if ((options.toScene != 0) + (options.toSeconds >= 0) + (options.frames != 0) > 1)
        fail("one end only: --to-scene, --to or --frames");
    else if (options.fromScene != 0 && options.toScene != 0 && options.toScene < options.fromScene)
        fail("--to-scene comes before --from-scene");
    else if (options.fromSeconds >= 0 && options.toSeconds >= 0 && options.toSeconds <= options.fromSeconds)
        fail("--to comes before --from");
    return options;
}
