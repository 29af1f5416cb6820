// test_records.h - small record makers shared by the score history tests.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "shell/shell.h"

inline Scores Rec(const std::string& name, int64_t score, int64_t stamp, int mode = 0) {
    Scores r;
    r.Name = name;
    r.Score = score;
    r.Timestamp = stamp;
    r.GameMode = mode;
    return r;
}

// The names of a list's records, in list order.
inline std::vector<std::string> Names(const std::list<Scores>& list) {
    std::vector<std::string> names;
    for (const Scores& r : list) names.push_back(r.Name);
    return names;
}
