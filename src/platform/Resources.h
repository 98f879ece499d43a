#pragma once

namespace calvox::platform {

// Makes the pictures compiled into the program (resources/resources.qrc) reachable
// under ":/". The resources live in a static library, so someone has to ask for them.
void LoadResources();

}  // namespace calvox::platform
