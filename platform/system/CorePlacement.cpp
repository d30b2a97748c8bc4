#include "platform/system/CorePlacement.h"

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#define KEL_PLACES_THREADS 1
#endif

namespace platform {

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
    bool placed = false;
    cpu_set_t before{};          // where the placed threads could run
    std::vector<pid_t> threads;  // rasterisers placed, let go again (the context's thread ends first)
};
Placement placement;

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

}  // namespace

bool PlaceFrameThreads(std::thread& contextThread)
{
    if (placement.placed)
        return true;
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
    pthread_setaffinity_np(contextThread.native_handle(), sizeof second, &second);
    for (const auto& [id, index] : rasterisers) {
        const cpu_set_t& on = index % 2 == 0 ? first : second;
        if (sched_setaffinity(id, sizeof on, &on) == 0)
            placement.threads.push_back(id);
    }
    placement.placed = true;
    return true;
}

void ReleaseFrameThreads()
{
    if (!placement.placed)
        return;
    // Only threads of this process still running: a number of one that ended
    // may have been given to another since.
    const auto running = ProcessThreads();
    for (const pid_t id : placement.threads)
        if (std::any_of(running.begin(), running.end(), [id](const auto& thread) { return thread.first == id; }))
            sched_setaffinity(id, sizeof placement.before, &placement.before);
    placement = Placement{};
}

#else

bool PlaceFrameThreads(std::thread&) { return false; }
void ReleaseFrameThreads() {}

#endif

}  // namespace platform
