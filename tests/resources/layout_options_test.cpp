/*
 * Tests ReadLayoutOptions, which reads the shared [org] section of general options into a
 * LayoutOptions. OrgFixture holds a valid section and lets each test change or drop one key. It
 * writes the section with a banner line before the header and blanks around each "=" before
 * parsing it. The tests cover: flags that are true only when their number equals 1, clamping of
 * the gun slot counts and number order, stopping at the first bad key while keeping earlier
 * options, a required key missing, and the values of the shipped resource.
 */
#include "resources/layout_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quill {
namespace {

// A sane [org] section, changed one key at a time by each test.
struct OrgFixture {
  // The pairs are written in this order. The bad-key test relies on BE_Enable coming before
  // GD_Enable, and on DPILED_Status and Gun7_Num coming after it.
  std::vector<std::pair<std::string, std::string>> keys = {
      {"Web_Enable", "1"},    {"Web", "https://www.example.com/quill4410"},
      {"Web_X", "0"},         {"Web_Y", "582"},
      {"Rev_Manu_ID", "0"},   {"Rev_Pro_ID", "0"},
      {"Path", ""},           {"TR_Enable", "1"},
      {"BE_Enable", "0"},     {"GD_Enable", "0"},
      {"DPILED_Status", "1"}, {"Gun6_Num", "2"},
      {"Gun7_Num", "3"},      {"Num_Order", "1"},
  };
  // Changes the value of an existing key only; a key not in the list is ignored. It returns *this
  // for chaining.
  OrgFixture& set(const std::string& key, const std::string& value) {
    for (auto& kv : keys)
      if (kv.first == key) kv.second = value;
    return *this;
  }
  OrgFixture& drop(const std::string& key) {
    std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
    return *this;
  }
  LayoutOptionsRead read() const {
    // Blanks around "=" and a banner line before the header mirror the shipped file, so trimming
    // and line skipping are exercised on every read.
    std::string text = "//****\r\n[org]\r\n";
    for (const auto& [k, v] : keys) text += k + " = " + v + "\r\n";
    return ReadLayoutOptions(LayoutText::parse(std::string_view(text), "org"));
  }
};

TEST(ReadLayoutOptions, ReadsEveryOption) {
  const LayoutOptionsRead r = OrgFixture()
                                  .set("Web_X", "12")
                                  .set("Web_Y", "-3")
                                  .set("Rev_Manu_ID", "17")
                                  .set("Rev_Pro_ID", "34")
                                  .set("Path", "D:\\Macros\\")
                                  .set("TR_Enable", "0")
                                  .set("BE_Enable", "1")
                                  .set("GD_Enable", "1")
                                  .set("DPILED_Status", "0")
                                  .set("Gun6_Num", "1")
                                  .set("Gun7_Num", "2")
                                  .set("Num_Order", "0")
                                  .read();
  ASSERT_TRUE(r.ok()) << r.error->message();
  const LayoutOptions& o = r.options;
  EXPECT_TRUE(o.Web_Enable);
  EXPECT_EQ(o.Web, "https://www.example.com/quill4410");
  EXPECT_EQ(o.Web_X, 12);
  EXPECT_EQ(o.Web_Y, -3);
  EXPECT_EQ(o.Rev_Manu_ID, 17);
  EXPECT_EQ(o.Rev_Pro_ID, 34);
  EXPECT_EQ(o.Path, "D:\\Macros\\");
  EXPECT_FALSE(o.TR_Enable);
  EXPECT_TRUE(o.BE_Enable);
  EXPECT_TRUE(o.GD_Enable);
  EXPECT_FALSE(o.DPILED_Status);
  EXPECT_EQ(o.Gun6_Num, 1);
  EXPECT_EQ(o.Gun7_Num, 2);
  EXPECT_EQ(o.Num_Order, 0);
}

TEST(ReadLayoutOptions, FlagsAreTrueExactlyAtOne) {
  const char* flags[] = {"Web_Enable", "TR_Enable", "BE_Enable", "GD_Enable", "DPILED_Status"};
  auto flagOf = [](const LayoutOptions& o, const std::string& k) {
    if (k == "Web_Enable") return o.Web_Enable;
    if (k == "TR_Enable") return o.TR_Enable;
    if (k == "BE_Enable") return o.BE_Enable;
    if (k == "GD_Enable") return o.GD_Enable;
    return o.DPILED_Status;
  };
  // "+1" and "01" parse to 1 and so count as true. 2, -1 and 11 are valid numbers but not 1, so
  // they read as false without any error.
  const std::pair<const char*, bool> values[] = {{"1", true},  {"+1", true}, {"01", true},
                                                 {"0", false}, {"2", false}, {"-1", false},
                                                 {"11", false}};
  for (const char* flag : flags) {
    for (const auto& [value, want] : values) {
      const LayoutOptionsRead r = OrgFixture().set(flag, value).read();
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(flagOf(r.options, flag), want) << flag << "=" << value;
    }
  }
}

TEST(ReadLayoutOptions, SlotCountsAndNumberOrderAreClamped) {
  struct Case {
    const char* key;
    const char* value;
    int want;
  };
  // The cases show the clamping ranges: Gun7_Num to 1..3, Gun6_Num to 1..2 and Num_Order to 0..1.
  // For example, Gun6_Num=9 reads as 2 and Num_Order=-1 reads as 0.
  const Case cases[] = {
      {"Gun7_Num", "5", 3},   {"Gun7_Num", "0", 1},  {"Gun7_Num", "3", 3},
      {"Gun6_Num", "0", 1},   {"Gun6_Num", "9", 2},  {"Gun6_Num", "-4", 1},
      {"Num_Order", "-1", 0}, {"Num_Order", "2", 1}, {"Num_Order", "0", 0},
  };
  for (const Case& c : cases) {
    const LayoutOptionsRead r = OrgFixture().set(c.key, c.value).read();
    ASSERT_TRUE(r.ok());
    const LayoutOptions& o = r.options;
    // Selects the field that belongs to the key under test.
    const int got = std::string(c.key) == "Gun7_Num"   ? o.Gun7_Num
                    : std::string(c.key) == "Gun6_Num" ? o.Gun6_Num
                                                       : o.Num_Order;
    EXPECT_EQ(got, c.want) << c.key << "=" << c.value;
  }
}

TEST(ReadLayoutOptions, ABadKeyStopsReadingAndKeepsWhatCameBefore) {
  // GD_Enable is wrong: options before it are read, those after keep their initial values.
  const LayoutOptionsRead r = OrgFixture()
                                  .set("BE_Enable", "1")
                                  .set("GD_Enable", "yes")
                                  .set("DPILED_Status", "0")
                                  .set("Gun7_Num", "1")
                                  .read();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->kind, LayoutError::Kind::NotANumber);
  EXPECT_EQ(r.error->key, "GD_Enable");
  EXPECT_EQ(r.error->value, "yes");
  EXPECT_NE(r.error->message().find("GD_Enable"), std::string::npos);
  EXPECT_NE(r.error->message().find("yes"), std::string::npos);
  EXPECT_TRUE(r.options.BE_Enable);
  // A default-constructed LayoutOptions supplies the initial values that the options after the
  // failure must still hold.
  const LayoutOptions initial;
  EXPECT_EQ(r.options.DPILED_Status, initial.DPILED_Status);
  EXPECT_EQ(r.options.Gun7_Num, initial.Gun7_Num);
}

TEST(ReadLayoutOptions, EveryKeyMustBePresent) {
  // Each key is dropped in turn from a fresh fixture; each drop must fail as MissingKey, naming
  // that same key.
  for (const auto& [key, value] : OrgFixture().keys) {
    const LayoutOptionsRead r = OrgFixture().drop(key).read();
    ASSERT_FALSE(r.ok()) << key;
    EXPECT_EQ(r.error->kind, LayoutError::Kind::MissingKey);
    EXPECT_EQ(r.error->key, key);
  }
  // Web and Path are text: any value reads, even one that is not a number.
  EXPECT_TRUE(OrgFixture().set("Web", "not a number").set("Path", "").read().ok());
}

// This overload reads the resource shipped with the program rather than a given text.
TEST(ReadLayoutOptions, TheShippedResource) {
  const LayoutOptionsRead r = ReadLayoutOptions();
  ASSERT_TRUE(r.ok()) << r.error->message();
  const LayoutOptions& o = r.options;
  EXPECT_TRUE(o.Web_Enable);
  EXPECT_EQ(o.Web.rfind("https://", 0), 0u) << o.Web;
  EXPECT_EQ(o.Web_X, 0);
  EXPECT_EQ(o.Web_Y, 582);
  EXPECT_EQ(o.Rev_Manu_ID, 0);
  EXPECT_EQ(o.Rev_Pro_ID, 0);
  EXPECT_EQ(o.Path, "");
  EXPECT_TRUE(o.TR_Enable);
  EXPECT_FALSE(o.BE_Enable);
  EXPECT_FALSE(o.GD_Enable);
  EXPECT_TRUE(o.DPILED_Status);
  EXPECT_EQ(o.Gun6_Num, 2);
  EXPECT_EQ(o.Gun7_Num, 3);
  EXPECT_EQ(o.Num_Order, 1);
}

}  // namespace
}  // namespace quill
