// quill_skingen: the source of the skin. Draws every picture of the skin, the busy animation, the
// application icon and the empty PC macro library into resources/, or renders page previews.
//
//   quill_skingen --resources DIR               draw into DIR/skin and DIR/macros
//   quill_skingen --resources DIR --out OUT     draw into OUT (skin files and PCMacroData.bin)
//   quill_skingen --resources DIR --verify      draw into a scratch folder and compare byte for
//                                               byte with DIR; exit status 1 on any difference
//   quill_skingen --resources DIR --preview OUT render every page of every language into OUT

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "skin_draw.hpp"
#include "skin_style.hpp"

namespace {

// The PC macro library seed: 100 entries of a 16-byte name and 256 bytes of byte code, none in
// use (an entry is in use when a byte of its name's first code unit is not zero).
constexpr int kMacroEntries = 100;
constexpr int kMacroEntrySize = 16 + 256;

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void drawAll(const QString& resources, const QString& skinDir, const QString& macrosDir) {
  QDir().mkpath(skinDir);
  QDir().mkpath(macrosDir);
  skin::drawWidgets(skinDir);
  skin::drawGuns(skinDir);
  skin::drawBusyAnimation(skinDir);
  skin::drawPages(skinDir, resources + "/layout");
  if (!writeFile(macrosDir + "/PCMacroData.bin",
                 QByteArray(kMacroEntries * kMacroEntrySize, '\0'))) {
    std::fprintf(stderr, "skingen: cannot write %s/PCMacroData.bin\n", qPrintable(macrosDir));
    std::exit(1);
  }
}

int verify(const QString& resources) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    std::fprintf(stderr, "skingen: no scratch folder\n");
    return 1;
  }
  drawAll(resources, scratch.path() + "/skin", scratch.path() + "/macros");
  int files = 0, differ = 0;
  QDirIterator it(scratch.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString made = it.next();
    const QString rel = QDir(scratch.path()).relativeFilePath(made);
    QFile a(made), b(resources + "/" + rel);
    ++files;
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
        a.readAll() != b.readAll()) {
      std::fprintf(stderr, "skingen: %s differs from what the generator draws\n", qPrintable(rel));
      ++differ;
    }
  }
  std::printf("skingen: %d files drawn, %d differ\n", files, differ);
  return differ == 0 && files > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString resources, out, preview;
  bool check = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--resources" && hasValue)
      resources = args[++i];
    else if (a == "--out" && hasValue)
      out = args[++i];
    else if (a == "--preview" && hasValue)
      preview = args[++i];
    else if (a == "--verify")
      check = true;
    else {
      std::fprintf(stderr,
                   "usage: quill_skingen --resources DIR [--out DIR | --verify | --preview DIR]\n");
      return 2;
    }
  }
  if (resources.isEmpty()) {
    std::fprintf(stderr, "skingen: --resources is required\n");
    return 2;
  }
  // Text sizes are given in pixels through point sizes at 96 dpi.
  if (QGuiApplication::primaryScreen() &&
      QGuiApplication::primaryScreen()->logicalDotsPerInch() != 96)
    std::fprintf(stderr, "skingen: warning: screen is not 96 dpi; text sizes will differ\n");
  skin::loadFonts();
  if (check) return verify(resources);
  if (!preview.isEmpty()) {
    const int n = skin::renderPreviews(resources, preview);
    std::printf("skingen: %d previews in %s\n", n, qPrintable(preview));
    return 0;
  }
  if (out.isEmpty())
    drawAll(resources, resources + "/skin", resources + "/macros");
  else
    drawAll(resources, out + "/skin", out + "/macros");
  return 0;
}
