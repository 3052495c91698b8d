#include "server/open_documents.h"

#include <gtest/gtest.h>

namespace mkromcalls::server {
namespace {

TEST(OpenDocuments, ChangesApplyAsTheClientSendsThem) {
  OpenDocuments documents;
  const std::string uri = "file:///a.asm";
  documents.open(uri, "\tjsr tios::Dr\r\n; \xF0\x9F\x98\x80 x\n", 1);
  // Typing at the end of a name.
  ASSERT_TRUE(documents.change(uri, {0, 13}, {0, 13}, "awStr",
                               PositionEncoding::kUtf16));
  EXPECT_EQ(documents.find(uri)->text,
            "\tjsr tios::DrawStr\r\n; \xF0\x9F\x98\x80 x\n");
  // Past the emoji's surrogate pair, in UTF-16; and across a line end.
  ASSERT_TRUE(
      documents.change(uri, {1, 4}, {1, 6}, "y", PositionEncoding::kUtf16));
  EXPECT_EQ(documents.find(uri)->text,
            "\tjsr tios::DrawStr\r\n; \xF0\x9F\x98\x80y\n");
  ASSERT_TRUE(
      documents.change(uri, {0, 18}, {1, 2}, " ", PositionEncoding::kUtf16));
  EXPECT_EQ(documents.find(uri)->text,
            "\tjsr tios::DrawStr \xF0\x9F\x98\x80y\n");
  EXPECT_EQ(documents.find(uri)->lines.line_count(), 2u);
  // The same place counted in bytes.
  ASSERT_TRUE(
      documents.change(uri, {0, 23}, {0, 24}, "z", PositionEncoding::kUtf8));
  EXPECT_EQ(documents.find(uri)->text,
            "\tjsr tios::DrawStr \xF0\x9F\x98\x80z\n");
  // An end before its start inserts at the start.
  ASSERT_TRUE(
      documents.change(uri, {0, 1}, {0, 0}, "!", PositionEncoding::kUtf16));
  EXPECT_EQ(documents.find(uri)->text.substr(0, 3), "\t!j");
  ASSERT_TRUE(documents.replace(uri, "whole"));
  EXPECT_EQ(documents.find(uri)->text, "whole");
  documents.set_version(uri, 7);
  EXPECT_EQ(documents.find(uri)->version, 7);
  documents.close(uri);
  EXPECT_EQ(documents.find(uri), nullptr);
  EXPECT_FALSE(documents.replace(uri, "x"));
  EXPECT_FALSE(documents.change(uri, {}, {}, "x", PositionEncoding::kUtf16));
}

}  // namespace
}  // namespace mkromcalls::server
