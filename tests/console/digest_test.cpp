/*
 * Checks MD5 hashing and the digest response built on it against fixed results. DigestSelfTest
 * puts the same calculation in a dialog, so its text is compared with a direct DigestResponse
 * call, first without digest.ini and then with it. The remaining tests cover the bit string of a
 * character and the calculator window file.
 */
#include <gtest/gtest.h>

#include "digest.h"
#include "test_host.h"

namespace vor {
namespace {

TEST(Digest, Md5OfTheRfc1321Examples) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The explicit length keeps the zero byte and the x after it; a plain literal would end at the
  // zero.
  EXPECT_EQ(Md5Hex(std::string("\xe9\0x", 3)), "9eaaa56a9e243e175fa3d15b5bd09661");
}

TEST(Digest, ResponseOfTheRfc2617Example) {
  EXPECT_EQ(DigestResponse("dcd98b7102dd2f0e8b11d0f600bfb0c093", "0a4f113b", "00000001", "auth",
                           "Mufasa", "Circle Of Life", "testrealm@host.com", "GET",
                           "/dir/index.html"),
            "6629fae49393a05397450978507c4ef1");
}

TEST(Digest, SelfTestShowsTheResponseForTheConfiguredAccount) {
  test::TestHost t;
  DigestSelfTest(t.host);
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text,
            DigestResponse("Wk5QcXRzdkJuaGx5Ym9hcGVxdWltYXJ0c2Vsa29uZGF2aXJ0ZWxpbm9kYQ==",
                           "5f0e2d9a41c7b8e3906a1fd4c2e7b509", "00000001", "auth", "[username]",
                           "[password]", "[realm]", "PROPFIND", "/cgi-bin/hmdata"));

  // Keys match in either case, and the realm, which the file does not give, keeps its default.
  t.temp.Write("digest.ini", "user=alice\r\nPASSWORD=s3cret\r\n");
  DigestSelfTest(t.host);
  ASSERT_EQ(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[1].text,
            DigestResponse("Wk5QcXRzdkJuaGx5Ym9hcGVxdWltYXJ0c2Vsa29uZGF2aXJ0ZWxpbm9kYQ==",
                           "5f0e2d9a41c7b8e3906a1fd4c2e7b509", "00000001", "auth", "alice",
                           "s3cret", "[realm]", "PROPFIND", "/cgi-bin/hmdata"));
  EXPECT_EQ(t.dialogs.shown[1].text.size(), 32u);
}

TEST(Digest, CharToBitString) {
  std::string picture = "junk";
  CharToBitString("A", picture);
  // The picture is replaced and padded to 21 digits: 65 is 1000001, seven digits after 14 zeros.
  EXPECT_EQ(picture, std::string(14, '0') + "1000001");
  CharToBitString("", picture);
  EXPECT_EQ(picture, std::string(21, '0'));
  CharToBitString("\xff", picture);
  EXPECT_EQ(picture, std::string(13, '0') + "11111111");
}

TEST(Digest, CalculatorWindowFileKeepsNoPassword) {
  test::TestHost t;
  t.Run("BBS@USERNAME bob secret");
  ASSERT_TRUE(SaveCalculatorWindowFile(t.host));
  EXPECT_EQ(t.temp.Read("TISET.WND"), " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\nBBS@USERNAME bob\r\n");
  t.host.state.currentFolder = t.temp.path() / "missing";
  EXPECT_FALSE(SaveCalculatorWindowFile(t.host));
}

}  // namespace
}  // namespace vor
