#pragma once

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <optional>

#include "base/view_part.hpp"
#include "resources/language.hpp"
#include "resources/layout_language.hpp"
#include "ui/skin.hpp"

namespace quill {

class Editor;

/// One page of the window (`gbPage1` ... `gbPage7`). It draws from the Editor's view state and
/// builds its own widgets the first time it is shown, so pages the user never opens cost nothing.
/// A change the page shows is drawn at once while the page is shown, otherwise when it is next
/// shown.
class PageWidget : public QWidget {
  Q_OBJECT
 public:
  PageWidget(int number, Editor& editor, const LanguageTexts& texts, QWidget* parent);
  int number() const { return number_; }
  bool built() const { return built_; }
  /// Builds the page's widgets unless that was done already.
  void ensureBuilt();
  /// A part of the view state this page shows has changed.
  void redraw(ViewPart part);
  /// How often the page has drawn itself.
  int redrawCount() const { return redraws_; }
  /// The language's layout and texts; kept until the page is built.
  void applyLanguage(int language, std::shared_ptr<const LanguageLayout> layout);
  /// The layout family of the page's own captions; none for the engineer page.
  std::optional<LayoutFamily> family() const;

 signals:
  /// The page has drawn itself; parts it carries draw with it.
  void drawn();

 protected:
  /// Creates the page's own widgets.
  virtual void build() {}
  /// Runs after `build`, before the first drawing.
  virtual void afterBuild() {}
  /// Draws the page from the view state.
  virtual void draw() {}
  /// Applies one layout entry that names a control of this page.
  virtual void applyLayoutEntry(const LayoutEntry& e);
  /// Texts and font of the language.
  virtual void applyTexts(int language);
  /// The captions that take the family's font size, colour and the language's font.
  virtual QList<QLabel*> fontTargets() const;
  /// The skinned buttons that belong to this page alone (not the ones every page shares).
  SkinButton* addOwnButton(const QString& name);
  const QHash<QString, SkinButton*>& ownButtons() const { return ownButtons_; }

  void showEvent(QShowEvent* event) override;

  Editor& editor_;
  const LanguageTexts& texts_;
  int language_ = 1;

 private:
  void applyPending();

  int number_;
  bool built_ = false;
  bool stale_ = true;
  bool languagePending_ = false;
  int redraws_ = 0;
  std::shared_ptr<const LanguageLayout> layout_;
  QHash<QString, SkinButton*> ownButtons_;
};

/// Skinned pages 1-6: the background picture, the panel picture and, on pages 1-5, the overlay
/// that locks the page and the buttons every page shares, which the window adds.
class SkinnedPage : public PageWidget {
  Q_OBJECT
 public:
  SkinnedPage(int number, Editor& editor, const LanguageTexts& texts, QWidget* parent);
  /// A button every page shares; it stays above the page's content and its overlay.
  void addSharedButton(SkinButton* b);
  /// Shows or hides the overlay `Disable_All_n`.
  void setLocked(bool locked);
  SkinPicture* background() const { return base_; }

 signals:
  /// A mouse button went down on the background: the window is dragged.
  void backgroundPressed(QMouseEvent* event);
  void backgroundDoubleClicked();

 protected:
  void afterBuild() override;
  void draw() override;
  void applyTexts(int language) override;

 private:
  SkinPicture* base_;
  SkinPicture* panel_;
  QLabel* overlay_ = nullptr;
  QList<SkinButton*> shared_;
};

QColor colourOf(const LayoutColour& c);
QString qs(std::string_view s);

}  // namespace quill
