// peak_memory.h - how much a piece of code made the process grow at its
// peak, read from the kernel's own counters (resident set size and its high
// water mark), which the code under test cannot see or bend.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

class PeakMemory {
public:
    // Sets the high water mark to what the process holds now; false where
    // the kernel does not allow it.
    bool Start() {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        if (!clear) return false;
        start_ = Read("VmRSS:");
        return start_ > 0 && Read("VmHWM:") <= start_ + 1024 * 1024;
    }
    // Bytes the peak lay above the start.
    long long Growth() const { return Read("VmHWM:") - start_; }

private:
    // A "kB" line of /proc/self/status, in bytes.
    static long long Read(const std::string& key) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size())) * 1024;
        return 0;
    }
    long long start_ = 0;
};
