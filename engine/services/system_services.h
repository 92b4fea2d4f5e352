// The host system's services that the device layer asks for and a runner or a test sets: the
// clipboard, the system memory size, the on-screen keyboard's area, the main display's native
// height, opening addresses with the system's handler, and the low-memory warning.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"

namespace engine {

// One per engine (a service of it, gone with it), used from the main thread.
class SystemServices {
 public:
  // The current engine's services (std::logic_error when no engine runs).
  static SystemServices& Instance();
  static constexpr ServiceStage kServiceStage = ServiceStage::Platform;
  SystemServices();

  // The system clipboard's text.
  std::string clipboard;
  // The system memory in megabytes; the machine's physical memory by default.
  int systemMemorySize = 0;
  // The on-screen keyboard's area in screen pixels; empty while no keyboard is shown.
  Rect keyboardArea;
  // The main display's height in native pixels; 0 means the current engine screen's height.
  int displayHeight = 0;
  int DisplayHeight() const;

  // Opens the address with the system's browser or handler. Headless, nothing is launched: the
  // address is kept (openedUrls) and written to the log as "OpenURL->{0}".
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_urls_; }

  // The low-memory warning: the framework listens, a runner or a test raises it.
  Event<> lowMemory;
  void RaiseLowMemory() const { lowMemory.Invoke(); }


 private:
  std::vector<std::string> opened_urls_;
};

}  // namespace engine
