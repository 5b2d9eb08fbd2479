#include "firmware/firmware.hpp"

#include "base/hex_text.hpp"

namespace quill {

void Firmware::refreshFromImage(StorageKind kind) {
  PatCodeCk = ctx_.image.PatCodeCkText(kind);
  ctx_.changed(ViewPart::Firmware);
}

bool Firmware::Btn_LoadBINClick() {
  std::optional<std::string> chosen = ctx_.host.openFile("LoadFile(*.bin)|*.bin");
  if (!chosen) return false;
  return loadFile(*chosen);
}

bool Firmware::loadFile(const std::string& path) {
  // A refused file leaves nothing loaded: Update must never program the file chosen before.
  loaded_.reset();
  FirmwareLoaded = false;
  lbl_LoadBIN.clear();
  PatchFileRead read = readPatchFile(path);
  std::optional<std::string> refusal;
  if (!read.file)
    refusal = read.error;
  else if (ctx_.state.storageKind)
    refusal = patchFileRefusal(*read.file, *ctx_.state.storageKind);
  if (refusal) {
    result = *refusal;
    ctx_.host.message(*refusal);
    ctx_.changed(ViewPart::Firmware);
    return false;
  }
  loaded_ = std::move(read.file);
  FirmwareLoaded = true;
  lbl_LoadBIN = path;
  result.clear();
  ctx_.changed(ViewPart::Firmware);
  return true;
}

void Firmware::updatePageOpened() {
  loaded_.reset();
  FirmwareLoaded = false;
  lbl_LoadBIN.clear();
  result.clear();
  ctx_.changed(ViewPart::Firmware);
}

void Firmware::showOutcome(const FirmwareOutcome& outcome) {
  result = outcome.message;
  ctx_.changed(ViewPart::Firmware);
}

std::string checksumText(std::uint16_t checksum) {
  return hex4(checksum);
}

}  // namespace quill
