#include "firmware/firmware.hpp"

namespace quill {

void Firmware::refreshFromImage(StorageKind kind) {
  PatCodeCk = ctx_.image.PatCodeCkText(kind);
  ctx_.changed(ViewPart::Firmware);
}

}  // namespace quill
