// SPDX-License-Identifier: MIT
#include "bench/Goals.h"

#include <algorithm>
#include <cstdio>

namespace ovrin::bench {

bool PrintGoals(const std::string& title, const std::vector<Goal>& goals)
{
    std::size_t width = 0;
    for (const Goal& goal : goals) width = std::max(width, goal.name.size());
    const int nameWidth = static_cast<int>(width);

    std::printf("\n== %s ==\n", title.c_str());
    bool all = true;
    for (const Goal& goal : goals) {
        all = all && goal.Met();
        const char* relation = goal.strict ? "<" : "<=";
        std::printf("GOAL %-*s %9.3f%-2s  goal %s %g%s  %-6s  (%s)\n", nameWidth, goal.name.c_str(), goal.value,
                    goal.unit.c_str(), relation, goal.limit, goal.unit.c_str(), goal.Met() ? "met" : "MISSED",
                    goal.basis.c_str());
    }
    std::fflush(stdout);
    return all;
}

}  // namespace ovrin::bench
