// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include "reader/HidTransport.h"
#include "reader/KeyRecord.h"

namespace ovrin {

// What types a test card when asked: the simulated reader. A real reader types only when a card
// is swiped through it, so a real transport has none.
class TestSwipeSource {
public:
    virtual ~TestSwipeSource() = default;
    // The test card as the reader types it, in the format it holds; nothing when there is no reader.
    virtual std::vector<KeyRecord> TypeTestSwipe() const = 0;
};

// A transport as a maker hands it out, with what types a test card on it, if anything does.
struct ReaderBackend {
    std::unique_ptr<HidTransport> transport;
    const TestSwipeSource* testSwipe = nullptr;  // lives as long as transport; none: nothing types a card
};

}  // namespace ovrin
