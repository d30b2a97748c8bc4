#pragma once
// The viewer's keys. Letters and Tab are found by the character the chosen
// key table types with the key, so that W is the key that types a w on the
// desktop's layout (or on the engine's AZERTY table); the console and shot
// keys, the keys that move through the folder and the camera's keys by their
// place on the keyboard (the top row's digits type other characters on many
// layouts). Escape belongs to the toolkit's window, which closes on it.
#include "platform/input/Input.h"
#include "tools/KelInput.h"

struct ViewModes;

enum class ViewerKey {
    None,
    Wireframe,
    Solid,
    Textured,
    Lighting,   // off, flat, smooth, off...
    Culling,
    Points,
    Boxes,
    Normals,
    NextMesh,   // the next mesh alone; after the last, all of them
    Console,    // F1 or the key left of 1: opens and closes it
    Shot,       // F12
    Help,       // the list of keys over the frame, on and off
    NextFile,   // Page Down or Right: the next model file of the folder
    PreviousFile,  // Page Up or Left
    StartView,  // Enter: the camera as it was framed at start
    FrontView,  // 1, 3, 7, 9 of the keypad or the top row
    RightView,
    TopView,
    ThreeQuarterView,
    Focal,      // 5: the normal focal length and a long one, in turn
};

// What a keyboard event asks of the viewer: only presses ask anything.
ViewerKey KeyMeaning(const platform::InputEvent& event, KelInput::KeyTable table);

// The keys that change how the meshes are drawn; the others leave the modes.
void ApplyKey(ViewerKey key, ViewModes& modes, int meshCount);
