// Every message id that the account, password and log-on code shows exists in
// the resource module.
#include <gtest/gtest.h>

#include "core/Str.h"

TEST(SecurityStrings, AllIdsExist) {
  std::vector<unsigned> ids = {1980, 3590, 3659, 3661, 3662, 3663, 3670, 3671, 3672, 3673, 3688, 3763};
  for (unsigned id = 3691; id <= 3723; ++id) ids.push_back(id);
  for (unsigned id : {10622u, 10623u, 10626u, 10627u, 10628u, 10629u}) ids.push_back(id);
  for (unsigned id : ids) EXPECT_FALSE(CStr(id).IsEmpty()) << id;
  EXPECT_EQ(CStr(3672u).Std(), u"Administrator %s\\%s logged on.");
}
