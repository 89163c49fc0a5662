# The toolkit's and the standard library's most used headers: most of what
# each file compiles. Compiled once by zm_pch for the program's targets (and
# once more with GoogleTest by zm_test_main for the tests) and reused.
set(ZM_PCH_HEADERS <wx/wx.h> <wx/filename.h> <wx/config.h> <wx/xml/xml.h> <wx/image.h>
    <algorithm> <functional> <map> <memory> <string> <vector>)

# zm_add_toolkit_pch()
function(zm_add_toolkit_pch)
  if(NOT ZM_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/zm_pch.cpp)
  file(WRITE ${source} "")
  add_library(zm_pch STATIC ${source})
  target_link_libraries(zm_pch PRIVATE deps::wx deps::gio Threads::Threads)
  zm_precompile_headers(zm_pch ${ZM_PCH_HEADERS})
endfunction()

# zm_precompile_headers(<target> <header>...)
function(zm_precompile_headers target)
  if(ZM_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    zm_pch_cache_options(${target})
  endif()
endfunction()

# zm_use_toolkit_pch(<target> [<owner>])
# Reuses the headers precompiled by owner (default zm_pch).
function(zm_use_toolkit_pch target)
  set(owner zm_pch)
  if(ARGC GREATER 1)
    set(owner ${ARGV1})
  endif()
  if(ZM_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    zm_pch_cache_options(${target})
  endif()
endfunction()

# ccache caches the users of a precompiled header only from the preprocessed
# text that names it.
function(zm_pch_cache_options target)
  if(CCACHE_PROGRAM)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endfunction()

# zm_add_library(<target> [LINKS <targets>...])
# One static library per source folder; the folder's own *.cpp files are its
# sources (sub-folders are targets of their own, so folders never depend on
# each other in both directions).
function(zm_add_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    zm_use_toolkit_pch(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# zm_add_test_suite(<name> [LINKS <targets>...])
# One GoogleTest executable per test folder. Suites whose name ends in "Gui"
# need a display and are labelled "gui"; all others are labelled "headless".
# Each GUI test process starts a display of its own (ZM_TEST_DISPLAY), and a
# test that runs past ZM_TEST_TIMEOUT prints every thread's stack and ends
# before ctest's limit kills it.
function(zm_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe tests_${name})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE zm_test_main ${ARG_LINKS})
  zm_test_build_options(${exe})
  zm_use_toolkit_pch(${exe} zm_test_main)
  set(common WORKING_DIRECTORY ${ZM_RUNTIME_DIR} DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${exe} ${common} TEST_FILTER "-*Gui.*:*Gui/*" TEST_LIST ${exe}_headless)
  gtest_discover_tests(${exe} ${common} TEST_FILTER "*Gui.*:*Gui/*" TEST_LIST ${exe}_gui)
  # List-valued properties do not survive gtest_discover_tests' PROPERTIES, so
  # they are set by a script that ctest runs after the discovery.
  set(script "")
  foreach(kind headless gui)
    zm_test_environment(environment ${kind})
    string(APPEND script
      "if(${exe}_${kind})\n"
      "  set_tests_properties(\${${exe}_${kind}} PROPERTIES LABELS \"${kind};${name}\"\n"
      "    FIXTURES_REQUIRED media_fixtures TIMEOUT ${ZM_TEST_KILL_TIMEOUT} ENVIRONMENT \"${environment}\")\n"
      "endif()\n")
  endforeach()
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_properties.cmake)
  file(WRITE ${properties_file} "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# zm_test_environment(<variable> headless|gui)
# The environment of a test of that kind, as a ctest ENVIRONMENT list.
function(zm_test_environment variable kind)
  set(environment "ZM_FIXTURES=${ZM_FIXTURE_DIR};ZM_RUNTIME_DIR=${ZM_RUNTIME_DIR};ZM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  string(APPEND environment ";ZM_TEST_TIMEOUT=${ZM_TEST_TIMEOUT}")
  if(kind STREQUAL "gui")
    string(APPEND environment ";ZM_TEST_DISPLAY=xvfb")
  endif()
  if(ZM_TEST_ENVIRONMENT)
    string(APPEND environment ";${ZM_TEST_ENVIRONMENT}")
  endif()
  set(${variable} "${environment}" PARENT_SCOPE)
endfunction()

# zm_test_build_options(<target>)
# Tests build with warnings as errors: a warning in a test is fixed, not read past.
function(zm_test_build_options target)
  target_compile_options(${target} PRIVATE -Werror)
endfunction()
