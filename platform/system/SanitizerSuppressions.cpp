// Leak reports that are not ours: the desktop's D-Bus library, which SDL's X11
// video brings up, keeps one block it never frees, even after SDL_Quit; and
// Mesa's software rasteriser, which loses one small block of its own in a
// headless (EGL) process that has shown frames from a 16-bit texture (its
// stack holds no frame of ours).
// The leak checker asks the program for this list at start, and for its
// options: the list's use is not reported at exit, where it would only add
// lines to what the program says on standard error.
#if defined(__SANITIZE_ADDRESS__)
#define KEL_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEL_HAS_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define KEL_HAS_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KEL_HAS_TSAN 1
#endif
#endif

// The thread checker's reports from inside Mesa's software rasteriser: its
// code is not built for the checker, so the checker sees its threads' locks
// but not all of how they hand objects over (a fence its rasteriser signals
// and another thread frees); no frame of ours takes part.
#ifdef KEL_HAS_TSAN
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif

#ifdef KEL_HAS_ASAN
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:swrast_dri.so\n"; }
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace platform::detail {
// Referenced from the window code, so that the linker keeps this file.
void KeepSanitizerSuppressions() {}
}  // namespace platform::detail
#else
namespace platform::detail {
void KeepSanitizerSuppressions() {}
}  // namespace platform::detail
#endif
