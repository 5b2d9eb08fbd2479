/*
 * Tests the reader that turns a per-language layout section into typed entries and stored values,
 * checked against a key list rebuilt here by hand. LayoutFixture writes that list out as a
 * complete section with a distinct number per key. Each test changes or drops single keys, parses
 * the text with LayoutText::parse, and passes it to ReadLanguageLayout or ReadDialogLayout. It
 * then checks the entries, the stored values and the first error reported. The last group loads
 * the shipped resources by language number and checks that every key is there and numeric, the
 * byte format, the page bounds and the rows that tell the languages apart.
 */
#include "resources/layout_language.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_store.hpp"

namespace quill {
namespace {

// Every key of a per-language layout, written out here in the documented order, independently of
// the reader's own table, so that a key dropped or moved in either shows up.
std::vector<std::string> documentedKeyList() {
  // Four small builders append to k in call order, so the order of the calls below is the
  // documented order that the reader's table must match.
  std::vector<std::string> k;
  auto one = [&](const std::string& s) { k.push_back(s); };
  // Each colour is three keys: rgb("Color_A") appends Color_A_R, Color_A_G and Color_A_B.
  auto rgb = [&](const std::string& s) {
    for (const char* c : {"_R", "_G", "_B"}) k.push_back(s + c);
  };
  // Appends the stem followed by each suffix in turn: with("P1_", {"X", "Y"}) gives P1_X then
  // P1_Y.
  auto with = [&](const std::string& stem, std::initializer_list<const char*> parts) {
    for (const char* p : parts) k.push_back(stem + p);
  };
  auto n = [](int i) { return std::to_string(i); };

  one("Size_A");
  rgb("Color_A");
  // The buttons are listed as A2, A3, A5, A4, A6 and not in numeric order; the order test below
  // compares position by position, so this order is what is being checked.
  for (const char* b : {"Btn_A2_", "Btn_A3_", "Btn_A5_", "Btn_A4_", "Btn_A6_"})
    with(b, {"Enable", "X", "Y"});
  one("Size_B");
  rgb("Color_B");
  one("Btn_Space_F");
  one("Btn_Space_B");
  for (const char* b : {"Btn_B1_", "Btn_B2_", "Btn_B3_", "Btn_B4_", "Btn_B5_", "Btn_B11_",
                        "Btn_B12_", "Btn_B6_", "Btn_B7_", "Btn_B8_", "Btn_B9_", "Btn_B10_"})
    with(b, {"Enable", "X", "Y"});
  one("Size_C");
  rgb("Color_C");
  with("P1_", {"X", "Y"});
  // Key1 to Key12 with Enable, X and Y make 36 keys; the ComboKey loop below adds 24 more.
  for (int i = 1; i <= 12; ++i) with("Key" + n(i) + "_", {"Enable", "X", "Y"});
  for (int i = 1; i <= 8; ++i) with("ComboKey" + n(i) + "_", {"Enable", "X", "Y"});
  one("Size_G");
  for (const char* c : {"Color_G", "Color_G_Back", "Color_G_Border", "Color_G_SF", "Color_G_SP"})
    rgb(c);
  one("M_L_W");
  one("SP_L_W");
  one("O_L_W");
  one("Size_D");
  for (const char* c :
       {"Color_D_Selected", "Color_D_notSelected", "Color_D_Back", "Color_D_Border"})
    rgb(c);
  with("P2_", {"X", "Y"});
  for (int f = 1; f <= 3; ++f)
    for (const char* p : {"Cnt_", "Delay_", "Continue_"}) with("FK" + n(f) + p, {"X", "Y"});
  for (int r = 1; r <= 4; ++r) with("Rep" + n(r) + "_", {"X", "Y"});
  with("Spd_", {"X", "Y", "D"});
  with("IsControl_", {"X", "Y"});
  with("DbSpd_", {"X", "Y", "D"});
  with("ScrSpd_", {"X", "Y", "D"});
  with("IsScreen_", {"X", "Y"});
  one("DPI_Orientation");
  for (int d = 1; d <= 8; ++d) {
    const std::string s = "DPI" + n(d);
    // Each suffix is joined directly to "DPIn", so for d = 3 the keys are DPI3_Color_X through
    // DPI3_Steps_D: 11 keys for each of the 8 groups, 88 in all.
    with(s, {"_Color_X", "_Color_Y", "_Check_X", "_Check_Y", "_X", "_Y", "_Value_X", "_Value_Y",
             "_Steps_X", "_Steps_Y", "_Steps_D"});
  }
  with("AIMDPI", {"_X", "_Y", "_Value_X", "_Value_Y", "_Steps_X", "_Steps_Y", "_Steps_D"});
  one("Size_E");
  rgb("Color_E");
  with("P3_", {"X", "Y"});
  with("StepTime_", {"X", "Y", "D"});
  for (int m = 1; m <= 7; ++m) with("LEDMode" + n(m) + "_", {"X", "Y"});
  with("LED3Control_", {"X", "Y"});
  with("LED6Control_", {"X", "Y"});
  one("Size_F");
  for (const char* c :
       {"Color_F", "Color_F_LBack", "Color_F_LBorder", "Color_F_Font", "Color_F_Back"})
    rgb(c);
  with("P4_", {"X", "Y"});
  for (const char* b : {"PCMacroName_", "MseMacroName_", "MacroContent_"})
    with(b, {"X", "Y", "H", "W"});
  one("MacroNameHeight");
  with("BtnNew_", {"X", "Y"});
  with("BtnStart_", {"X", "Y"});
  with("DelayTime_", {"X", "Y"});
  with("RecDelay_", {"X", "Y", "H"});
  with("DelayEdit_", {"X", "Y"});
  with("Insert_", {"X", "Y"});
  with("InsertList_", {"X", "Y"});
  with("InsertRecDelay_", {"X", "Y", "H"});
  for (const char* b : {"InsertDelayEdit_", "InsertAxisEdit_", "InsertBtnStart_", "InsertBtnOK_",
                        "InsertBtnCancel_"})
    with(b, {"X", "Y"});
  one("Size_I");
  rgb("Color_I");
  for (const char* b : {"P5_", "lbl_BINPath_", "lbl_LoadBin_", "Btn_LoadBin_", "Btn_Program_"})
    with(b, {"X", "Y"});
  one("Size_J");
  for (const char* c : {"Color_J", "Color_J_Font", "Color_J_Back", "Color_J_Border"}) rgb(c);
  with("P6_", {"X", "Y"});
  for (int g = 1; g <= 7; ++g) with("Fire" + n(g) + "_", {"X", "Y"});
  for (int g = 1; g <= 5; ++g) with("GunMode" + n(g) + "_", {"X", "Y"});
  with("IsHasLK_", {"X", "Y"});
  // An '@' in a stem marks where the slot number goes, and a stem without one takes the number at
  // its end. For p = 2, "FireX@_Offset" becomes FireX2_Offset_X and FireX2_Offset_Y, and "FireCnt"
  // becomes FireCnt2_X and FireCnt2_Y.
  for (const char* stem :
       {"FireCnt", "FireX", "FireX@_Offset", "FireY", "FireY@_Offset", "FireTime", "FireColor"}) {
    for (int p = 1; p <= 3; ++p) {
      std::string s = stem;
      const auto at = s.find('@');
      if (at == std::string::npos)
        s += n(p);
      else
        s.replace(at, 1, n(p));
      with(s + "_", {"X", "Y"});
    }
  }
  with("FireConfirm_", {"X", "Y"});
  with("FireCancel_", {"X", "Y"});
  // Dialog families.
  one("Size_K");
  rgb("Color_K");
  rgb("Color_K_AK");
  // The dialog keys are written out whole rather than built from stems with suffixes.
  for (const char* s : {"AKT_X", "AKT_Y", "AKC_X", "AKC_Y", "AKC_W", "MK_C_X", "MK_C_Y", "MK_S_X",
                        "MK_S_Y", "MK_A_X", "MK_A_Y", "MK_W_X", "MK_W_Y", "AK_Cfm_X", "AK_Cfm_Y",
                        "AK_Clear_X", "AK_Clear_Y", "AK_Close_X", "AK_Close_Y"})
    one(s);
  one("Size_L");
  rgb("Color_L");
  rgb("Color_L_MN");
  for (const char* s : {"MNT_X", "MNT_Y", "MNC_X", "MNC_Y", "MNC_W", "MN_Cfm_X", "MN_Cfm_Y",
                        "MN_Clear_X", "MN_Clear_Y", "MN_Close_X", "MN_Close_Y"})
    one(s);
  // The dialog families K and L are appended last; the test that erases from Size_K to the end
  // depends on that.
  return k;
}

// A complete, valid section: every documented key with a distinct number, every Enable 1.
struct LayoutFixture {
  // Pairs are kept in documented order because text() writes them in this order and the reader
  // stops at the first missing or bad key.
  std::vector<std::pair<std::string, std::string>> keys;
  LayoutFixture() {
    // Only non-Enable keys consume a number, so Size_A=1, Color_A_R=2, Color_A_G=3 and so on,
    // while every Enable is 1. Because each number is unique, number() can tell which key's value
    // landed in which field, and a swap between keys would fail.
    int v = 1;
    for (const std::string& k : documentedKeyList())
      keys.emplace_back(k, k.ends_with("_Enable") ? "1" : std::to_string(v++));
  }
  // Changes every pair with this key. A key that is not in the list is left out silently rather
  // than added. It returns *this so calls chain.
  LayoutFixture& set(const std::string& key, const std::string& value) {
    for (auto& kv : keys)
      if (kv.first == key) kv.second = value;
    return *this;
  }
  // Removes the key entirely, which the reader sees as a missing key rather than an empty value.
  LayoutFixture& drop(const std::string& key) {
    std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
    return *this;
  }
  // Returns -999 for an absent key. That matches no fixture number, since they all start from 1,
  // so a field read from a dropped key cannot compare equal by accident.
  int number(const std::string& key) const {
    for (const auto& kv : keys)
      if (kv.first == key) return std::stoi(kv.second);
    return -999;
  }
  LayoutText text(int language = 1) const {
    // The section header is "[orgN]" followed by a banner line. Lines end in CR LF as in the
    // shipped files, and the text is parsed under the same "orgN" name the reader will look up.
    std::string t = "[org" + std::to_string(language) + "]\r\n//****\r\n";
    for (const auto& [k, v] : keys) t += k + "=" + v + "\r\n";
    return LayoutText::parse(std::string_view(t), "org" + std::to_string(language));
  }
};

// Guards the reader's own key table against the hand-written list above.
TEST(LayoutKeyList, MatchesTheDocumentedOrder) {
  const std::vector<std::string> documented = documentedKeyList();
  const std::vector<std::string> read = layoutKeyList();
  // The sizes are asserted first so the loop below never indexes past the end of either list.
  ASSERT_EQ(read.size(), documented.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], documented[i]) << "at " << i;
}

TEST(ReadLanguageLayout, ReadsEveryEntryOfFamiliesAToJ) {
  const LayoutFixture fx;
  // The text is built for language 2 so its [org2] section is the one the reader looks for.
  const LanguageLayout l = ReadLanguageLayout(fx.text(2), 2);
  ASSERT_TRUE(l.ok()) << l.error->message();
  EXPECT_EQ(l.language, 2);
  // Each documented key, outside the dialog families, lands in its entry's field.
  int checked = 0;
  for (const LayoutEntry& e : l.entries) {
    EXPECT_NE(e.spec->family, LayoutFamily::K);
    EXPECT_NE(e.spec->family, LayoutFamily::L);
    const std::string& s = e.name();
    // The kind decides which keys an entry was read from. FontSize and Value take the single key
    // named by the entry, and Colour takes its _R, _G and _B keys. Bounds adds _H and _W and then
    // falls through to the positional checks that every other kind shares.
    switch (e.spec->kind) {
      case LayoutEntryKind::FontSize:
      case LayoutEntryKind::Value:
        EXPECT_EQ(e.value, fx.number(s)) << s;
        break;
      case LayoutEntryKind::Colour:
        EXPECT_EQ(e.colour,
                  (LayoutColour{fx.number(s + "_R"), fx.number(s + "_G"), fx.number(s + "_B")}))
            << s;
        break;
      case LayoutEntryKind::Bounds:
        EXPECT_EQ(e.h, fx.number(s + "_H")) << s;
        EXPECT_EQ(e.w, fx.number(s + "_W")) << s;
        [[fallthrough]];
      default:
        EXPECT_EQ(e.x, fx.number(s + "_X")) << s;
        EXPECT_EQ(e.y, fx.number(s + "_Y")) << s;
        // Only Slider entries carry a D value, only Rows entries an H value, and only Button
        // entries an enabled flag, which the fixture sets to 1 everywhere.
        if (e.spec->kind == LayoutEntryKind::Slider) {
          EXPECT_EQ(e.d, fx.number(s + "_D")) << s;
        }
        if (e.spec->kind == LayoutEntryKind::Rows) {
          EXPECT_EQ(e.h, fx.number(s + "_H")) << s;
        }
        if (e.spec->kind == LayoutEntryKind::Button) {
          EXPECT_TRUE(e.enabled) << s;
        }
    }
    ++checked;
  }
  // Counting the specs outside K and L and comparing them with the entries seen proves that no
  // window entry was skipped or read twice.
  std::size_t documentedEntries = 0;
  for (const LayoutEntrySpec& spec : layoutEntrySpecs())
    if (spec.family != LayoutFamily::K && spec.family != LayoutFamily::L) ++documentedEntries;
  EXPECT_EQ(static_cast<std::size_t>(checked), documentedEntries);
  // The dialog keys are not part of the window's layout: their absence changes nothing.
  LayoutFixture noDialogs;
  // Cuts the list from Size_K to its end, which removes both dialog families because they are the
  // last keys of the documented list.
  const auto firstDialogKey = std::find_if(noDialogs.keys.begin(), noDialogs.keys.end(),
                                           [](const auto& kv) { return kv.first == "Size_K"; });
  ASSERT_NE(firstDialogKey, noDialogs.keys.end());
  noDialogs.keys.erase(firstDialogKey, noDialogs.keys.end());
  // Read as language 1, the default of text().
  EXPECT_TRUE(ReadLanguageLayout(noDialogs.text(), 1).ok());
}

TEST(ReadLanguageLayout, HiddenButtonsNeedNoPosition) {
  // Enable=0 with both position keys dropped must still read cleanly: a hidden button's X and Y
  // are not required.
  const LanguageLayout l = ReadLanguageLayout(
      LayoutFixture().set("Btn_B4_Enable", "0").drop("Btn_B4_X").drop("Btn_B4_Y").text(), 1);
  ASSERT_TRUE(l.ok()) << l.error->message();
  const LayoutEntry* adv = l.find("Btn_B4");
  ASSERT_NE(adv, nullptr);
  EXPECT_FALSE(adv->enabled);
  // The entry Btn_B4 is tied to the control named "Adv", so the spec links each layout name to a
  // control.
  EXPECT_EQ(adv->spec->control, "Adv");
  // Enable other than exactly 1 hides too; a shown button must have its position.
  EXPECT_FALSE(ReadLanguageLayout(LayoutFixture().set("Btn_A2_Enable", "2").text(), 1)
                   .find("Btn_A2")
                   ->enabled);
  // With Enable left at 1, dropping only X is an error, and the error names exactly the missing
  // key.
  const LanguageLayout missing = ReadLanguageLayout(LayoutFixture().drop("Btn_B4_X").text(), 1);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error->key, "Btn_B4_X");
}

TEST(ReadLanguageLayout, TrailingBlankAfterEnableStillShows) {
  // Written by hand with a trailing blank after Enable and blanks around "=" in Btn_A2_X, to show
  // that both are trimmed before the number is read.
  std::string t =
      "[org1]\r\nSize_A=11\r\nColor_A_R=1\r\nColor_A_G=2\r\nColor_A_B=3\r\n"
      "Btn_A2_Enable=1 \r\nBtn_A2_X = 5 \r\nBtn_A2_Y=6\r\n";
  // Only the first entries are present, so everything from Btn_A3_Enable onward is missing.
  const LanguageLayout l = ReadLanguageLayout(LayoutText::parse(std::string_view(t), "org1"), 1);
  const LayoutEntry* confirm = l.find("Btn_A2");
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->enabled);
  EXPECT_EQ(confirm->x, 5);
  EXPECT_EQ(confirm->y, 6);
  // The next entry is missing: reading stopped there, naming it.
  ASSERT_FALSE(l.ok());
  // Btn_A3_Enable is the first key after Btn_A2 in documented order, so it is the one reported as
  // missing.
  EXPECT_EQ(l.error->key, "Btn_A3_Enable");
}

TEST(ReadLanguageLayout, StopsAtTheFirstBadKeyKeepingEverythingBefore) {
  const LanguageLayout l = ReadLanguageLayout(
      LayoutFixture().set("DPI3_Value_Y", "4O").set("MacroNameHeight", "33").text(), 1);
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.error->kind, LayoutError::Kind::NotANumber);
  EXPECT_EQ(l.error->key, "DPI3_Value_Y");
  EXPECT_EQ(l.error->value, "4O");
  EXPECT_NE(l.error->message().find("DPI3_Value_Y"), std::string::npos);
  EXPECT_NE(l.error->message().find("4O"), std::string::npos);
  // Everything up to DPI3_Check is there, DPI3_Value and what follows is not.
  EXPECT_NE(l.find("DPI3"), nullptr);
  EXPECT_EQ(l.find("DPI3_Value"), nullptr);
  EXPECT_EQ(l.find("DPI3_Steps"), nullptr);
  EXPECT_EQ(l.find("Size_E"), nullptr);
  ASSERT_FALSE(l.entries.empty());
  // The DPI3 keys run _Color, _Check, plain _X/_Y, then _Value. The plain DPI3 entry is therefore
  // the last complete one. DPI3_Value, whose X was read before Y failed, is not kept at all.
  EXPECT_EQ(l.entries.back().name(), "DPI3");
  // A stored value after the failure keeps its initial value.
  EXPECT_EQ(l.stored.MacroNameHeight, LayoutStoredValues{}.MacroNameHeight);
}

TEST(ReadLanguageLayout, StoresTheValuesOtherPartsRead) {
  // Covers Enable values 0, 1 and 2 for stored flags. It also covers a number, an orientation, and
  // two colours and a size from different families.
  const LanguageLayout l = ReadLanguageLayout(LayoutFixture()
                                                  .set("Btn_B2_Enable", "0")
                                                  .set("Btn_B3_Enable", "1")
                                                  .set("ComboKey8_Enable", "2")
                                                  .set("MacroNameHeight", "24")
                                                  .set("DPI_Orientation", "2")
                                                  .set("Color_D_Selected_R", "30")
                                                  .set("Color_D_Selected_G", "160")
                                                  .set("Color_D_Selected_B", "230")
                                                  .set("Size_G", "13")
                                                  .set("Color_G_Border_R", "7")
                                                  .set("Color_G_Border_G", "8")
                                                  .set("Color_G_Border_B", "9")
                                                  .text(),
                                              1);
  ASSERT_TRUE(l.ok());
  const LayoutStoredValues& s = l.stored;
  EXPECT_FALSE(s.Btn_B2_Enable);
  EXPECT_TRUE(s.Btn_B3_Enable);
  // ComboKey8_Enable=2 reads as false: only exactly 1 counts as shown.
  EXPECT_FALSE(s.ComboKey8_Enable);
  EXPECT_EQ(s.MacroNameHeight, 24);
  EXPECT_EQ(s.DPI_Orientation, 2);
  // value() packs R + 256·G + 65536·B: 30 + 40960 + 15073280 = 15114270.
  EXPECT_EQ(s.Color_D_Selected.value(), 30u + 256u * 160u + 65536u * 230u);
  EXPECT_EQ(s.Size_G, 13);
  EXPECT_EQ(s.Color_G_Border, (LayoutColour{7, 8, 9}));
  // A fresh fixture supplies the untouched numbers for the colours that were not set above.
  const LayoutFixture fx;
  auto colourOf = [&](const std::string& n) {
    return LayoutColour{fx.number(n + "_R"), fx.number(n + "_G"), fx.number(n + "_B")};
  };
  EXPECT_EQ(s.Color_D_notSelected, colourOf("Color_D_notSelected"));
  EXPECT_EQ(s.Color_F, colourOf("Color_F"));
  EXPECT_EQ(s.Color_F_LBack, colourOf("Color_F_LBack"));
  EXPECT_EQ(s.Color_F_Font, colourOf("Color_F_Font"));
  EXPECT_EQ(s.Color_F_Back, colourOf("Color_F_Back"));
  EXPECT_EQ(s.Color_G, colourOf("Color_G"));
  EXPECT_EQ(s.Color_G_Back, colourOf("Color_G_Back"));
  EXPECT_EQ(s.Color_G_SF, colourOf("Color_G_SF"));
  EXPECT_EQ(s.Color_G_SP, colourOf("Color_G_SP"));
  // In the default fixture every Enable is 1, so the same flag is true there.
  EXPECT_TRUE(ReadLanguageLayout(LayoutFixture().text(), 1).stored.ComboKey8_Enable);
}

TEST(LayoutColour, ValueAndOutOfRangeComponents) {
  EXPECT_EQ((LayoutColour{255, 255, 255}.value()), 0xFFFFFFu);
  EXPECT_EQ((LayoutColour{1, 2, 3}.value()), 1u + 2u * 256u + 3u * 65536u);
  // Components are clamped to 0..255 before packing: -5 becomes 0 and 300 becomes 255, giving
  // 255·256 = 65280.
  EXPECT_EQ((LayoutColour{-5, 300, 0}.value()), 0u + 255u * 256u);
}

TEST(ReadLanguageLayout, KeyEntriesPlaceTheirLabels) {
  // Entries 1 to 9 are transposed as a 3×3 grid, with entry k mapped to ((k−1) mod 3)·3 + (k−1)/3
  // + 1. For example k = 2 gives 4 and k = 4 gives 2. Entries 10 to 12 map to themselves.
  const int want[] = {1, 4, 7, 2, 5, 8, 3, 6, 9, 10, 11, 12};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(keyLabelForEntry(k), want[k - 1]) << k;
  // Any entry number outside 1..12 yields 0.
  EXPECT_EQ(keyLabelForEntry(0), 0);
  EXPECT_EQ(keyLabelForEntry(13), 0);
  const LanguageLayout l = ReadLanguageLayout(LayoutFixture().text(), 1);
  // The spec's control names follow the same transposition, so entry Key2 drives control Key4 and
  // the reverse.
  EXPECT_EQ(l.find("Key2")->spec->control, "Key4");
  EXPECT_EQ(l.find("Key4")->spec->control, "Key2");
  EXPECT_EQ(l.find("Key10")->spec->control, "Key10");
}

TEST(ReadDialogLayout, ReadsOnlyItsFamily) {
  // A broken key of family L does not disturb family K, and the reverse.
  const LayoutFixture fx = LayoutFixture().set("MNC_W", "wide").drop("AK_Close_Y");
  const LanguageLayout k = ReadDialogLayout(fx.text(3), 3, LayoutFamily::K);
  ASSERT_FALSE(k.ok());
  EXPECT_EQ(k.error->key, "AK_Close_Y");
  ASSERT_FALSE(k.entries.empty());
  EXPECT_EQ(k.entries.front().name(), "Size_K");
  // AKC's W key is read as the entry's width, so keys of family K before the fault were kept.
  EXPECT_EQ(k.find("AKC")->w, fx.number("AKC_W"));
  const LanguageLayout l = ReadDialogLayout(fx.text(3), 3, LayoutFamily::L);
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.error->key, "MNC_W");
  EXPECT_EQ(l.error->value, "wide");
  // An untouched fixture shows family L reads cleanly when nothing in it is broken.
  EXPECT_TRUE(ReadDialogLayout(LayoutFixture().text(3), 3, LayoutFamily::L).ok());
  // Asking for family D as a dialog gives no entries.
  EXPECT_TRUE(ReadDialogLayout(fx.text(3), 3, LayoutFamily::D).entries.empty());
}

TEST(ReadLanguageLayout, WrongSectionOrResourceIsAnError) {
  // Reading the text as language 2 looks up [org2], so the very first key, Size_A, is reported
  // missing and nothing is read.
  const LanguageLayout l = ReadLanguageLayout(LayoutFixture().text(1), 2);  // [org1] read as 2
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.error->kind, LayoutError::Kind::MissingKey);
  EXPECT_EQ(l.error->key, "Size_A");
  EXPECT_TRUE(l.entries.empty());
  // This overload loads the resource by language number itself; with no "org4" resource the error
  // kind is MissingResource and its message names the resource.
  const LanguageLayout none = ReadLanguageLayout(4);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error->kind, LayoutError::Kind::MissingResource);
  EXPECT_NE(none.error->message().find("org4"), std::string::npos);
}

// --- the shipped resources ---------------------------------------------------------------------

TEST(ShippedLayouts, EveryKeyIsPresentAndNumericInEveryLanguage) {
  // The key lookups here go straight to the parsed text, bypassing the reader, so every missing or
  // non-numeric key is collected rather than only the first.
  const std::vector<std::string> keys = documentedKeyList();
  for (int language = 1; language <= 3; ++language) {
    const std::string name = languageLayoutName(language);
    const auto text = loadLayoutText(name);
    ASSERT_TRUE(text) << name;
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
      const auto v = text->value(name, key);
      if (!v || !parseLayoutInt(*v)) missing.push_back(key);
    }
    EXPECT_TRUE(missing.empty()) << name << ": " << missing.size() << " keys missing or not "
                                 << "numeric, first " << (missing.empty() ? "" : missing[0]);
    // Nothing beyond the documented keys, so a misspelt key cannot hide.
    EXPECT_EQ(text->keys(name).size(), keys.size()) << name;
    // The shipped file is what the program reads: every family, both dialogs.
    EXPECT_TRUE(ReadLanguageLayout(language).ok()) << name;
    EXPECT_TRUE(ReadDialogLayout(language, LayoutFamily::K).ok()) << name;
    EXPECT_TRUE(ReadDialogLayout(language, LayoutFamily::L).ok()) << name;
  }
}

TEST(ShippedLayouts, AreCrLfEightBitText) {
  // Checks the shared options resource "org" as well as the three language resources.
  for (const char* name : {"org", "org1", "org2", "org3"}) {
    const auto bytes = findResource(name);
    ASSERT_TRUE(bytes) << name;
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < bytes->size(); ++i) {
      const std::uint8_t c = (*bytes)[i];
      EXPECT_NE(c, 0) << name << " holds a NUL byte: not 8-bit text";
      if (c == '\n') {
        ++lineEnds;
        // The i > 0 test keeps a LF at the very start from reading before the buffer.
        EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << name << ": LF without CR at " << i;
      }
      // Stops at the first NUL so one bad file reports one failure, not one per byte after it.
      if (c == 0) break;
    }
    // More than 10 line ends shows the file was really split into CR LF lines.
    EXPECT_GT(lineEnds, 10u) << name;
  }
}

// Controls a language shows must lie on the page, and the language buttons must be there in
// every language, or a language switch could strand the user.
TEST(ShippedLayouts, ShownControlsFitThePageAndLanguagesStayReachable) {
  // Page size in pixels. Each positioned entry must satisfy x ≥ 0, y ≥ 0, x + w < 1030 and y + h <
  // 662.
  constexpr int kPageW = 1030, kPageH = 662;
  for (int language = 1; language <= 3; ++language) {
    const LanguageLayout l = ReadLanguageLayout(language);
    ASSERT_TRUE(l.ok());
    for (const LayoutEntry& e : l.entries) {
      // Hidden buttons are skipped: their positions are never used.
      if (e.spec->kind == LayoutEntryKind::Button && !e.enabled) continue;
      if (e.spec->kind == LayoutEntryKind::Button || e.spec->kind == LayoutEntryKind::Point ||
          e.spec->kind == LayoutEntryKind::Bounds || e.spec->kind == LayoutEntryKind::Slider) {
        // Positions inside group boxes are small and positive; all must be on the page.
        EXPECT_GE(e.x, 0) << e.name() << " in org" << language;
        EXPECT_GE(e.y, 0) << e.name() << " in org" << language;
        EXPECT_LT(e.x + e.w, kPageW) << e.name() << " in org" << language;
        EXPECT_LT(e.y + e.h, kPageH) << e.name() << " in org" << language;
      }
    }
    // These six buttons must be enabled in every language.
    for (const char* b : {"Btn_B8", "Btn_B9", "Btn_B10", "Btn_B1", "Btn_B4", "Btn_A4"})
      EXPECT_TRUE(l.find(b)->enabled) << b << " in org" << language;
    EXPECT_EQ(l.stored.MacroNameHeight, 20);
    EXPECT_EQ(l.stored.DPI_Orientation, 1);
  }
}

// The rows of the shipped layouts that tell the languages apart, as the product ships them.
// Where our skin needs its own value the row says so: the page and command buttons keep 9 pt,
// since at 11 pt "Modo Escritório" and "Breathing Light" are wider than the 100-pixel button.
TEST(ShippedLayouts, TellingRowsHoldTheProductsValues) {
  using C = LayoutColour;
  // One row per entry. The org1 and org23 columns are used when the entry is a size or value, and
  // colour1 and colour23 only when it is a Colour. Languages 2 and 3 share the second column of
  // each pair.
  struct Row {
    const char* entry;
    int org1;  // font size or value, when the entry is one
    int org23;
    C colour1;
    C colour23;
  } rows[] = {
      {"Size_A", 11, 11, {}, {}},
      {"Size_B", 9, 9, {}, {}},
      {"Size_C", 11, 11, {}, {}},
      {"Size_G", 10, 10, {}, {}},
      {"Size_D", 9, 9, {}, {}},
      {"Size_E", 9, 9, {}, {}},
      {"Size_F", 9, 9, {}, {}},
      {"Size_I", 11, 11, {}, {}},
      {"Size_J", 9, 9, {}, {}},
      {"M_L_W", 190, 190, {}, {}},
      {"SP_L_W", 166, 166, {}, {}},
      {"O_L_W", 154, 154, {}, {}},
      {"MacroNameHeight", 20, 20, {}, {}},
      {"DPI_Orientation", 1, 1, {}, {}},
      {"Color_G_Back", 0, 0, {0, 0, 0}, {0, 0, 0}},
      {"Color_G_Border", 0, 0, {30, 160, 230}, {0, 0, 0}},
      {"Color_G_SP", 0, 0, {0, 160, 230}, {1, 83, 133}},
      {"Color_D_Selected", 0, 0, {30, 160, 230}, {255, 0, 0}},
      {"Color_F_LBack", 0, 0, {31, 31, 31}, {31, 31, 31}},
      {"Color_J_Font", 0, 0, {0, 128, 0}, {0, 128, 0}},
      {"Color_J_Border", 0, 0, {45, 114, 189}, {45, 114, 189}},
  };
  for (int language = 1; language <= 3; ++language) {
    const LanguageLayout l = ReadLanguageLayout(language);
    ASSERT_TRUE(l.ok()) << l.error->message();
    for (const Row& r : rows) {
      const LayoutEntry* e = l.find(r.entry);
      ASSERT_NE(e, nullptr) << r.entry;
      // The entry's kind chooses which pair of columns the row is checked against.
      if (e->spec->kind == LayoutEntryKind::Colour)
        EXPECT_EQ(e->colour, language == 1 ? r.colour1 : r.colour23)
            << r.entry << " in org" << language;
      else
        EXPECT_EQ(e->value, language == 1 ? r.org1 : r.org23) << r.entry << " in org" << language;
    }
    for (LayoutFamily f : {LayoutFamily::K, LayoutFamily::L}) {
      const LanguageLayout d = ReadDialogLayout(language, f);
      ASSERT_TRUE(d.ok());
      // The first entry of each dialog family is its font size (Size_K or Size_L), which must be 9
      // in every language.
      EXPECT_EQ(d.entries.front().value, 9) << "dialog font in org" << language;
    }
  }
  // Languages 2 and 3 share one layout: every key reads the same.
  const auto two = loadLayoutText("org2"), three = loadLayoutText("org3");
  ASSERT_TRUE(two && three);
  // Compares the raw values of every key in the reader's own list, so a key missing from both also
  // compares equal.
  for (const std::string& key : layoutKeyList())
    EXPECT_EQ(two->value("org2", key), three->value("org3", key)) << key;
}

}  // namespace
}  // namespace quill
