// SPDX-License-Identifier: MIT
#include "reader/hid/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace ovrin {

namespace {

// Reads the bytes of a HID report descriptor in two independent ways. ParseReportDescriptor is
// strict: it cuts them into items, hands Main and Global items to a Parser that sums bits per kind
// and report ID, stops at the first error and turns the sums into lengths at the end.
// ListedCollections is lenient: it calls NextListed until that finds no more, with position and
// usage page carried from call to call. Order matters in the strict walk, since a Main item is
// counted with the size, count and ID in force when it is reached.
constexpr std::uint8_t kLongItemPrefix = 0xFE;

// The values are bits 2 and 3 of an item's prefix, so casting those two bits gives one of these
// four.
enum class ItemType : std::uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

// Tags of the items that decide report lengths; every other item is skipped.
enum MainTag : std::uint8_t {
    // A tag is the upper four bits of the prefix: 0x81 has tag 0x8 and type 0, an Input.
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kFeature = 0xB,
    kEndCollection = 0xC,
};
// These numbers overlap the Main tags (0x8 is Input there, Report ID here), so a tag means nothing
// until the type is known.
enum GlobalTag : std::uint8_t {
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB,
};

// The kinds index bitsById, and kKindCount gives its size, so it must stay last.
enum Kind : std::size_t { kInputKind, kOutputKind, kFeatureKind, kKindCount };

// The global items that Push saves and Pop restores, as far as lengths need them.
struct Globals {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    // 0 means that no Report ID is in force; Global refuses 0 as an item's value, so the two
    // cannot be confused.
    std::uint32_t reportId = 0;
};

struct Parser {
    std::span<const std::uint8_t> bytes;
    Globals globals;
    std::vector<Globals> stack;
    std::size_t collectionDepth = 0;
    // Kept outside Globals so that a Pop cannot undo it.
    bool numbered = false;
    std::array<std::map<std::uint32_t, std::uint64_t>, kKindCount> bitsById;  // per report ID

    std::expected<void, DescriptorError> Main(std::size_t at, std::uint8_t tag);
    std::expected<void, DescriptorError> Global(std::size_t at, std::uint8_t tag, std::uint32_t value);
    std::expected<void, DescriptorError> AddBits(std::size_t at, Kind kind);
    std::size_t Length(Kind kind) const;
};

std::unexpected<DescriptorError> Fail(std::size_t at, std::string reason)
{
    return std::unexpected(DescriptorError{at, std::move(reason)});
}

std::expected<void, DescriptorError> Parser::AddBits(std::size_t at, Kind kind)
{
    // Both factors are 32-bit, so the product fits; the running total is checked before it grows.
    const std::uint64_t bits = std::uint64_t{globals.reportSize} * globals.reportCount;
    // The lookup creates the entry even when bits is 0, so an empty Input item still makes its
    // kind present and Length gives 1 for it, not 0.
    std::uint64_t& total = bitsById[kind][globals.reportId];
    constexpr std::uint64_t kMaxBits = std::uint64_t{kMaxReportBytes - 1} * 8;  // the ID byte counts
    // total never exceeds kMaxBits, so the subtraction cannot wrap. The limit is 65534 * 8 =
    // 524272 bits: exactly that many pass and give a length of 65535, one more is refused.
    if (bits > kMaxBits - total) {
        return Fail(at, "report " + std::to_string(globals.reportId) + " is longer than " +
                            std::to_string(kMaxReportBytes) + " bytes");
    }
    total += bits;
    return {};
}

std::expected<void, DescriptorError> Parser::Main(std::size_t at, std::uint8_t tag)
{
    switch (tag) {
    case kInput: return AddBits(at, kInputKind);
    case kOutput: return AddBits(at, kOutputKind);
    case kFeature: return AddBits(at, kFeatureKind);
    case kCollection: ++collectionDepth; return {};
    case kEndCollection:
        // The depth is unsigned, so it must not be decremented at 0.
        if (collectionDepth == 0) return Fail(at, "End Collection without Collection");
        --collectionDepth;
        return {};
    default: return {};
    }
}

std::expected<void, DescriptorError> Parser::Global(std::size_t at, std::uint8_t tag, std::uint32_t value)
{
    switch (tag) {
    case kReportSize: globals.reportSize = value; return {};
    case kReportCount: globals.reportCount = value; return {};
    case kReportId:
        if (value == 0 || value > 0xFF) {
            return Fail(at, "Report ID " + std::to_string(value) + " is outside 1 to 255");
        }
        globals.reportId = value;
        numbered = true;
        return {};
    case kPush:
        if (stack.size() >= kMaxGlobalStackDepth) {
            return Fail(at, "Push nested deeper than " + std::to_string(kMaxGlobalStackDepth) + " levels");
        }
        stack.push_back(globals);
        return {};
    case kPop:
        if (stack.empty()) return Fail(at, "Pop without Push");
        // Brings back the report ID as well as size and count, so fields after a Pop count towards
        // the report that was current at the Push.
        globals = stack.back();
        stack.pop_back();
        return {};
    default: return {};
    }
}

// Rounds the longest report up to whole bytes, then adds the ID byte: 12 bits give (12 + 7) / 8 =
// 2, plus 1 makes 3.
std::size_t Parser::Length(Kind kind) const
{
    const auto& reports = bitsById[kind];
    if (reports.empty()) return 0;
    std::uint64_t longest = 0;
    for (const auto& [id, bits] : reports) longest = std::max(longest, bits);
    return static_cast<std::size_t>((longest + 7) / 8) + 1;
}

}  // namespace

std::string Describe(const DescriptorError& error)
{
    return "offset " + std::to_string(error.offset) + ": " + error.reason;
}

std::expected<ReportLengths, DescriptorError> ParseReportDescriptor(std::span<const std::uint8_t> bytes)
{
    Parser parser{bytes, {}, {}, 0, false, {}};
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;  // at least 1: the prefix
        const std::uint8_t prefix = bytes[at];

        // Long item: prefix, data size, tag, data. No long item is defined, so all are skipped.
        if (prefix == kLongItemPrefix) {
            // The first test guarantees that the size byte exists and that left - 3 does not wrap.
            if (left < 3 || left - 3 < bytes[at + 1]) return Fail(at, "long item runs past the end");
            at += 3 + std::size_t{bytes[at + 1]};
            continue;
        }

        // The low two bits code 0, 1, 2 or 4 data bytes: 0x75 ends in 01 and has one, 0x27 ends in
        // 11 and has four.
        const std::size_t dataSize = (prefix & 0x3U) == 3 ? 4 : (prefix & 0x3U);
        if (left - 1 < dataSize) return Fail(at, "item runs past the end");
        // Data is little-endian and taken as unsigned; an item without data has the value 0.
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < dataSize; ++i) {
            value |= std::uint32_t{bytes[at + 1 + i]} << (8 * i);
        }
        const auto type = static_cast<ItemType>((prefix >> 2) & 0x3U);
        const auto tag = static_cast<std::uint8_t>(prefix >> 4);

        // Starts out as success, so Local and Reserved items pass without effect.
        std::expected<void, DescriptorError> step;
        if (type == ItemType::Main) {
            step = parser.Main(at, tag);
        } else if (type == ItemType::Global) {
            step = parser.Global(at, tag, value);
        }
        if (!step) return std::unexpected(step.error());
        at += 1 + dataSize;
    }
    if (parser.collectionDepth != 0) return Fail(bytes.size(), "Collection without End Collection");

    return ReportLengths{parser.Length(kInputKind), parser.Length(kOutputKind),
                         parser.Length(kFeatureKind), parser.numbered};
}

namespace {

// From pos, the next listed pair; false when there is none. The page persists between calls, as
// a global item does.
bool NextListed(std::span<const std::uint8_t> d, std::size_t& pos, CollectionUsage& pair)
{
    // Each item moves pos by at least 1, so pos is 0 only on the first call. A Usage without a
    // Collection can therefore be reported only when that first call walked the whole descriptor.
    const bool initial = pos == 0;
    bool usageFound = false;
    const auto valueAt = [&](std::size_t count, std::size_t at) -> std::uint32_t {
        // at + count is the index of the last data byte. If it lies past the end, the whole value
        // reads as 0, not just its missing bytes.
        if (count == 0 || at + count >= d.size()) return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value |= std::uint32_t{d[at + 1 + i]} << (8 * i);
        return value;
    };
    while (pos < d.size()) {
        const std::uint8_t key = d[pos];
        std::size_t dataLength = 0;
        std::size_t keySize = 1;
        // Every prefix from 0xF0 up counts as a long item here, while ParseReportDescriptor takes
        // only 0xFE as one.
        if ((key & 0xF0) == 0xF0 && pos + 1 < d.size()) {
            dataLength = d[pos + 1];  // a long item
            keySize = 3;
        } else {
            const std::size_t code = key & 0x3U;
            dataLength = code == 3 ? 4 : code;
        }
        bool ready = false;
        // Dropping the two size bits leaves tag and type, so 0x05 and 0x06 are both a Usage Page.
        switch (key & 0xFC) {
            case 0x04:  // Usage Page
                pair.usagePage = static_cast<std::uint16_t>(valueAt(dataLength, pos));
                break;
            case 0x08:  // Usage
                pair.usage = static_cast<std::uint16_t>(valueAt(dataLength, pos));
                usageFound = true;
                break;
            case 0xA0:  // Collection
                ready = usageFound;
                usageFound = false;
                break;
            case 0x80:  // Input, Output, Feature, End Collection
            case 0x90:
            case 0xB0:
            case 0xC0:
                usageFound = false;
                break;
            default:
                break;
        }
        // Moved on before returning, so the next call resumes behind the Collection. pos may land
        // past the end, which simply ends the loop.
        pos += dataLength + keySize;
        if (ready) return true;
    }
    return initial && usageFound;
}

}  // namespace

std::vector<CollectionUsage> ListedCollections(std::span<const std::uint8_t> bytes)
{
    std::vector<CollectionUsage> listed;
    std::size_t pos = 0;
    CollectionUsage pair;
    while (NextListed(bytes, pos, pair)) listed.push_back(pair);
    if (listed.empty()) listed.push_back({});
    return listed;
}

}  // namespace ovrin
