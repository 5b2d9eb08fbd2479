/*
 * Provides a tool window that drives a SimulatedMouse and shows its state. The window can plug the
 * mouse in and out, add or remove other HID interfaces, hold down the mouse's own buttons and swap
 * it for a mouse of the other storage kind. Every control calls the mouse and then refresh at
 * once. A timer also calls refresh every kRefreshMs, so changes the mouse makes on its own, such
 * as leaving the bus, still appear. refresh reads presence, storage kind and live-settings bytes
 * to fill the labels and enable controls. chooseStorage shelves the replaced mouse's memory by
 * kind and sets swapping_, so refresh can tell a swap from a reset.
 */
#include "ui/sim_window.hpp"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "image/presets.hpp"

namespace quill {

namespace {

// Live-settings bytes the window reads: the number of CPI levels less one, the CPI value
// positions two levels a byte, and the user section's active profile and CPI level.
constexpr std::size_t kCpiLevelCountByte = 43;
constexpr std::size_t kCpiValueBytes = 44;
// The profile and CPI-level bytes lie in the user section of the live settings.
constexpr std::size_t kProfileByte = kLiveUserBase;
constexpr std::size_t kCpiLevelByte = kLiveUserBase + 2;
// Maps a 4-bit CPI position to a CPI value; positions 12 to 15 have no entry and show no CPI.
constexpr std::array<int, 12> kCpiValues{200,  400,  600,  800,  1000, 1200,
                                         1600, 2000, 2400, 3200, 4800, 6400};

}  // namespace

SimWindow::SimWindow(SimulatedMouse& mouse, QWidget* parent) : QWidget(parent), mouse_(mouse) {
  // A window of its own even when the editor's window is its parent; as a transient window it
  // does not keep the program running once the editor's window is closed.
  setWindowFlag(Qt::Window);
  setObjectName("SimWindow");
  setWindowTitle(tr("Simulated mouse"));

  auto* root = new QVBoxLayout(this);

  auto* stateBox = new QGroupBox(tr("State"), this);
  auto* state = new QFormLayout(stateBox);
  busState_ = new QLabel(stateBox);
  busState_->setObjectName("lbl_Bus");
  storage_ = new QLabel(stateBox);
  storage_->setObjectName("lbl_Storage");
  profile_ = new QLabel(stateBox);
  profile_->setObjectName("lbl_Profile");
  cpiLevel_ = new QLabel(stateBox);
  cpiLevel_->setObjectName("lbl_CpiLevel");
  others_ = new QLabel(stateBox);
  others_->setObjectName("lbl_Others");
  state->addRow(tr("Mouse:"), busState_);
  state->addRow(tr("Storage:"), storage_);
  state->addRow(tr("Profile:"), profile_);
  state->addRow(tr("CPI level:"), cpiLevel_);
  state->addRow(tr("Other HID devices:"), others_);
  root->addWidget(stateBox);

  auto* busBox = new QGroupBox(tr("USB"), this);
  auto* bus = new QVBoxLayout(busBox);
  auto* mouseRow = new QHBoxLayout;
  plug_ = new QPushButton(tr("Plug in mouse"), busBox);
  plug_->setObjectName("btn_Plug");
  unplug_ = new QPushButton(tr("Unplug mouse"), busBox);
  unplug_->setObjectName("btn_Unplug");
  mouseRow->addWidget(plug_);
  mouseRow->addWidget(unplug_);
  auto* otherRow = new QHBoxLayout;
  auto* addOther = new QPushButton(tr("Plug in other device"), busBox);
  addOther->setObjectName("btn_AddOther");
  removeOther_ = new QPushButton(tr("Unplug other device"), busBox);
  removeOther_->setObjectName("btn_RemoveOther");
  otherRow->addWidget(addOther);
  otherRow->addWidget(removeOther_);
  bus->addLayout(mouseRow);
  bus->addLayout(otherRow);
  root->addWidget(busBox);
  // Each control refreshes at once instead of waiting up to kRefreshMs for the timer.
  connect(plug_, &QPushButton::clicked, this, [this] {
    mouse_.plug();
    refresh();
  });
  connect(unplug_, &QPushButton::clicked, this, [this] {
    mouse_.unplug();
    refresh();
  });
  connect(addOther, &QPushButton::clicked, this, [this] {
    mouse_.addOtherInterface();
    refresh();
  });
  connect(removeOther_, &QPushButton::clicked, this, [this] {
    mouse_.removeOtherInterface();
    refresh();
  });

  auto* buttonsBox = new QGroupBox(tr("Mouse buttons (hold to keep pressed)"), this);
  auto* buttons = new QHBoxLayout(buttonsBox);
  buttons->addWidget(holdButton("btn_Cpi", tr("CPI"), MouseButton::Cpi));
  buttons->addWidget(holdButton("btn_CpiUp", tr("CPI +"), MouseButton::CpiUp));
  buttons->addWidget(holdButton("btn_CpiDown", tr("CPI \u2212"), MouseButton::CpiDown));
  buttons->addWidget(holdButton("btn_Profile", tr("Profile"), MouseButton::Profile));
  root->addWidget(buttonsBox);

  auto* storageBox = new QGroupBox(tr("Storage"), this);
  auto* storage = new QVBoxLayout(storageBox);
  auto* kinds = new QHBoxLayout;
  eeprom_ = new QRadioButton(tr("EEPROM (I2C)"), storageBox);
  eeprom_->setObjectName("rb_Eeprom");
  flash_ = new QRadioButton(tr("Flash"), storageBox);
  flash_->setObjectName("rb_Flash");
  kinds->addWidget(eeprom_);
  kinds->addWidget(flash_);
  kinds->addStretch();
  // The group makes the two storage radio buttons exclusive.
  auto* group = new QButtonGroup(this);
  group->addButton(eeprom_);
  group->addButton(flash_);
  auto* hint = new QLabel(tr("Switching swaps in another mouse. The editor's presets are of the "
                             "kind it started with, so a mouse of the other kind gets its "
                             "storage-kind message."),
                          storageBox);
  hint->setWordWrap(true);
  QFont small = hint->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  hint->setFont(small);
  storage->addLayout(kinds);
  storage->addWidget(hint);
  root->addWidget(storageBox);
  // These respond to clicked rather than toggled, so refresh setting the check mark cannot start a
  // swap.
  connect(eeprom_, &QRadioButton::clicked, this, [this] { chooseStorage(StorageKind::I2C); });
  connect(flash_, &QRadioButton::clicked, this, [this] { chooseStorage(StorageKind::Flash); });

  // The width is the size hint, but never less than 340 pixels.
  setFixedWidth(sizeHint().width() < 340 ? 340 : sizeHint().width());
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &SimWindow::refresh);
  timer_->start(kRefreshMs);
  // The first refresh fills the labels before the first timer tick.
  refresh();
}

QPushButton* SimWindow::holdButton(const QString& name, const QString& text, MouseButton button) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(name);
  // Pressed and released as the real button is: a status report on each.
  connect(b, &QPushButton::pressed, this, [this, button] { mouse_.press(button); });
  // Releasing does not name a button, so the mouse simply lets go of whatever is held.
  connect(b, &QPushButton::released, this, [this] { mouse_.release(); });
  // These buttons are recorded so that refresh enables them only while the mouse is present.
  mouseButtons_.push_back(b);
  return b;
}

void SimWindow::placeBeside(const QWidget& other) {
  // The window is sized first so width() is final before the screen-edge checks.
  adjustSize();
  const QRect o = other.frameGeometry();
  constexpr int kGap = 12;
  int x = o.right() + 1 + kGap;
  const QScreen* screen = other.screen() ? other.screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect avail = screen->availableGeometry();
    // Example: if `other` ends at x 1700 on a screen ending at 1919, x would be 1712, and 1712
    // plus a 340-pixel width overruns. The window then goes to the left of `other`, and if that
    // also falls off the screen, it goes flush against the screen's right edge.
    if (x + width() > avail.right()) x = o.left() - kGap - frameGeometry().width();
    if (x < avail.left()) x = avail.right() - frameGeometry().width();
  }
  move(x, o.top());
}

// Choosing the kind already in use changes nothing except a refresh.
void SimWindow::chooseStorage(StorageKind kind) {
  const StorageKind current = mouse_.kind();
  if (kind != current) {
    std::vector<std::uint8_t> memory;
    if (auto it = shelved_.find(kind); it != shelved_.end()) {
      memory = std::move(it->second);
      shelved_.erase(it);
    } else {
      // Without the preset the new mouse holds erased memory, which the editor reports.
      memory = loadPresetImage(1, kind, kind).value_or(std::vector<std::uint8_t>());
    }
    // replaceMouse hands back the old mouse's memory, which is shelved under the old kind. The new
    // mouse stays off the bus for kSwapAbsenceUs.
    shelved_[current] = mouse_.replaceMouse(kind, std::move(memory), kSwapAbsenceUs);
    // The flag is set only while plugged, because an unplugged mouse has no arrival to wait for.
    swapping_ = mouse_.plugged();
  }
  refresh();
}

void SimWindow::refresh() {
  const bool plugged = mouse_.plugged();
  const bool present = mouse_.present();
  // Once the mouse has arrived or been unplugged, any later absence while plugged reads as a reset
  // rather than a swap.
  if (present || !plugged) swapping_ = false;
  QString bus;
  if (present)
    bus = tr("on the bus");
  else if (!plugged)
    bus = tr("unplugged");
  else if (swapping_)
    bus = tr("being swapped for another mouse");
  else
    bus = tr("restarting after a reset");
  busState_->setText(bus);

  const StorageKind kind = mouse_.kind();
  storage_->setText(kind == StorageKind::I2C ? tr("EEPROM (I2C)") : tr("Flash"));
  {
    // Signals are blocked while the check mark is set to match the mouse's kind.
    const QSignalBlocker a(eeprom_), b(flash_);
    (kind == StorageKind::I2C ? eeprom_ : flash_)->setChecked(true);
  }

  const auto live = mouse_.liveSettings();
  // Only the low nibble counts. 0x01 shows "2 of 3"; a nibble above 2 shows the whole byte in hex,
  // for example "none (byte 0f)".
  const int profile = live[kProfileByte] & 0x0F;
  profile_->setText(profile <= 2 ? tr("%1 of 3").arg(profile + 1)
                                 : tr("none (byte %1)").arg(live[kProfileByte], 2, 16, QChar('0')));
  // The low three bits give 1 to 8 levels; a level byte at or past the count shows as none.
  const int levels = (live[kCpiLevelCountByte] & 0x07) + 1;
  const int level = live[kCpiLevelByte];
  if (level < levels) {
    // Two levels share a byte, the odd level in the high nibble. Level 3 reads byte 45's high
    // nibble, and position 4 there shows 1000 CPI.
    const std::uint8_t pair = live[kCpiValueBytes + static_cast<std::size_t>(level) / 2];
    const int position = level % 2 ? pair >> 4 : pair & 0x0F;
    const QString cpi = position < static_cast<int>(kCpiValues.size())
                            ? tr(", %1 CPI").arg(kCpiValues[static_cast<std::size_t>(position)])
                            : QString();
    cpiLevel_->setText(tr("%1 of %2").arg(level + 1).arg(levels) + cpi);
  } else {
    cpiLevel_->setText(tr("none (%1 of %2 levels)").arg(level + 1).arg(levels));
  }

  const int otherCount = mouse_.otherInterfaceCount();
  others_->setText(QString::number(otherCount));
  // Plug is enabled only when unplugged and unplug only when plugged; mouse buttons need the mouse
  // on the bus.
  plug_->setEnabled(!plugged);
  unplug_->setEnabled(plugged);
  removeOther_->setEnabled(otherCount > 0);
  for (QPushButton* b : mouseButtons_) b->setEnabled(present);
}

}  // namespace quill
