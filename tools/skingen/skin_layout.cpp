/*
 * Loads one language's layout file, org<language>.ini in the layout folder, and keeps both its raw
 * text and the layout the reader builds from it. number() looks up raw integers in the section
 * org<language>, and pos() builds on it by reading the _X and _Y keys. Every failure prints to
 * stderr and ends the process with status 1, so a caller never gets a partial layout.
 */
#include "skin_layout.hpp"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace skin {

SkinLayout SkinLayout::load(const QString& layoutDir, int language) {
  const QString path = QString("%1/org%2.ini").arg(layoutDir).arg(language);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "skingen: cannot read %s\n", qPrintable(path));
    std::exit(1);
  }
  const QByteArray bytes = f.readAll();
  SkinLayout s;
  s.language = language;
  s.text = quill::LayoutText::parse(std::string_view(bytes.constData(), bytes.size()),
                                    "org" + std::to_string(language));
  s.layout = quill::ReadLanguageLayout(s.text, language);
  if (!s.layout.ok()) {
    std::fprintf(stderr, "skingen: %s\n", s.layout.error->message().c_str());
    std::exit(1);
  }
  return s;
}

int SkinLayout::number(const QString& key) const {
  const std::string section = "org" + std::to_string(language);
  const auto v = text.value(section, key.toStdString());
  // The value is parsed only when the key exists; a missing key and an unparsable value end in the
  // same exit.
  const auto n = v ? quill::parseLayoutInt(*v) : std::nullopt;
  if (!n) {
    std::fprintf(stderr, "skingen: org%d has no number for %s\n", language, qPrintable(key));
    std::exit(1);
  }
  return *n;
}

QPointF SkinLayout::pos(const QString& name) const {
  return QPointF(number(name + "_X"), number(name + "_Y"));
}

}  // namespace skin
