#include "platform/display/PendingDrawing.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<PendingDrawing*>& Holders()
{
    static auto* holders = new std::vector<PendingDrawing*>;
    return *holders;
}

}  // namespace

void AddPendingDrawing(PendingDrawing* holder) { Holders().push_back(holder); }

void RemovePendingDrawing(PendingDrawing* holder) { std::erase(Holders(), holder); }

void LandPendingDrawing(Surface* surface)
{
    // A copy: landing may not add or remove holders, but stays safe if it does.
    const std::vector<PendingDrawing*> holders = Holders();
    for (PendingDrawing* holder : holders)
        holder->LandDrawingInto(surface);
}

}  // namespace platform
