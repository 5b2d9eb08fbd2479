/*
 * A HID backend whose interfaces are a hand-written list, for discovery cases one simulated mouse
 * cannot produce, such as two matching interfaces or ones that refuse to open. open_ maps each
 * handle to a path, and every per-handle call looks the interface up through it, so calls on
 * closed or never-opened handles fail. Accepted reports and closed paths are recorded for
 * assertions.
 */
#pragma once

// A HID bus whose interfaces a test lists by hand, for the discovery rules that a single
// simulated mouse cannot show (two matching interfaces, interfaces that refuse to open).
#include <map>
#include <string>
#include <vector>

#include "device/hid_backend.hpp"

namespace quill::test {

class ScriptedBus : public HidBackend {
 public:
  struct Interface {
    std::string path;
    std::uint16_t vendorId = 0x1209, productId = 0x0001;
    int featureLength = 8, inputLength = 4;
    bool opens = true;           // query access
    bool opensReadWrite = true;  // read/write access
    bool acceptsCommands = true, acceptsFetches = true;
  };
  std::vector<Interface> interfaces;
  std::map<std::uint64_t, std::string> open_;  // handle -> path
  std::vector<std::string> closed;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sent;  // path, report

  std::vector<std::string> enumerate() override {
    std::vector<std::string> p;
    for (auto& i : interfaces) p.push_back(i.path);
    return p;
  }
  // Fails for an unknown path, for one whose opens is false, or for read/write access where
  // opensReadWrite is false. Ids start at 1 and only grow, so reopening a path yields a new
  // handle.
  HidHandle open(const std::string& path, HidAccess access) override {
    const Interface* i = find(path);
    if (!i || !i->opens || (access == HidAccess::ReadWrite && !i->opensReadWrite)) return {};
    open_[next_] = path;
    return HidHandle{next_++};
  }
  // Only a handle still open is recorded, so a second close of the same handle adds nothing.
  void close(HidHandle h) override {
    auto it = open_.find(h.id);
    if (it != open_.end()) closed.push_back(it->second);
    open_.erase(h.id);
  }
  std::optional<HidAttributes> attributes(HidHandle h) override {
    const Interface* i = byHandle(h);
    if (!i) return std::nullopt;
    return HidAttributes{i->vendorId, i->productId, 1};
  }
  std::optional<HidCaps> caps(HidHandle h) override {
    const Interface* i = byHandle(h);
    if (!i) return std::nullopt;
    return HidCaps{i->featureLength, i->inputLength};
  }
  bool setFeature(HidHandle h, std::span<const std::uint8_t> r) override {
    const Interface* i = byHandle(h);
    if (!i || !i->acceptsCommands) return false;
    sent.emplace_back(i->path, std::vector<std::uint8_t>(r.begin(), r.end()));
    return true;
  }
  // Only success is scripted: the buffer is left as given, and an empty buffer fails.
  bool getFeature(HidHandle h, std::span<std::uint8_t> r) override {
    const Interface* i = byHandle(h);
    return i && i->acceptsFetches && !r.empty();
  }
  ReadResult readInput(HidHandle, std::span<std::uint8_t>, int) override {
    return ReadResult::Timeout;
  }
  std::string pathOf(HidHandle h) const {
    auto it = open_.find(h.id);
    return it == open_.end() ? std::string() : it->second;
  }

 private:
  // With two interfaces on one path, the first one listed wins.
  const Interface* find(const std::string& path) const {
    for (auto& i : interfaces)
      if (i.path == path) return &i;
    return nullptr;
  }
  const Interface* byHandle(HidHandle h) const {
    auto it = open_.find(h.id);
    return it == open_.end() ? nullptr : find(it->second);
  }
  std::uint64_t next_ = 1;
};

}  // namespace quill::test
