/*
 * Wraps a whole-image write with a snapshot before it and a comparison after the restart.
 * takeSnapshot must run first: it clears the state of the previous write and reads the mouse. It
 * saves the read through saveImage and sets started_ only on success, so the caller writes only
 * when it returns true. compareAfterRestart reuses snapshot_ to tell the user where the earlier
 * configuration is kept, and sets differed_.
 */
#include "firmware/whole_write.hpp"

#include <vector>

#include "firmware/saved_images.hpp"

namespace quill {

bool WholeWriteGuard::takeSnapshot(StorageKind kind) {
  // Each call starts from a clean state, so started_ stays false on every failed path below.
  started_ = false;
  differed_ = false;
  snapshot_.clear();
  // Read into DataBuf, which may already hold what is about to be written (a loaded file): it
  // gets that back afterwards.
  ConfigImage& image = ctx_.image;
  const auto buf = image.DataBuf(kind);
  // buf is copied before and after the read: the first copy keeps the pending image, the second
  // captures what the read left in DataBuf.
  const std::vector<std::uint8_t> pending(buf.begin(), buf.end());
  const bool complete = ctx_.io.readWholeImage(kind);
  const std::vector<std::uint8_t> current(buf.begin(), buf.end());
  // The pending bytes are put back before completeness is checked, so DataBuf is restored even
  // when the read fails.
  image.setDataBuf(kind, pending);
  if (!complete) {
    ctx_.host.message(
        "The mouse's configuration could not be read completely, so no snapshot of it could be "
        "saved. Nothing was written.");
    return false;
  }
  SavedImage saved = saveImage(SavedImageUse::Snapshot, kind, current);
  if (!saved) {
    ctx_.host.message("No snapshot of the mouse's configuration could be saved: " + saved.error +
                      " Nothing was written.");
    return false;
  }
  snapshot_ = saved.path;
  started_ = true;
  return true;
}

// Reports only through host messages and differed_. It writes nothing to the mouse.
void WholeWriteGuard::compareAfterRestart(std::span<const std::uint8_t> written,
                                          std::span<const std::uint8_t> now, bool back,
                                          bool readComplete) {
  differed_ = false;
  const std::string where =
      snapshot_.empty() ? std::string()
                        : " The configuration it held before is saved in " + snapshot_ + ".";
  if (!back) {
    // Without a snapshot there is nothing to point to, so a mouse that did not come back goes
    // unreported here.
    if (!where.empty()) ctx_.host.message("The mouse is not back after its restart." + where);
    return;
  }
  if (!readComplete) {
    ctx_.host.message(
        "The mouse could not be read completely after its restart, so what it holds could not be "
        "compared with what was written." +
        where);
    return;
  }
  std::size_t differ = 0;
  // Only the common prefix is compared, so a length difference alone counts no bytes. Three
  // unequal bytes give "holds 3 bytes other than what was written".
  for (std::size_t i = 0; i < written.size() && i < now.size(); ++i)
    if (written[i] != now[i]) ++differ;
  if (differ == 0) return;
  differed_ = true;
  ctx_.host.message("After its restart the mouse holds " + std::to_string(differ) +
                    (differ == 1 ? " byte" : " bytes") + " other than what was written." + where);
}

}  // namespace quill
