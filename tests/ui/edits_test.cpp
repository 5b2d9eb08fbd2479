// Typing into the number fields: filtered keys, pasted text and values.
#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include "ui/edits.hpp"

using namespace quill;

// Each slot builds a fresh edit, types into it with QTest, and checks both the shown text and
// value().
class EditsTest : public QObject {
  Q_OBJECT
 private slots:
  void hexFieldDropsTypedNonHexButTakesPaste() {
    THexEdit e;
    // The filter drops 'g', so "1g2F" leaves "12F", which reads as 0x12F = 303.
    QTest::keyClicks(&e, "1g2F");
    QCOMPARE(e.text(), QString("12F"));
    QCOMPARE(e.value(), 0x12FLL);
    e.IsFilter = false;
    QTest::keyClicks(&e, "g");
    QCOMPARE(e.text(), QString("12Fg"));
    QCOMPARE(e.value(), 0LL);  // no number: reads 0 instead of failing
    // 256 is shown in hex without a prefix, as "100".
    e.setValue(256);
    QCOMPARE(e.text(), QString("100"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.text(), QString("10"));
  }

  void intFieldTakesDigitsOnly() {
    TIntEdit e;
    // Letters and the minus sign are dropped: "4a0-0" keeps 4, 0, 0 and reads as 400.
    QTest::keyClicks(&e, "4a0-0");
    QCOMPARE(e.text(), QString("400"));
    QCOMPARE(e.value(), 400LL);
    // A negative value leaves the field empty, and an empty field reads back as 0.
    e.setValue(-5);
    QCOMPARE(e.text(), QString());
    QCOMPARE(e.value(), 0LL);
  }
};

QTEST_MAIN(EditsTest)
#include "edits_test.moc"
