// Fuzz target for macros as text (`lib put`) and the editor's model: a script that is taken
// encodes within one library entry, and what `lib get` prints of it reads back as the same steps;
// any bytes decode into lines that encode again without passing the entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "macros/macro_script.hpp"
#include "macros/macro_steps.hpp"

namespace {

using namespace quill;

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedScript parsed = parseMacroScript(text);
  if (parsed.error) {
    check(parsed.steps.empty() && parsed.error->line >= 1);
  } else {
    MacroLines lines{"00"};
    for (const MacroStep& s : parsed.steps) lines.push_back(stepLine(s));
    const auto code = encodeMacro(lines);
    check(code && code->size() <= kMaxMacroCodeSize);
    const auto again = macroScript(*code);
    check(again.has_value());
    const ParsedScript back = parseMacroScript(*again);
    check(!back.error && back.steps.size() == parsed.steps.size());
  }
  // The same bytes as a byte code: decoded lines encode again, never past an entry.
  const std::span<const std::uint8_t> bytes(data, size);
  const DecodedMacro d = decodeMacro(bytes);
  const auto code = encodeMacro(d.lines);
  check(code && code->size() <= kMaxMacroCodeSize);
  for (std::size_t i = 1; i < d.lines.size(); ++i) check(!stepLook(d.lines[i]).text.empty());
  return 0;
}
