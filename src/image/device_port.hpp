#pragma once

#include <cstdint>
#include <span>

#include "base/block_result.hpp"

namespace quill {

/// The exchanges with the mouse that the image's readers and writers need. The device link
/// provides them; tests can give a fake. Each returns its own result.
struct DevicePort {
  virtual ~DevicePort() = default;
  /// Reads a block of the persistent image; refused pieces read as 0xFF. `showBusy`: the busy
  /// window shows while it runs.
  virtual BlockResult readMemory(std::uint16_t address, std::span<std::uint8_t> buffer,
                                 bool showBusy) = 0;
  virtual BlockResult writeMemory(std::uint16_t address, std::span<const std::uint8_t> data) = 0;
  /// Live settings: up to three value bytes at a live address (`count` of them are used).
  virtual bool writeSetting(std::uint8_t address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                            std::uint8_t count) = 0;
  /// Live settings: four value bytes at a live address.
  virtual bool writeSetting4(std::uint8_t address, std::uint8_t b0, std::uint8_t b1,
                             std::uint8_t b2, std::uint8_t b3) = 0;
  /// Live settings: a run of bytes, three a command.
  virtual bool writeSettingBlock(std::uint8_t address, std::span<const std::uint8_t> data) = 0;
  virtual BlockResult readSettings(std::uint16_t address, std::span<std::uint8_t> buffer) = 0;
  /// One byte of the controller's XDATA memory.
  virtual bool writeXData(std::uint16_t address, std::uint8_t value) = 0;
};

}  // namespace quill
