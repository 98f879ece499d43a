#include "cli/Parts.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <iostream>

#include "locations/Locations.h"

namespace calvox::cli {

void* ModuleEntry(const Layout& layout, std::string_view module, std::string_view what, const char* entry) {
  const std::string path = locations::PartPath(layout.PartsFolder, "calvox-" + std::string(module) + ".so");
  // The loader reads whatever stands under the name and would wait for good on a FIFO.
  struct stat info {};
  if (!path.empty() && !layout.PartsFolder.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    std::cerr << "calvox: " << what << " is missing: " << path << " is not a regular file" << std::endl;
    return nullptr;
  }
  void* handle = path.empty() || layout.PartsFolder.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* function = handle != nullptr ? ::dlsym(handle, entry) : nullptr;
  if (function == nullptr) {
    const char* reason = ::dlerror();
    std::cerr << "calvox: " << what << " is missing: "
              << (reason != nullptr ? reason
                  : path.empty()    ? "the program's own folder is unknown"
                                    : path.c_str())
              << std::endl;
  }
  return function;
}

}  // namespace calvox::cli
