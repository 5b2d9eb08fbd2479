#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/link_port.hpp"
#include "app/pages.hpp"
#include "base/host.hpp"
#include "base/text_lookup.hpp"
#include "base/view_part.hpp"
#include "buttons/button_map.hpp"
#include "device/device_link.hpp"
#include "device/status_listener.hpp"
#include "engineer/engineer.hpp"
#include "fire/fire_keys.hpp"
#include "firmware/firmware.hpp"
#include "firmware/patch_file.hpp"
#include "firmware/whole_write.hpp"
#include "gunfire/fire_macros.hpp"
#include "image/config_file.hpp"
#include "image/config_image.hpp"
#include "image/editing_state.hpp"
#include "image/live_settings.hpp"
#include "image/storage_kind.hpp"
#include "lighting/lighting.hpp"
#include "macros/macros.hpp"
#include "macros/recorder.hpp"
#include "pointer/pointer.hpp"
#include "resources/layout_options.hpp"
#include "tracking/tracking.hpp"

namespace quill {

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
  /// The folder of the macro library when the user chose one; the usual place when empty.
  std::string dataDir;
};

/// The window's states as the user sees them.
enum class EditorState { Starting, NoDevice, Identifying, Reading, Ready, Resetting };

/// The editor's main controller. It owns the image, the device link, the editing state, the
/// language and one controller per subsystem, and sequences what spans them: the presence poll,
/// reading and writing whole images, presets, defaults and configuration files, and the events
/// several subsystems follow (a read, a mode change, a reset). It holds no subsystem's rules and
/// draws nothing: the window (or the command-line tool, or a test) reads the controllers' view
/// state and forwards the user's actions. Everything runs on the user-interface thread.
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
  /// A file that would leave the mouse with an identity or USB identifiers this editor does not
  /// accept is refused with the reason; `LoadCheck::Skip` writes it anyway, after saying so.
  bool loadConfigurationFile(const std::string& path, LoadCheck check = LoadCheck::Enforce);
  /// The identities the editor finds and accepts a mouse under.
  AcceptedIdentities acceptedIdentities() const;
  void MemoToDataBuf();
  /// The file name a save dialog's answer becomes: ".bin" is added unless it is already there.
  static std::string configurationFileName(std::string typed);

  // --- snapshots before whole-image writes -------------------------------------------------
  /// Where the snapshot taken before the last whole-image write (preset, defaults, load) was
  /// saved; empty when none was taken.
  const std::string& lastSnapshotPath() const { return wholeWrite_.snapshotPath(); }
  /// Whether the last whole-image write went ahead (it does not when no snapshot could be taken).
  bool lastWholeWriteStarted() const { return wholeWrite_.started(); }
  /// Whether the mouse, read after the restart, held something else than the last whole-image
  /// write sent (false when it matched or could not be compared).
  bool lastWriteDiffered() const { return wholeWrite_.differed(); }

  // --- patch code --------------------------------------------------------------------------
  /// The page button of the Update page: opening it unloads the file.
  void updatePageOpened() { firmware.updatePageOpened(); }
  /// `Btn_Program`: programs the file the Update page loaded. Nothing without a loaded file.
  FirmwareOutcome Btn_ProgramClick();
  /// `Btn_PatchCode` of the engineer page: asks for a file and programs it at once.
  FirmwareOutcome Btn_PatchCodeClick();
  /// The whole update of one file: checks, a fresh read, the backup, the write with its
  /// read-back, the restart and the read that shows the new checksum. Every fault stops it
  /// before the mouse is harmed, and says why.
  FirmwareOutcome programPatchFile(const PatchFile& file,
                                   const FirmwareProgramOptions& options = {});

  // --- page locks -------------------------------------------------------------------------------
  void LockPages() { edit_.pagesLocked = true; }
  void UnlockPages() { edit_.pagesLocked = false; }

  // --- state ------------------------------------------------------------------------------------
 private:
  /// Declared first: the controllers below are given references to it.
  EditingState edit_;

 public:
  ConfigImage image;
  /// The shared editing state the controllers read.
  const EditingState& editing() const { return edit_; }
  /// A text of the current language by key; empty when missing.
  std::string languageText(std::string_view key) const { return text(key); }
  /// Replaces the language look-up (a language change).
  void setTextLookup(TextLookup lookup) { config_.text = std::move(lookup); }
  /// The product options of this build, read at start-up from the built-in layout resource.
  LayoutOptions layoutOptions;
  DeviceLink& link() { return link_; }
  std::optional<StorageKind> defaultStorageKind() const { return defaultStorageKind_; }
  /// The open mouse's kind; empty while no mouse is open.
  std::optional<StorageKind> storageKind() const { return edit_.storageKind; }
  bool mouseOpen() const;
  EditorState state() const;
  bool& UpdatingUI = edit_.UpdatingUI;
  bool& NoDevice = edit_.NoDevice;
  /// The checked mode radio `rb_1` ... `rb_3`.
  int& mode = edit_.mode;
  bool pagesLocked() const { return edit_.pagesLocked; }
  int lastInterfaceCount() const { return lastInterfaceCount_; }
  std::array<std::pair<std::uint32_t, std::uint32_t>, 2> CandidateIds{};
  std::array<std::uint8_t, 2> defaultIdentityBytes() const { return defaultIdentity_; }

  /// Whether the last whole-image write reached the mouse completely.
  bool lastWriteComplete() const { return lastWriteComplete_; }
  /// Whether the last read of the mouse arrived completely.
  bool lastReadComplete() const { return lastReadComplete_; }
  /// True from the reset command until the mouse is found again or given up.
  bool resetting() const { return resetting_; }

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
  /// Writes the image's DataBuf whole; returns what was sent, for the comparison after the
  /// restart.
  std::vector<std::uint8_t> sendWholeImage(StorageKind kind);
  /// After the restart that follows a whole-image write: says when the mouse holds something
  /// else than `written`, or did not come back.
  void compareAfterRestart(StorageKind kind, const std::vector<std::uint8_t>& written);
  /// A whole-image write that cannot go on: the window's state as before it began.
  void abandonWholeWrite();
  bool saveProfiles(bool withFireKeys);
  void setStorageKind(std::optional<StorageKind> kind);
  StatusEffects statusEffects();
  bool readWholeImage(StorageKind kind);
  bool handlesValid() const;
  void viewChanged(ViewPart part = ViewPart::Frame);
  void closePopups() { buttons.HideAllMenu(); }
  /// A mode button chose a mode: the subsystems that follow the shown profile.
  void modeSelected(int mode);
  EditContext context();
  /// What the macro store asks of the editor: the busy window and the poll around its writes,
  /// the button map's macro buttons around a deletion and their labels.
  MacroHooks macroHooks();
  /// What the fire macros ask of the editor: the edited button, the page, the busy window and
  /// the button map's gun-code names.
  FireMacroHooks fireMacroHooks();

  HidBackend& hid_;
  Host& host_;
  DeviceLink link_;
  EditorConfig config_;
  LinkPort port_{link_};
  LiveSettings live_{port_, image};
  ImageIo io_{port_, image, live_};

 public:
  /// Pages, navigation, hover pictures and hidden mode.
  Pages pages{edit_, host_, [this](std::string_view key) { return text(key); }};
  // One controller per subsystem.
  Tracking tracking{context(),
                    TrackingHooks{[this] { ResetMouse(); }, [this] { buttons.HideAllMenu(); }}};
  FireKeys fire{context()};
  Lighting lighting{context()};
  Pointer pointer{context()};
  Macros macros{context(), macroHooks()};
  /// Recording keys and mouse buttons into the macro shown on the Macro page.
  Recorder recorder{macros.editor, host_, [this](std::string_view key) { return text(key); }};
  Engineer engineer{context()};
  Firmware firmware{context()};
  /// Button map, key picker, profile switching and combination switches.
  ButtonMap buttons{context(), ButtonMapSources{tracking, fire, macros, lighting, pages}};
  /// Fire slots, gun presets and the custom gun codes.
  FireMacros fireMacros{context(), fireMacroHooks()};

 private:
  std::optional<StorageKind> defaultStorageKind_;
  std::array<std::uint8_t, 2> defaultIdentity_{};
  int lastInterfaceCount_ = 0;
  bool pollGuard_ = false;
  bool started_ = false;
  bool reading_ = false;
  bool resetting_ = false;
  bool lastWriteComplete_ = true;
  bool lastReadComplete_ = true;
  /// The snapshot before, and the comparison after, every whole-image write.
  WholeWriteGuard wholeWrite_{context()};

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
