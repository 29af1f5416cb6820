// real_gl.cpp - fetches the OpenGL entry points listed in real_gl.h.
#include "platform/real_gl.h"

#include <SDL.h>

namespace realgl {

#define REAL_GL_DEFINE(ret, name, params) ret(APIENTRY* name) params = nullptr;
REAL_GL_FUNCTIONS(REAL_GL_DEFINE)
#undef REAL_GL_DEFINE

// Fetches every entry point from the current context; false if one is missing.
bool LoadFunctions() {
    bool ok = true;
#define REAL_GL_LOAD(ret, name, params)                                        \
    name = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress(#name)); \
    ok = ok && name != nullptr;
    REAL_GL_FUNCTIONS(REAL_GL_LOAD)
#undef REAL_GL_LOAD
    return ok;
}

}  // namespace realgl
