#pragma once
/// @file
/// The software renderer's hold on the back buffer for the length of one operation.
#include "engine/render/software/FrameAccess.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "tools/Globals.h"

/// Holds the back-buffer lock for one renderer operation, and the fills' view
/// of the locked frame for as long. Operations called from inside another (a
/// wireframe edge through DrawLine) find the lock already held and leave it to
/// the outer one.
class BackBufferHold {
public:
    /// Locks the back buffer and sets the renderer's heldContext (when there is
    /// a frame to draw into), unless an outer operation of `renderer` holds them already.
    explicit BackBufferHold(SoftwareRenderer& renderer) : renderer_(renderer), owner_(renderer.lockHeld == 0)
    {
        if (owner_) {
            kelVideo.LockBackBuffer();
            renderer_.lockHeld = 1;
            if (software::MakeFillContext(renderer, &context_))
                renderer_.heldContext = &context_;
        }
    }
    /// Clears heldContext and unlocks the back buffer if this hold locked it.
    ~BackBufferHold()
    {
        if (owner_) {
            renderer_.heldContext = nullptr;
            renderer_.lockHeld = 0;
            kelVideo.UnlockBackBuffer();
        }
    }
    /// Not copied: one hold, one unlock.
    BackBufferHold(const BackBufferHold&) = delete;
    /// Not assigned: one hold, one unlock.
    BackBufferHold& operator=(const BackBufferHold&) = delete;

private:
    SoftwareRenderer& renderer_;
    bool owner_;
    software::FillContext context_{};
};
