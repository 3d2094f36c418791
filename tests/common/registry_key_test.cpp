// SPDX-License-Identifier: GPL-3.0-or-later
// The key of a control's record is the plain decimal text of its number.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "common/registry_key.h"

namespace {

TEST(RegistryKey, DecimalTextOfTheNumber) {
  struct Case {
    std::int64_t control;
    const char* want;
  };
  const Case cases[] = {
      {16, "16"},
      {3, "3"},
      {0, "0"},
      {-1, "-1"},
      {100000, "100000"},  // no grouping of thousands
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  // A locale that groups digits must not change the key.
  const bool grouping = std::setlocale(LC_ALL, "en_US.UTF-8") != nullptr;
  for (const Case& c : cases) {
    EXPECT_EQ(common::RegistryKey(c.control), c.want) << "control " << c.control << (grouping ? ", en_US" : "");
  }
  std::setlocale(LC_ALL, "C");
}

}  // namespace
