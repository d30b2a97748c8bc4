// Keys and mouse as SDL delivers them: synthetic events pushed into SDL's
// queue, where the desktop's own events arrive, then read through KelInput.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/ScanCodes.h"
#include "platform/window/MessageBox.h"
#include "support/SyntheticKeys.h"
#include "tools/Globals.h"

namespace {

// The tests share the global kelApp, and input is a reference to its member, so they read the same
// object that Start and the pump work on. Boxes are switched off because an error box would wait
// for a key.
class KelInputTest : public testing::Test {
protected:
    KelInput& input = kelApp.input;

    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::SetMessageBoxesEnabled(false);
    }

    // Init has to come first, because the keyboard needs the window. The two reads then empty the
    // queues, so a test sees only the events it pushes itself.
    void Start()
    {
        kelApp.Init(0, nullptr);
        input.ReadKeys();  // whatever the desktop sent at start-up
        input.ReadMouse();
    }

    // Performs one read and returns its text. It also checks that typedCount matches the length up
    // to the terminating zero. A second call returns only what arrived since the first.
    std::string Typed()
    {
        input.ReadKeys();
        EXPECT_EQ(input.typedCount, static_cast<int>(std::string(input.typed).size()));
        return input.typed;
    }
};

TEST_F(KelInputTest, OneStrokeTypesItsKeyTwiceInOneReadOrOnceInEachOfTwo)
{
    Start();
    EXPECT_EQ(Typed(), "");
    Stroke(SDL_SCANCODE_Q);  // DIK_Q: 'a' on the AZERTY keyboard
    EXPECT_EQ(Typed(), "aa");
    // The press and the release each yield the character, so splitting them over two reads gives
    // one "a" in each.
    PushKey(SDL_SCANCODE_Q, true);
    EXPECT_EQ(Typed(), "a");
    PushKey(SDL_SCANCODE_Q, false);
    EXPECT_EQ(Typed(), "a");
    EXPECT_EQ(Typed(), "") << "each read replaces the text of the one before";
}

// Four events go in, but only Q's press and release yield a character; both of W's events are
// lost.
TEST_F(KelInputTest, OverlappingStrokesKeepOnlyTheFirstKeysCharacterTwice)
{
    Start();
    PushKey(SDL_SCANCODE_Q, true);
    PushKey(SDL_SCANCODE_W, true);  // in the state of the event before it: lost
    PushKey(SDL_SCANCODE_Q, false);
    PushKey(SDL_SCANCODE_W, false);  // lost as well
    EXPECT_EQ(Typed(), "aa");
}

TEST_F(KelInputTest, HeldShiftTakesThePressSoTheKeyComesOnceFromItsRelease)
{
    Start();
    PushKey(SDL_SCANCODE_LSHIFT, true);
    Stroke(SDL_SCANCODE_E);
    PushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(Typed(), "e");
}

TEST_F(KelInputTest, KeyDownFollowsTheKeyWhateverTheText)
{
    Start();
    // keyDown has its own numbering, with F1 at 0 and A at 40, while keyState is indexed by DIK
    // code. In both, 0x80 means held and 0 means up.
    constexpr int F1 = 0, KEY_A = 40;  // A by position: the AZERTY 'q'
    PushKey(SDL_SCANCODE_F1, true);
    PushKey(SDL_SCANCODE_A, true);
    input.ReadKeys();
    EXPECT_EQ(input.keyDown[F1], 0x80);
    EXPECT_EQ(input.keyDown[KEY_A], 0x80);
    EXPECT_EQ(input.keyState[platform::DIK_F1], 0x80);
    input.ReadKeys();
    EXPECT_EQ(input.keyDown[F1], 0x80) << "still held, with nothing new to read";
    PushKey(SDL_SCANCODE_F1, false);
    input.ReadKeys();
    EXPECT_EQ(input.keyDown[F1], 0);
    EXPECT_EQ(input.keyDown[KEY_A], 0x80);
}

TEST_F(KelInputTest, MoreThanThirtyTwoEventsBetweenReadsKeepTheNewest)
{
    Start();
    // Twenty strokes, forty events: the first four strokes go.
    const SDL_Scancode keys[20] = {
        SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
        SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P,
        SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
        SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON,
    };
    for (SDL_Scancode key : keys)
        Stroke(key);
    // Forty events against room for 32 drop the oldest eight: the strokes of Q, W, E and R. The 16
    // strokes left give two characters each, 32 in all, from "tt" to "mm".
    EXPECT_EQ(Typed(), "ttyyuuiiooppqqssddffgghhjjkkllmm");
    EXPECT_EQ(input.typedCount, 32);
    EXPECT_EQ(Typed(), "");
}

TEST_F(KelInputTest, KeyRepeatIsNoNewPressAndFillsNoQueue)
{
    Start();
    PushKey(SDL_SCANCODE_Q, true);
    // Forty repeats are more than the 32 events that are kept. If they were stored, they would
    // push out the first press, and the text would no longer be just "aa".
    for (int i = 0; i < 40; ++i)
        PushKey(SDL_SCANCODE_Q, true, SDLK_UNKNOWN, true);
    PushKey(SDL_SCANCODE_Q, false);
    EXPECT_EQ(Typed(), "aa");
}

TEST_F(KelInputTest, PhysicalKeysTypeACommandOnTheAzertyTable)
{
    Start();
    // "move b to 1.5" on a French keyboard: m is right of L, digits and the
    // point come from the keypad.
    const SDL_Scancode keys[] = {
        SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_O, SDL_SCANCODE_V, SDL_SCANCODE_E, SDL_SCANCODE_SPACE,
        SDL_SCANCODE_B, SDL_SCANCODE_SPACE, SDL_SCANCODE_T, SDL_SCANCODE_O, SDL_SCANCODE_SPACE,
        SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_5, SDL_SCANCODE_1, SDL_SCANCODE_RETURN,
    };
    std::string typed;
    // Reading after each stroke keeps the keys from overlapping. Fourteen of the fifteen strokes
    // type something, each character twice.
    for (SDL_Scancode key : keys) {
        Stroke(key);
        typed += Typed();
    }
    EXPECT_EQ(typed, "mmoovvee  bb  ttoo  11..55\n\n") << "the top row's 1 types nothing";
}

// Each stroke (the physical key, what the desktop's layout calls it) and what
// each table types with it, once.
struct LayoutCase {
    SDL_Scancode key;
    SDL_Keycode layoutKey;
    char azerty;
    char layout;
};

// A 0 in a column means that table types nothing for the stroke. The 13 strokes make 26 events,
// below the limit of 32, so a single read can take them all.
const LayoutCase layoutCases[] = {
    {SDL_SCANCODE_Q, SDLK_a, 'a', 'a'},          // an AZERTY desktop
    {SDL_SCANCODE_Q, SDLK_q, 'a', 'q'},          // a QWERTY desktop
    {SDL_SCANCODE_SEMICOLON, SDLK_m, 'm', 'm'},  // AZERTY
    {SDL_SCANCODE_M, SDLK_m, 0, 'm'},            // QWERTY
    {SDL_SCANCODE_1, SDLK_AMPERSAND, 0, 0},      // AZERTY's top row
    {SDL_SCANCODE_1, SDLK_1, 0, '1'},            // QWERTY's
    {SDL_SCANCODE_KP_7, SDLK_KP_7, '7', '7'},
    {SDL_SCANCODE_MINUS, SDLK_MINUS, 0, '-'},
    {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, '-'},
    {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, '.'},
    {SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 0},
    {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, '\n'},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, '\b', '\b'},
};

TEST_F(KelInputTest, TheLayoutTableTypesWhatTheDesktopsLayoutSays)
{
    Start();
    // The same strokes are played once for each table. Typed() drains the queue at the end of a
    // round, so the second table starts with nothing left over.
    for (const KelInput::KeyTable table : {KelInput::KeyTable::Azerty, KelInput::KeyTable::DesktopLayout}) {
        input.keyTable = table;
        std::string expected;
        for (const LayoutCase& c : layoutCases) {
            Stroke(c.key, c.layoutKey);
            const char typed = table == KelInput::KeyTable::Azerty ? c.azerty : c.layout;
            // Zero entries must be skipped, or the expected text would contain zero bytes. The
            // others count twice, for press and release: 10 characters with the AZERTY table and
            // 22 with the layout table.
            if (typed != 0)
                expected += std::string(2, typed);
        }
        EXPECT_EQ(Typed(), expected) << (table == KelInput::KeyTable::Azerty ? "AZERTY" : "layout");
    }
}

TEST_F(KelInputTest, KeysDiscardedWhileNothingReadsThemNeverComeLater)
{
    Start();
    Stroke(SDL_SCANCODE_E);
    PushKey(SDL_SCANCODE_Q, true);
    // Drops E's stroke and Q's press. Q's release, which comes after it, must type nothing either,
    // so "zz" from the W key is all that remains.
    input.DiscardKeys();
    PushKey(SDL_SCANCODE_Q, false);  // the release of a key held at the discard
    Stroke(SDL_SCANCODE_W);
    EXPECT_EQ(Typed(), "zz");
    // The release typed nothing but still has to clear the held state, otherwise Q would seem
    // stuck down.
    EXPECT_EQ(input.keyState[platform::DIK_Q], 0);
    Stroke(SDL_SCANCODE_Q);
    EXPECT_EQ(Typed(), "aa") << "the key types again once released";
}

TEST_F(KelInputTest, MouseMotionIsSummedAndPressedButtonsFlagged)
{
    Start();
    auto motion = [](int dx, int dy) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        SDL_PushEvent(&event);
    };
    auto button = [](Uint8 which, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = which;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    };
    motion(3, -2);
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_LEFT, false);
    motion(5, 0);
    motion(0, 7);
    button(SDL_BUTTON_MIDDLE, true);
    button(SDL_BUTTON_RIGHT, false);  // a release alone is no press
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    input.ReadMouse();
    // The three motions add up to 3 + 5 + 0 = 8 across and -2 + 0 + 7 = 5 down.
    EXPECT_EQ(input.mouseDX, 8);
    EXPECT_EQ(input.mouseDY, 5);
    // Index 0 is left, 1 is right and 2 is middle. The left button counts although it was released
    // again before the read, so a quick click is not missed.
    EXPECT_EQ(input.mouseButton[0], 1);
    EXPECT_EQ(input.mouseButton[1], 0);
    EXPECT_EQ(input.mouseButton[2], 1);
    EXPECT_EQ(Typed(), "") << "mouse events are not keys";

    // Sums and flags cover one read only; with nothing new they return to zero.
    input.ReadMouse();
    EXPECT_EQ(input.mouseDX, 0);
    EXPECT_EQ(input.mouseDY, 0);
    EXPECT_EQ(input.mouseButton[0] + input.mouseButton[2], 0);
}

TEST_F(KelInputTest, EscapeReachesTheInputAndStillEndsTheProgramThroughThePump)
{
    // Reading the key through KelInput must not take it away from the pump. Exit code 3 means the
    // input did not see Escape first, and 4 that a hundred pumps did not end the program.
    EXPECT_EXIT(
        {
            kelApp.Init(0, nullptr);
            input.ReadKeys();
            PushKey(SDL_SCANCODE_ESCAPE, true, SDLK_ESCAPE);
            PushKey(SDL_SCANCODE_ESCAPE, false, SDLK_ESCAPE);
            input.ReadKeys();
            if (input.events[0].offset != platform::DIK_ESCAPE)
                std::exit(3);
            for (int i = 0; i < 100; ++i)
                kelApp.PumpMessage();
            std::exit(4);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(KelInputTest, DisabledOpensNothingAndReadsLeaveEverythingAsItWas)
{
    input.Init(1, nullptr);
    EXPECT_EQ(input.keyboard, nullptr);
    EXPECT_EQ(input.mouse, nullptr);
    EXPECT_EQ(input.directInput, nullptr);
    // These values are planted so that a read which cleared or rewrote anything would show. With
    // the devices null, all three calls must leave them alone.
    input.typed[0] = 'x';
    input.typedCount = 1;
    input.mouseDX = 4;
    input.ReadKeys();
    input.ReadMouse();
    input.DiscardKeys();
    EXPECT_STREQ(input.typed, "x");
    EXPECT_EQ(input.typedCount, 1);
    EXPECT_EQ(input.mouseDX, 4);
}

TEST_F(KelInputTest, WithoutTheWindowThereIsNoKeyboard)
{
    // Init is called on the input alone, without kelApp.Init, so no window exists. The threadsafe
    // style runs just this test in the child, so no window from an earlier test is there either.
    EXPECT_EXIT(input.Init(0, nullptr), testing::ExitedWithCode(31),
                "KelInput Error: Couldn't get DirectInput device for the keyboard");
}

}  // namespace
