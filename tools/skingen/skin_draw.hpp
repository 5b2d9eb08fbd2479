#pragma once

// The parts of the generator. Each writes its pictures into the skin folder.

#include <QString>

namespace skin {

/// Buttons, slider segments, check and radio boxes, swatch frame, insert boxes, dialog and update
/// backgrounds, and the application icon.
void drawWidgets(const QString& skinDir);
/// Fire preset buttons and gun mode badges.
void drawGuns(const QString& skinDir);
/// The busy animation "WaitGif" (animated GIF).
void drawBusyAnimation(const QString& skinDir);
/// Backgrounds and panels of the three languages; page 1 follows the label positions of the
/// layout resources in `layoutDir`.
void drawPages(const QString& skinDir, const QString& layoutDir);
/// Renders every page of every language as the window would show it, from the files under
/// `resourcesDir`, into `outDir`. Returns the number of pictures written.
int renderPreviews(const QString& resourcesDir, const QString& outDir);

}  // namespace skin
