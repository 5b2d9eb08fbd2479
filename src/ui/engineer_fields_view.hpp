#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <vector>

#include "engineer/engineer_fields.hpp"
#include "resources/engineer_terms.hpp"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace quill {

class Editor;
class PageWidget;

/// The engineer page's own fields, built from the table of engineer fields: on `ts_Operator`
/// the USB identifiers and description, the sensor rotation, the identity bytes and the CPI/
/// profile test group; on `ts_Engineer` the option selectors, the sensor registers, LED Init and
/// the XDATA tools. Every control draws from the engineer controller and hands the user's
/// changes to it; a refused change is said on `message`.
class EngineerFieldsView : public QObject {
  Q_OBJECT
 public:
  /// `operatorColumn` takes the `ts_Operator` groups; `message` says why a change was refused.
  EngineerFieldsView(Editor& editor, const EngineerTerms& terms, PageWidget& page,
                     QBoxLayout* operatorColumn, QLabel* message);
  void draw();

 private:
  struct Control {
    const EngineerField* field;
    QComboBox* choice = nullptr;
    QLineEdit* edit = nullptr;
  };
  void buildOperator(QWidget* tab, QBoxLayout* column);
  void buildEngineer(QWidget* tab);
  QWidget* buildXData(QWidget* parent);
  /// A label and the field's control on `grid`'s row.
  void addField(const EngineerField& f, QWidget* box, int row, int column = 0);
  QString caption(const EngineerField& f) const;
  void say(const QString& text, bool fault);
  void drawControl(const Control& c);

  Editor& editor_;
  EngineerTerms terms_;
  QLabel* message_;
  std::vector<Control> controls_;
  std::array<QCheckBox*, 4> tests_{};
  QLineEdit* xdataAddress_ = nullptr;
  QLineEdit* xdataValue_ = nullptr;
  QLineEdit* vendorIdRead_ = nullptr;
  QLineEdit* productIdRead_ = nullptr;
};

}  // namespace quill
