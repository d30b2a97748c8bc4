#pragma once
// The console's getfromfile is carried out by the world inside the frame.
// The viewer looks at what the frame's console step did, so that a file
// typed there is told about as a dropped one is: a failure the world wrote
// into the console also goes to standard error, and a file without a mesh
// is said to be one.
#include <string>

class World;

class ConsoleLoads {
public:
    // Before the frame: the console's record of the last line interpreted
    // is emptied, so that after the frame it holds a line of this frame.
    void BeforeFrame(World& world);
    // After the frame: when it loaded a file through the console, the file's
    // name (empty otherwise), once the outcome has been told.
    std::string AfterFrame(World& world);

private:
    int meshesBefore_ = 0;
};
