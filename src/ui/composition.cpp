/*
 * Builds the running application in one heap-allocated Composition: the host's clock and timers
 * first, then the HID backend, the Editor over both, the pointer backends and finally the capture
 * source the Editor's recorder reads. The lambdas hold the raw Composition pointer. That pointer
 * stays valid after `c` is returned, because moving a unique_ptr does not move what it owns.
 */
#include "ui/composition.hpp"

#include "app/backends.hpp"
#include "ui/window_capture.hpp"
#ifdef _WIN32
#include "capture/windows_capture.hpp"
#else
#include "capture/x11_capture.hpp"
#endif

namespace quill {

std::unique_ptr<Composition> compose(const AppOptions& options) {
  auto c = std::make_unique<Composition>();
  Composition* self = c.get();
  c->host.setVirtualTime(options.virtualTime);
  BackendChoice choice;
  choice.simulate = options.simulate;
  // The backend's clock reads the host's time through `self`, so the virtual time set above is
  // what the backend sees.
  Backend backend = makeBackend(std::move(choice), [self] { return self->host.nowUs(); });
  c->hid = std::move(backend.hid);
  c->sim = backend.sim;
  EditorConfig config;
  config.presetSet = backend.presetSet;
  config.dataDir = options.dataDir;
  config.text = [self](std::string_view key) {
    // While the Editor is still being constructed, `self->editor` is null, so any text asked for
    // then comes in language 1.
    return self->texts.LanguageText(self->editor ? self->editor->pages.language() : 1, key);
  };
  c->editor = std::make_unique<Editor>(*c->hid, c->host, config);
  // The window's start-up reads the pointer settings, so they must be attached before it.
  c->pointer = makePointerBackends(options.pointerStore, options.pointerApply);
  c->editor->pointer.setBackends(c->pointer.store.get(), c->pointer.applier.get(),
                                 c->pointer.notice);
  c->host.setTimerHandler([self](TimerId id) { self->editor->onTimer(id); });
  const auto post = [self](std::function<void()> f) { self->host.post(std::move(f)); };
#ifdef _WIN32
  if (options.capture == CaptureChoice::Global) c->capture = std::make_unique<WindowsCapture>(post);
#else
  if (options.capture == CaptureChoice::Global) c->capture = std::make_unique<X11Capture>(post);
#endif
  // The window capture is the fallback whenever no global capture was chosen.
  if (!c->capture) c->capture = std::make_unique<WindowCapture>();
  c->editor->recorder.setSource(c->capture.get());
  return c;
}

}  // namespace quill
