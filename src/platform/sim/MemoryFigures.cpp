/*
 * Gathers memory figures from Linux's /proc files and, with glibc, from the allocator. The
 * allocator's XML report is captured in memory and handed to a separate parser, which works on any
 * text. The mapping figures come from one pass over smaps, where each header line sets the name
 * and sharing that the Rss line after it is counted under. Nothing is kept between calls, and a
 * source that cannot be read gives 0 or adds no keys.
 */
#include "platform/sim/MemoryFigures.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace ah {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, so the next word read is again a line's key.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

namespace {
// The value of `attr="..."` inside one XML tag, 0 when absent.
long long Attribute(const std::string& tag, const char* attr) {
    // The key includes the opening quote, and strtoll stops at the closing one: size="4096" gives
    // 4096.
    std::string key = std::string(attr) + "=\"";
    size_t at = tag.find(key);
    if (at == std::string::npos) return 0;
    return std::strtoll(tag.c_str() + at + key.size(), nullptr, 10);
}
}  // namespace

nlohmann::json ArenasFromMallocInfo(const std::string& xml) {
    nlohmann::json arenas = nlohmann::json::array();
    size_t at = 0;
    // Only text inside a <heap> element is read, so the process-wide totals after the last one are
    // not counted. A heap with no end tag ends the loop.
    while ((at = xml.find("<heap nr=", at)) != std::string::npos) {
        size_t end = xml.find("</heap>", at);
        if (end == std::string::npos) break;
        const std::string heap = xml.substr(at, end - at);
        auto tags = [&](const char* open, auto&& f) {
            for (size_t t = heap.find(open); t != std::string::npos; t = heap.find(open, t + 1))
                f(heap.substr(t, heap.find('>', t) - t));
        };
        long long held = 0, free = 0, small = 0;
        tags("<total ", [&](const std::string& tag) {
            if (tag.find("type=\"mmap\"") == std::string::npos) free += Attribute(tag, "size");
        });
        tags("<system ", [&](const std::string& tag) {
            // The "max" entry beside it is the peak, not what the arena holds now.
            if (tag.find("type=\"current\"") != std::string::npos) held = Attribute(tag, "size");
        });
        // Free chunks of under a page: the memory no trim can give back while their neighbours live.
        tags("<size ", [&](const std::string& tag) {
            // A size class is judged by its upper bound: to="48" total="96" adds 96 bytes, while
            // to="4096" adds nothing.
            if (Attribute(tag, "to") < 4096) small += Attribute(tag, "total");
        });
        arenas.push_back({held / 1024, free / 1024, small / 1024});
        at = end;
    }
    return arenas;
}

void AddHeapFigures(nlohmann::json& out) {
#if defined(__GLIBC__)
    struct mallinfo2 m = mallinfo2();
    // uordblks leaves out the blocks that were mapped on their own, so hblkhd is added to it.
    out["heap_used_kb"] = static_cast<long>((m.uordblks + m.hblkhd) / 1024);
    out["heap_free_kb"] = static_cast<long>(m.fordblks / 1024);
    out["heap_mmap_kb"] = static_cast<long>(m.hblkhd / 1024);
    char* text = nullptr;
    size_t size = 0;
    if (FILE* f = open_memstream(&text, &size)) {
        malloc_info(0, f);
        // Closing the stream flushes it and makes `text` and `size` final. The buffer then belongs
        // to this function, which frees it after copying.
        std::fclose(f);
        out["arenas"] = ArenasFromMallocInfo(std::string(text, size));
        std::free(text);
    }
#else
    (void)out;
#endif
}

long ResidentAfterTrimKb() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return ResidentKb();
}

void AddMappingFigures(nlohmann::json& out) {
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return;
    long heap = 0, anon = 0, shared = 0, files = 0, stack = 0;
    std::vector<std::pair<long, std::string>> biggest;
    std::string line, name;
    bool sharedMap = false;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        // A header has its hyphen before the first space, as in "7f00-7f10 r--p". In "Rss: 12 kB"
        // there is no hyphen, so find returns npos and the line is taken as a field.
        if (line.find(':') == std::string::npos || line.find('-') < line.find(' ')) {
            // A mapping's header: "start-end perms offset dev inode [name]".
            std::istringstream head(line);
            std::string range, perms, offset, dev, inode;
            head >> range >> perms >> offset >> dev >> inode;
            name.clear();  // an anonymous mapping has none (and getline would keep the last)
            std::getline(head >> std::ws, name);
            // The start address stands in for a missing name. It tells such mappings apart in the
            // "biggest" list and keeps name[0] valid below.
            if (name.empty()) name = range.substr(0, range.find('-'));
            sharedMap = perms.size() > 3 && perms[3] == 's';
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        long kb = std::strtol(line.c_str() + 4, nullptr, 10);
        if (kb == 0) continue;
        // The order decides the kind: a file mapped as shared counts under "shared", not "files",
        // and other bracketed names end up in "anon".
        if (name == "[heap]")
            heap += kb;
        else if (name == "[stack]")
            stack += kb;
        else if (sharedMap)
            shared += kb;
        else if (name[0] == '/')
            files += kb;
        else
            anon += kb;
        biggest.emplace_back(kb, name);
    }
    std::sort(biggest.begin(), biggest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    nlohmann::json top = nlohmann::json::array();
    // Each entry is a [name, kB] pair, largest first, eight at most.
    for (size_t i = 0; i < biggest.size() && i < 8; ++i) top.push_back({biggest[i].second, biggest[i].first});
    out["rss_by_kind"] = {{"heap", heap},   {"anon", anon},   {"shared", shared},
                          {"files", files}, {"stack", stack}, {"biggest", top}};
}

}  // namespace ah
