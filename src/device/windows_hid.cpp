#include "device/windows_hid.hpp"

#include <windows.h>

#include <setupapi.h>

// The HID headers come from the driver kit, which declares its functions without C linkage.
extern "C" {
#include <hidsdi.h>

// After hidsdi.h, which gives it the usage types.
#include <hidpi.h>
}

#include <algorithm>

namespace quill {

struct WindowsHidBackend::Device {
  HANDLE file = INVALID_HANDLE_VALUE;
  HidAccess access = HidAccess::Query;
  ~Device() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
};

namespace {

/// Owns a SetupAPI device list.
struct DeviceList {
  HDEVINFO set;
  explicit DeviceList(const GUID& guid)
      : set(SetupDiGetClassDevsA(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
  ~DeviceList() {
    if (set != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(set);
  }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
};

/// The path of interface `data`; nothing when its detail record cannot be fetched.
std::optional<std::string> interfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data) {
  DWORD size = 0;
  if (SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
    return std::nullopt;
  // The record is a size field followed by the path; its buffer must be aligned for the field.
  std::vector<std::uint64_t> storage((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
  // The size field holds the fixed part's size, which differs between 32- and 64-bit programs.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  if (!SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, nullptr))
    return std::nullopt;
  return std::string(detail->DevicePath);
}

}  // namespace

WindowsHidBackend::~WindowsHidBackend() = default;

std::vector<std::string> WindowsHidBackend::enumerate() {
  std::vector<std::string> paths;
  GUID guid;
  HidD_GetHidGuid(&guid);
  DeviceList list(guid);
  if (list.set == INVALID_HANDLE_VALUE) return paths;
  for (DWORD i = 0;; ++i) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInterfaces(list.set, nullptr, &guid, i, &data)) break;
    if (std::optional<std::string> path = interfacePath(list.set, data))
      paths.push_back(std::move(*path));
  }
  return paths;
}

HidHandle WindowsHidBackend::open(const std::string& path, HidAccess access) {
  const bool readWrite = access == HidAccess::ReadWrite;
  HANDLE file = CreateFileA(path.c_str(), readWrite ? GENERIC_READ | GENERIC_WRITE : 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            readWrite ? FILE_FLAG_OVERLAPPED : 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kInvalidHandle;
  auto device = std::make_shared<Device>();
  device->file = file;
  device->access = access;
  std::lock_guard lock(mutex_);
  const std::uint64_t id = nextId_++;
  devices_.emplace(id, std::move(device));
  return HidHandle{id};
}

void WindowsHidBackend::close(HidHandle handle) {
  std::shared_ptr<Device> gone;  // closed here, or when a read still running on it returns
  std::lock_guard lock(mutex_);
  if (auto it = devices_.find(handle.id); it != devices_.end()) {
    gone = std::move(it->second);
    devices_.erase(it);
  }
}

std::shared_ptr<WindowsHidBackend::Device> WindowsHidBackend::find(HidHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = devices_.find(handle.id);
  return it == devices_.end() ? nullptr : it->second;
}

std::optional<HidAttributes> WindowsHidBackend::attributes(HidHandle handle) {
  std::shared_ptr<Device> d = find(handle);
  if (!d) return std::nullopt;
  HIDD_ATTRIBUTES a{};
  a.Size = sizeof a;
  if (!HidD_GetAttributes(d->file, &a)) return std::nullopt;
  return HidAttributes{a.VendorID, a.ProductID, a.VersionNumber};
}

std::optional<HidCaps> WindowsHidBackend::caps(HidHandle handle) {
  std::shared_ptr<Device> d = find(handle);
  if (!d) return std::nullopt;
  PHIDP_PREPARSED_DATA preparsed = nullptr;
  if (!HidD_GetPreparsedData(d->file, &preparsed)) return std::nullopt;
  HIDP_CAPS c{};
  const NTSTATUS status = HidP_GetCaps(preparsed, &c);
  HidD_FreePreparsedData(preparsed);
  if (status != HIDP_STATUS_SUCCESS) return std::nullopt;
  return HidCaps{c.FeatureReportByteLength, c.InputReportByteLength};
}

bool WindowsHidBackend::setFeature(HidHandle handle, std::span<const std::uint8_t> report) {
  std::shared_ptr<Device> d = find(handle);
  if (!d || report.empty()) return false;
  // HidD_SetFeature takes a writable buffer although it only reads it.
  std::vector<std::uint8_t> buffer(report.begin(), report.end());
  return HidD_SetFeature(d->file, buffer.data(), static_cast<ULONG>(buffer.size())) != FALSE;
}

bool WindowsHidBackend::getFeature(HidHandle handle, std::span<std::uint8_t> report) {
  std::shared_ptr<Device> d = find(handle);
  if (!d || report.empty()) return false;
  return HidD_GetFeature(d->file, report.data(), static_cast<ULONG>(report.size())) != FALSE;
}

ReadResult WindowsHidBackend::readInput(HidHandle handle, std::span<std::uint8_t> report,
                                        int timeoutMs) {
  std::shared_ptr<Device> d = find(handle);
  if (!d || d->access != HidAccess::ReadWrite || report.empty()) return ReadResult::Error;
  // Windows hands over the whole input report; a shorter buffer would make the read fail.
  std::vector<std::uint8_t> buffer(report.size());
  OVERLAPPED ov{};
  ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!ov.hEvent) return ReadResult::Error;
  ReadResult result = ReadResult::Error;
  DWORD got = 0;
  if (ReadFile(d->file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, &ov)) {
    result = ReadResult::Data;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    const DWORD wait =
        WaitForSingleObject(ov.hEvent, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    if (wait == WAIT_OBJECT_0) {
      result =
          GetOverlappedResult(d->file, &ov, &got, FALSE) ? ReadResult::Data : ReadResult::Error;
    } else {
      // The buffer must outlive the read: cancel it and wait until Windows lets go of it.
      CancelIo(d->file);
      if (GetOverlappedResult(d->file, &ov, &got, TRUE))
        result = ReadResult::Data;  // it completed while being cancelled
      else
        result = wait == WAIT_TIMEOUT ? ReadResult::Timeout : ReadResult::Error;
    }
  }
  CloseHandle(ov.hEvent);
  if (result == ReadResult::Data) {
    std::fill(report.begin(), report.end(), std::uint8_t{0});
    std::copy_n(buffer.begin(), std::min<std::size_t>(got, report.size()), report.begin());
  }
  return result;
}

}  // namespace quill
