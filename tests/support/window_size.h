// window_size.h - a window size as a case of a table, named "800x600".
#pragma once

#include <ostream>

struct WindowSize {
    int w, h;
};

inline void PrintTo(const WindowSize& size, std::ostream* os) { *os << size.w << "x" << size.h; }
