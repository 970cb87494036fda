# The link-cycle finder on small graphs: cmake -P tests/cmake/LinkCycleTest.cmake
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LinkLayers.cmake)

# expect(NAME EXPECTED NODES...): edges come from AH_EDGES_<node> set just before.
function(expect name expected)
  ah_find_link_cycle(found ${ARGN})
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "${name}: expected \"${expected}\", found \"${found}\"")
  endif()
endfunction()

# Layers linking downward only, including one reached along two paths.
set(AH_EDGES_game core;level;engine)
set(AH_EDGES_level core;engine)
set(AH_EDGES_core engine)
set(AH_EDGES_engine sqlite)  # outside the checked targets: ignored
expect("downward links and a diamond" "" game level core engine)

# Two folders linking each other, below a third that links both.
set(AH_EDGES_app gameplay;level)
set(AH_EDGES_gameplay level;core)
set(AH_EDGES_level gameplay;core)
set(AH_EDGES_core "")
expect("a two-folder cycle" "gameplay -> level -> gameplay" app gameplay level core)

# A back-edge three links down.
set(AH_EDGES_a b)
set(AH_EDGES_b c)
set(AH_EDGES_c a)
expect("a cycle through three folders" "a -> b -> c -> a" a b c)

# A target listing itself.
set(AH_EDGES_self self;core)
expect("a target linking itself" "self -> self" self core)

# The cycle sits below the first node, which only leads into it.
set(AH_EDGES_top mid)
set(AH_EDGES_mid low)
set(AH_EDGES_low mid)
expect("a cycle reached from above" "mid -> low -> mid" top mid low)
