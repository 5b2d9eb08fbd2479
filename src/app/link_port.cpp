/*
 * Forwards the block operations of DevicePort to the device link calls of the same names, passing
 * arguments and results through unchanged.
 */
#include "app/link_port.hpp"

namespace quill {

BlockResult LinkPort::readMemory(std::uint16_t address, std::span<std::uint8_t> buffer,
                                 bool showBusy) {
  return link_.ReadMemory(address, buffer, showBusy);
}

BlockResult LinkPort::writeMemory(std::uint16_t address, std::span<const std::uint8_t> data) {
  return link_.WriteMemory(address, data);
}

BlockResult LinkPort::readSettings(std::uint16_t address, std::span<std::uint8_t> buffer) {
  return link_.ReadSettings(address, buffer);
}

}  // namespace quill
