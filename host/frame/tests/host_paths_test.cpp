// The file:// address of a path, which the demo verb prints.
#include <gtest/gtest.h>

#include "host/frame/host_paths.h"

namespace {

TEST(FileAddress, PercentEncodesEveryByteButTheUnreservedAndSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/me/site/index.html", "file:///home/me/site/index.html"},
      {"/a b/c", "file:///a%20b/c"},
      {"/AZaz09-._~/x", "file:///AZaz09-._~/x"},
      {"/100%/#?&+=:;,@!$'()*[]\\", "file:///100%25/%23%3F%26%2B%3D%3A%3B%2C%40%21%24%27%28%29%2A%5B%5D%5C"},
      {"/caf\xc3\xa9 \xf0\x9f\x8c\x8a", "file:///caf%C3%A9%20%F0%9F%8C%8A"},
      {"/t\tn\n\x7f", "file:///t%09n%0A%7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, FileAddress(c.first)) << c.first;
}

}  // namespace
