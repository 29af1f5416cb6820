// lines_of.h - every line of a text at once, for tests that compare whole
// files; the game itself reads one line at a time (LineReader).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

inline std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    LineReader reader(bytes);
    for (std::string line; reader.Next(line);) lines.push_back(line);
    return lines;
}
