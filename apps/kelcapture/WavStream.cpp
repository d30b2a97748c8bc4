/*
 * Streams sound into a WAV file: Open writes a header whose two sizes are zero, Append converts
 * and adds samples while counting their bytes, and Finish goes back to fill in the sizes. Finish
 * also clears the file handle, so a later Append or Finish returns false and the destructor closes
 * only a file left unfinished, whose sizes stay zero.
 */
#include "apps/kelcapture/WavStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int CHANNELS = 2;
constexpr int BYTES_PER_SAMPLE = 2;
constexpr std::uint32_t HEADER_BYTES = 44;
// The RIFF size (file size less 8) must fit in 32 bits.
constexpr std::uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - (HEADER_BYTES - 8);

// Low byte first, as WAV wants, whatever the machine's own order: 0x1234 goes out as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, std::uint16_t(v));
    PutU16(out, std::uint16_t(v >> 16));
}

bool WriteU32At(std::FILE* file, long offset, std::uint32_t v)
{
    std::vector<std::uint8_t> bytes;
    PutU32(bytes, v);
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, 4, file) == 4;
}

}  // namespace

WavStream::~WavStream()
{
    if (file_)
        std::fclose(file_);
}

bool WavStream::Open(const std::string& path, int rate)
{
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return false;
    std::vector<std::uint8_t> header;
    for (char c : std::string("RIFF"))
        header.push_back(std::uint8_t(c));
    PutU32(header, 0);  // RIFF size, written by Finish
    for (char c : std::string("WAVEfmt "))
        header.push_back(std::uint8_t(c));
    PutU32(header, 16);
    PutU16(header, 1);  // PCM
    PutU16(header, CHANNELS);
    PutU32(header, std::uint32_t(rate));
    PutU32(header, std::uint32_t(rate) * CHANNELS * BYTES_PER_SAMPLE);
    PutU16(header, CHANNELS * BYTES_PER_SAMPLE);
    PutU16(header, BYTES_PER_SAMPLE * 8);
    for (char c : std::string("data"))
        header.push_back(std::uint8_t(c));
    PutU32(header, 0);  // data size, written by Finish
    return std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool WavStream::Append(std::span<const float> interleaved)
{
    const std::uint64_t bytes = std::uint64_t(interleaved.size()) * BYTES_PER_SAMPLE;
    if (!file_ || dataBytes_ + bytes > MAX_DATA_BYTES)
        return false;
    pcm_.clear();
    for (float sample : interleaved) {
        // NaN would pass through the clamp, and its conversion to an integer is undefined, so it
        // becomes silence.
        const float clipped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // The fraction is dropped towards zero: 0.5 gives 16383, and -1.0 gives -32767.
        PutU16(pcm_, std::uint16_t(std::int16_t(clipped * 32767.0f)));
    }
    if (std::fwrite(pcm_.data(), 1, pcm_.size(), file_) != pcm_.size())
        return false;
    dataBytes_ += bytes;
    return true;
}

bool WavStream::Finish()
{
    if (!file_)
        return false;
    // The RIFF size leaves out the file's first 8 bytes: 400 bytes of samples give 436 at offset 4
    // and 400 at offset 40.
    const bool sized = WriteU32At(file_, 4, std::uint32_t(dataBytes_ + HEADER_BYTES - 8)) &&
                       WriteU32At(file_, 40, std::uint32_t(dataBytes_));
    // Closed even when the sizes could not be written; closing flushes what is still buffered, so
    // a full disk may show only here.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return sized && closed;
}
