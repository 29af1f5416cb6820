// in_order.h - whether a log holds its lines in the order they were written.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Success when each piece stands in text at or after the place where the
// piece before it was found. A failure names every piece that is missing,
// with its line ends shown, and goes on looking for the rest from the last
// piece found.
inline ::testing::AssertionResult HoldsInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    auto shown = [](const std::string& piece) {
        std::string out;
        for (char c : piece) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
        return out;
    };
    std::string missing;
    size_t at = 0;
    for (const std::string& piece : pieces) {
        size_t found = text.find(piece, at);
        if (found == std::string::npos)
            missing += "\n  missing, or out of order: \"" + shown(piece) + "\"";
        else
            at = found;
    }
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << missing;
}
