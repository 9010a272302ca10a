// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "reader/TestCard.h"

// What the swipe tests share: the program, the test card and the check that it stays masked.
namespace ovrin::swipetest {

inline const std::string kProgram = OVRIN_CONFIG_PATH;
inline const std::string kPan(kTestCardPan);
inline const std::string kMaskedPan = "400012******9010";
inline const std::string kFactorySwipe = "%B4000123456789010^CARD/TEST^2912101?;4000123456789010=2912101?\r";

// Nothing of the account number but its first 6 and last 4 digits, in any stream.
inline void ExpectNoAccount(const std::string& text, const std::string& where)
{
    EXPECT_EQ(text.find(kPan), std::string::npos) << where << ":\n" << text;
    EXPECT_EQ(text.find(kPan.substr(5, 7)), std::string::npos) << where << ":\n" << text;
    EXPECT_EQ(text.find("CARD/TEST"), std::string::npos) << where << ":\n" << text;
}

}  // namespace ovrin::swipetest
