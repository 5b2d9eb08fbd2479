#pragma once

// The composed window on the simulated mouse, and the clicks the page tests give it.
#include <QListWidget>
#include <QStringList>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/composition.hpp"
#include "ui/main_window.hpp"

namespace quill::test {

/// A simulated I2C mouse on virtual time: what the page tests start from.
inline AppOptions simulatedOptions() {
  AppOptions o;
  o.simulate = StorageKind::I2C;
  o.virtualTime = true;
  return o;
}

/// The main window over `parts`, shown; messages go to `messageSink`, the password box answers
/// `password`.
inline std::unique_ptr<MainWindow> shownWindow(
    Composition& parts, std::function<void(const std::string&)> messageSink = {},
    std::function<std::optional<std::string>()> password = {}) {
  auto window = std::make_unique<MainWindow>(*parts.editor, parts.host, parts.texts, parts.sim);
  if (!messageSink) messageSink = [](const std::string&) {};
  if (!password) password = [] { return std::optional<std::string>(); };
  window->host().setDialogAnswers(std::move(messageSink), std::move(password));
  window->show();
  return window;
}

inline void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  QVERIFY2(w, "no such control");
  QTest::mouseClick(w, button, {}, w->rect().center());
}

/// A press and release on row `row` of a list, as the user gives it.
inline void clickRow(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton) {
  QVERIFY2(list && row < list->count(), "no such row");
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mousePress(list->viewport(), button, {}, at);
  QTest::mouseRelease(list->viewport(), button, {}, at);
}

/// The rows of a list as shown.
inline QStringList texts(QListWidget* list) {
  QStringList out;
  if (!list) return {"<no such list>"};
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace quill::test
