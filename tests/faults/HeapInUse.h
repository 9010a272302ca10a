// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace ovrin::faults {

// Bytes the process has allocated and not freed, as the allocator in use counts them (the
// sanitizer's own under AddressSanitizer, glibc's on Linux, the C runtime's on Windows).
std::size_t HeapInUse();

}  // namespace ovrin::faults
