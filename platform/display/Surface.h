#pragma once
/// @file
/// Opaque handle of a 2-D picture surface of the platform layer. The toolkit
/// and the renderers pass it around; only platform/ knows what is inside.
namespace platform {
struct Surface;
}
