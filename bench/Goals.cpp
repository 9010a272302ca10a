// SPDX-License-Identifier: MIT
#include "bench/Goals.h"

#include <array>
#include <cstdio>

namespace ovrin::bench {

namespace {

// Builds one verdict line per goal and prints the lines under a title. GoalLine appends only the
// parts a goal has filled in, and PrintGoals prints each line and folds the verdicts into one
// result.
std::string Number(const char* format, double value)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

}  // namespace

std::string GoalLine(const Goal& goal)
{
    const bool ratio = goal.unit == "x";
    std::string line = goal.Met() ? "GOAL met     " : "GOAL MISSED  ";
    line += goal.name + ": ";
    // A ratio names what it divides; an absolute figure is its own value.
    if (ratio) {
        // With no figure of ours the ratio stands here, as "2.01x"; otherwise it follows the
        // floor.
        line += goal.ours.empty() ? Number("%.2f", goal.value) + "x" : goal.ours;
    } else {
        // A bare count prints without decimals, 0 as "0", while 12.5 with unit "ms" gives "12.50
        // ms".
        line += Number(goal.unit.empty() ? "%g" : "%.2f", goal.value);
        if (!goal.unit.empty()) line += " " + goal.unit;
    }
    if (!goal.floor.empty()) line += ", floor " + goal.floor;
    if (ratio && !goal.ours.empty()) line += ", " + Number("%.2f", goal.value) + "x";
    line += std::string(", goal ") + (goal.strict ? "< " : "<= ") + Number("%.4g", goal.limit);
    if (ratio) {
        line += "x";
    } else if (!goal.unit.empty()) {
        line += " " + goal.unit;
    }
    if (!goal.note.empty()) line += " (" + goal.note + ")";
    return line;
}

bool PrintGoals(const std::string& title, const std::vector<Goal>& goals)
{
    std::printf("\n== %s ==\n", title.c_str());
    bool all = true;
    for (const Goal& goal : goals) {
        // A miss sticks, yet later goals still print; an empty list counts as met.
        all = all && goal.Met();
        std::printf("%s\n", GoalLine(goal).c_str());
    }
    std::fflush(stdout);
    return all;
}

}  // namespace ovrin::bench
