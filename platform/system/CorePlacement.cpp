#include "platform/system/CorePlacement.h"

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#define KEL_PLACES_THREADS 1
#endif

namespace platform {

namespace {

// Other programs' use of the processors, in processors' worth, above which
// the frame threads are let go, and below which they are placed again.
constexpr double LET_GO_ABOVE = 0.5;
constexpr double PLACE_BELOW = 0.25;

}  // namespace

bool KeepFrameThreadsPlaced(bool placed, double othersBusy)
{
    return placed ? othersBusy <= LET_GO_ABOVE : othersBusy < PLACE_BELOW;
}

int DriverRasteriserIndex(const char* threadName)
{
    static constexpr char PREFIX[] = "llvmpipe-";
    constexpr std::size_t PREFIX_LENGTH = sizeof PREFIX - 1;
    if (!threadName || std::strncmp(threadName, PREFIX, PREFIX_LENGTH) != 0 || threadName[PREFIX_LENGTH] == '\0')
        return -1;
    int index = 0;
    for (const char* digit = threadName + PREFIX_LENGTH; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || index > 99999)
            return -1;
        index = index * 10 + (*digit - '0');
    }
    return index;
}

#ifdef KEL_PLACES_THREADS

namespace {

struct Placement {
    std::mutex mutex;            // the program's thread places, the context's thread reviews
    bool wanted = false;         // from PlaceFrameThreads to ReleaseFrameThreads
    bool placed = false;
    cpu_set_t before{};          // where the placed threads could run
    pthread_t context{};         // the context's thread
    std::vector<pid_t> threads;  // rasterisers placed, let go again (the context's thread ends first)
    // The last look at the processors' use: when, the machine's busy time
    // and this process's, in seconds.
    std::chrono::steady_clock::time_point lookedAt{};
    double machineBusy = -1, ownBusy = 0;
};
Placement placement;

// How often the processors' use is looked at.
constexpr auto LOOK_EVERY = std::chrono::seconds(1);

// The seconds all processors have been busy since the machine started (not
// counting time the host of a virtual machine took), or -1.
double MachineBusySeconds()
{
    std::FILE* file = std::fopen("/proc/stat", "r");
    if (!file)
        return -1;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0;
    const int read = std::fscanf(file, "cpu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle, &iowait,
                                 &irq, &softirq);
    std::fclose(file);
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (read != 7 || ticksPerSecond <= 0)
        return -1;
    return double(user + nice + system + irq + softirq) / double(ticksPerSecond);
}

double OwnBusySeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

cpu_set_t OnlyOn(int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return set;
}

// The threads of this process, each with its name.
std::vector<std::pair<pid_t, std::string>> ProcessThreads()
{
    std::vector<std::pair<pid_t, std::string>> threads;
    DIR* folder = opendir("/proc/self/task");
    if (!folder)
        return threads;
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (id <= 0 || *end != '\0')
            continue;
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
        std::FILE* file = std::fopen(path.c_str(), "r");
        if (!file)
            continue;  // ended meanwhile
        char name[64] = {};
        if (std::fgets(name, sizeof name, file))
            name[std::strcspn(name, "\n")] = '\0';
        std::fclose(file);
        threads.emplace_back(static_cast<pid_t>(id), name);
    }
    closedir(folder);
    return threads;
}

// Keeps the threads apart; placement.mutex held.
bool Place()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) != 2)
        return false;
    int processors[2] = {-1, -1};
    for (int p = 0, found = 0; p < CPU_SETSIZE && found < 2; ++p)
        if (CPU_ISSET(p, &allowed))
            processors[found++] = p;
    std::vector<std::pair<pid_t, int>> rasterisers;
    for (const auto& [id, name] : ProcessThreads())
        if (const int index = DriverRasteriserIndex(name.c_str()); index >= 0)
            rasterisers.emplace_back(id, index);
    if (rasterisers.empty())
        return false;  // a driver of one thread: nothing to keep apart

    const cpu_set_t first = OnlyOn(processors[0]), second = OnlyOn(processors[1]);
    placement.before = allowed;
    pthread_setaffinity_np(placement.context, sizeof second, &second);
    for (const auto& [id, index] : rasterisers) {
        const cpu_set_t& on = index % 2 == 0 ? first : second;
        if (sched_setaffinity(id, sizeof on, &on) == 0)
            placement.threads.push_back(id);
    }
    placement.placed = true;
    return true;
}

// The placed threads may run where they could before; placement.mutex held.
void LetGo(bool contextThreadToo)
{
    if (!placement.placed)
        return;
    // Only threads of this process still running: a number of one that ended
    // may have been given to another since.
    const auto running = ProcessThreads();
    for (const pid_t id : placement.threads)
        if (std::any_of(running.begin(), running.end(), [id](const auto& thread) { return thread.first == id; }))
            sched_setaffinity(id, sizeof placement.before, &placement.before);
    if (contextThreadToo)
        pthread_setaffinity_np(placement.context, sizeof placement.before, &placement.before);
    placement.threads.clear();
    placement.placed = false;
}

}  // namespace

bool PlaceFrameThreads(std::thread& contextThread)
{
    std::lock_guard lock(placement.mutex);
    if (placement.wanted)
        return placement.placed;
    placement.context = contextThread.native_handle();
    placement.machineBusy = -1;
    if (!Place())
        return false;
    placement.wanted = true;
    return true;
}

void ReviewFrameThreadPlacement()
{
    std::lock_guard lock(placement.mutex);
    if (!placement.wanted)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (placement.machineBusy >= 0 && now - placement.lookedAt < LOOK_EVERY)
        return;
    const double machine = MachineBusySeconds(), own = OwnBusySeconds();
    if (machine < 0)
        return;
    const double seconds = std::chrono::duration<double>(now - placement.lookedAt).count();
    const bool first = placement.machineBusy < 0;
    const double others = first ? 0 : ((machine - placement.machineBusy) - (own - placement.ownBusy)) / seconds;
    placement.lookedAt = now;
    placement.machineBusy = machine;
    placement.ownBusy = own;
    if (first || KeepFrameThreadsPlaced(placement.placed, others) == placement.placed)
        return;
    if (placement.placed)
        LetGo(true);
    else
        Place();
}

void ReleaseFrameThreads()
{
    std::lock_guard lock(placement.mutex);
    // The context's thread has ended: only the rasterisers are let go.
    LetGo(false);
    placement.wanted = false;
}

#else

bool PlaceFrameThreads(std::thread&) { return false; }
void ReviewFrameThreadPlacement() {}
void ReleaseFrameThreads() {}

#endif

}  // namespace platform
