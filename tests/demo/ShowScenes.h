#pragma once
// When each scene of the show begins, in steps (frames of the show at 1/60 s),
// with the generated music, whose synchronisation marks fall on steps 320,
// 640 and 1280: scene 1 ends after the step that sees the first mark; scene 2
// flies the ships until they pass the logo (160 steps); scene 3 descends
// 10000 at 100 a step; scene 4 waits for the second mark and then for the
// station to cross x = 0; scene 6 ends after the step that sees the third
// mark; the names slide 300 steps and hold 40, the last one does not hold.
#include <map>

namespace showtest {

inline const std::map<int, long> SCENE_STARTS = {{1, 0},    {2, 321},  {3, 481},  {4, 581},  {5, 715},
                                                 {6, 1040}, {7, 1281}, {8, 1621}, {9, 1961}, {10, 2261}};

}  // namespace showtest
