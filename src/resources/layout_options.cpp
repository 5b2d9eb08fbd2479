/*
 * Fills the build's product options from the layout resource's section by reading fourteen keys in
 * a fixed order through one LayoutKeyReader. Each value is stored as soon as it is read. After the
 * first missing or non-numeric key every later read fails, so the remaining fields keep their
 * initial values and the error is returned with them. The overload without text loads the built-in
 * resource first.
 */
#include "resources/layout_options.hpp"

#include <algorithm>

namespace quill {

LayoutOptionsRead ReadLayoutOptions(const LayoutText& text) {
  LayoutOptionsRead out;
  LayoutOptions& o = out.options;
  LayoutKeyReader r(text, kLayoutOptionsSection);

  // Each step reads one key and stores it at once, so a failure keeps what came before.
  auto flag = [&](const char* key, bool& field) {
    // Only the value 1 sets a flag; 0, 2 or -1 all clear it.
    if (auto v = r.readInt(key)) field = *v == 1;
  };
  auto number = [&](const char* key, int& field) {
    if (auto v = r.readInt(key)) field = *v;
  };
  auto clamped = [&](const char* key, int& field, int low, int high) {
    // Out-of-range values are held, not refused: a Gun6_Num of 5 stores 2, and one of 0 stores 1.
    if (auto v = r.readInt(key)) field = std::clamp(*v, low, high);
  };
  auto textKey = [&](const char* key, std::string& field) {
    if (auto v = r.readText(key)) field = std::move(*v);
  };

  flag("Web_Enable", o.Web_Enable);
  textKey("Web", o.Web);
  number("Web_X", o.Web_X);
  number("Web_Y", o.Web_Y);
  number("Rev_Manu_ID", o.Rev_Manu_ID);
  number("Rev_Pro_ID", o.Rev_Pro_ID);
  textKey("Path", o.Path);
  flag("TR_Enable", o.TR_Enable);
  flag("BE_Enable", o.BE_Enable);
  flag("GD_Enable", o.GD_Enable);
  flag("DPILED_Status", o.DPILED_Status);
  clamped("Gun6_Num", o.Gun6_Num, 1, 2);
  clamped("Gun7_Num", o.Gun7_Num, 1, 3);
  clamped("Num_Order", o.Num_Order, 0, 1);

  out.error = r.error();
  return out;
}

LayoutOptionsRead ReadLayoutOptions() {
  if (auto text = loadLayoutText(kLayoutOptionsResource)) return ReadLayoutOptions(*text);
  LayoutOptionsRead out;
  out.error = LayoutError{
      LayoutError::Kind::MissingResource, kLayoutOptionsResource, kLayoutOptionsSection, {}, {}};
  return out;
}

}  // namespace quill
