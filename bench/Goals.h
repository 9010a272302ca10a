// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace ovrin::bench {

// One measured figure beside the goal it answers. The goal is met when value < limit
// (strict, "faster than", "under") or value <= limit ("within").
struct Goal {
    // Every member has an initializer, so a goal names only what it has.
    std::string name{};
    double value = 0;
    double limit = 0;
    bool strict = false;
    std::string unit = "x";  // "x" for a ratio of ours to the floor
    std::string ours{};      // our median, e.g. "412.00 ms"; for a ratio, the figure it divides
    // The floor's median and what it is, e.g. "205.00 ms (a minimal dialog + the 200 ms pause)".
    std::string floor{};
    std::string note{};  // anything else the line should say

    bool Met() const { return strict ? value < limit : value <= limit; }
};

// One goal as one line: the verdict, what was measured, the floor it is held to, the ratio
// when the goal is one, and the goal, e.g.
//   "GOAL met     start-up: 412.00 ms, floor 205.00 ms (…), 2.010x, goal <= 3x"
std::string GoalLine(const Goal& goal);

// Prints the goals under a title on standard output and returns whether all were met.
bool PrintGoals(const std::string& title, const std::vector<Goal>& goals);

}  // namespace ovrin::bench
