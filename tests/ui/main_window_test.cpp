// The skinned window driven as a user would: page buttons, hover pictures, language buttons,
// hidden-mode double clicks; and every page of every language rendered to PNG for review
// (into $QUILL_RENDER_DIR, or page-renders/ in the working folder).
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/editor.hpp"
#include "device/simulated_mouse.hpp"
#include "resources/layout_language.hpp"
#include "support/ui_window.hpp"
#include "ui/busy_window.hpp"
#include "ui/composition.hpp"
#include "ui/main_window.hpp"
#include "ui/small_dialogs.hpp"

using namespace quill;
using namespace quill::test;

namespace {

// Starts from the simulated options and keeps pointer settings out of the real system. The
// temporary directory is a function-local static, so it is created once and lasts the whole test
// run. Every composition built in the run therefore gets the same pointer.ini path. With
// PointerApply::None, nothing is applied to the desktop.
AppOptions testOptions() {
  AppOptions o = simulatedOptions();
  // The pointer settings stay out of the user's own configuration and desktop.
  static QTemporaryDir dir;
  o.pointerStore = (dir.path() + "/pointer.ini").toStdString();
  o.pointerApply = PointerApply::None;
  return o;
}

// QCoreApplication::sendEvent delivers the Enter or Leave event synchronously. The very next line
// can check the picture the hover produced without running the event loop.
void hover(QWidget* w, bool enter) {
  QEvent e(enter ? QEvent::Enter : QEvent::Leave);
  QCoreApplication::sendEvent(w, &e);
}

/// A key press as the platform delivers it, including keys QTest will not synthesise (AltGr).
void press(QWidget* w, int key, Qt::KeyboardModifiers mods = {}) {
  // The event is built and sent directly, so only a press arrives and no release follows. The
  // widget sees exactly the key and modifiers given, for example Key_Q with GroupSwitchModifier
  // for a character composed with AltGr.
  QKeyEvent e(QEvent::KeyPress, key, mods);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// Each test gets a freshly composed set of parts and a newly shown window. The window reports
// user-facing messages through the callback installed in init, and tests count and compare them.
class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Composition> parts;
  std::unique_ptr<MainWindow> window;
  // Filled by the message callback given to shownWindow, and by the dialog callback a test may
  // install. It is cleared in init, so every test starts counting from zero.
  std::vector<std::string> messages;

  // The named QLabel is the caption that takes a skinned button's clicks and hovers. findChild
  // returns null when no child has that name.
  QLabel* caption(const QString& name) { return window->findChild<QLabel*>(name); }
  // picture() on a SkinButton names the image it currently shows, for example SetS_01, SetS_02 or
  // SetS_03. The tests compare these names.
  SkinButton* picture(const QString& name) { return window->findChild<SkinButton*>(name); }

 private slots:
  void init() {
    // The parts are composed before the window because shownWindow builds the window over them by
    // reference.
    parts = compose(testOptions());
    messages.clear();
    window = shownWindow(*parts, [this](const std::string& m) { messages.push_back(m); });
  }
  void cleanup() {
    // The window is released before the parts it was built over, so it never outlives them.
    window.reset();
    parts.reset();
  }

  // Until ReFindDev has read the mouse, the Disable_All_1 overlay is shown. A click on a page
  // button then produces exactly one message, the Str022 text of the current language, and page 1
  // stays in front.
  void startsLockedOnOfficeModeAndPageButtonsNeedTheMouse() {
    QCOMPARE(window->windowTitle(), QString("QUILL4410 Gaming Mouse v1.0"));
    QVERIFY(window->page(1)->isVisible());
    QVERIFY(window->findChild<QLabel*>("Disable_All_1")->isVisible());
    click(caption("Btn_Adv_1"));
    QCOMPARE(messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(messages[0]),
             QString::fromStdString(window->editor().languageText("Str022")));
    QVERIFY(window->page(1)->isVisible());
    QVERIFY(!window->page(2)->isVisible());
  }

  void pageButtonsShowTheirPageOnceTheMouseIsRead() {
    // ReFindDev reads the mouse, and the editor state becomes Ready. That is what hides the
    // overlay and lets page buttons work.
    window->editor().ReFindDev();
    QCOMPARE(window->editor().state(), EditorState::Ready);
    QVERIFY(!window->findChild<QLabel*>("Disable_All_1")->isVisible());
    click(caption("Btn_Breath_1"));
    QVERIFY(window->page(3)->isVisible());
    QVERIFY(!window->page(1)->isVisible());
    // Each page carries its own copy of the button strip, with suffixes 1 to 5. Every copy must
    // show the selected picture for the page in front, here page 3.
    for (int copy = 1; copy <= 5; ++copy)
      QCOMPARE(picture(QString("Img_Breath_%1").arg(copy))->picture(), QString("SetS_03"));
    // Over Office Mode and off again: Breathing Light stays marked.
    hover(caption("Btn_Main_3"), true);
    // Hovering shows SetS_02 and leaving restores SetS_01. Only the hovered button changes; the
    // selected Breathing Light picture stays SetS_03.
    QCOMPARE(picture("Img_Main_3")->picture(), QString("SetS_02"));
    hover(caption("Btn_Main_3"), false);
    QCOMPARE(picture("Img_Main_3")->picture(), QString("SetS_01"));
    QCOMPARE(picture("Img_Breath_3")->picture(), QString("SetS_03"));
    // The exit button is a group: all five copies change.
    hover(caption("Btn_Exit_3"), true);
    for (int copy = 1; copy <= 5; ++copy)
      QCOMPARE(picture(QString("Img_Exit_%1").arg(copy))->picture(), QString("ExitS_02"));
    hover(caption("Btn_Exit_3"), false);
  }

  // Language 3 gives English captions, which is what the string checks rely on. Switching to
  // language 1 must change the same caption, while page 4 stays in front across both switches.
  void aLanguageChangeKeepsThePageAndTranslatesTheCaptions() {
    window->editor().ReFindDev();
    click(caption("Btn_Macro_1"));
    QVERIFY(window->page(4)->isVisible());
    click(caption("Btn_Lang3_4"));
    QVERIFY(window->page(4)->isVisible());
    QCOMPARE(caption("Btn_Main_1")->text(), QString("Office Mode"));
    QCOMPARE(caption("Btn_Confirm3_2")->text(), QString("Confirm 3"));
    click(caption("Btn_Lang1_4"));
    QVERIFY(caption("Btn_Main_1")->text() != QString("Office Mode"));
  }

  void doubleClicksOnBothPlacesCountTowardsThePassword() {
    int boxes = 0;
    // The first callback collects messages; the second answers each input box with a fixed
    // password and counts how often it is asked.
    window->host().setDialogAnswers([this](const std::string& m) { messages.push_back(m); },
                                    [&boxes] {
                                      ++boxes;
                                      return std::optional<std::string>("VondramEKRTQ");
                                    });
    // The engineer page builds its strip when it is first shown.
    window->editor().ReFindDev();
    window->editor().pages.pageButtonClick(PageButton::Engineer);
    QVERIFY(window->page(7)->isVisible());
    QWidget* logo = window->findChild<QWidget*>("Img_Logo4");
    QVERIFY(logo);
    QWidget* patchCode = window->findChild<QWidget*>("Btn_PatchCode");
    QVERIFY(patchCode && !patchCode->isVisible());  // a factory tool: hidden until the code
    QWidget* fireBase = window->findChild<QWidget*>("Img_Base_6");
    // Three double clicks on the logo and one on Img_Base_6 must not yet ask for the password.
    // Together with the next logo double click they do: boxes goes from 0 to 1. Changing these
    // counts changes when the box appears.
    for (int i = 0; i < 3; ++i) QTest::mouseDClick(logo, Qt::LeftButton);
    for (int i = 0; i < 1; ++i) QTest::mouseDClick(fireBase, Qt::LeftButton);
    QCOMPARE(boxes, 0);
    QTest::mouseDClick(logo, Qt::LeftButton);
    QCOMPARE(boxes, 1);
    // The accepted answer turns on HiddenMode and the engineer tab, and it shows Btn_PatchCode.
    QVERIFY(window->editor().pages.HiddenMode);
    QVERIFY(window->editor().pages.engineerTabVisible);
    QVERIFY(patchCode->isVisible());
  }

  void aButtonIsReassignedThroughThePicker() {
    window->editor().ReFindDev();
    // Language 3 is chosen so the assigned key's caption can be matched against the English text
    // "Middle Key".
    click(caption("Btn_Lang3_1"));
    QLabel* label = caption("Btn_Key4");
    click(label);
    QWidget* main = window->findChild<QWidget*>("Pnl_Main");
    QVERIFY(main && main->isVisible());
    // Over "Standard Mouse Key" the mouse-key panel opens; a click on "Middle Key" assigns it.
    hover(window->findChild<QLabel*>("Key_Standard"), true);
    QWidget* mouseKeys = window->findChild<QWidget*>("Pnl_MseKey");
    QVERIFY(mouseKeys && mouseKeys->isVisible());
    // The grab is taken while the mouse-key panel is still open; the click on the next line closes
    // it.
    window->grab().save(qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders") + "/picker.png");
    QTest::mouseClick(window->findChild<QLabel*>("Key_Middle"), Qt::LeftButton);
    QVERIFY(!main->isVisible());
    QVERIFY2(label->text().contains("Middle Key"), qPrintable(label->text()));
    // Each button has four bytes in the profile section, with button n at offset 4 × (n − 1).
    // Button 4 is at 12, and the checks cover its bytes 12 and 13.
    const auto& image = window->editor().image.Profile1Section;
    QCOMPARE(image[12], std::uint8_t(0x01));
    QCOMPARE(image[13], std::uint8_t(0x04));
    // The mouse holds it too: button 4 of profile 1 at 0x0C0 + 12.
    const std::vector<std::uint8_t> mouse = window->simulatedMouse()->image();
    // The simulated mouse holds profile 1's buttons from 0x0C0 on, so button 4's bytes are at
    // 0x0C0 + 12 = 0x0CC. The click has already written them to the mouse.
    QCOMPARE(mouse[0x0C0 + 12], std::uint8_t(0x01));
    QCOMPARE(mouse[0x0C0 + 13], std::uint8_t(0x04));
  }

  // Button 5's entry starts at 4 × 4 = 16. The dialog closes on IB_Confirm and writes three bytes
  // there, the last one also reaching the mouse at 0x0C0 + 18.
  void theAssemblyDialogBuildsAKeyCombination() {
    window->editor().ReFindDev();
    click(caption("Btn_Key5"));
    QTest::mouseClick(window->findChild<QLabel*>("Key_Assembly"), Qt::LeftButton);
    QWidget* dlg = window->findChild<QWidget*>("TForm2");
    QVERIFY(dlg && dlg->isVisible());
    QTest::mouseClick(dlg->findChild<QCheckBox*>("CB_Ctrl"), Qt::LeftButton);
    dlg->grab().save(qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders") + "/assembly.png");
    QLineEdit* edit = dlg->findChild<QLineEdit*>("Edt_Assembly");
    QTest::keyClick(edit, Qt::Key_C);
    QVERIFY2(edit->text().contains("Ctrl"), qPrintable(edit->text()));
    QTest::mouseClick(dlg->findChild<QPushButton*>("IB_Confirm"), Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    const auto& image = window->editor().image.Profile1Section;
    QCOMPARE(image[16], std::uint8_t(0x02));  // keyboard combination
    QCOMPARE(image[17], std::uint8_t(0x01));  // Ctrl
    QCOMPARE(image[18], std::uint8_t(0x06));  // usage of C
    QCOMPARE(window->simulatedMouse()->image()[0x0C0 + 18], std::uint8_t(0x06));
  }

  void theSmallDialogsFollowTheirRules() {
    Macros& macros = window->editor().macros;
    std::string named;
    window->editor().macros.nameDialog.onConfirm = [&](const std::string& n) { named = n; };
    // Each FormCreate here is followed by macros.changed() before the dialog is looked for and
    // expected to be visible.
    window->editor().macros.nameDialog.FormCreate();
    macros.changed();
    SmallDialog* name = window->findChild<SmallDialog*>("TForm3");
    QVERIFY(name && name->isVisible());
    QTest::keyClicks(name->edit(), "Macro123456");
    QCOMPARE(name->edit()->text(), QString("Macro123"));  // eight characters at most
    QTest::mouseClick(name->okButton(), Qt::LeftButton);
    QCOMPARE(named, std::string("Macro123"));
    QVERIFY(!name->isVisible());

    std::string delay;
    window->editor().macros.delayDialog.onConfirm = [&](const std::string& t) { delay = t; };
    window->editor().macros.delayDialog.FormCreate();
    macros.changed();
    SmallDialog* delayBox = window->findChild<SmallDialog*>("TForm5");
    QVERIFY(delayBox->isVisible());
    // Selecting all first makes the typed text replace the dialog's current value instead of
    // adding to it.
    delayBox->edit()->selectAll();
    QTest::keyClicks(delayBox->edit(), "7x0000");
    QCOMPARE(delayBox->edit()->text(), QString("65535"));  // x dropped, 70000 held to the top
    QTest::mouseClick(delayBox->okButton(), Qt::LeftButton);
    QCOMPARE(delay, std::string("65535"));

    std::string result;
    window->editor().macros.keyDialog.onConfirm = [&](const std::string&, const std::string& r) {
      result = r;
    };
    window->editor().macros.keyDialog.FormCreate(true);
    macros.changed();
    SmallDialog* keyBox = window->findChild<SmallDialog*>("TForm4");
    QTest::keyClick(keyBox->edit(), Qt::Key_A);
    QTest::mouseClick(keyBox->okButton(), Qt::LeftButton);
    QCOMPARE(QString::fromStdString(result), QString("A CODE:8204"));
  }

  void aChangeRedrawsOnlyThePagesThatShowIt() {
    // Pages the user has not opened are not built.
    for (int n = 2; n <= 7; ++n)
      QVERIFY2(!window->page(n)->built(), qPrintable(QString::number(n)));
    // Img_Logo4 belongs to the engineer page, page 7. It does not exist until that page is built.
    QVERIFY(!window->findChild<QWidget*>("Img_Logo4"));
    window->editor().ReFindDev();
    // Snapshots the redrawCount of pages 1 to 7 into array slots 0 to 6. Comparing two snapshots
    // shows exactly which pages drew in between.
    auto counts = [this] {
      std::array<int, 7> c{};
      for (int n = 1; n <= 7; ++n) c[n - 1] = window->page(n)->redrawCount();
      return c;
    };
    // A button label under the pointer is a change of the button map: page 1 draws it.
    std::array<int, 7> before = counts();
    hover(caption("Btn_Key4"), true);
    std::array<int, 7> after = counts();
    QCOMPARE(after[0], before[0] + 1);
    for (int n = 2; n <= 7; ++n) QCOMPARE(after[n - 1], before[n - 1]);
    hover(caption("Btn_Key4"), false);

    click(caption("Btn_Breath_1"));
    QVERIFY(window->page(3)->built());
    before = counts();
    // Page 1 is hidden and page 3 does not show the button map. As a result, no page's count
    // moves.
    window->editor().buttons.changed();
    after = counts();
    QCOMPARE(after, before);  // neither hidden page 1 nor the shown page 3 draws
    // A page change is drawn by the shown page alone.
    hover(caption("Btn_Main_3"), true);
    after = counts();
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2] + 1);
    hover(caption("Btn_Main_3"), false);
    // Back on page 1, the change it missed is drawn once.
    before = counts();
    click(caption("Btn_Main_3"));
    after = counts();
    // Only "at least once" is required. Showing page 1 may add more draws besides the one it had
    // put off.
    QVERIFY(after[0] > before[0]);
    QCOMPARE(after[2], before[2]);
  }

  void theBusyAnimationRunsOnlyWhileShownAndItsCornersAreMasked() {
    // The busy window is created and owned by the host; busyWindow() returns it after showBusy.
    window->host().showBusy();
    BusyWindow* busy = window->host().busyWindow();
    QVERIFY(busy && busy->isVisible());
    QVERIFY(busy->movie());
    QCOMPARE(busy->movie()->state(), QMovie::Running);
    window->host().hideBusy();
    QVERIFY(!busy->isVisible());
    // Hiding must stop the movie, and a second showBusy must start it again. The animation runs
    // only while the window is visible.
    QVERIFY(busy->movie()->state() != QMovie::Running);
    window->host().showBusy();
    QCOMPARE(busy->movie()->state(), QMovie::Running);
    window->host().hideBusy();
    // Its shape leaves the corners out, as the main window's does.
    const QRegion shape = busy->mask();
    QVERIFY(!shape.isEmpty());
    // The four points checked are the extreme pixels (0,0), (205,0), (0,195) and (205,195). All
    // must lie outside the mask, while the middle point (103,98) must lie inside.
    for (QPoint corner : {QPoint(0, 0), QPoint(205, 0), QPoint(0, 195), QPoint(205, 195)})
      QVERIFY2(!shape.contains(corner),
               qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(shape.contains(QPoint(103, 98)));
  }

  void titlesStayExactAndTheApplicationNameFollowsTheLanguage() {
    // A display name would be appended to every window title by the platform.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QCOMPARE(window->windowTitle(), QString("QUILL4410 Gaming Mouse v1.0"));
    const QString first = QString::fromStdString(parts->texts.title(1));
    const QString third = QString::fromStdString(parts->texts.title(3));
    QVERIFY(first != third);
    // applicationTitle() follows the language's title text, title(1) at start and title(3) after
    // language 3, while windowTitle() never changes.
    QCOMPARE(window->applicationTitle(), first);
    click(caption("Btn_Lang3_1"));
    QCOMPARE(window->applicationTitle(), third);
    QCOMPARE(window->windowTitle(), QString("QUILL4410 Gaming Mouse v1.0"));
  }

  void keyDialogsEnterUnknownKeysAsNoneAndSwallowAltGr() {
    window->editor().ReFindDev();
    click(caption("Btn_Key5"));
    QTest::mouseClick(window->findChild<QLabel*>("Key_Assembly"), Qt::LeftButton);
    QWidget* dlg = window->findChild<QWidget*>("TForm2");
    QLineEdit* edit = dlg->findChild<QLineEdit*>("Edt_Assembly");
    // AltGr alone, and Q composed with it, must leave the field empty.
    press(edit, Qt::Key_AltGr);
    press(edit, Qt::Key_Q, Qt::GroupSwitchModifier);  // '@' composed with AltGr
    QCOMPARE(edit->text(), QString());
    // A key with no entry in the key table is shown as "None" rather than ignored.
    press(edit, Qt::Key_Launch5);  // no entry in the key table
    QCOMPARE(edit->text(), QString("None"));

    Macros& macros = window->editor().macros;
    macros.keyDialog.FormCreate(true);
    macros.changed();
    SmallDialog* keyBox = window->findChild<SmallDialog*>("TForm4");
    QVERIFY(keyBox->isVisible());
    QTest::keyClick(keyBox->edit(), Qt::Key_B);
    // In the key dialog, AltGr after B leaves "B" unchanged. The later unknown key replaces it
    // with "None", and resultText reports that.
    press(keyBox->edit(), Qt::Key_AltGr);
    QCOMPARE(keyBox->edit()->text(), QString("B"));
    press(keyBox->edit(), Qt::Key_Launch5);
    QCOMPARE(keyBox->edit()->text(), QString("None"));
    QCOMPARE(QString::fromStdString(window->editor().macros.keyDialog.resultText()),
             QString("None CODE:8200"));
  }

  void allThreeSmallDialogsHaveOkAndCancel() {
    Macros& macros = window->editor().macros;
    // The expected captions are read from language 1's Str511 and Str512. The test first checks
    // that both are non-empty, so an empty text cannot pass the comparison.
    const QString ok = QString::fromStdString(parts->texts.LanguageText(1, "Str511"));
    const QString cancel = QString::fromStdString(parts->texts.LanguageText(1, "Str512"));
    QVERIFY(!ok.isEmpty() && !cancel.isEmpty());
    window->editor().macros.nameDialog.FormCreate();
    window->editor().macros.keyDialog.FormCreate(false);
    window->editor().macros.delayDialog.FormCreate();
    macros.changed();
    for (const char* name : {"TForm3", "TForm4", "TForm5"}) {
      SmallDialog* d = window->findChild<SmallDialog*>(name);
      QVERIFY2(d && d->isVisible(), name);
      QCOMPARE(d->okButton()->text(), ok);
      QVERIFY2(d->cancelButton()->isVisible(), name);
      QCOMPARE(d->cancelButton()->text(), cancel);
    }
    // Cancel in the key dialog forgets the key; the dialog stays open.
    SmallDialog* keyBox = window->findChild<SmallDialog*>("TForm4");
    QTest::keyClick(keyBox->edit(), Qt::Key_A);
    QCOMPARE(keyBox->edit()->text(), QString("A"));
    QTest::mouseClick(keyBox->cancelButton(), Qt::LeftButton);
    QCOMPARE(keyBox->edit()->text(), QString());
    QVERIFY(keyBox->isVisible());
    // Cancel in the delay dialog leaves the shortest delay.
    SmallDialog* delayBox = window->findChild<SmallDialog*>("TForm5");
    delayBox->edit()->selectAll();
    QTest::keyClicks(delayBox->edit(), "250");
    QTest::mouseClick(delayBox->cancelButton(), Qt::LeftButton);
    // After Cancel the delay field holds "1", not the typed 250 and not the value it had before.
    QCOMPARE(delayBox->edit()->text(), QString("1"));
  }

  void theUpdatePageLabelsTakeTheLayoutsFontAndColour() {
    window->editor().ReFindDev();
    click(caption("Btn_Update_1"));
    QVERIFY(window->page(5)->isVisible());
    // The expected font size and colour come from language 1's layout entries Size_I and Color_I.
    // The font family comes from that language's font name, so the labels must follow the layout
    // rather than fixed values.
    const LanguageLayout layout = ReadLanguageLayout(1);
    const LayoutEntry* size = layout.find("Size_I");
    const LayoutEntry* colour = layout.find("Color_I");
    QVERIFY(size && colour);
    for (const char* name : {"lbl_BINPath", "lbl_LoadBIN"}) {
      QLabel* label = window->findChild<QLabel*>(name);
      QVERIFY2(label, name);
      QCOMPARE(label->font().pointSize(), size->value);
      QCOMPARE(label->palette().color(QPalette::WindowText),
               QColor(colour->colour.r, colour->colour.g, colour->colour.b));
      QCOMPARE(label->font().family(),
               QFont(QString::fromStdString(parts->texts.fontName(1))).family());
    }
  }

  // Renders 3 languages × 5 pages = 15 PNG files named lang<L>-page<P>.png, with P from 1 to 5,
  // and then engineer.png. Every grab must be exactly 1030×662.
  void rendersEveryPageInEveryLanguage() {
    const QString dir = qEnvironmentVariable("QUILL_RENDER_DIR", "page-renders");
    QVERIFY(QDir().mkpath(dir));
    window->editor().ReFindDev();
    const char* pages[] = {"Main", "Adv", "Breath", "Macro", "Update"};
    for (int language = 1; language <= 3; ++language) {
      click(caption(QString("Btn_Lang%1_1").arg(language)));
      for (int p = 0; p < 5; ++p) {
        click(caption(QString("Btn_%1_1").arg(pages[p])));
        const QImage shot = window->grab().toImage();
        QCOMPARE(shot.size(), QSize(1030, 662));
        QVERIFY(shot.save(QString("%1/lang%2-page%3.png").arg(dir).arg(language).arg(p + 1)));
      }
    }
    // The engineer page is not in the page button list, so it is reached through pageButtonClick.
    window->editor().pages.pageButtonClick(PageButton::Engineer);
    QVERIFY(window->page(7)->isVisible());
    QCoreApplication::processEvents();  // the page lays out the rows it hid
    QVERIFY(window->grab().save(QString("%1/engineer.png").arg(dir)));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
