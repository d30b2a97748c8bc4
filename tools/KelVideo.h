#pragma once
/// @file
/// The toolkit's video object: display, surfaces, pictures and 2-D lines.
#include "platform/display/SurfaceTypes.h"
#include "tools/KelSurface.h"

namespace platform {
struct Display;
struct Window;
struct Instance;
class Direct3D;
}  // namespace platform

/// What the video object draws with, under the mode numbers it keeps.
enum class VideoMode : int {
    DirectDraw = 2,  ///< the renderer draws every pixel into the display's surfaces
    Glide = 4,       ///< the 3-D board draws and shows the frames (StartGlide)
    Direct3D = 8,    ///< a 3-D device draws, its frames copied to the back buffer (StartDirect3D)
};

/// The one global video object: display, standard surfaces, flip chain and the
/// working colour format that the engine packs every colour with. When
/// `videoDisabled` is 1 every operation returns at once (those with a surface
/// or pointer result return none).
///
/// Every failure of the display ends the program through FatalError, under
/// "KelVideo Error" and a code of its own.
class KelVideo {
public:
    /// Names the window ("Quorin"); Init does the rest.
    KelVideo();
    /// Gives the display back and hides the window (Restore).
    ~KelVideo();

    // Set-up.

    /// Keeps `videoDisabled` and the program instance, and creates the main
    /// window unless video is disabled.
    void Init(int videoDisabled, platform::Instance* instance);
    /// Creates and shows the main window, titled windowTitle, with MainWindowProc.
    void CreateMainWindow();
    /// useDefault 0 lets the user choose the driver (RunDriverDialog), else the
    /// primary display is taken; then opens the display, exclusive to the window.
    void SelectDriver(int useDefault);
    /// The display driver SelectDriver opens, null for the primary display; kept,
    /// not copied.
    void SetDriver(const platform::DriverId* driver);
    /// Back buffers of the flip chain SetMode makes; a negative count is 0, which
    /// draws straight into the primary surface.
    void SetBackBufferCount(int n);
    /// Sets the display to width x height at 16 bits, makes the flip chain and
    /// the two screens, takes the colour format from the display, and clears
    /// every buffer. With video disabled only the sizes and maxR, maxG, maxB are set.
    void SetMode(int width, int height);
    /// Gives the display back and hides the window (error box and exit).
    void Restore();
    /// Closes the 3-D board (in Glide mode) and hides the window.
    void CloseGlide();

    // Surfaces. Memory pointers of system-memory surfaces stay valid after
    // their lock is released, until the surface itself is.

    /// A w x h system-memory surface in the display's format, its memory into
    /// `*bits` when `bits` is not null.
    KelSurface* CreateSurface(int w, int h, void** bits);
    /// The memory of a system-memory surface, found by locking and unlocking it.
    void* GetSurfacePointer(KelSurface* surface);

    // 3-D mode (tools/KelVideo3D.cpp): the 8:8:8 colour format and the 3-D
    // interface, then the surfaces a 3-D device draws with.

    /// Switches to the 8:8:8 colour format and Direct3D mode, and gets the
    /// display's 3-D interface into `*out`.
    void StartDirect3D(platform::Direct3D** out);
    /// A w x h off-screen surface a 3-D device can draw into, in video memory
    /// when `videoMemory` is not 0, else in system memory.
    KelSurface* Create3DSurface(int w, int h, int videoMemory);
    /// A depth buffer of the screen's size in `format` (the display's choice when
    /// null), in video memory when `videoMemory` is not 0, else in system memory.
    KelSurface* CreateZBuffer(const platform::PixelFormat* format, int videoMemory);
    /// A w x h texture surface, in video memory when `videoMemory` is not 0,
    /// else in system memory.
    KelSurface* CreateTextureSurface(int w, int h, int videoMemory);
    // Glide mode (tools/KelVideoGlide.cpp).

    /// Switches to the 8:8:8 colour format and Glide mode, and opens the 3-D
    /// board on the display, which then shows the frames. A screen size the
    /// board does not have ends the program.
    void StartGlide();

    // Drawing support.

    /// Locks the back buffer, its memory into backBits; in DirectDraw mode only.
    void LockBackBuffer();
    /// Unlocks the back buffer; backBits keeps its last value.
    void UnlockBackBuffer();
    /// Locks screen1, its memory into screen1Bits.
    void LockScreen1();
    /// Unlocks screen1; screen1Bits stays valid (system memory).
    void UnlockScreen1();
    /// Locks screen2, its memory into screen2Bits.
    void LockScreen2();
    /// Unlocks screen2; screen2Bits stays valid (system memory).
    void UnlockScreen2();
    /// Shows the frame drawn: the flip chain flips (nothing without back
    /// buffers), or in Glide mode the board swaps at the next vertical retrace.
    void Flip();
    /// Fills the whole surface with `colour`, a pixel in the surface's format.
    void Clear(KelSurface* surface, unsigned colour);
    /// Fills the back buffer with `colour`; in DirectDraw mode only.
    void Cls(unsigned colour);
    /// Clears every buffer of the flip chain and both screens to black.
    void ClearAll();
    /// Copies the whole of `source` over the whole of `dest`, stretched to fit.
    void Blit(KelSurface* dest, KelSurface* source);
    /// Copies the whole of `source` into the w x h rectangle of `dest` at (x, y),
    /// stretched to fit; a rectangle reaching outside `dest` is left out.
    void BlitAt(KelSurface* dest, KelSurface* source, int x, int y, int w, int h);

    // Pictures and 2-D lines.

    /// Draws a BMP file into `surface` (RGB, 16 bits or more), scaled to its size.
    void LoadBitmap(KelSurface* surface, const char* fileName);
    /// The pixel indices of an 8-bit BMP no larger than the screen into `dest`,
    /// top row first, rows of the picture's width.
    void Load8BitPicture(unsigned char* dest, const char* fileName);
    /// The 256 palette entries of an 8-bit BMP into `dest`, five bits per
    /// component packed with the working format's shifts. A missing file ends
    /// the program without a message (6).
    void Load8BitPalette(unsigned* dest, const char* fileName);
    /// The width and height in pixels of a BMP file, from its header.
    void GetBitmapSize(const char* fileName, int* width, int* height);
    /// Where a point lies against the screen: 8 left of it, 4 right, 2 above,
    /// 1 below, or'ed together; 0 on the screen.
    int OutCode(int x, int y);
    /// Clips the line to the screen, moving its ends in place; 1 when some of it
    /// is on the screen, else 0.
    int ClipLine(int* x1, int* y1, int* x2, int* y2);
    /// Draws the line, clipped, in `colour` into the locked back buffer; in
    /// DirectDraw mode only.
    void PlotLine(int x1, int y1, int x2, int y2, unsigned short colour);

    char className[256];    ///< the window class name: "Quorin!", of no use of its own
    char windowTitle[256];  ///< the main window's title: "Quorin"
    int videoDisabled = 0;  ///< 1: nothing is opened and every operation returns at once
    VideoMode mode = VideoMode::DirectDraw;  ///< what draws the frames
    int backBufferCount = 3;  ///< back buffers of the flip chain
    platform::Instance* instance = nullptr;  ///< the program instance from Init
    const platform::DriverId* driver = nullptr;  ///< the driver SelectDriver opens; none = the primary display
    platform::Display* directDraw = nullptr;     ///< the display as first opened
    platform::Display* directDraw4 = nullptr;    ///< used for every later display call
    platform::SurfaceDesc surfaceDesc;            ///< the last surface described; after a lock: the locked memory in `bits`
    platform::SurfaceCaps attachCaps;  ///< what SetMode asks of the attached back buffer
    platform::BlitFx bltFx;            ///< the fill of Clear and Cls
    platform::Window* window = nullptr;   ///< the main window
    KelSurface* primary = nullptr;        ///< the primary surface: what the display shows
    /// The surface frames are drawn into: the flip chain's back buffer, or the
    /// primary surface itself without back buffers.
    KelSurface* backBuffer = nullptr;
    KelSurface* screen1 = nullptr;  ///< a system-memory surface of the screen's size for the program's use
    KelSurface* screen2 = nullptr;  ///< a second system-memory surface like screen1

    // Working colour format: (r << redShift) + (g << greenShift) + b.

    /// @var redShift
    /// Position of red's lowest bit in the working colour format.
    /// @var greenShift
    /// Position of green's lowest bit in the working colour format.
    /// @var blueShift
    /// Position of blue's lowest bit: always 0.
    int redShift = 0, greenShift = 0, blueShift = 0;
    /// @var redMask
    /// Red's bits in a packed colour.
    /// @var greenMask
    /// Green's bits in a packed colour.
    /// @var blueMask
    /// Blue's bits in a packed colour.
    unsigned redMask = 0, greenMask = 0, blueMask = 0;
    /// @var maxR
    /// Largest red component: 31 in the display's 16-bit format, 255 in 8:8:8.
    /// @var maxG
    /// Largest green component: 31 in the display's 16-bit format, 255 in 8:8:8.
    /// @var maxB
    /// Largest blue component: 31 in the display's 16-bit format, 255 in 8:8:8.
    int maxR = 0, maxG = 0, maxB = 0;
    /// Red's shift in the display's own 16-bit format (10 for 5:5:5, 11 for
    /// 5:6:5), kept when a 3-D mode changes the working format.
    int displayRedShift = 0;
    unsigned displayRedMask = 0;  ///< red's bits in the display's own 16-bit format

    void* backBits = nullptr;     ///< the back buffer's memory at its last lock
    void* screen1Bits = nullptr;  ///< screen1's memory
    void* screen2Bits = nullptr;  ///< screen2's memory
    /// @var width
    /// The screen's width in pixels.
    /// @var height
    /// The screen's height in pixels.
    int width = 0, height = 0;
    /// @var clipMaxX
    /// The last column on the screen: width - 1.
    /// @var clipMaxY
    /// The last row on the screen: height - 1.
    int clipMaxX = 0, clipMaxY = 0;
    /// @var clipMinX
    /// The first column on the screen: 0.
    /// @var clipMinY
    /// The first row on the screen: 0.
    int clipMinX = 0, clipMinY = 0;
    int frameBytes = 0;  ///< bytes of a 16-bit frame: width * height * 2

private:
    // The colour format both 3-D modes draw in (8:8:8).
    void Use3DColourFormat();
    void Lock(KelSurface* surface, void** keep, const char* message, int code);
    void Unlock(KelSurface* surface, const char* message, int code);
};
