// The memory of chosen formats as any text: each line reads as a choice or as none, never a crash; a
// line read as a choice is written back as one line that reads as the same choice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/disk/format_memory.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto read = ReadMemoryLine(line);
        if (!read) continue;
        const std::string written = MemoryLine(*read);
        Require(written.find_first_of("\r\n") == std::string::npos, "a choice is written on one line");
        Require(ReadMemoryLine(written) == read, "a choice written reads back as itself");
    }
    return 0;
}
