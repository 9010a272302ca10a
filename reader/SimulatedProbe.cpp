// SPDX-License-Identifier: MIT
#include "reader/SimulatedProbe.h"

#include <cerrno>

namespace ovrin {

namespace {

// Answers the platform questions for a simulated reader from one flag, without touching the file
// system. Whatever path is asked about, the node exists and belongs to root.
class SimulatedProbe final : public SystemProbe {
public:
    explicit SimulatedProbe(bool denied) : m_denied(denied) {}

    NodeFacts Node(const std::string& /*path*/) override
    {
        NodeFacts facts;
        facts.known = true;
        facts.exists = true;
        facts.owner = "root";
        facts.group = "root";
        // Owner and group are both root, so in the open case it is the ACL that stands for the
        // user's access, not the mode; accessError must agree with it.
        facts.mode = m_denied ? 0600 : 0660;
        facts.accessError = m_denied ? EACCES : 0;
        facts.userAcl = !m_denied;
        facts.uaccess = !m_denied;
        return facts;
    }

    RuleSearch Rules() override
    {
        RuleSearch search;
        search.searched = {"/etc/udev/rules.d", "/usr/lib/udev/rules.d"};
        if (!m_denied) search.found.push_back({std::string(kSimulatedRule), true, {}});
        return search;
    }

    std::string UserName() override { return std::string(kSimulatedUser); }

private:
    bool m_denied;
};

}  // namespace

std::unique_ptr<SystemProbe> MakeSimulatedProbe(const SimulatedFaults& faults)
{
    return std::make_unique<SimulatedProbe>(faults.denied);
}

}  // namespace ovrin
