// SPDX-License-Identifier: MIT
#include "reader/hid/SystemProbe.h"

namespace ovrin {

namespace {

// Where there is no probe of the platform's own, doctor still gives the interfaces and roles.
class NoProbe final : public SystemProbe {
public:
    NodeFacts Node(const std::string& /*path*/) override
    {
        NodeFacts facts;
        facts.note = "not looked at on this platform";
        return facts;
    }
    RuleSearch Rules() override { return {}; }
    std::string UserName() override { return {}; }
};

}  // namespace

std::unique_ptr<SystemProbe> MakeSystemProbe()
{
    return std::make_unique<NoProbe>();
}

}  // namespace ovrin
