// A host program's say over the engine's fatal errors: its handler gets the
// title, the message and the code, and leaves by its own exception or its own
// exit; without one (or when it returns) the box and the exit stay as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/ErrorBox.h"

namespace {

struct HostStop : std::runtime_error {
    HostStop(const std::string& what, int code) : std::runtime_error(what), code(code) {}
    int code;
};

// Each test leaves the default in place for the next one in its process.
class FatalErrorHandlerTest : public testing::Test {
protected:
    void TearDown() override { SetFatalErrorHandler({}); }
};

TEST_F(FatalErrorHandlerTest, AHandlerThatThrowsGivesTheHostItsErrorAndItsProcess)
{
    SetFatalErrorHandler([](const char* title, const char* message, int code) {
        throw HostStop(std::string(title) + ": " + message, code);
    });
    try {
        FatalError("Kel3D Error", "Something broke", 42);
        FAIL() << "FatalError returned";
    } catch (const HostStop& stop) {
        EXPECT_STREQ(stop.what(), "Kel3D Error: Something broke");
        EXPECT_EQ(stop.code, 42);
    }
    // The process goes on, and the next error goes to the same handler.
    EXPECT_THROW(FatalError("KelVideo Error", "Couldn't set the mode", 6), HostStop);
}

TEST_F(FatalErrorHandlerTest, AHandlerMayEndTheProcessItsOwnWay)
{
    SetFatalErrorHandler([](const char*, const char* message, int code) {
        std::fprintf(stderr, "host saved its files after: %s\n", message);
        std::_Exit(100 + code);
    });
    EXPECT_EXIT(FatalError("Kel3D Error", "Something broke", 7), testing::ExitedWithCode(107),
                "host saved its files after: Something broke");
}

TEST_F(FatalErrorHandlerTest, AHandlerThatReturnsGetsTheDefaultAfterAll)
{
    SetFatalErrorHandler([](const char*, const char*, int) { std::fprintf(stderr, "noted\n"); });
    EXPECT_EXIT(FatalError("Kel3D Error", "Something broke", 42), testing::ExitedWithCode(42),
                "noted\nKel3D Error: Something broke");
}

TEST_F(FatalErrorHandlerTest, AnEmptyHandlerBringsBackTheDefault)
{
    bool called = false;
    SetFatalErrorHandler([&called](const char*, const char*, int) { called = true; });
    const FatalErrorHandler replaced = SetFatalErrorHandler({});
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(SetFatalErrorHandler({}));
    EXPECT_EXIT(FatalError("Kel3D Error", "Something broke", 42), testing::ExitedWithCode(42),
                "Kel3D Error: Something broke");
    EXPECT_FALSE(called);
}

}  // namespace
