#pragma once

// The process's peak resident memory, reset before a case and read after it,
// so a test can bound what a case took. Read from /proc (VmHWM), which holds
// under ASan as without it; 0 where the kernel does not offer it.
// Header-only.

#include <cstddef>
#include <fstream>
#include <string>

namespace testing_support {

class PeakMemory {
public:
    // Starts a measurement: the peak drops to what the process holds now.
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = read("VmRSS:");
    }
    // Bytes the peak rose above the resident size at the start.
    std::size_t growth() const
    {
        std::size_t peak = read("VmHWM:");
        return peak > base_ ? peak - base_ : 0;
    }
    bool available() const { return base_ > 0; }

private:
    static std::size_t read(const std::string& field)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(field, 0) == 0)
                return std::stoull(line.substr(field.size())) * 1024;
        }
        return 0;
    }
    std::size_t base_ = 0;
};

} // namespace testing_support
