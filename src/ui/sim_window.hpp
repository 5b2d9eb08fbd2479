#pragma once

#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

#include "device/simulated_mouse.hpp"
#include "image/storage_kind.hpp"

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace quill {

/// The small window beside the editor that stands in for the user's hands on a simulated mouse:
/// plugging it in and out, another HID device, the mouse's own buttons held down and let go, and
/// swapping it for a mouse of the other storage kind. It shows what the mouse is doing.
class SimWindow : public QWidget {
  Q_OBJECT
 public:
  /// How long a swapped mouse stays off the bus: longer than the editor's presence poll, so the
  /// editor sees the one mouse leave before the other arrives.
  static constexpr std::uint64_t kSwapAbsenceUs = 4'000'000;
  static constexpr int kRefreshMs = 250;

  /// `mouse` must outlive the window.
  explicit SimWindow(SimulatedMouse& mouse, QWidget* parent = nullptr);

  /// Puts the window to the right of `other` (to its left when the screen ends there).
  void placeBeside(const QWidget& other);
  /// Swaps the mouse for one of `kind`. Each kind's memory is kept while the other is in use, so
  /// switching back brings back the earlier mouse; the first time, a kind starts from its preset 1.
  void chooseStorage(StorageKind kind);
  /// Shows the mouse's state now (a timer does it every kRefreshMs).
  void refresh();

 private:
  QPushButton* holdButton(const QString& name, const QString& text, MouseButton button);

  SimulatedMouse& mouse_;
  std::map<StorageKind, std::vector<std::uint8_t>> shelved_;
  bool swapping_ = false;  // a swapped-in mouse that has not arrived yet

  QLabel* busState_ = nullptr;
  QLabel* storage_ = nullptr;
  QLabel* profile_ = nullptr;
  QLabel* cpiLevel_ = nullptr;
  QLabel* others_ = nullptr;
  QPushButton* plug_ = nullptr;
  QPushButton* unplug_ = nullptr;
  QPushButton* removeOther_ = nullptr;
  std::vector<QPushButton*> mouseButtons_;
  QRadioButton* eeprom_ = nullptr;
  QRadioButton* flash_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace quill
