// SPDX-License-Identifier: MIT
#include "controls/SkinToolTip.h"

namespace ovrin {

void CSkinToolTip::Create(QWidget* owner)
{
    m_pOwner = owner;
}

bool CSkinToolTip::RelayEvent(QEvent* /*event*/)
{
    return false;
}

void CSkinToolTip::Destroy()
{
    m_pOwner = nullptr;
    m_bActive = false;
}

}  // namespace ovrin
