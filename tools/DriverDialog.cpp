/*
 * Lists the display drivers, shows a button for each and hands the chosen one to KelVideo.
 * RunDriverDialog refills the list held by Entries through the AddDriverToList callback and sorts
 * it before the box opens. DriverDialogCommand takes an index into that same sorted list, which
 * stays in place after the box has closed.
 */
#include "tools/DriverDialog.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "tools/ErrorBox.h"
#include "tools/KelApp.h"
#include "tools/KelVideo.h"

namespace {

struct DriverEntry {
    std::string description;
    const platform::DriverId* driver;  // a block of our own, or none for the primary display
};

std::vector<DriverEntry>& Entries()
{
    static std::vector<DriverEntry> entries;
    return entries;
}

bool AddDriverToList(const platform::DriverId* driver, const char* description, const char*, void* context)
{
    auto* list = static_cast<std::vector<DriverEntry>*>(context);
    const platform::DriverId* copy = nullptr;
    if (driver) {
        // Kept for the life of the process, as the list entries are.
        auto* block = new (std::nothrow) platform::DriverId(*driver);
        if (!block)
            return false;
        copy = block;
    }
    // A null description becomes an empty text, because std::string cannot be built from null; it
    // sorts ahead of the named drivers.
    list->push_back({description ? description : "", copy});
    return true;
}

}  // namespace

int DriverDialogCommand(KelVideo& video, int command, int selected)
{
    if (command == DRIVER_DIALOG_QUIT) {
        KelApp::StopMusic();
        std::exit(-1);
    }
    if (command != DRIVER_DIALOG_OK)
        return 0;
    const std::vector<DriverEntry>& entries = Entries();
    if (selected >= 0 && static_cast<std::size_t>(selected) < entries.size())
        video.SetDriver(entries[static_cast<std::size_t>(selected)].driver);
    return 1;
}

void RunDriverDialog(KelVideo& video)
{
    std::vector<DriverEntry>& entries = Entries();
    // Only the entries go; their DriverId blocks stay allocated, so a pointer passed to SetDriver
    // earlier remains valid.
    entries.clear();
    if (platform::EnumerateDrivers(AddDriverToList, &entries) < 0)
        FatalError("KelVideo Error", "Couldn't find any DirectDraw devices", 1);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DriverEntry& a, const DriverEntry& b) { return a.description < b.description; });

    // One button per driver, then OK (the preselected first entry) and Quit.
    std::vector<const char*> labels;
    // The labels point into the entries' own strings, so the list must be sorted before this and
    // left alone until the box closes.
    for (const DriverEntry& e : entries)
        labels.push_back(e.description.c_str());
    // With three drivers, buttons 0 to 2 are the drivers, 3 is OK and 4 is Quit.
    const int ok = static_cast<int>(labels.size());
    labels.push_back("&OK");
    labels.push_back("&Quit");
    const int quit = ok + 1;
    const int pressed = platform::ShowChoiceBox("KelTools DirectDraw Configuration", "DirectDraw Drivers:",
                                                labels.data(), static_cast<int>(labels.size()), ok, quit);
    if (pressed == quit)
        DriverDialogCommand(video, DRIVER_DIALOG_QUIT, 0);
    // OK and a negative result both fall back to entry 0, the first in sorted order.
    DriverDialogCommand(video, DRIVER_DIALOG_OK, pressed >= 0 && pressed < ok ? pressed : 0);
}
