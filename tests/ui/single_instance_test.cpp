// The second start finds the first and asks it to the front; the file filters Qt is given.
#include <QSignalSpy>
#include <QtTest>

#include "ui/qt_host.hpp"
#include "ui/single_instance.hpp"

using namespace quill;

class SingleInstanceTest : public QObject {
  Q_OBJECT
 private slots:
  void secondStartActivatesTheFirst() {
    // The process id in the title keeps this run's instances apart from any other test process
    // running at the same time.
    const QString title =
        "quill test window " + QString::number(QCoreApplication::applicationPid());
    SingleInstance first(title);
    QVERIFY(!first.activateRunning());
    int activations = 0;
    QVERIFY(first.listen([&] { ++activations; }));

    SingleInstance second(title);
    QVERIFY(second.activateRunning());
    // The request reaches the first instance's callback asynchronously, so QTRY_COMPARE keeps the
    // event loop running until the count arrives.
    QTRY_COMPARE(activations, 1);

    SingleInstance other(title + " other");
    QVERIFY(!other.activateRunning());
  }

  void fileFiltersBecomeQtFilters() {
    // The pipe form becomes its caption, a space and the bracketed pattern; a filter already in
    // that form comes back unchanged.
    QCOMPARE(qtFileFilter("SaveFile(*.bin)|*.bin"), QString("SaveFile (*.bin)"));
    QCOMPARE(qtFileFilter("LoadFile(*.bin)|*.bin"), QString("LoadFile (*.bin)"));
    QCOMPARE(qtFileFilter("Patch (*.bin)"), QString("Patch (*.bin)"));
  }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
