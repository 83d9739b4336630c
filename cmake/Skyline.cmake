# skyline_library(NAME DIR [DEPS ...]): one static library from every .cpp under DIR
# (files are picked up by glob, so adding a source needs no CMake edit).
# GCC 12 reports false -Wrestrict hits inside std::string at -O2 and above (GCC bug 105329); the
# flag is GCC's own, so clang (and clang-tidy reading compile_commands.json) never sees it.
set(SKYLINE_WARNINGS -Wall -Wextra -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

function(skyline_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SKYLINE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# skyline_test_suite(NAME DIR [DEPS ...]): one GoogleTest program from every .cpp under DIR.
function(skyline_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${SKYLINE_WARNINGS})
  target_link_libraries(${name} PRIVATE skyline_test_common ${ARG_DEPS} GTest::gtest GTest::gmock)
  add_dependencies(${name} skyline_resources)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SKYLINE_LOOPBACK_ONLY=1;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endfunction()
