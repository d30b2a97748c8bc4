#pragma once
/// @file
/// 3-D drawing that a device or the board holds back to send in one go lands
/// before anything else reads, writes or moves the pixels it is meant for:
/// the surface operations call LandPendingDrawing first.
namespace platform {

struct Surface;

/// What a 3-D device or the board implements to hold drawing back; it
/// registers itself with AddPendingDrawing for as long as it may hold any.
class PendingDrawing {
public:
    /// Draws what is held that reads or writes `surface` (anything held, for null).
    virtual void LandDrawingInto(Surface* surface) = 0;

protected:
    ~PendingDrawing() = default;
};

/// Registers a holder; it stays the caller's, and must be removed before it goes.
void AddPendingDrawing(PendingDrawing* holder);
/// Takes a holder off the list; what it still holds is not drawn.
void RemovePendingDrawing(PendingDrawing* holder);
/// Makes every holder draw what it holds for `surface` (everything, for null).
void LandPendingDrawing(Surface* surface);

}  // namespace platform
