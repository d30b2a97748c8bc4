// The viewer's keys, as a table of key presses and the flag word they leave
// on a mesh, with the desktop's layout and with the engine's AZERTY table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/kelview/KeyBindings.h"
#include "apps/kelview/ViewModes.h"
#include "engine/scene/Mesh.h"
#include "platform/input/ScanCodes.h"

namespace {

using namespace platform;

// A press of the key at `scanCode` that the desktop's layout types as `typed`.
InputEvent Press(unsigned scanCode, char typed = 0) { return {scanCode, INPUT_DOWN, 0, 0, typed}; }

// The modes after the presses, from the viewer's first modes.
ViewModes After(const std::vector<InputEvent>& presses, KelInput::KeyTable table, int meshCount = 3)
{
    ViewModes modes;
    for (const InputEvent& press : presses)
        ApplyKey(KeyMeaning(press, table), modes, meshCount);
    return modes;
}

constexpr unsigned LIT = MESH_FLAT_LIGHTING;

TEST(KeyBindings, LayoutKeysGiveTheseFlags)
{
    // On a QWERTY desktop the letters type themselves.
    const InputEvent w = Press(DIK_W, 'w'), s = Press(DIK_S, 's'), t = Press(DIK_T, 't'), l = Press(DIK_L, 'l'),
                     c = Press(DIK_C, 'c'), p = Press(DIK_P, 'p');
    const struct {
        std::vector<InputEvent> presses;
        unsigned mapped, unmapped;
    } cases[] = {
        {{}, MESH_TEXTURED | LIT, MESH_SOLID | LIT},
        {{w}, MESH_WIREFRAME | LIT, MESH_WIREFRAME | LIT},
        {{w, s}, MESH_SOLID | LIT, MESH_SOLID | LIT},
        {{s, t}, MESH_TEXTURED | LIT, MESH_SOLID | LIT},
        {{l}, MESH_TEXTURED | MESH_SMOOTH_LIGHTING, MESH_SOLID | MESH_SMOOTH_LIGHTING},
        {{l, l}, MESH_TEXTURED, MESH_SOLID},
        {{l, l, l}, MESH_TEXTURED | LIT, MESH_SOLID | LIT},
        {{c}, MESH_TEXTURED | LIT | MESH_BACKFACE_CULL, MESH_SOLID | LIT | MESH_BACKFACE_CULL},
        {{c, c}, MESH_TEXTURED | LIT, MESH_SOLID | LIT},
        {{p, w}, MESH_WIREFRAME | LIT | MESH_POINTS, MESH_WIREFRAME | LIT | MESH_POINTS},
        // Releases, and keys the viewer has no use for, change nothing.
        {{{DIK_W, 0, 0, 0, 'w'}, Press(DIK_X, 'x'), Press(DIK_F5)}, MESH_TEXTURED | LIT, MESH_SOLID | LIT},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ViewModes modes = After(cases[i].presses, KelInput::KeyTable::DesktopLayout);
        EXPECT_EQ(MeshFlags(modes, true), cases[i].mapped) << "case " << i;
        EXPECT_EQ(MeshFlags(modes, false), cases[i].unmapped) << "case " << i;
    }
}

TEST(KeyBindings, KeysFollowTheTableNotThePlace)
{
    // On a French desktop the key at QWERTY's Z types w; on the AZERTY table
    // the key at Z is w whatever the desktop says.
    EXPECT_EQ(KeyMeaning(Press(DIK_Z, 'w'), KelInput::KeyTable::DesktopLayout), ViewerKey::Wireframe);
    EXPECT_EQ(KeyMeaning(Press(DIK_W, 'z'), KelInput::KeyTable::DesktopLayout), ViewerKey::None);
    EXPECT_EQ(KeyMeaning(Press(DIK_Z, 'z'), KelInput::KeyTable::Azerty), ViewerKey::Wireframe);
    EXPECT_EQ(KeyMeaning(Press(DIK_W, 'w'), KelInput::KeyTable::Azerty), ViewerKey::None);
    EXPECT_EQ(KeyMeaning(Press(DIK_SEMICOLON, 0), KelInput::KeyTable::Azerty), ViewerKey::None) << "m: nothing";
    // The console's and the shot's keys go by their place, in both tables.
    for (KelInput::KeyTable table : {KelInput::KeyTable::DesktopLayout, KelInput::KeyTable::Azerty}) {
        EXPECT_EQ(KeyMeaning(Press(DIK_F1), table), ViewerKey::Console);
        EXPECT_EQ(KeyMeaning(Press(DIK_GRAVE), table), ViewerKey::Console);
        EXPECT_EQ(KeyMeaning(Press(DIK_F12), table), ViewerKey::Shot);
        EXPECT_EQ(KeyMeaning(Press(DIK_TAB, '\t'), table), ViewerKey::NextMesh);
    }
}

// The keys that go through the folder and move the camera go by their place,
// whatever the key types: on a French desktop the top row's digits type
// other characters without Shift, and the arrows type nothing. H goes by
// its letter, as the other letters do.
TEST(KeyBindings, FolderAndCameraKeysGoByTheirPlace)
{
    const struct {
        InputEvent press;
        ViewerKey key;
    } cases[] = {
        {Press(DIK_NEXT), ViewerKey::NextFile},
        {Press(DIK_RIGHT), ViewerKey::NextFile},
        {Press(DIK_PRIOR), ViewerKey::PreviousFile},
        {Press(DIK_LEFT), ViewerKey::PreviousFile},
        {Press(DIK_RETURN, '\n'), ViewerKey::StartView},
        {Press(DIK_NUMPADENTER, '\n'), ViewerKey::StartView},
        {Press(DIK_1, '1'), ViewerKey::FrontView},
        {Press(DIK_1, 0), ViewerKey::FrontView},  // '&' on a French desktop
        {Press(DIK_NUMPAD1, '1'), ViewerKey::FrontView},
        {Press(DIK_3, 0), ViewerKey::RightView},
        {Press(DIK_NUMPAD3, '3'), ViewerKey::RightView},
        {Press(DIK_7, 0), ViewerKey::TopView},
        {Press(DIK_NUMPAD7, '7'), ViewerKey::TopView},
        {Press(DIK_9, 0), ViewerKey::ThreeQuarterView},
        {Press(DIK_NUMPAD9, '9'), ViewerKey::ThreeQuarterView},
        {Press(DIK_5, 0), ViewerKey::Focal},
        {Press(DIK_NUMPAD5, '5'), ViewerKey::Focal},
        {Press(DIK_2, '2'), ViewerKey::None},
        {Press(DIK_NUMPAD4, '4'), ViewerKey::None},
        {{DIK_NEXT, 0, 0, 0, 0}, ViewerKey::None},  // a release
    };
    for (KelInput::KeyTable table : {KelInput::KeyTable::DesktopLayout, KelInput::KeyTable::Azerty})
        for (const auto& c : cases)
            EXPECT_EQ(KeyMeaning(c.press, table), c.key) << "scan code " << c.press.offset;
    EXPECT_EQ(KeyMeaning(Press(DIK_H, 'h'), KelInput::KeyTable::DesktopLayout), ViewerKey::Help);
    EXPECT_EQ(KeyMeaning(Press(DIK_H, 'h'), KelInput::KeyTable::Azerty), ViewerKey::Help);
    EXPECT_EQ(KeyMeaning(Press(DIK_J, 'h'), KelInput::KeyTable::DesktopLayout), ViewerKey::Help)
        << "wherever the layout puts the h";
    // None of them changes how the meshes are drawn.
    const ViewModes modes = After({Press(DIK_H, 'h'), Press(DIK_NEXT), Press(DIK_5), Press(DIK_RETURN, '\n')},
                                  KelInput::KeyTable::DesktopLayout);
    EXPECT_EQ(MeshFlags(modes, true), MESH_TEXTURED | LIT);
    EXPECT_EQ(modes.alone, -1);
}

TEST(KeyBindings, ToggleKeysAndTabWalkThroughTheMeshes)
{
    const InputEvent b = Press(DIK_B, 'b'), n = Press(DIK_N, 'n'), tab = Press(DIK_TAB, '\t');
    const ViewModes once = After({b, n}, KelInput::KeyTable::DesktopLayout);
    EXPECT_TRUE(once.boxes);
    EXPECT_TRUE(once.normals);
    const ViewModes twice = After({b, n, b, n}, KelInput::KeyTable::DesktopLayout);
    EXPECT_FALSE(twice.boxes);
    EXPECT_FALSE(twice.normals);

    std::vector<InputEvent> tabs;
    for (int expected : {0, 1, 2, -1, 0}) {
        tabs.push_back(tab);
        EXPECT_EQ(After(tabs, KelInput::KeyTable::DesktopLayout, 3).alone, expected) << tabs.size() << " tabs";
    }
    EXPECT_EQ(After({tab}, KelInput::KeyTable::DesktopLayout, 0).alone, -1) << "no mesh to show alone";
}

}  // namespace
