// The pointer settings in the Windows registry and through SystemParametersInfo. Run under wine
// in the build's own prefix: its registry and its session are the test's to change.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pointer/registry_store.hpp"
#include "pointer/spi_applier.hpp"
#include "support/editor_fixture.hpp"

namespace quill {
namespace {

/// A private "Control Panel" under HKEY_CURRENT_USER, removed again after the test.
struct RegistryRig : ::testing::Test {
  // The process id in the path keeps runs that share the prefix apart, e.g. pid 1234 gives
  // "Software\\quill4410-tests\\1234\\Control Panel". The field must stay declared above store,
  // because members are built in declaration order and store is built from root.
  const std::string root =
      "Software\\quill4410-tests\\" + std::to_string(GetCurrentProcessId()) + "\\Control Panel";
  RegistryPointerStore store{root};

  // Deleting the shared parent tree removes every key a test made under root, even when the test
  // failed part way through.
  ~RegistryRig() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\quill4410-tests"); }

  // A failing ASSERT here returns only from this helper, not from the test. The call also creates
  // any missing parents of the key's path under root.
  void makeKey(PointerKey key) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, store.keyPath(key).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
  }
  void put(PointerKey key, const std::string& name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, store.keyPath(key).c_str(), name.c_str(), type,
                              data, size),
              ERROR_SUCCESS);
  }
  void putText(PointerKey key, const std::string& name, const std::string& text) {
    // The size counts the terminating NUL, as REG_SZ data expects: "10" is stored as 3 bytes.
    put(key, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }
  /// The value's type and text as the registry holds it; type 0 when it is not there.
  std::pair<DWORD, std::string> raw(PointerKey key, const std::string& name) {
    // A value longer than 63 bytes makes RegGetValueA fail, and it then reads as missing with type
    // 0.
    char text[64] = {};
    DWORD type = 0, size = sizeof text;
    // RRF_RT_ANY accepts a value of any type, and RRF_NOEXPAND leaves expandable strings
    // unexpanded, so the text is returned as stored.
    if (RegGetValueA(HKEY_CURRENT_USER, store.keyPath(key).c_str(), name.c_str(),
                     RRF_RT_ANY | RRF_NOEXPAND, &type, text, &size) != ERROR_SUCCESS)
      return {0, {}};
    return {type, text};
  }
  // Opens with KEY_READ only and never creates the key, so tests can check that a failed write
  // left no key behind.
  bool keyExists(PointerKey key) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, store.keyPath(key).c_str(), 0, KEY_READ, &k) !=
        ERROR_SUCCESS)
      return false;
    RegCloseKey(k);
    return true;
  }
};

// The store must not create keys: reading an absent key gives nullopt and an error that names the
// key's path, and writing to an absent key fails.
TEST_F(RegistryRig, AMissingKeyDoesNotOpenAndIsNotCreated) {
  EXPECT_EQ(store.read(PointerKey::Mouse), std::nullopt);
  EXPECT_NE(store.lastError().find("Control Panel\\Mouse"), std::string::npos) << store.lastError();
  EXPECT_FALSE(store.write(PointerKey::Desktop, {{"WheelScrollLines", "3"}}));
  EXPECT_FALSE(store.lastError().empty());
  EXPECT_FALSE(keyExists(PointerKey::Desktop));
}

// A write replaces MouseSensitivity, adds MouseSpeed and leaves SnapToDefaultButton alone. Every
// value ends up as REG_SZ text, and the write creates no other key.
TEST_F(RegistryRig, ValuesAreWrittenAsTextAndTheOthersStay) {
  makeKey(PointerKey::Mouse);
  putText(PointerKey::Mouse, "MouseSensitivity", "10");
  putText(PointerKey::Mouse, "SnapToDefaultButton", "0");
  ASSERT_TRUE(store.write(PointerKey::Mouse, {{"MouseSensitivity", "4"}, {"MouseSpeed", "1"}}))
      << store.lastError();
  EXPECT_EQ(raw(PointerKey::Mouse, "MouseSensitivity"),
            (std::pair<DWORD, std::string>{REG_SZ, "4"}));
  EXPECT_EQ(raw(PointerKey::Mouse, "MouseSpeed"), (std::pair<DWORD, std::string>{REG_SZ, "1"}));
  EXPECT_EQ(raw(PointerKey::Mouse, "SnapToDefaultButton"),
            (std::pair<DWORD, std::string>{REG_SZ, "0"}));
  EXPECT_FALSE(keyExists(PointerKey::Desktop));
}

TEST_F(RegistryRig, ReadGivesTextAndNumbersAsDecimalAndSkipsOtherKinds) {
  makeKey(PointerKey::Desktop);
  putText(PointerKey::Desktop, "WheelScrollLines", "-1");
  // -2 is stored as the unsigned bit pattern, so the expected "-2" shows that read treats a DWORD
  // as signed.
  const DWORD minusTwo = static_cast<DWORD>(-2), fifteen = 15;
  put(PointerKey::Desktop, "Negative", REG_DWORD, &minusTwo, sizeof minusTwo);
  put(PointerKey::Desktop, "Fifteen", REG_DWORD, &fifteen, sizeof fifteen);
  const unsigned char blob[] = {1, 2, 3};
  // The REG_BINARY value must not appear in the result.
  put(PointerKey::Desktop, "Blob", REG_BINARY, blob, sizeof blob);
  const std::optional<PointerValues> v = store.read(PointerKey::Desktop);
  ASSERT_TRUE(v) << store.lastError();
  EXPECT_EQ(*v, (PointerValues{{"WheelScrollLines", "-1"}, {"Negative", "-2"}, {"Fifteen", "15"}}));
}

TEST_F(RegistryRig, ThePointerControllerReadsAndWritesTheRegistry) {
  makeKey(PointerKey::Mouse);
  makeKey(PointerKey::Desktop);
  putText(PointerKey::Mouse, "MouseSensitivity", "10");
  putText(PointerKey::Mouse, "DoubleClickSpeed", "500");
  putText(PointerKey::Desktop, "WheelScrollLines", "-1");
  test::EditorRig rig;
  Pointer& p = rig.editor.pointer;
  // Only the registry store is attached, so the test sees only what the controller writes to the
  // registry.
  p.setBackends(&store, nullptr);
  p.refresh();
  // These levels are what the controller derives from the stored 10 and 500, and a wheel value of
  // -1 turns on cb_IsScreen.
  EXPECT_EQ(p.shown.speedLevel, 6);
  EXPECT_EQ(p.shown.doubleClickLevel, 7);
  EXPECT_TRUE(p.cb_IsScreen);

  p.MseSpd_OnClick(3);
  p.lbl_IsScreenClick();  // one screen off: back to the remembered level 1
  EXPECT_EQ(raw(PointerKey::Mouse, "MouseSensitivity").second, "4");
  EXPECT_EQ(raw(PointerKey::Mouse, "DoubleClickSpeed").second, "500");  // untouched, as read
  EXPECT_EQ(raw(PointerKey::Desktop, "WheelScrollLines").second, "1");
}

/// Wine takes a new pointer speed but reports 0 for it afterwards.
bool underWine() {
  // Only Wine's ntdll exports wine_get_version.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(SpiPointerApplier, WhatIsAppliedIsWhatTheSessionReportsBack) {
  struct Case {
    int speed;
    std::array<int, 3> acceleration;  // MouseSpeed, MouseThreshold1, MouseThreshold2
    int doubleClickMs;
    int wheelLines;
  };
  const Case cases[] = {
      {4, {1, 6, 10}, 480, 3}, {20, {0, 0, 0}, 900, -1}, {1, {1, 6, 10}, 200, 11}};
  SpiPointerApplier spi;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    ASSERT_TRUE(spi.setMouseSpeed(c.speed)) << spi.lastError();
    // setMouse takes both thresholds first and the speed last, which is not the order of the
    // array.
    ASSERT_TRUE(spi.setMouse(c.acceleration[1], c.acceleration[2], c.acceleration[0]))
        << spi.lastError();
    ASSERT_TRUE(spi.setDoubleClickTime(c.doubleClickMs)) << spi.lastError();
    ASSERT_TRUE(spi.setWheelScrollLines(c.wheelLines)) << spi.lastError();
    const DesktopPointer now = spi.current();
    if (!underWine()) {
      EXPECT_EQ(now.sensitivity, c.speed);
    }
    // Under Wine only the sensitivity check is skipped; the three other readings must still match
    // what was set.
    EXPECT_EQ(now.acceleration, c.acceleration);
    EXPECT_EQ(now.doubleClickMs, c.doubleClickMs);
    EXPECT_EQ(now.wheelLines, c.wheelLines);
  }
}

}  // namespace
}  // namespace quill
