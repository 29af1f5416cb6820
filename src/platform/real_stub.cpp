// Stand-in for the real back-end's factory until platform-real lands its
// real_*.cpp; platform-real deletes this file in the same commit.
#include "platform/backend.h"

namespace platform {

Backend* CreateRealBackend() { return nullptr; }

}  // namespace platform
