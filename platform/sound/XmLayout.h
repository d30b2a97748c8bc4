#pragma once
/// @file
/// Size bookkeeping of Extended Module (XM) files. libopenmpt quietly fills in
/// whatever a cut-off file lacks; the sound system refuses such files instead,
/// as the tracker players always did, so that a damaged module plays nothing
/// rather than a fragment.
#include <cstddef>
#include <cstdint>

namespace platform::sound {

/// True when `data` starts like an XM file (version 1.04) whose headers
/// promise more bytes than the file holds. Anything else, including other
/// module formats and older XM versions, is not judged here (false).
bool XmFileIsTruncated(const std::uint8_t* data, std::size_t size);

}  // namespace platform::sound
