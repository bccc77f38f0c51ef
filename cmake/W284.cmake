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
endfunction()

# w284_test(<target> <folder> [DEPS <libs>...]): one GoogleTest executable for
# all the test sources under a folder; tests run headless.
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
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
