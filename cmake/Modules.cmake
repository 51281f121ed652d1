# Helpers that keep each module's build in its own folder.

find_package(PkgConfig REQUIRED)

# tank_module(<name> SOURCES_DIR <dir> [DEPS targets...] [PKG pkg-config names...])
# Builds every .cpp of <dir> into the static library <name>.
function(tank_module name)
  cmake_parse_arguments(M "" "SOURCES_DIR" "DEPS;PKG;LIBS" ${ARGN})
  if(NOT M_SOURCES_DIR)
    set(M_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_SOURCES_DIR}/*.cpp)
  # A module of headers only is an interface library.
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${M_DEPS} ${M_LIBS})
  foreach(pkg ${M_PKG})
    string(MAKE_C_IDENTIFIER ${pkg} id)
    pkg_check_modules(PKG_${id} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${name} ${scope} PkgConfig::PKG_${id})
  endforeach()
endfunction()

# tank_test(<name> [DEPS targets...]): every .cpp of the current folder becomes
# one GoogleTest program, registered with CTest as one test.
function(tank_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()  # a test folder still empty
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} tank_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(tank_add_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
