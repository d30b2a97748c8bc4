/*
 * Turns a key event into a viewer key in two stages, physical place first and typed character
 * second, then carries out the keys that only alter the view modes. KeyMeaning keeps no state, and
 * ApplyKey changes only the modes handed to it. Its result can go to ApplyKey unfiltered: None and
 * the keys for the camera, files, console or saving leave the modes as they are.
 */
#include "apps/kelview/KeyBindings.h"

#include "apps/kelview/ViewModes.h"
#include "platform/input/ScanCodes.h"
#include "tools/AzertyKeys.h"

namespace {

struct ByCharacter {
    char character;
    ViewerKey key;
};

constexpr ByCharacter BY_CHARACTER[] = {
    {'w', ViewerKey::Wireframe}, {'s', ViewerKey::Solid},   {'t', ViewerKey::Textured},
    {'l', ViewerKey::Lighting},  {'c', ViewerKey::Culling}, {'p', ViewerKey::Points},
    {'b', ViewerKey::Boxes},     {'n', ViewerKey::Normals}, {'\t', ViewerKey::NextMesh},
    {'h', ViewerKey::Help},
};

struct ByPlace {
    unsigned scanCode;
    ViewerKey key;
};

constexpr ByPlace BY_PLACE[] = {
    {platform::DIK_F1, ViewerKey::Console},
    {platform::DIK_GRAVE, ViewerKey::Console},
    {platform::DIK_F12, ViewerKey::Shot},
    {platform::DIK_NEXT, ViewerKey::NextFile},
    {platform::DIK_RIGHT, ViewerKey::NextFile},
    {platform::DIK_PRIOR, ViewerKey::PreviousFile},
    {platform::DIK_LEFT, ViewerKey::PreviousFile},
    {platform::DIK_RETURN, ViewerKey::StartView},
    {platform::DIK_NUMPADENTER, ViewerKey::StartView},
    {platform::DIK_1, ViewerKey::FrontView},
    {platform::DIK_NUMPAD1, ViewerKey::FrontView},
    {platform::DIK_3, ViewerKey::RightView},
    {platform::DIK_NUMPAD3, ViewerKey::RightView},
    {platform::DIK_7, ViewerKey::TopView},
    {platform::DIK_NUMPAD7, ViewerKey::TopView},
    {platform::DIK_9, ViewerKey::ThreeQuarterView},
    {platform::DIK_NUMPAD9, ViewerKey::ThreeQuarterView},
    {platform::DIK_5, ViewerKey::Focal},
    {platform::DIK_NUMPAD5, ViewerKey::Focal},
};

}  // namespace

ViewerKey KeyMeaning(const platform::InputEvent& event, KelInput::KeyTable table)
{
    // Releases are dropped, otherwise a press and its release would flip a toggle twice.
    if (!(event.data & platform::INPUT_DOWN))
        return ViewerKey::None;
    // Places are tried before characters, so the digit keys of the main row choose views even on a
    // layout where they type other characters, as on a French keyboard.
    for (const ByPlace& binding : BY_PLACE)
        if (binding.scanCode == event.offset)
            return binding.key;
    // Letters follow what the key types, wherever the layout puts it; the comparison below is
    // exact, and the table holds lower-case letters only.
    const char typed =
        table == KelInput::KeyTable::Azerty ? AzertyCharacter(event.offset) : event.layoutCharacter;
    for (const ByCharacter& binding : BY_CHARACTER)
        if (typed != 0 && binding.character == typed)
            return binding.key;
    return ViewerKey::None;
}

void ApplyKey(ViewerKey key, ViewModes& modes, int meshCount)
{
    switch (key) {
    case ViewerKey::Wireframe: modes.fill = FaceFill::Wireframe; break;
    case ViewerKey::Solid: modes.fill = FaceFill::Solid; break;
    case ViewerKey::Textured: modes.fill = FaceFill::Textured; break;
    case ViewerKey::Lighting:
        modes.lighting = modes.lighting == Lighting::Off    ? Lighting::Flat
                         : modes.lighting == Lighting::Flat ? Lighting::Smooth
                                                            : Lighting::Off;
        break;
    case ViewerKey::Culling: modes.culling = !modes.culling; break;
    case ViewerKey::Points: modes.points = !modes.points; break;
    case ViewerKey::Boxes: modes.boxes = !modes.boxes; break;
    case ViewerKey::Normals: modes.normals = !modes.normals; break;
    // Here -1 stands for all meshes. With three meshes the value goes -1, 0, 1, 2, -1; with none
    // it stays -1, and an index left over from a larger model also returns to -1.
    case ViewerKey::NextMesh: modes.alone = modes.alone + 1 < meshCount ? modes.alone + 1 : -1; break;
    default: break;  // the others move the camera or the view, not the modes
    }
}
