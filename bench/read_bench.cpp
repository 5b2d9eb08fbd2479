// A whole image read through the device link from the simulated mouse, with the real waits.
// The last line compares the measured time with the waits the mouse needs:
//   read/mandated eeprom=R1 flash=R2
// where 1.00 means the link adds nothing to the 500 us pause after each fetch, and
//   read cpu/wall flash=X
// the processor time the process spent during the Flash reads over their elapsed time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <ctime>

#include "app/headless_host.hpp"
#include "device/device_link.hpp"
#include "device/simulated_mouse.hpp"

namespace {

using namespace quill;

std::vector<double> eepromSeconds, flashSeconds;
double flashCpuSeconds = 0, flashWallSeconds = 0;

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double readOnce(StorageKind kind) {
  HeadlessHost host(HeadlessHost::Time::Real);
  SimulatedMouse mouse({.kind = kind}, std::vector<std::uint8_t>(imageSize(kind), 0x5A),
                       [&host] { return host.nowUs(); });
  DeviceLink link(mouse, host);
  if (!link.OpenMouse(0x1209, 0x0001)) return -1;
  std::vector<std::uint8_t> buf(imageSize(kind));
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = processCpuSeconds();
  if (kind == StorageKind::I2C) {
    link.ReadMemory(0, buf, true);
  } else {
    for (std::size_t i = 0; i < 32; ++i)
      link.ReadMemory(static_cast<std::uint16_t>(2048 * i), std::span(buf).subspan(2048 * i, 2048),
                      true);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (kind == StorageKind::Flash) {
    flashCpuSeconds += processCpuSeconds() - cpuStart;
    flashWallSeconds += wall;
  }
  return wall;
}

void BM_ReadEeprom(benchmark::State& state) {
  for (auto _ : state) {
    double s = readOnce(StorageKind::I2C);
    state.SetIterationTime(s);
    eepromSeconds.push_back(s);
  }
}
void BM_ReadFlash(benchmark::State& state) {
  for (auto _ : state) {
    double s = readOnce(StorageKind::Flash);
    state.SetIterationTime(s);
    flashSeconds.push_back(s);
  }
}
BENCHMARK(BM_ReadEeprom)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFlash)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double eepromMandated = 293 * 0.0005;
  const double flashMandated = 9376 * 0.0005;
  // The machine's own floor: the same number of 500 us waits with no transfer at all. On a
  // virtual machine whose host takes the processor away now and then, this is above 1.00 too.
  std::vector<double> floor;
  for (int run = 0; run < 3; ++run) {
    HeadlessHost host(HeadlessHost::Time::Real);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 9376; ++i) host.busyWaitUs(500);
    floor.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("waits alone/mandated flash=%.3f\n", median(floor) / flashMandated);
  std::printf("read/mandated eeprom=%.3f flash=%.3f\n", median(eepromSeconds) / eepromMandated,
              median(flashSeconds) / flashMandated);
  std::printf("read cpu/wall flash=%.3f\n",
              flashWallSeconds > 0 ? flashCpuSeconds / flashWallSeconds : 0.0);
  return 0;
}
