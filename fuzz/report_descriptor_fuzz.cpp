// Fuzz target for the HID report descriptor parser: the descriptor comes from whatever device is
// plugged in, so no byte sequence may crash it, hang it or make it report impossible lengths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/report_descriptor.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool withinLimits(const quill::ReportLengths& l) {
  for (int v : {l.input, l.output, l.feature})
    if (v < 0 || v > quill::kMaxReportLength) return false;
  return true;
}

bool noLonger(const quill::ReportLengths& part, const quill::ReportLengths& whole) {
  return part.input <= whole.input && part.output <= whole.output && part.feature <= whole.feature;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const quill::DescriptorParse parse = quill::parseReportDescriptor(bytes);
  if (!parse.ok()) {
    check(parse.errorOffset < size);  // every fault names an item inside the bytes
    check(parse.descriptor.collections.empty());
    check(!quill::describe(parse.error).empty());
    return 0;
  }
  const quill::ReportDescriptor& d = parse.descriptor;
  check(withinLimits(d.lengths));
  // A collection's reports are part of the whole, so none of its lengths can exceed the whole's.
  for (const quill::TopLevelCollection& c : d.collections) {
    check(withinLimits(c.lengths));
    check(noLonger(c.lengths, d.lengths));
  }
  // Each collection starts with at least one byte, so there are never more than bytes.
  check(d.collections.size() <= size);
  return 0;
}
