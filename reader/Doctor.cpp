// SPDX-License-Identifier: MIT
#include "reader/Doctor.h"
#include "reader/Compat.h"

#include <algorithm>

#include "reader/Protocol.h"

namespace ovrin {

namespace {

// The smallest reports a command needs: the set-format frame out, a report ID and a byte back.
constexpr std::size_t kMinInputLength = 2;

// Nodes keep the order in which their paths first appear, and the probe is asked once for each
// distinct path.
std::vector<DoctorNode> GroupByPath(const std::vector<InterfaceReport>& reports, SystemProbe& probe)
{
    std::vector<DoctorNode> nodes;
    for (const InterfaceReport& report : reports) {
        auto it = ranges::find(nodes, report.info.path, &DoctorNode::path);
        // Reports without a path are not merged, as nothing shows that they share a node; each
        // gets its own, with default facts.
        if (it == nodes.end() || report.info.path.empty()) {
            nodes.push_back({report.info.path, {}, {}});
            // push_back may reallocate and invalidate it, so the iterator is taken anew.
            it = std::prev(nodes.end());
            if (!report.info.path.empty()) it->facts = probe.Node(report.info.path);
        }
        it->collections.push_back(report);
    }
    return nodes;
}

// The first cause of a refused open, in the order the remedies must be taken.
Problem DeniedBecause(const NodeFacts& facts, const RuleSearch& rules)
{
    // One rule in a folder udev reads is enough, whatever else was found.
    const bool installed = ranges::any_of(rules.found, &RuleFile::readByUdev);
    if (!installed) return rules.found.empty() ? Problem::RuleMissing : Problem::RuleNotRead;
    // Comes before the tag test because a missing helper also leaves the node untagged, and
    // RuleNotApplied would then name the wrong cause.
    if (facts.grant == Grant::HelperMissing) return Problem::HelperMissing;
    // Both optionals are compared with false, so an unknown fact blames nothing and falls through:
    // uaccess unset with userAcl false gives NoAccessEntry.
    if (facts.uaccess == false) return Problem::RuleNotApplied;
    if (facts.userAcl == false) return Problem::NoAccessEntry;
    return Problem::AccessDenied;
}

}  // namespace

NodeFacts NullProbe::Node(const std::string& /*path*/)
{
    NodeFacts facts;
    // known stays false, and the note says why.
    facts.note = "not looked at on this platform";
    return facts;
}

// The verdict starts as Absent, turns Unusable once a node is listed, and becomes Usable only when
// the selected collection has long enough reports. Rules and user are gathered first, so even an
// early return carries them.
DoctorReport RunDoctor(HidTransport& transport, SystemProbe& probe)
{
    DoctorReport report;
    report.windows = probe.OnWindows();
    report.user = probe.UserName();
    report.rules = probe.Rules();

    const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    if (!list) {
        report.problems.push_back({Problem::NoReader, {}, list.error()});
        return report;
    }
    report.nodes = GroupByPath(ClassifyInterfaces(transport, *list), probe);
    if (report.nodes.empty()) {
        report.problems.push_back({Problem::NoReader, {}, {}});
        return report;
    }
    // Set before the loops so that each later return without a usable interface reports Unusable.
    report.verdict = DoctorVerdict::Unusable;

    // The interface the search takes decides, when there is one.
    for (const DoctorNode& node : report.nodes) {
        for (const InterfaceReport& collection : node.collections) {
            // The first selected collection settles the result: the return below ends the run, so
            // refusals on other nodes are not reported.
            if (!collection.selected) continue;
            // Must come first, because the length tests below read through lengths, which holds an
            // error here.
            if (!collection.lengths) {
                report.problems.push_back({Problem::NoLengths, node.path, collection.lengths.error()});
            } else if (collection.lengths->output < kSetFormatFrameLength ||
                       collection.lengths->input < kMinInputLength) {
                // Either direction being short is enough: an input length of 1 fails even when the
                // output is long enough.
                report.problems.push_back({Problem::ReportsTooShort, node.path,
                                           "input " + std::to_string(collection.lengths->input) + ", output " +
                                               std::to_string(collection.lengths->output) + " bytes"});
            } else {
                report.verdict = DoctorVerdict::Usable;
                report.selected = node.path;
            }
            return report;
        }
    }

    // None opens: why each that could be the reader does not.
    for (const DoctorNode& node : report.nodes) {
        // Takes the first refused collection of a node, so a path listed several times yields one
        // finding.
        const auto candidate = ranges::find_if(node.collections, [](const InterfaceReport& c) {
            return c.role == InterfaceRole::Denied || c.role == InterfaceRole::Unavailable;
        });
        if (candidate == node.collections.end()) continue;
        // A cause named by the platform outranks the one worked out from the udev rules.
        if (node.facts.refusal) {
            report.problems.push_back({*node.facts.refusal, node.path, candidate->detail});
        } else if (candidate->role == InterfaceRole::Denied) {
            report.problems.push_back({DeniedBecause(node.facts, report.rules), node.path, candidate->detail});
        } else {
            report.problems.push_back({Problem::CannotOpen, node.path, candidate->detail});
        }
    }
    // Nodes are present, but none was denied or unavailable and none was selected.
    if (report.problems.empty()) report.problems.push_back({Problem::NoConfiguration, {}, {}});
    return report;
}

}  // namespace ovrin
