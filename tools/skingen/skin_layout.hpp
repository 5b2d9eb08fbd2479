#pragma once

// The per-language layout as the generator needs it: positions of what the pictures must line up
// with, read from the layout resource files with the editor's own reader.

#include <QPointF>
#include <QString>

#include "resources/layout_language.hpp"
#include "resources/layout_text.hpp"

namespace skin {

/// The breathing step slider keeps built-in positions (no layout key places it): ten segments
/// 26 pixels apart from this point of the Breathing Light panel.
inline constexpr QPointF kFallSliderOnPanel(72, 276);

struct SkinLayout {
  int language = 0;
  quill::LayoutText text;
  quill::LanguageLayout layout;

  /// Reads resources/layout/org<language>.ini; exits with the reader's message on an error.
  static SkinLayout load(const QString& layoutDir, int language);

  /// A raw integer key of the section (also for entries the reader skips, such as the position
  /// of a hidden label); exits when it is missing.
  int number(const QString& key) const;
  /// X and Y of an entry.
  QPointF pos(const QString& name) const;
  /// X and Y of an entry relative to the panel at `panel` ("P1" ...).
  QPointF rel(const QString& name, const QString& panel) const { return pos(name) - pos(panel); }
  bool enabled(const QString& name) const { return number(name + "_Enable") == 1; }
};

}  // namespace skin
