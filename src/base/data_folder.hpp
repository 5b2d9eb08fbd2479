#pragma once

#include <string>

namespace quill {

/// The folder where the program keeps what it saves on its own (backups before a patch-code
/// update, snapshots before whole-image writes): $QUILL4410_DATA_DIR when set (tests and
/// scripts point it elsewhere), else $XDG_DATA_HOME/quill4410, else ~/.local/share/quill4410.
/// On Windows the second and third are the user's application data folder: %APPDATA%\quill4410.
/// Empty when none of these can be named (no home folder). The folder need not exist yet.
std::string dataFolder();

/// `dataFolder()`, created when missing. Empty with `error` set when it cannot be made.
std::string ensureDataFolder(std::string& error);

}  // namespace quill
