/*
 * Paints the key list straight into the frame in two passes: the panel's pixels are darkened under
 * a surface lock, then the text is drawn through a device context. The one table in HelpLines
 * feeds the column widths, the panel's size and the drawing, so a line added there resizes the
 * whole panel. The layout is worked out afresh at each call, and nothing but that table is kept
 * between calls.
 */
#include "apps/kelview/HelpOverlay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/display/DeviceContext.h"
#include "platform/display/Surfaces.h"

namespace {

// The engine's text is DejaVu Sans Mono of 13 pixels: every character is as
// wide as the others.
constexpr int CHARACTER_WIDTH = 8;
constexpr int LINE_PITCH = 16;
constexpr int PADDING = 12;      // from the panel's edges to the text
constexpr int COLUMN_GAP = 2;    // characters between the keys and what they do
constexpr int STATUS_ROOM = 28;  // the status line's rows at the foot of the frame
constexpr std::uint32_t KEY_COLOUR = 0x0000FFFF;   // yellow, as the status line: red in the low byte
constexpr std::uint32_t TEXT_COLOUR = 0x00FFFFFF;  // white

// Each channel of a 16-bit pixel at a quarter of its value.
std::uint16_t Darker(std::uint16_t pixel, const platform::PixelFormat& format)
{
    // Shifting by two quarters a channel, and the second mask drops the bits that slide into the
    // channel below. With 5-6-5 masks, 0xFFFF gives 0x3800, 0x01E0 and 0x0007, together 0x39E7.
    std::uint32_t out = 0;
    for (const std::uint32_t mask : {format.redMask, format.greenMask, format.blueMask})
        out |= ((pixel & mask) >> 2) & mask;
    return static_cast<std::uint16_t>(out);
}

void DarkenPanel(platform::Surface* frame, const HelpPanel& panel)
{
    platform::SurfaceDesc desc;
    // Without the lock the panel stays undarkened, and DrawHelp still goes on to the text.
    if (platform::LockSurface(frame, &desc) != platform::PLATFORM_OK)
        return;
    const platform::PixelFormat& format = desc.pixelFormat;
    if (format.bitCount == 16 && (format.flags & platform::PIXEL_RGB) && desc.bits) {
        auto* pixels = static_cast<std::uint16_t*>(desc.bits);
        // The panel is clipped to the surface's own size, which may differ from the frame size the
        // caller gave.
        for (int y = std::max(panel.top, 0); y < std::min(panel.bottom, desc.height); ++y)
            for (int x = std::max(panel.left, 0); x < std::min(panel.right, desc.width); ++x) {
                // Rows are taken to follow each other without padding, desc.width pixels apart.
                std::uint16_t& pixel = pixels[static_cast<std::size_t>(y) * desc.width + x];
                pixel = Darker(pixel, format);
            }
    }
    platform::UnlockSurface(frame);
}

int KeyColumnWidth()
{
    std::size_t widest = 0;
    for (const HelpLine& line : HelpLines())
        widest = std::max(widest, std::strlen(line.keys));
    return static_cast<int>(widest) + COLUMN_GAP;
}

}  // namespace

const std::vector<HelpLine>& HelpLines()
{
    static const std::vector<HelpLine> lines = {
        {"left drag", "turns the model"},
        {"wheel, right drag", "zooms"},
        {"middle drag", "moves the model across the frame"},
        {"W  S  T", "wireframe, solid, textured"},
        {"L", "lighting: flat, smooth, off"},
        {"C", "back-face culling on and off"},
        {"P", "the vertices as points, on and off"},
        {"B", "bounding boxes on and off"},
        {"N", "face normals on and off"},
        {"Tab", "the next mesh alone; after the last, all"},
        {"Page Down, Right", "the next model file of the folder"},
        {"Page Up, Left", "the previous model file of the folder"},
        {"Enter", "the view at start"},
        {"1  3  7  9", "front, right, top, three-quarter view"},
        {"5", "long focal length on and off"},
        {"F1, the key left of 1", "the console"},
        {"F12", "saves the frame beside the model"},
        {"H", "this list on and off"},
        {"Escape", "quits"},
    };
    return lines;
}

HelpPanel HelpPanelFor(int frameWidth, int frameHeight)
{
    std::size_t widest = 0;
    for (const HelpLine& line : HelpLines())
        widest = std::max(widest, std::strlen(line.does));
    // The widest keys have 21 characters and the widest description 40, so the width is (23 + 40)
    // * 8 + 24 = 528; 19 lines make the height 19 * 16 + 24 = 328. On 640 x 480 that puts left at
    // 56 and top at 62.
    const int width = (KeyColumnWidth() + static_cast<int>(widest)) * CHARACTER_WIDTH + 2 * PADDING;
    const int height = static_cast<int>(HelpLines().size()) * LINE_PITCH + 2 * PADDING;
    HelpPanel panel;
    panel.left = std::max(0, (frameWidth - width) / 2);
    panel.top = std::max(0, (frameHeight - STATUS_ROOM - height) / 2);
    // On a small frame only the edges are cut; the text columns keep their full offsets from the
    // left edge.
    panel.right = std::min(frameWidth, panel.left + width);
    panel.bottom = std::min(frameHeight, panel.top + height);
    panel.keysX = panel.left + PADDING;
    panel.wordsX = panel.keysX + KeyColumnWidth() * CHARACTER_WIDTH;
    panel.firstLineY = panel.top + PADDING;
    panel.linePitch = LINE_PITCH;
    return panel;
}

void DrawHelp(platform::Surface* frame, int frameWidth, int frameHeight)
{
    if (!frame)
        return;
    const HelpPanel panel = HelpPanelFor(frameWidth, frameHeight);
    // Darkening comes first, since it would dim text already drawn, and its lock is released
    // before the device context is requested.
    DarkenPanel(frame, panel);
    platform::DeviceContext* dc = nullptr;
    if (platform::GetSurfaceDC(frame, &dc) != platform::PLATFORM_OK)
        return;
    platform::SetTransparentBackground(dc, true);
    int y = panel.firstLineY;
    for (const HelpLine& line : HelpLines()) {
        platform::SetTextColour(dc, KEY_COLOUR);
        platform::DrawText(dc, panel.keysX, y, line.keys, static_cast<int>(std::strlen(line.keys)));
        platform::SetTextColour(dc, TEXT_COLOUR);
        platform::DrawText(dc, panel.wordsX, y, line.does, static_cast<int>(std::strlen(line.does)));
        y += panel.linePitch;
    }
    platform::ReleaseSurfaceDC(frame, dc);
}
