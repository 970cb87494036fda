// The memory benchmark's per-arena figures, read from the allocator's own report: what each arena
// holds, what of it is free, and how much of that free lies in pieces under a page.
#include <gtest/gtest.h>

#include "platform/sim/MemoryFigures.h"

using namespace ah;

TEST(MemoryFigures, ArenasFromTheAllocatorsReport) {
    // Two arenas as glibc reports them; the totals after the last </heap> (all arenas, and the
    // large blocks) belong to no arena and are not counted.
    const std::string report = R"(<malloc version="1">
<heap nr="0">
<sizes>
  <size from="1233" to="1233" total="1233" count="1"/>
  <size from="3633" to="4033" total="11491" count="3"/>
  <size from="65537" to="131072" total="204800" count="2"/>
  <unsorted from="113" to="113" total="113" count="1"/>
</sizes>
<total type="fast" count="2" size="2048"/>
<total type="rest" count="7" size="217637"/>
<system type="current" size="1048576"/>
<system type="max" size="2097152"/>
<aspace type="total" size="1048576"/>
</heap>
<heap nr="1">
<sizes>
</sizes>
<total type="fast" count="0" size="0"/>
<total type="rest" count="1" size="10240"/>
<system type="current" size="135168"/>
</heap>
<total type="fast" count="2" size="2048"/>
<total type="rest" count="8" size="227877"/>
<total type="mmap" count="3" size="9000000"/>
<system type="current" size="1183744"/>
</malloc>)";
    nlohmann::json arenas = ArenasFromMallocInfo(report);
    ASSERT_EQ(arenas.size(), 2u);
    // Held is the current size, not the most it ever held; free is the fast and other bins;
    // small free counts the bins of chunks under 4 kB (1233 + 11491 bytes: 12 kB).
    EXPECT_EQ(arenas[0], nlohmann::json::parse("[1024, 214, 12]"));
    EXPECT_EQ(arenas[1], nlohmann::json::parse("[132, 10, 0]"));

    EXPECT_TRUE(ArenasFromMallocInfo("").empty());
    EXPECT_TRUE(ArenasFromMallocInfo("<malloc><heap nr=\"0\"><total type=\"rest\" size=\"9").empty());
}
