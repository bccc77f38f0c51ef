# Helpers that keep the tree's build files small: every layer is one library of
# all the sources under its folder, so adding a unit never means editing CMake.

set(W284_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network)

# One precompiled header for every library and program of the tree (tests have
# their own, with GoogleTest): built once, it is what makes each compile cheap.
# A header per target would be built again for each, hundreds of megabytes apiece.
add_library(w284_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(w284_pch PRIVATE ${W284_QT_LIBS})
target_precompile_headers(w284_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

function(w284_use_pch target)
  target_precompile_headers(${target} REUSE_FROM w284_pch)
endfunction()

# Unity build: the sources of one folder are compiled as one unit, so the
# headers they include are parsed, and their inline code generated, once per
# folder instead of once per source; a clean build takes a third less
# compiler time. A source's file-scope names (anonymous namespace included)
# must therefore differ from those of the other sources of its folder; a
# source that cannot follow that is marked SKIP_UNITY_BUILD_INCLUSION.
# -DW284_UNITY_BUILD=OFF compiles each source on its own.
option(W284_UNITY_BUILD "Compile the sources of each folder as one unit" ON)

# Sources compiled on their own (paths from the top of the tree; none at
# present): each would share file-scope names with a sibling.
set(W284_UNITY_SKIP)
# Folders whose every source compiles on its own (none at present).
set(W284_UNITY_SKIP_DIRS)

function(w284_unity target)
  if(NOT W284_UNITY_BUILD)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    if(src MATCHES "\\.cpp$")
      get_filename_component(dir ${src} DIRECTORY)
      file(RELATIVE_PATH group ${CMAKE_SOURCE_DIR} ${dir})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      file(RELATIVE_PATH reldir ${CMAKE_SOURCE_DIR} ${dir})
      if(rel IN_LIST W284_UNITY_SKIP OR reldir IN_LIST W284_UNITY_SKIP_DIRS)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      else()
        string(MAKE_C_IDENTIFIER "${group}" group)
        set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a source included into the unit for a header and warns that a
  # class deriving from one of its anonymous namespace is used outside it.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

function(w284_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# w284_layer(<target> <folder> [DEPS <libs>...])
function(w284_layer target folder)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${folder}/*.cpp ${folder}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${L_DEPS})
  w284_use_pch(${target})
  w284_warnings(${target})
  w284_unity(${target})
endfunction()

# w284_test(<target> <folder> [DEPS <libs>...]): one GoogleTest executable for
# all the test sources under a folder; tests run headless. Test code compiles
# at -O0 with the tests' precompiled header (tests/CMakeLists.txt) and, as the
# libraries, a unit per folder: loading that header was most of a small test
# source's compile time.
function(w284_test target folder)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${T_DEPS} w284_testsupport GTest::gtest GTest::gmock)
  target_precompile_headers(${target} REUSE_FROM w284_testsupport)
  w284_warnings(${target})
  target_compile_options(${target} PRIVATE -O0)
  w284_unity(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
