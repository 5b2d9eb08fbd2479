#include "app/link_port.hpp"

namespace quill {

BlockResult LinkPort::readMemory(std::uint16_t address, std::span<std::uint8_t> buffer,
                                 bool showBusy) {
  BlockResult r;
  r.sent = link_.ReadMemory(address, buffer, showBusy);
  r.refused = link_.lastBlockFailures();
  return r;
}

BlockResult LinkPort::writeMemory(std::uint16_t address, std::span<const std::uint8_t> data) {
  BlockResult r;
  r.sent = link_.WriteMemory(address, data);
  r.refused = link_.lastBlockFailures();
  return r;
}

BlockResult LinkPort::readSettings(std::uint16_t address, std::span<std::uint8_t> buffer) {
  BlockResult r;
  r.sent = link_.ReadSettings(address, buffer);
  r.refused = link_.lastBlockFailures();
  return r;
}

}  // namespace quill
