#pragma once
// 3-D drawing that a device or the board holds back to send in one go lands
// before anything else reads, writes or moves the pixels it is meant for:
// the surface operations call LandPendingDrawing first.
namespace platform {

struct Surface;

class PendingDrawing {
public:
    // Draws what is held that reads or writes `surface` (anything held, for null).
    virtual void LandDrawingInto(Surface* surface) = 0;

protected:
    ~PendingDrawing() = default;
};

void AddPendingDrawing(PendingDrawing* holder);
void RemovePendingDrawing(PendingDrawing* holder);
void LandPendingDrawing(Surface* surface);

}  // namespace platform
