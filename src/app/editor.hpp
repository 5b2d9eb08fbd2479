#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/host.hpp"
#include "base/view_part.hpp"
#include "app/pages.hpp"
#include "buttons/button_map.hpp"
#include "device/device_link.hpp"
#include "device/status_listener.hpp"
#include "image/config_image.hpp"
#include "image/storage_kind.hpp"
#include "resources/layout_options.hpp"

namespace quill {

/// Looks up a language text by key ("Str022"); a missing key reads as the empty text.
using TextLookup = std::function<std::string(std::string_view key)>;

/// What the editor is given at start-up besides its backends.
struct EditorConfig {
  /// Which embedded preset set to use: the build's own, or the kind of a simulated mouse.
  StorageKind presetSet = StorageKind::I2C;
  /// Replaces the alternative identity bytes of the layout options (`Rev_Manu_ID`,
  /// `Rev_Pro_ID`); unset, the built-in layout options give them.
  std::optional<int> revManuId;
  std::optional<int> revProId;
  /// Language texts; the built-in English ones when unset.
  TextLookup text;
};

/// The window's states as the user sees them.
enum class EditorState { Starting, NoDevice, Identifying, Reading, Ready, Resetting };

/// Number of key function code texts: twelve buttons of three profiles, then nine combo keys.
inline constexpr int kKeyCodeTextCount = 45;

/// The editor's main controller: the state the main window keeps while it runs, the presence
/// poll, reading and writing whole images, presets, defaults and configuration files. It draws
/// nothing: the window (or the command-line tool, or a test) reads its view state and forwards
/// the user's actions. Everything runs on the user-interface thread.
class Editor {
 public:
  Editor(HidBackend& hid, Host& host, EditorConfig config);
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // --- start-up and the presence poll ----------------------------------------------------------
  /// The start-up steps that are not widgets: state reset, presets, the no-device state and the
  /// presence poll timer. Searches no mouse: the first poll does.
  void FormCreate();
  /// The presence poll, every 3500 ms.
  void DevTimerTimer();
  /// Timer callback from the host.
  void onTimer(TimerId id);

  void ReFindDev();
  void ResetMouse();
  void DeviceRemoved();
  void RefreshErrorAP();
  void InitNoDevice();
  void RefreshAfterRead();

  // --- reading ----------------------------------------------------------------------------------
  void ReadDevInfo();
  /// Reads the whole image of the open mouse and shows it. True when every piece arrived.
  bool Btn_Read();
  void DataBufToUI();
  void RefreshUI();

  // --- writing ----------------------------------------------------------------------------------
  bool SaveProfiles();
  bool SaveProfilesAndFireKeys();
  void RefreshProfileParameter();
  /// A preset button (1..3). False when nothing was applied.
  bool presetButtonClick(int n);
  void DefaultParameterConfirm(int n);
  /// The restore-defaults button of the engineer page.
  bool Btn_DefaultClick();
  void TLDefaultParameter();

  // --- configuration files ----------------------------------------------------------------------
  /// The save-profile button: asks for a file name, reads the mouse, writes the file.
  bool saveProfileClick();
  /// The load-profile button: asks for a file, checks it, writes it to the mouse.
  bool loadProfileClick();
  /// Reads the mouse and writes its whole image to `path` (written whole, or not at all).
  bool saveConfigurationFile(const std::string& path);
  /// Checks the file at `path` and, when it fits the mouse, writes it to the mouse and resets it.
  bool loadConfigurationFile(const std::string& path);
  void MemoToDataBuf();
  /// The file name a save dialog's answer becomes: ".bin" is added unless it is already there.
  static std::string configurationFileName(std::string typed);

  // --- page locks -------------------------------------------------------------------------------
  void LockPages() { pagesLocked_ = true; }
  void UnlockPages() { pagesLocked_ = false; }

  // --- state ------------------------------------------------------------------------------------
  ConfigImage image;
  /// A text of the current language by key; empty when missing.
  std::string languageText(std::string_view key) const { return text(key); }
  /// Replaces the language look-up (a language change).
  void setTextLookup(TextLookup lookup) { config_.text = std::move(lookup); }
  /// The product options of this build, read at start-up from the built-in layout resource.
  LayoutOptions layoutOptions;
  DeviceLink& link() { return link_; }
  std::optional<StorageKind> defaultStorageKind() const { return defaultStorageKind_; }
  /// The open mouse's kind; empty while no mouse is open.
  std::optional<StorageKind> storageKind() const { return storageKind_; }
  bool mouseOpen() const;
  EditorState state() const;
  bool UpdatingUI = false;
  bool NoDevice = false;
  bool pagesLocked() const { return pagesLocked_; }
  int lastInterfaceCount() const { return lastInterfaceCount_; }
  std::array<std::pair<std::uint32_t, std::uint32_t>, 2> CandidateIds{};
  std::array<std::uint8_t, 2> defaultIdentityBytes() const { return defaultIdentity_; }

  // --- view state -------------------------------------------------------------------------------
  /// Key function code texts, eight upper-case hex digits: entries 0-35 buttons 1-12 of
  /// profiles 1-3, entries 36-44 combo keys 1-9.
  std::array<std::string, kKeyCodeTextCount> keyCodeTexts;
  int mode = 1;                             ///< the checked mode radio `rb_1` ... `rb_3`
  std::string PatCodeCk;                    ///< `edt_PatCodeCk`
  int vendorIdRead = 0, productIdRead = 0;  ///< `edt_VendorID_Rd`, `edt_ProductID_Rd`
  int reportRate = 0;                       ///< reports per second; 0 while unknown
  int cpiLevelCount = 8;
  std::string ledType;       ///< "RGB", "Sync", "NT", "MCULED" or empty
  int package = 0;           ///< `cb_Package`
  bool resultShown = false;  ///< `Img_Result`
  /// Whether the last whole-image write reached the mouse completely.
  bool lastWriteComplete() const { return lastWriteComplete_; }
  /// Whether the last read of the mouse arrived completely.
  bool lastReadComplete() const { return lastReadComplete_; }
  /// True from the reset command until the mouse is found again or given up.
  bool resetting() const { return resetting_; }

  /// The CPI / profile test boxes of the engineer page (`cb_CPITest`, `cb_CPIITest`,
  /// `cb_CPIDTest`, `cb_ProfileTest`), checked while the mouse's button is held.
  std::array<bool, 4> statusTest{};
  /// The active CPI level as the mouse last reported it (0xFF for a failed read); -1 while
  /// unknown.
  int currentCpiLevel = -1;
  /// The CPI level indicator shown selected (0-7); -1 when all show their normal look.
  int cpiIndicator = -1;
  /// Starts the status listener (the window does; the command-line tool has no use for it).
  void startStatusListener() { listener_.start(); }
  StatusListener& statusListener() { return listener_; }

  /// Called after every change of the view state that the window should draw, with the part
  /// that changed.
  ChangeNotifier onViewChanged;

 private:
  std::string text(std::string_view key) const;
  void syncDefaultsInputs();
  bool writeWholeImage(StorageKind kind);
  bool saveProfiles(bool withFireKeys);
  void setStorageKind(std::optional<StorageKind> kind);
  StatusEffects statusEffects();
  bool readWholeImage(StorageKind kind);
  bool handlesValid() const;
  void viewChanged(ViewPart part = ViewPart::Frame);
  void closePopups() {
    if (pages.onHideAllMenu) pages.onHideAllMenu();
  }

  HidBackend& hid_;
  Host& host_;
  DeviceLink link_;
  EditorConfig config_;

 public:
  /// Pages, navigation, hover pictures and hidden mode.
  Pages pages{*this, host_};
  /// Button map, key picker, profile switching and combination switches.
  ButtonMap buttons{*this, host_};

 private:
  std::optional<StorageKind> defaultStorageKind_;
  std::optional<StorageKind> storageKind_;
  std::array<std::uint8_t, 2> defaultIdentity_{};
  int lastInterfaceCount_ = 0;
  bool pollGuard_ = false;
  bool pagesLocked_ = false;
  bool started_ = false;
  bool reading_ = false;
  bool resetting_ = false;
  bool lastWriteComplete_ = true;
  bool lastReadComplete_ = true;

 private:
  /// The open mouse's kind for the listener's thread: -1 none, 0 EEPROM, 1 Flash.
  std::atomic<int> kindForListener_{-1};
  /// Declared last: it stops before anything it uses goes away.
  StatusListener listener_{link_, host_, statusEffects(), [this]() -> std::optional<StorageKind> {
                             const int k = kindForListener_.load();
                             if (k < 0) return std::nullopt;
                             return k == 0 ? StorageKind::I2C : StorageKind::Flash;
                           }};
};

}  // namespace quill
