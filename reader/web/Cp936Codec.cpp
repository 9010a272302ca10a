// SPDX-License-Identifier: MIT
// Web: the browser's libc decodes GBK but cannot encode it, so both directions go through the
// table made from iconv at build time.
#include "reader/Cp936Codec.h"

#include "reader/web/table/Cp936Table.h"

namespace ovrin {

struct Cp936Codec::State {
    Direction direction;
};

Cp936Codec::Cp936Codec(Direction direction) : m_state(std::make_unique<State>(State{direction})) {}

Cp936Codec::~Cp936Codec() = default;

bool Cp936Codec::Convert(std::string_view in, std::string& out)
{
    return m_state->direction == Direction::FromUtf8 ? cp936::FromUtf8(in, out) : cp936::ToUtf8(in, out);
}

}  // namespace ovrin
