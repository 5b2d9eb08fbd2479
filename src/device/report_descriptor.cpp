#include "device/report_descriptor.hpp"

#include <algorithm>
#include <map>

namespace quill {

namespace {

// Item types and the tags this parser acts on; every other item is stepped over.
constexpr unsigned kTypeMain = 0;
constexpr unsigned kTypeGlobal = 1;
constexpr unsigned kTypeLocal = 2;

constexpr unsigned kMainInput = 0x8;
constexpr unsigned kMainOutput = 0x9;
constexpr unsigned kMainCollection = 0xA;
constexpr unsigned kMainFeature = 0xB;
constexpr unsigned kMainEndCollection = 0xC;

constexpr unsigned kGlobalUsagePage = 0x0;
constexpr unsigned kGlobalReportSize = 0x7;
constexpr unsigned kGlobalReportId = 0x8;
constexpr unsigned kGlobalReportCount = 0x9;
constexpr unsigned kGlobalPush = 0xA;
constexpr unsigned kGlobalPop = 0xB;

constexpr unsigned kLocalUsage = 0x0;

constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::size_t kLongItemHeader = 3;  // prefix, data size, tag

enum Kind { kInput = 0, kOutput = 1, kFeature = 2 };

/// Data bits a report may hold so that, with its report ID byte, it stays within
/// kMaxReportLength. Report size and count are 32-bit, so one item adds less than 2^64 - 2^33;
/// a running sum kept at or below this bound therefore never wraps.
constexpr std::uint64_t kMaxReportBits = static_cast<std::uint64_t>(kMaxReportLength - 1) * 8;

struct GlobalState {
  std::uint16_t usagePage = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportId = 0;  // 0: no Report ID item seen yet
};

struct LocalState {
  bool haveUsage = false;
  bool usageHasPage = false;  // a 4-byte Usage carries its own page in the high half
  std::uint32_t usage = 0;
};

using ReportKey = std::pair<int, std::uint8_t>;  // kind, report ID
using ReportBits = std::map<ReportKey, std::uint64_t>;

int reportLength(std::uint64_t bits) {
  return static_cast<int>((bits + 7) / 8) + 1;
}

ReportLengths lengthsOf(const ReportBits& reports) {
  ReportLengths out;
  for (const auto& [key, bits] : reports) {
    int& slot = key.first == kInput ? out.input : key.first == kOutput ? out.output : out.feature;
    slot = std::max(slot, reportLength(bits));
  }
  return out;
}

DescriptorParse failure(DescriptorError error, std::size_t offset) {
  DescriptorParse result;
  result.error = error;
  result.errorOffset = offset;
  return result;
}

}  // namespace

DescriptorParse parseReportDescriptor(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  GlobalState global;
  std::vector<GlobalState> pushed;
  LocalState local;
  bool usesReportIds = false;
  int depth = 0;
  std::size_t topLevelStart = 0;
  std::vector<TopLevelCollection> collections;
  ReportBits whole;
  std::vector<ReportBits> perCollection;

  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t at = pos;
    const std::uint8_t prefix = bytes[pos];

    if (prefix == kLongItemPrefix) {
      // No long item is defined for reports; skip it whole once its length is known to fit.
      if (n - pos < kLongItemHeader) return failure(DescriptorError::TruncatedItem, at);
      const std::size_t size = bytes[pos + 1];
      if (n - pos - kLongItemHeader < size) return failure(DescriptorError::TruncatedItem, at);
      pos += kLongItemHeader + size;
      continue;
    }

    const std::size_t size = (prefix & 3u) == 3u ? 4 : (prefix & 3u);
    if (n - pos - 1 < size) return failure(DescriptorError::TruncatedItem, at);
    std::uint32_t data = 0;
    for (std::size_t i = 0; i < size; ++i)
      data |= static_cast<std::uint32_t>(bytes[pos + 1 + i]) << (8 * i);
    pos += 1 + size;
    const unsigned type = (prefix >> 2) & 3u;
    const unsigned tag = prefix >> 4;

    if (type == kTypeMain) {
      switch (tag) {
        case kMainInput:
        case kMainOutput:
        case kMainFeature: {
          const int kind = tag == kMainInput ? kInput : tag == kMainOutput ? kOutput : kFeature;
          const std::uint64_t add =
              static_cast<std::uint64_t>(global.reportSize) * global.reportCount;
          const ReportKey key{kind, global.reportId};
          std::uint64_t& total = whole[key];
          total += add;
          if (total > kMaxReportBits) return failure(DescriptorError::ReportTooLong, at);
          // Main items outside every collection count only for the whole descriptor.
          if (depth > 0) perCollection.back()[key] += add;
          break;
        }
        case kMainCollection:
          if (depth == 0) {
            TopLevelCollection c;
            c.usagePage = local.usageHasPage ? static_cast<std::uint16_t>(local.usage >> 16)
                                             : global.usagePage;
            c.usage = static_cast<std::uint16_t>(local.usage & 0xFFFF);
            collections.push_back(c);
            perCollection.emplace_back();
            topLevelStart = at;
          }
          ++depth;  // bounded by the number of bytes: each level takes at least one
          break;
        case kMainEndCollection:
          if (depth == 0) return failure(DescriptorError::EndWithoutCollection, at);
          --depth;
          break;
        default:
          break;  // reserved main tags carry nothing we count
      }
      local = LocalState{};
    } else if (type == kTypeGlobal) {
      switch (tag) {
        case kGlobalUsagePage:
          global.usagePage = static_cast<std::uint16_t>(data & 0xFFFF);
          break;
        case kGlobalReportSize:
          global.reportSize = data;
          break;
        case kGlobalReportCount:
          global.reportCount = data;
          break;
        case kGlobalReportId:
          if (data == 0 || data > 0xFF) return failure(DescriptorError::InvalidReportId, at);
          global.reportId = static_cast<std::uint8_t>(data);
          usesReportIds = true;
          break;
        case kGlobalPush:
          if (pushed.size() >= static_cast<std::size_t>(kMaxDescriptorPushDepth))
            return failure(DescriptorError::PushTooDeep, at);
          pushed.push_back(global);
          break;
        case kGlobalPop:
          if (pushed.empty()) return failure(DescriptorError::PopWithoutPush, at);
          global = pushed.back();
          pushed.pop_back();
          break;
        default:
          break;  // logical and physical ranges, units: not needed for lengths
      }
    } else if (type == kTypeLocal) {
      // A collection is named by its first usage.
      if (tag == kLocalUsage && !local.haveUsage) {
        local.haveUsage = true;
        local.usageHasPage = size == 4;
        local.usage = data;
      }
    }
    // Reserved item type 3: stepped over like an unknown tag.
  }

  if (depth != 0) return failure(DescriptorError::CollectionNotClosed, topLevelStart);

  DescriptorParse result;
  result.descriptor.usesReportIds = usesReportIds;
  result.descriptor.lengths = lengthsOf(whole);
  for (std::size_t i = 0; i < collections.size(); ++i)
    collections[i].lengths = lengthsOf(perCollection[i]);
  result.descriptor.collections = std::move(collections);
  return result;
}

std::string_view describe(DescriptorError error) {
  switch (error) {
    case DescriptorError::None:
      return "no error";
    case DescriptorError::TruncatedItem:
      return "an item runs past the end of the descriptor";
    case DescriptorError::PopWithoutPush:
      return "a Pop item has no Push before it";
    case DescriptorError::PushTooDeep:
      return "Push items are nested too deeply";
    case DescriptorError::EndWithoutCollection:
      return "an End Collection item has no open collection";
    case DescriptorError::CollectionNotClosed:
      return "the descriptor ends inside a collection";
    case DescriptorError::InvalidReportId:
      return "a Report ID is 0 or above 255";
    case DescriptorError::ReportTooLong:
      return "a report is longer than 65535 bytes";
  }
  return "unknown error";
}

}  // namespace quill
