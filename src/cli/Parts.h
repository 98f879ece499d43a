#pragma once
#include <string>
#include <string_view>

namespace calvox::cli {

// Where the running program finds the package's other parts (the window program `calvox`
// and the modules calvox-NAME.so): their folder relative to the folder the program itself
// lies in, fixed when it is built. An installed bin/calvox looks in ../libexec/calvox,
// build/calvox in build/libexec/calvox; so an installation can be moved as a whole
// (cmake --install --prefix, the unpacked package) and the build tree runs uninstalled.
struct Layout {
  std::string_view PartsFolder;  // empty: the program has no parts (a test driver)
};

// The function `entry` of the module calvox-MODULE.so, loaded on first use; nullptr after
// one line on standard error that names what is missing ("what": "the iCalendar writer").
void* ModuleEntry(const Layout& layout, std::string_view module, std::string_view what, const char* entry);

}  // namespace calvox::cli
