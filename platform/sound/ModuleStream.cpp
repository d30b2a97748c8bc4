#include "platform/sound/ModuleStream.h"

#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <string>

#include "platform/sound/XmLayout.h"
#include "platform/system/RegularFile.h"

namespace platform::sound {
namespace {

// Rows are watched between chunks. A row lasts at least one tick, and the
// shortest tick (255 BPM) is about 430 frames at 44100 Hz, so no chunk of
// this size can step over a whole row.
constexpr int kChunkFrames = 256;

}  // namespace

std::unique_ptr<ModuleStream> ModuleStream::Load(const char* fileName)
{
    if (fileName == nullptr) return nullptr;
    std::vector<char> bytes;
    if (!ReadRegularFile(fileName, &bytes) || bytes.empty() ||
        XmFileIsTruncated(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        return nullptr;

    std::unique_ptr<ModuleStream> stream(new ModuleStream);
    try {
        std::ostringstream quiet;  // libopenmpt's loader chatter is of no use to the player
        stream->module_ = std::make_unique<openmpt::module>(bytes, quiet);
    } catch (const std::exception&) {
        return nullptr;
    }
    stream->FindSyncCommands(stream->module_->get_metadata("type") == "xm");
    stream->scratch_.resize(kChunkFrames * 2);
    return stream;
}

ModuleStream::~ModuleStream() = default;

// In XM the effect W is the music sync command; libopenmpt keeps it in the
// pattern data and shows it as "W" in its formatted cells. Other formats use
// the letter for real effects, so they have no sync points.
void ModuleStream::FindSyncCommands(bool isXm)
{
    if (!isXm) return;
    openmpt::module& m = *module_;
    const int channels = m.get_num_channels();
    for (int pattern = 0; pattern < m.get_num_patterns(); ++pattern) {
        for (int row = 0; row < m.get_pattern_num_rows(pattern); ++row) {
            for (int channel = 0; channel < channels; ++channel) {
                if (m.format_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_effect) != "W")
                    continue;
                syncs_[{pattern, row}].push_back(
                    m.get_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_parameter));
            }
        }
    }
}

double ModuleStream::DurationSeconds() const { return module_->get_duration_seconds(); }

void ModuleStream::Restart(bool loop)
{
    module_->set_repeat_count(loop ? -1 : 0);
    module_->set_position_order_row(0, 0);
    lastOrder_ = -1;
    lastRow_ = -1;
}

void ModuleStream::NoteRow(std::vector<SyncPoint>& reached)
{
    const int order = module_->get_current_order();
    const int row = module_->get_current_row();
    if (order == lastOrder_ && row == lastRow_) return;
    lastOrder_ = order;
    lastRow_ = row;
    const auto found = syncs_.find({module_->get_current_pattern(), row});
    if (found == syncs_.end()) return;
    for (std::uint8_t info : found->second) reached.push_back({info, unsigned(order), unsigned(row)});
}

bool ModuleStream::MixInto(float* mix, int frames, int rate, float gain, std::vector<SyncPoint>& reached)
{
    while (frames > 0) {
        const int chunk = frames < kChunkFrames ? frames : kChunkFrames;
        const std::size_t rendered = module_->read_interleaved_stereo(rate, chunk, scratch_.data());
        if (rendered == 0) return false;
        NoteRow(reached);
        for (std::size_t i = 0; i < rendered * 2; ++i) mix[i] += scratch_[i] * gain;
        mix += rendered * 2;
        frames -= int(rendered);
    }
    return true;
}

}  // namespace platform::sound
