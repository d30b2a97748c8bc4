#pragma once
/// @file
/// Which process the caller runs in. Threads belong to the process that
/// started them: a child forked from it (a test's death test) has none of
/// them, and their owners check before every hand-over.

namespace platform {

/// The caller's process id. Kept, and set again in a forked child: asking the
/// kernel is a system call each time, and a frame hands work over several
/// times (on a virtual machine a system call costs a microsecond).
int ThisProcess();

}  // namespace platform
