/*
 * Adapts the device link to the DevicePort interface that the image's readers and writers use:
 * each override calls the link method of matching name with the same arguments and returns its
 * result. The port adds no busy window, retry or check of its own.
 */
#pragma once

#include "device/device_link.hpp"
#include "image/device_port.hpp"

namespace quill {

/// The image's readers and writers reach the mouse through the device link.
class LinkPort : public DevicePort {
 public:
  explicit LinkPort(DeviceLink& link) : link_(link) {}

  BlockResult readMemory(std::uint16_t address, std::span<std::uint8_t> buffer,
                         bool showBusy) override;
  BlockResult writeMemory(std::uint16_t address, std::span<const std::uint8_t> data) override;
  bool writeSetting(std::uint8_t address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                    std::uint8_t count) override {
    return link_.WriteSetting(address, b0, b1, b2, count);
  }
  bool writeSetting4(std::uint8_t address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                     std::uint8_t b3) override {
    return link_.WriteSetting4(address, b0, b1, b2, b3);
  }
  bool writeSettingBlock(std::uint8_t address, std::span<const std::uint8_t> data) override {
    return link_.WriteSettingBlock(address, data);
  }
  BlockResult readSettings(std::uint16_t address, std::span<std::uint8_t> buffer) override;
  bool writeXData(std::uint16_t address, std::uint8_t value) override {
    return link_.WriteXData(address, value);
  }

 private:
  // Not owned, so the link must outlive the port; in Editor, link_ is declared before port_ and is
  // therefore built first.
  DeviceLink& link_;
};

}  // namespace quill
