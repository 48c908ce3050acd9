# Shared helpers for the folders' CMakeLists.

# Precompiled headers: the standard library and Qt's widgets are parsed once
# per kind of library instead of once per source file. The first library of
# each kind compiles the header; the others of that kind reuse it, which the
# compiler accepts only when their flags match (Qt's definitions among them).
# The test programs go without: their time goes to code generation, and a
# header of GoogleTest and Qt saved less than it cost to load.
set(VOXA_PCH_STD
  <algorithm> <array> <chrono> <cstddef> <cstdint> <cstdio> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <string> <string_view> <utility> <vector>)
set(VOXA_PCH_QT <QApplication> <QImage> <QLineEdit> <QTimer> <QWidget>)

# voxa_precompile(TARGET KIND HEADERS...): TARGET reuses the header of KIND,
# or compiles it from HEADERS when it is the first of its kind.
function(voxa_precompile target kind)
  if(NOT VOXA_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(donor GLOBAL PROPERTY VOXA_PCH_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    set_property(GLOBAL PROPERTY VOXA_PCH_${kind} ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# voxa_compile_as_one(TARGET): the target's sources compile as one unit
# (VOXA_UNITY_BUILD): the headers they share, and the templates of the
# standard library, GoogleTest and Qt they use, are then compiled once per
# library or test program instead of once per file (test_game's nine files:
# 46 s of compiling became 12 s). VOXA_UNITY_BUILD=OFF builds file by file,
# which finds a source that leans on another's includes.
function(voxa_compile_as_one target)
  if(VOXA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
endfunction()

# voxa_library(NAME [QT] SOURCES ... LIBS ...): a static library of one folder,
# whose headers are included as "folder/header.h" from the source root. QT
# marks a library whose sources include Qt's headers (directly or through the
# runtime's).
function(voxa_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  voxa_compile_as_one(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_QT)
    voxa_precompile(${name} qt_library ${VOXA_PCH_STD} ${VOXA_PCH_QT})
  else()
    voxa_precompile(${name} library ${VOXA_PCH_STD})
  endif()
endfunction()

# voxa_test(NAME SOURCES ... LIBS ...): one GoogleTest program, each case a ctest
# test. Its debugging information leaves out where optimised code keeps each
# local variable: that tracking took a fifth of a test's compile time.
function(voxa_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>)
  voxa_compile_as_one(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# voxa_benchmark(NAME SOURCES ... LIBS ...): one Google Benchmark program.
function(voxa_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
