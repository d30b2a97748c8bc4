/*
 * Walks an XM file from its header through the patterns to the instruments, adding up the sizes
 * the headers state, and reports truncation once a header or the block it promises runs past the
 * end of the data. No music is decoded. The running offset is 64-bit, so that large 32-bit sizes
 * add up without wrapping before they are checked.
 */
#include "platform/sound/XmLayout.h"

#include <cstring>

namespace platform::sound {
namespace {

// Reads little-endian fields at absolute offsets; every read is bounds-checked
// by the caller through Has().
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Has(std::uint64_t offset, std::uint64_t length) const { return offset + length <= size_; }
    std::uint32_t U16(std::uint64_t at) const { return data_[at] | (data_[at + 1] << 8); }
    std::uint32_t U32(std::uint64_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::uint8_t U8(std::uint64_t at) const { return data_[at]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

constexpr std::uint64_t kHeaderSizeField = 60;
constexpr unsigned kSample16Bit = 0x10;
constexpr unsigned kModPlugAdpcm = 0xAD;  // 4-bit packed samples of ModPlug

}  // namespace

bool XmFileIsTruncated(const std::uint8_t* data, std::size_t size)
{
    const Reader in(data, size);
    // Data too short to hold the signature and version is not judged either.
    if (!in.Has(0, kHeaderSizeField) || std::memcmp(data, "Extended Module: ", 17) != 0) return false;
    if (in.U16(58) != 0x0104) return false;
    if (!in.Has(kHeaderSizeField, 20)) return true;

    const std::uint32_t patternCount = in.U16(70);
    const std::uint32_t instrumentCount = in.U16(72);
    std::uint64_t at = kHeaderSizeField + in.U32(kHeaderSizeField);
    // Asks whether the offset is still within the file; one equal to the size passes, since a file
    // may end exactly there.
    if (!in.Has(0, at)) return true;

    for (std::uint32_t p = 0; p < patternCount; ++p) {
        if (!in.Has(at, 9)) return true;
        const std::uint32_t headerLength = in.U32(at);
        const std::uint32_t packedSize = in.U16(at + 7);
        at += std::uint64_t(headerLength) + packedSize;
        if (!in.Has(0, at)) return true;
    }

    for (std::uint32_t i = 0; i < instrumentCount; ++i) {
        if (!in.Has(at, 29)) return true;
        const std::uint32_t instrumentSize = in.U32(at);
        const std::uint32_t sampleCount = in.U16(at + 27);
        std::uint32_t sampleHeaderSize = 0;
        // The sample header size is read only when there are samples, so an instrument without
        // them may end before that field.
        if (sampleCount > 0) {
            if (!in.Has(at, 33)) return true;
            sampleHeaderSize = in.U32(at + 29);
        }
        at += instrumentSize;
        if (!in.Has(0, at)) return true;

        std::uint64_t dataBytes = 0;
        for (std::uint32_t s = 0; s < sampleCount; ++s) {
            // An instrument's sample headers stand together ahead of its sample data, so the data
            // sizes are summed first and skipped in one go.
            const std::uint64_t header = at + std::uint64_t(s) * sampleHeaderSize;
            if (!in.Has(header, 18)) return true;
            const std::uint64_t length = in.U32(header);
            const bool adpcm = !(in.U8(header + 14) & kSample16Bit) && in.U8(header + 17) == kModPlugAdpcm;
            // A length of 5 takes 5 bytes plain but 19 packed: 16 bytes up front, then two samples
            // to a byte, rounded up.
            dataBytes += adpcm ? 16 + (length + 1) / 2 : length;
        }
        at += std::uint64_t(sampleCount) * sampleHeaderSize + dataBytes;
        if (!in.Has(0, at)) return true;
    }
    return false;
}

}  // namespace platform::sound
