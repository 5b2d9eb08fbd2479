// Page previews: each page of each language put together from the pictures, the layout and the
// language texts the way the window places them, so the skin can be judged as a whole.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "resources/layout_options.hpp"
#include "skin_draw.hpp"
#include "skin_layout.hpp"
#include "skin_style.hpp"

namespace skin {

namespace {

// Sizes of the window's own controls that no picture gives; the preview draws them like this.
constexpr QSizeF kFireCountEdit(56, 22);
constexpr QSizeF kFireTimeEdit(70, 22);
constexpr QSizeF kFireMacroEdit(56, 24);
constexpr QSizeF kDelayEdit(60, 22);

class Preview {
 public:
  // Each preview serves one language: it loads the layout and that language's texts once, then
  // reuses them and its picture cache for every page and dialog it draws. If org.ini cannot be
  // opened, options_ keeps its default-constructed values, and those still steer the slider
  // lighting, the eighth combo switch, the step-time numbering and the web button's place.
  Preview(const QString& resources, int language)
      : res_(resources), lang_(language), l_(SkinLayout::load(resources + "/layout", language)) {
    loadTexts();
    const QString orgPath = resources + "/layout/org.ini";
    QFile f(orgPath);
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray b = f.readAll();
      options_ = quill::ReadLayoutOptions(
                     quill::LayoutText::parse(std::string_view(b.constData(), b.size()), "org"))
                     .options;
    }
  }

  // Draws on a 1030×662 canvas, with the language background first so the page panel and controls
  // land on top. Values 1 to 5 pick their own page; anything else draws page 6. The window, page
  // and language buttons are added only for n up to 5, so page 6 appears without them.
  QImage page(int n) {
    QImage img = canvas(1030, 662);
    QPainter p;
    begin(p, img);
    p.drawImage(0, 0, pic(QString("L%1_BackGround").arg(lang_)));
    switch (n) {
      case 1:
        page1(p);
        break;
      case 2:
        page2(p);
        break;
      case 3:
        page3(p);
        break;
      case 4:
        page4(p);
        break;
      case 5:
        page5(p);
        break;
      default:
        page6(p);
        break;
    }
    if (n <= 5) chrome(p, n);
    p.end();
    return img;
  }

  // Draws the shortcut dialog when combination is true and the macro-name dialog otherwise, both
  // on the 530×200 "Msg" picture. The flag also picks the layout family, K or L, so Size_K and
  // Color_K, or Size_L and Color_L, set the caption font and colour.
  QImage dialog(bool combination) {
    QImage img = canvas(530, 200);
    QPainter p;
    begin(p, img);
    p.drawImage(0, 0, pic("Msg"));
    const char* fam = combination ? "K" : "L";
    const QFont f = capFont(l_.number(QString("Size_") + fam));
    const QColor c = colour(QString("Color_") + fam);
    if (combination) {
      drawText(p, text("Str500"), QRectF(l_.pos("AKT"), QSizeF(300, 22)), f, c);
      editBox(p, QRectF(l_.pos("AKC"), QSizeF(l_.number("AKC_W"), 26)), "Ctrl+Shift+A",
              colour("Color_K_AK"), QColor(13, 16, 22), kLine, Qt::AlignCenter);
      // The modifier captions and their layout entries pair up by index. Only Ctrl and Shift are
      // ticked, which matches the sample Ctrl+Shift+A in the box above.
      const char* mods[] = {"Ctrl", "Shift", "Alt", "Win"};
      const char* keys[] = {"MK_C", "MK_S", "MK_A", "MK_W"};
      for (int i = 0; i < 4; ++i) {
        const QPointF at = l_.pos(keys[i]);
        p.drawImage(at, pic(i < 2 ? "CbS_E" : "CbS_D"));
        drawText(p, mods[i], QRectF(at.x() + 22, at.y() - 2, 70, 20), f, c);
      }
      button(p, "BtnS_01", l_.pos("AK_Cfm"), text("Str501"), f, c);
      button(p, "BtnS_01", l_.pos("AK_Clear"), text("Str502"), f, c);
      p.drawImage(l_.pos("AK_Close"), pic("ExitS_01"));
    } else {
      drawText(p, text("Str510"), QRectF(l_.pos("MNT"), QSizeF(300, 22)), f, c);
      editBox(p, QRectF(l_.pos("MNC"), QSizeF(l_.number("MNC_W"), 26)), "Macro 1",
              colour("Color_L_MN"), QColor(13, 16, 22), kLine, Qt::AlignLeft | Qt::AlignVCenter);
      button(p, "BtnS_01", l_.pos("MN_Cfm"), text("Str511"), f, c);
      button(p, "BtnS_01", l_.pos("MN_Clear"), text("Str512"), f, c);
      p.drawImage(l_.pos("MN_Close"), pic("ExitS_01"));
    }
    p.end();
    return img;
  }

 private:
  // Pictures are cached by name, so each PNG is read from disk once per Preview. A picture that
  // cannot be loaded ends the whole run with status 1 and no partial output, so every name the
  // pages ask for must exist in the skin folder.
  QImage pic(const QString& name) {
    auto it = pics_.find(name);
    if (it != pics_.end()) return *it;
    QImage img(res_ + "/skin/" + name + ".png");
    if (img.isNull()) {
      std::fprintf(stderr, "skingen: picture %s missing\n", qPrintable(name));
      std::exit(1);
    }
    pics_.insert(name, img);
    return img;
  }

  // The language resource is UTF-16 INI text; entries with blanks are quoted.
  void loadTexts() {
    // The file name comes from the language number, so language 2 reads lang/lang2.txt. A file
    // that cannot be opened leaves texts_ empty, and every caption then shows its own key.
    QFile f(QString("%1/lang/lang%2.txt").arg(res_).arg(lang_));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray b = f.readAll();
    // The bytes are taken as UTF-16 in the machine's byte order. An odd trailing byte is dropped
    // by the division by two.
    const QString all =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
    for (QString line : all.split('\n')) {
      line = line.trimmed();
      // Only the first line can start with the byte-order mark, but it is checked on every line.
      // Without this step the first key would carry the mark and never match a lookup.
      if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
      if (line.startsWith('"') && line.endsWith('"')) line = line.mid(1, line.size() - 2);
      const int eq = line.indexOf('=');
      // Keys are lower-cased so that lookups ignore case. A line with no '=', or one that starts
      // with '=', is skipped. If a key appears twice, the later line replaces the earlier one.
      if (eq > 0) texts_.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
  }
  // A missing key comes back unchanged, so the preview shows a label such as "Str500" where the
  // text is absent.
  QString text(const QString& key) const { return texts_.value(key.toLower(), key); }

  // The layout size is scaled by 96/72 before it reaches font(), so a Size entry of 9 becomes 12.
  QFont capFont(int points) const { return font(Face::Body, lang_, points * 96.0 / 72.0); }
  // Builds the colour from three layout numbers, named by the given name plus the suffixes _R, _G
  // and _B.
  QColor colour(const QString& n) const {
    return QColor(l_.number(n + "_R"), l_.number(n + "_G"), l_.number(n + "_B"));
  }

  // The caption is centred over the picture's own size, kept 3 px in from the left and right
  // edges.
  void button(QPainter& p, const QString& picture, QPointF at, const QString& caption,
              const QFont& f, const QColor& c) {
    const QImage img = pic(picture);
    p.drawImage(at, img);
    drawText(p, caption, QRectF(at, QSizeF(img.size())).adjusted(3, 0, -3, 0), f, c,
             Qt::AlignCenter);
  }

  // The half-pixel inset puts the 1-px border on whole pixel centres, so it stays sharp and inside
  // r. The value is drawn in a fixed 12.5 font, kept 5 px in from each side.
  void editBox(QPainter& p, const QRectF& r, const QString& value, const QColor& fontColour,
               const QColor& back, const QColor& border, int align = Qt::AlignCenter) {
    p.setPen(QPen(border, 1));
    p.setBrush(back);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    drawText(p, value, r.adjusted(5, 0, -5, 0), font(Face::Body, lang_, 12.5), fontColour, align);
  }

  // A row of slider segments with one lit and, when asked, number labels 4 px right, 24 px down.
  void slider(QPainter& p, const QString& name, int count, int gap, int lit, const QString& segment,
              bool labels, const QFont& f, const QColor& c, bool countDown = false,
              QPointF origin = {-1, -1}) {
    // An origin with a negative x asks for the layout position of name. A caller that passes a
    // real origin, as page 3 does, can leave name empty.
    const QPointF o = origin.x() < 0 ? l_.pos(name) : origin;
    const QImage on = pic(segment + "_E"), off = pic(segment + "_D");
    for (int i = 1; i <= count; ++i) {
      // Each segment steps by the picture width plus gap. With a gap of 4 and 20-px segments,
      // segment 3 starts 48 px right of the origin.
      const QPointF at(o.x() + (i - 1) * (gap + on.width()), o.y());
      // When DPILED_Status is set, only segment lit is drawn lit. Otherwise every segment up to it
      // is lit, so a lit of 3 lights segments 1, 2 and 3.
      const bool isLit = options_.DPILED_Status ? i == lit : i <= lit;
      p.drawImage(at, isLit ? on : off);
      // When countDown is set the labels run backwards: with count 8, the first segment reads 8
      // and the last reads 1.
      if (labels)
        drawText(p, QString::number(countDown ? count + 1 - i : i),
                 QRectF(at.x() + 4, at.y() + 24, 24, 14), f, c, Qt::AlignLeft | Qt::AlignTop);
    }
  }

  // What all five ordinary pages carry: window, page, command and language buttons, web button.
  void chrome(QPainter& p, int page) {
    // Font and colour A dress the confirm buttons, while B dresses the page and language buttons.
    const QFont fa = capFont(l_.number("Size_A")), fb = capFont(l_.number("Size_B"));
    const QColor ca = colour("Color_A"), cb = colour("Color_B");
    const struct {
      const char* entry;
      const char* str;
      int page;  // 0: a command; 1 ... 5 the page it shows
    } nav[] = {{"Btn_B1", "Str004", 1},  {"Btn_B2", "Str005", -1}, {"Btn_B3", "Str006", -1},
               {"Btn_B4", "Str007", 2},  {"Btn_B5", "Str008", 3},  {"Btn_B11", "Str014", 4},
               {"Btn_B12", "Str015", 5}, {"Btn_B6", "Str009", 0},  {"Btn_B7", "Str010", 0}};
    // A button whose page equals the current one gets the SetS_03 picture. The -1 entries never
    // match any page from 1 to 5, and neither do the 0 entries, so those are always drawn with
    // SetS_01.
    for (const auto& b : nav) {
      if (!l_.enabled(b.entry)) continue;
      button(p, b.page == page ? "SetS_03" : "SetS_01", l_.pos(b.entry), text(b.str), fb, cb);
    }
    const char* langs[] = {"Btn_B8", "Btn_B9", "Btn_B10"};
    // The captions are zero-padded to three digits, giving Str011 to Str013. The button whose
    // position matches lang_ is drawn as selected.
    for (int i = 0; i < 3; ++i)
      if (l_.enabled(langs[i]))
        button(p, i + 1 == lang_ ? "SetS_03" : "SetS_01", l_.pos(langs[i]),
               text(QString("Str%1").arg(11 + i, 3, 10, QChar('0'))), fb, cb);
    const struct {
      const char* entry;
      const char* str;
    } confirm[] = {{"Btn_A2", "Str001"}, {"Btn_A3", "Str002"}, {"Btn_A5", "Str016"}};
    for (const auto& b : confirm)
      if (l_.enabled(b.entry)) button(p, "BtnS_01", l_.pos(b.entry), text(b.str), fa, ca);
    if (l_.enabled("Btn_A4")) p.drawImage(l_.pos("Btn_A4"), pic("ExitS_01"));
    if (l_.enabled("Btn_A6")) p.drawImage(l_.pos("Btn_A6"), pic("MiniS_01"));
    // The web button is placed from org.ini, not from the layout, and is drawn without any enabled
    // check.
    p.drawImage(QPointF(options_.Web_X, options_.Web_Y), pic("WebS_01"));
  }

  void page1(QPainter& p) {
    // The page 1 panel picture depends on the language; its position comes from layout entry P1.
    p.drawImage(l_.pos("P1"), pic(QString("L%1_Back1").arg(lang_)));
    const QFont f = capFont(l_.number("Size_C"));
    const QColor c = colour("Color_C");
    // The function each label shows by default.
    const char* names[] = {"Str210", "Str213", "Str222", "Str280", "Str211", "Str214",
                           "Str223", "Win+D",  "Str212", "Str221", "Str262", "Str262"};
    for (int k = 1; k <= 12; ++k) {
      const QString e = QString("Key%1").arg(k);
      if (!l_.enabled(e)) continue;
      // keyLabelForEntry gives a 1-based index into names, which is why one is subtracted.
      button(p, "KeyS_01", l_.pos(e), text(names[quill::keyLabelForEntry(k) - 1]), f, c);
    }
    for (int s = 1; s <= 8; ++s) {
      const QString e = QString("ComboKey%1").arg(s);
      // Switch 8 shows only in Game Mode with the gun display on.
      if (!l_.enabled(e) || (s == 8 && !options_.GD_Enable)) continue;
      const QPointF at = l_.pos(e);
      // Only switch 1 is drawn ticked. Its caption is Str700, and switch 8 uses Str707.
      p.drawImage(at, pic(s == 1 ? "CbS_E" : "CbS_D"));
      drawText(p, text(QString("Str%1").arg(699 + s)), QRectF(at.x() + 22, at.y() - 2, 330, 20), f,
               c);
    }
  }

  void page2(QPainter& p) {
    p.drawImage(l_.pos("P2"), pic(QString("L%1_Back2").arg(lang_)));
    const int size = l_.number("Size_D");
    const QFont f = capFont(size), fLevel = capFont(size + 1);
    const QColor in = colour("Color_D_Selected"), out = colour("Color_D_notSelected");
    const QColor back = colour("Color_D_Back"), border = colour("Color_D_Border");
    const QColor swatches[] = {{255, 40, 40},  {255, 150, 0}, {250, 230, 40}, {60, 220, 90},
                               {30, 160, 230}, {60, 90, 255}, {170, 80, 255}, {255, 255, 255}};
    // Each level's slider index starts at zero. Lighting segment values+1 matches the cpi entry
    // with the same index: for level 1 the value is 1, so segment 2 lights and "400" is shown.
    const int values[] = {1, 3, 4, 6, 7, 8, 9, 11};
    const char* cpi[] = {"200",  "400",  "600",  "800",  "1000", "1200",
                         "1600", "2000", "2400", "3200", "4800", "6400"};
    for (int d = 1; d <= 8; ++d) {
      const QString n = QString("DPI%1").arg(d);
      // The first four levels count as in use. They get their swatch colour and the selected text
      // colour, while the rest get a grey swatch and the unselected colour.
      const bool used = d <= 4;
      const QPointF sw = l_.pos(n + "_Color");
      // The swatch is filled first and Col_F is drawn over it, so the frame picture's clear middle
      // shows the colour.
      p.fillRect(QRectF(sw, QSizeF(23, 23)), used ? swatches[d - 1] : QColor(60, 66, 76));
      p.drawImage(sw, pic("Col_F"));
      p.drawImage(l_.pos(n + "_Check"), pic(d == 2 ? "CbS_E" : "CbS_D"));
      drawText(p, QString("CPI %1").arg(d), QRectF(l_.pos(n), QSizeF(46, 18)), fLevel,
               used ? in : out);
      slider(p, n + "_Steps", 12, l_.number(n + "_Steps_D"), values[d - 1] + 1, "Bar2", false, f,
             out);
      drawText(p, cpi[values[d - 1]], QRectF(l_.pos(n + "_Value"), QSizeF(40, 16)), f,
               used ? kText : out);
    }
    drawText(p, "AIM", QRectF(l_.pos("AIMDPI"), QSizeF(46, 18)), fLevel, in);
    // The aim level lights segment 3, matching its "600" label in the cpi sequence.
    slider(p, "AIMDPI_Steps", 12, l_.number("AIMDPI_Steps_D"), 3, "Bar2", false, f, out);
    drawText(p, "600", QRectF(l_.pos("AIMDPI_Value"), QSizeF(40, 16)), f, out);
    for (int r = 1; r <= 4; ++r)
      p.drawImage(l_.pos(QString("Rep%1").arg(r)), pic(r == 4 ? "RdS_E" : "RdS_D"));
    for (int k = 1; k <= 3; ++k) {
      // Each of the three fire keys shows a count of 2 and a time of 16. Only key 1 has its
      // continue box ticked.
      editBox(p, QRectF(l_.pos(QString("FK%1Cnt").arg(k)), kFireCountEdit), "2", out, back, border);
      editBox(p, QRectF(l_.pos(QString("FK%1Delay").arg(k)), kFireTimeEdit), "16", out, back,
              border);
      p.drawImage(l_.pos(QString("FK%1Continue").arg(k)), pic(k == 1 ? "CbS_E" : "CbS_D"));
    }
    // Speed, double-click and scroll each use 11 numbered segments, lit at 6, 7 and 3.
    slider(p, "Spd", 11, l_.number("Spd_D"), 6, "Bar1", true, f, out);
    slider(p, "DbSpd", 11, l_.number("DbSpd_D"), 7, "Bar1", true, f, out);
    slider(p, "ScrSpd", 11, l_.number("ScrSpd_D"), 3, "Bar1", true, f, out);
    p.drawImage(l_.pos("IsControl"), pic("CbS_E"));
    p.drawImage(l_.pos("IsScreen"), pic("CbS_D"));
  }

  void page3(QPainter& p) {
    const QPointF panel = l_.pos("P3");
    p.drawImage(panel, pic(QString("L%1_Back3").arg(lang_)));
    const QFont f = capFont(l_.number("Size_E"));
    const QColor c = colour("Color_E");
    for (int m = 1; m <= 7; ++m)
      p.drawImage(l_.pos(QString("LEDMode%1").arg(m)), pic(m == 5 ? "RdS_E" : "RdS_D"));
    // This slider has no layout entry of its own: it sits at a fixed offset from the page 3 panel,
    // with its segments touching.
    slider(p, {}, 10, 0, 2, "Bar1", true, f, c, false, panel + kFallSliderOnPanel);
    // Num_Order 1 in org.ini numbers the step-time segments from 8 down to 1.
    slider(p, "StepTime", 8, l_.number("StepTime_D"), 3, "Bar1", true, f, c,
           options_.Num_Order == 1);
    p.drawImage(l_.pos("LED3Control"), pic("RdS_E"));
    p.drawImage(l_.pos("LED6Control"), pic("RdS_D"));
  }

  void page4(QPainter& p) {
    p.drawImage(l_.pos("P4"), pic(QString("L%1_Back4").arg(lang_)));
    const QFont f = capFont(l_.number("Size_F"));
    const QColor font = colour("Color_F"), listFont = colour("Color_F_Font");
    const QColor listBack = colour("Color_F_LBack"), border = colour("Color_F_LBorder");
    // Every list uses one row height from MacroNameHeight, so row i starts i × rowH below the list
    // top.
    const int rowH = l_.number("MacroNameHeight");
    const struct {
      const char* list;
      QStringList rows;
    } lists[] = {{"PCMacroName", {"Reload", "Sprint+Jump", "Build wall", "Macro 4"}},
                 {"MseMacroName", {"Reload", "Sprint+Jump"}},
                 {"MacroContent", {"R", "50 ms", "R", "X: 0  Y: 4", "Rep-Start  10", "Rep-Stop"}}};
    for (const auto& li : lists) {
      // Each list's rectangle comes from its position entry plus the same name with _W and _H.
      // This is why the struct keeps the entry name as text.
      const QRectF r(l_.pos(li.list), QSizeF(l_.number(QString(li.list) + "_W"),
                                             l_.number(QString(li.list) + "_H")));
      p.fillRect(r, listBack);
      for (int i = 0; i < li.rows.size(); ++i) {
        const QRectF row(r.left(), r.top() + i * rowH, r.width(), rowH);
        // The first row of each list is drawn as the selected one, with a translucent accent fill.
        if (i == 0) p.fillRect(row, withAlpha(kAccent, 90));
        drawText(p, li.rows[i], row.adjusted(8, 0, -4, 0), f, listFont);
      }
    }
    button(p, "MacroS_01", l_.pos("BtnNew"), text("Str432"), f, font);
    button(p, "MacroS_01", l_.pos("BtnStart"), text("Str400"), f, font);
    const QPointF g = l_.pos("DelayTime");
    const QPointF rows = l_.pos("RecDelay");
    const int step = l_.number("RecDelay_H");
    const char* opts[] = {"Str414", "Str415", "Str416"};
    for (int i = 0; i < 3; ++i) {
      // The radio rows are placed relative to the DelayTime group: group position, plus RecDelay,
      // plus i × RecDelay_H. The first of the three options is selected.
      const QPointF at = g + rows + QPointF(0, i * step);
      p.drawImage(at, pic(i == 0 ? "RdS_E" : "RdS_D"));
      drawText(p, text(opts[i]), QRectF(at.x() + 20, at.y() - 3, 170, 20), f, font);
    }
    // The delay field is also placed relative to the DelayTime group.
    editBox(p, QRectF(g + l_.pos("DelayEdit"), kDelayEdit), "50", listFont, colour("Color_F_Back"),
            border);
  }

  void page5(QPainter& p) {
    // The update page uses one panel picture for all languages, unlike the other pages.
    p.drawImage(l_.pos("P5"), pic("Update"));
    const QFont f = capFont(l_.number("Size_I"));
    const QColor c = colour("Color_I");
    drawText(p, text("Str442"), QRectF(l_.pos("lbl_BINPath"), QSizeF(400, 20)), f, kTextDim);
    drawText(p, "C:\\Downloads\\quill4410-patch.bin",
             QRectF(l_.pos("lbl_LoadBin"), QSizeF(420, 20)), f, c);
    button(p, "KeyS_01", l_.pos("Btn_LoadBin"), text("Str440"), f, c);
    button(p, "KeyS_01", l_.pos("Btn_Program"), text("Str441"), f, c);
  }

  void page6(QPainter& p) {
    p.drawImage(l_.pos("P6"), pic(QString("L%1_Back5").arg(lang_)));
    const QFont f = capFont(l_.number("Size_J"));
    const QColor c = colour("Color_J");
    for (int g = 1; g <= 7; ++g)
      button(p, QString("Gun%1_%2").arg(g).arg(g == 1 ? "02" : "01"),
             l_.pos(QString("Fire%1").arg(g)), text(QString("Str%1").arg(599 + g)), f, c);
    for (int g = 1; g <= 5; ++g)
      p.drawImage(l_.pos(QString("GunMode%1").arg(g)), pic(QString("GunMode%1").arg(g)));
    p.drawImage(l_.pos("IsHasLK"), pic("CbS_E"));
    const QColor jf = colour("Color_J_Font"), jb = colour("Color_J_Back"),
                 jr = colour("Color_J_Border");
    const QColor stageColours[] = {{255, 40, 40}, {255, 150, 0}, {30, 160, 230}};
    const int shown = 3;  // preset 7 shows all three stages
    // Each stage fills six fields from the paired fields and values arrays, whose names take the
    // stage number.
    for (int s = 1; s <= shown; ++s) {
      const char* fields[] = {"FireCnt%1", "FireX%1",        "FireX%1_Offset",
                              "FireY%1",   "FireY%1_Offset", "FireTime%1"};
      const char* values[] = {"10", "0", "0", "1", "0", "40"};
      for (int i = 0; i < 6; ++i)
        editBox(p, QRectF(l_.pos(QString(fields[i]).arg(s)), kFireMacroEdit), values[i], jf, jb,
                jr);
      const QPointF sw = l_.pos(QString("FireColor%1").arg(s));
      // As on page 2, the stage colour is filled first and the Col_F frame is drawn over it.
      p.fillRect(QRectF(sw, QSizeF(23, 23)), stageColours[s - 1]);
      p.drawImage(sw, pic("Col_F"));
    }
    button(p, "BtnS_01", l_.pos("FireConfirm"), text("Str620"), f, c);
    button(p, "BtnS_01", l_.pos("FireCancel"), text("Str621"), f, c);
  }

  // The resources folder; the skin pictures, the layout and the language files all sit under it.
  QString res_;
  // The language number from renderPreviews, 1 to 3. It picks the text file, the background and
  // panel pictures, the font and the selected language button.
  int lang_;
  SkinLayout l_;
  quill::LayoutOptions options_;
  // The picture cache filled by pic().
  QHash<QString, QImage> pics_;
  // Texts keyed by lower-case name, filled once by loadTexts().
  QHash<QString, QString> texts_;
};

// Every small picture on one sheet, with its name, for a look at all states side by side.
QImage contactSheet(const QString& skinDir) {
  QDir dir(skinDir);
  // Sorting by name puts the states of each control next to one another.
  QStringList names = dir.entryList({"*.png"}, QDir::Files, QDir::Name);
  // Pictures starting with L1_, L2_ or L3_ are the per-language backgrounds and panels, which the
  // page previews already show.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const QString& n) {
                               return n.startsWith("L1_") || n.startsWith("L2_") ||
                                      n.startsWith("L3_");
                             }),
              names.end());
  constexpr int kCellW = 250, kCols = 5;
  QList<QImage> imgs;
  QList<int> rowH;
  int row = 0, h = 0;
  for (int i = 0; i < names.size(); ++i) {
    imgs << QImage(dir.filePath(names[i]));
    // A row's height is its tallest picture, capped at 280, plus 26 px for the label beneath it.
    h = std::max(h, std::min(imgs.back().height(), 280) + 26);
    // A row ends after every fifth picture or at the last one. Twelve pictures give three row
    // heights, for rows of 5, 5 and 2.
    if (i % kCols == kCols - 1 || i == names.size() - 1) {
      rowH << h;
      h = 0;
      ++row;
    }
  }
  // The total height is a 10-px top margin plus each row height and a 10-px gap, so the sheet fits
  // the rows exactly.
  int total = 10;
  for (int v : rowH) total += v + 10;
  QImage sheet = canvas(kCellW * kCols + 10, total);
  QPainter p;
  begin(p, sheet);
  p.fillRect(sheet.rect(), QColor(40, 44, 50));
  int y = 10;
  for (int i = 0; i < imgs.size(); ++i) {
    const int r = i / kCols, c = i % kCols;
    // The drawing pass rebuilds the row breaks from i / kCols, so it must use the same five
    // columns as the measuring loop above.
    if (c == 0 && r > 0) y += rowH[r - 1] + 10;
    const QImage& img = imgs[i];
    // Only pictures wider than 240 or taller than 280 are shrunk, keeping their shape. Smaller
    // ones are drawn at their own size.
    const QImage shown =
        img.width() > kCellW - 10 || img.height() > 280
            ? img.scaled(kCellW - 10, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : img;
    p.drawImage(QPointF(10 + c * kCellW, y), shown);
    // The label drops the ".png" and gives the size of the file's picture, not the size drawn.
    drawText(p, QString("%1 (%2x%3)").arg(names[i].chopped(4)).arg(img.width()).arg(img.height()),
             QRectF(10 + c * kCellW, y + shown.height() + 4, kCellW - 10, 16),
             font(Face::Body, 3, 11), QColor(220, 220, 220));
  }
  p.end();
  return sheet;
}

// The states of every button side by side on the window's ground, twice the size.
QImage stateSheet(const QString& skinDir) {
  const QStringList rows[] = {
      {"SetS_01", "SetS_02", "SetS_03"},
      {"BtnS_01", "BtnS_02", "BtnS_03"},
      {"MacroS_01", "MacroS_02", "MacroS_03"},
      {"MacroBtnS_01", "MacroBtnS_02", "MacroBtnS_03", "KeyS_01", "KeyS_02"},
      {"ExitS_01", "ExitS_02", "ExitS_03", "MiniS_01", "MiniS_02"},
      {"WebS_01", "WebS_02", "WebS_03"},
      {"Bar1_D", "Bar1_E", "Bar2_D", "Bar2_E", "CbS_D", "CbS_E", "RdS_D", "RdS_E", "Col_F"},
      {"Gun6_01", "Gun6_02", "GunMode1", "GunMode5"}};
  // The canvas size is fixed, so the rows below must fit within 1200 × 1040 once doubled, or they
  // are cut off.
  QImage sheet = canvas(1200, 1040);
  QPainter p;
  begin(p, sheet);
  p.fillRect(sheet.rect(), kBaseHigh);
  double y = 16;
  for (const QStringList& row : rows) {
    double x = 16, h = 0;
    for (const QString& name : row) {
      const QImage img(skinDir + "/" + name + ".png");
      // Each picture is drawn at double size. Each row moves down by its tallest doubled picture
      // plus 22 px.
      const QImage big = img.scaled(img.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      p.drawImage(QPointF(x, y), big);
      x += big.width() + 24;
      h = std::max<double>(h, big.height());
    }
    y += h + 22;
  }
  p.end();
  return sheet;
}

// The busy animation as Qt plays it: a strip of every fourth frame. Exits when Qt cannot read it.
QImage busyStrip(const QString& skinDir) {
  QImageReader reader(skinDir + "/WaitGif.gif");
  // Unlike the other sheets, this one stops the run when Qt cannot read the file or the file is
  // not animated.
  if (!reader.canRead() || !reader.supportsAnimation()) {
    std::fprintf(stderr, "skingen: Qt cannot play WaitGif.gif: %s\n",
                 qPrintable(reader.errorString()));
    std::exit(1);
  }
  QList<QImage> frames;
  // Frames are read until the reader returns a null image.
  for (QImage f = reader.read(); !f.isNull(); f = reader.read()) frames << f;
  QImage strip = canvas(10 + 210 * 6, 212);
  QPainter p;
  begin(p, strip);
  p.fillRect(strip.rect(), QColor(70, 90, 60));  // a ground unlike the card, to show its shape
  // Six cells are drawn, each 210 px apart, showing frames 0, 4, 8, 12, 16 and 20. The loop stops
  // early when the animation has fewer frames.
  for (int i = 0; i < 6 && i * 4 < frames.size(); ++i)
    p.drawImage(QPointF(10 + i * 210, 10), frames[i * 4]);
  p.end();
  std::printf("skingen: WaitGif.gif plays %lld frames of %dx%d\n",
              static_cast<long long>(frames.size()), frames.value(0).width(),
              frames.value(0).height());
  return strip;
}

}  // namespace

// Writes six pages and two dialogs for each of the three languages, then the three skin-wide
// sheets. The return value counts every file: 3 × 8 + 3 = 27.
int renderPreviews(const QString& resourcesDir, const QString& outDir) {
  QDir().mkpath(outDir);
  int written = 0;
  const char* pageNames[] = {"1-buttons", "2-advanced", "3-lighting",
                             "4-macro",   "5-update",   "6-fire"};
  for (int lang = 1; lang <= 3; ++lang) {
    // A new Preview for each language gives it a fresh picture cache and its own texts and layout.
    Preview preview(resourcesDir, lang);
    for (int n = 1; n <= 6; ++n) {
      savePng(preview.page(n),
              QString("%1/lang%2-page%3.png").arg(outDir).arg(lang).arg(pageNames[n - 1]));
      ++written;
    }
    savePng(preview.dialog(true), QString("%1/lang%2-dialog-keys.png").arg(outDir).arg(lang));
    savePng(preview.dialog(false), QString("%1/lang%2-dialog-name.png").arg(outDir).arg(lang));
    written += 2;
  }
  savePng(contactSheet(resourcesDir + "/skin"), outDir + "/pictures.png");
  // A missing picture or an unplayable animation ends the run here, before the later files are
  // written.
  savePng(busyStrip(resourcesDir + "/skin"), outDir + "/busy.png");
  savePng(stateSheet(resourcesDir + "/skin"), outDir + "/states.png");
  return written + 3;
}

}  // namespace skin
