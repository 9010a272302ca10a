// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <vector>

namespace ovrin {

// One key the reader typed during a swipe.
struct KeyRecord {
    char32_t character = 0;            // the character typed; 0 for a CR
    bool cr = false;                   // Return, Enter or Ctrl+M
    std::chrono::milliseconds time{};  // since the capture started

    friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

// Overwrites what a buffer held before it goes: a swipe is card data. The volatile writes keep
// the compiler from dropping stores to memory that is about to be freed.
template <typename T>
void Wipe(std::span<T> buffer)
{
    auto* bytes = reinterpret_cast<volatile unsigned char*>(buffer.data());
    for (std::size_t i = 0; i < buffer.size_bytes(); ++i) bytes[i] = 0;
}

inline void Wipe(std::vector<KeyRecord>& keys)
{
    Wipe(std::span<KeyRecord>(keys));
    keys.clear();
}

template <typename Char>
void Wipe(std::basic_string<Char>& text)
{
    Wipe(std::span<Char>(text.data(), text.size()));
    text.clear();
}

// Holds a buffer of card data and wipes it on every way out of a scope.
template <typename Buffer>
class WipeOnExit {
public:
    explicit WipeOnExit(Buffer& buffer) : m_buffer(buffer) {}
    ~WipeOnExit() { Wipe(m_buffer); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    Buffer& m_buffer;
};

}  // namespace ovrin
