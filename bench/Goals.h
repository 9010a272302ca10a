// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace ovrin::bench {

// One measured figure beside the goal it answers. The goal is met when value < limit
// (strict, "faster than", "under") or value <= limit ("within").
struct Goal {
    std::string name;
    double value = 0;
    double limit = 0;
    bool strict = false;
    std::string unit = "x";  // "x" for a ratio
    std::string basis;       // the medians the figure comes from

    bool Met() const { return strict ? value < limit : value <= limit; }
};

// Prints the goals as one table on standard output and returns whether all were met.
bool PrintGoals(const std::string& title, const std::vector<Goal>& goals);

}  // namespace ovrin::bench
