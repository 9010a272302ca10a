// SPDX-License-Identifier: MIT
#include "../HeapInUse.h"

#include <malloc.h>

namespace ovrin::faults {

// The C runtime's heap, block by block: what malloc and new hand out.
std::size_t HeapInUse()
{
    std::size_t used = 0;
    _HEAPINFO entry{};
    entry._pentry = nullptr;
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) used += entry._size;
    }
    return used;
}

}  // namespace ovrin::faults
