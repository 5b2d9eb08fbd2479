#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quill {

/// Longest report of each kind in bytes, as the Windows HID capabilities count it: the report's
/// data bits rounded up to whole bytes, plus the report ID byte that every report buffer starts
/// with (zero when the descriptor declares no report IDs). 0 when there is no report of the kind.
struct ReportLengths {
  int input = 0;
  int output = 0;
  int feature = 0;
  friend bool operator==(const ReportLengths&, const ReportLengths&) = default;
};

/// A collection at the outermost level: what Windows presents as one HID interface.
struct TopLevelCollection {
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  ReportLengths lengths;  ///< counting only the reports declared inside this collection
};

struct ReportDescriptor {
  bool usesReportIds = false;
  ReportLengths lengths;  ///< over the whole descriptor
  std::vector<TopLevelCollection> collections;
};

enum class DescriptorError {
  None,
  TruncatedItem,         ///< an item's data runs past the end of the bytes
  PopWithoutPush,        ///< a Pop with no Push before it
  PushTooDeep,           ///< more nested Pushes than kMaxDescriptorPushDepth
  EndWithoutCollection,  ///< an End Collection with no open collection
  CollectionNotClosed,   ///< the bytes end inside a collection
  InvalidReportId,       ///< a Report ID of 0 or above 255
  ReportTooLong,         ///< a report longer than a 16-bit byte count can hold
};

inline constexpr int kMaxDescriptorPushDepth = 16;
/// Longest report accepted, report ID byte included (the Windows capabilities use 16 bits).
inline constexpr int kMaxReportLength = 65535;

struct DescriptorParse {
  ReportDescriptor descriptor;  ///< meaningful only when error is None
  DescriptorError error = DescriptorError::None;
  std::size_t errorOffset = 0;  ///< where the offending item starts
  bool ok() const { return error == DescriptorError::None; }
};

/// Parses a HID report descriptor. The bytes come from a device and are not trusted: every item
/// is bounds-checked and the parse stops at the first fault, saying what and where.
DescriptorParse parseReportDescriptor(std::span<const std::uint8_t> bytes);

/// A short English sentence for logs, e.g. "an item runs past the end of the descriptor".
std::string_view describe(DescriptorError error);

}  // namespace quill
