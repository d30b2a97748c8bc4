#pragma once
/// @file
/// One loaded music module and its playback position: libopenmpt renders it,
/// and this class watches the rows go by to report the sync commands (XM
/// effect W) that playback reaches.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace openmpt {
class module;
}

namespace platform::sound {

/// One sync command that playback reached: what the SyncCallback is given.
struct SyncPoint {
    unsigned syncInfo;  ///< the command's infobyte, 0 to 255
    unsigned position;  ///< order position
    unsigned row;       ///< row of the pattern at that position
};

/// A module loaded whole into memory, with its sync commands found up front
/// and its own playing position.
class ModuleStream {
public:
    /// Null when the file is missing, truncated or not a module.
    static std::unique_ptr<ModuleStream> Load(const char* fileName);
    ~ModuleStream();

    /// Back to the first order; `loop` makes the song restart when it ends.
    void Restart(bool loop);

    /// Renders `frames` stereo frames at `rate` Hz and adds them, times `gain`,
    /// to `mix`. Appends the sync commands of every row reached to `reached`,
    /// in order. False once a non-looping song has ended.
    bool MixInto(float* mix, int frames, int rate, float gain, std::vector<SyncPoint>& reached);

    /// How many rows of the patterns hold sync commands (none in formats other
    /// than XM).
    std::size_t SyncRowCount() const { return syncs_.size(); }
    /// The song played once from its start to its end, in seconds.
    double DurationSeconds() const;

private:
    ModuleStream() = default;
    void FindSyncCommands(bool isXm);
    void NoteRow(std::vector<SyncPoint>& reached);

    std::unique_ptr<openmpt::module> module_;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> syncs_;  // (pattern, row) -> infobytes
    int lastOrder_ = -1;
    int lastRow_ = -1;
    std::vector<float> scratch_;
};

}  // namespace platform::sound
