# Layers are enforced by what each target can include: a target sees the
# include root of its own folders and, through its links, the roots of the
# libraries it depends on, and nothing else of the source tree. An include that
# runs upward (a lower library naming a higher one) finds no such file.

# dravik_root(NAME DIR ...): makes the include root NAME, a folder in the build
# tree of links to each DIR (a folder of the source tree) under its usual name,
# so that "Framework/ui/Control.h" is found through the root of Framework/ui.
# Made anew at every configure.
function(dravik_root name)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  file(REMOVE_RECURSE ${root}) # removes the links, never what they point to
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  endforeach()
endfunction()

# dravik_include_root(TARGET SCOPE DIR ...): TARGET (and, with PUBLIC or
# INTERFACE, what links it) includes the files of each DIR by their usual names.
function(dravik_include_root target scope)
  dravik_root(${target} ${ARGN})
  target_include_directories(${target} ${scope} ${PROJECT_BINARY_DIR}/include-roots/${target})
endfunction()

# dravik_library(NAME DIR [DEPS ...] [PRIVATE_DEPS ...]): a static library made
# of every source under DIR, whose headers dependents include from DIR's root.
# DEPS are the libraries its code includes directly.
# Static, so that the executable's start does not pay the loader for a dozen
# libraries of its own.
# Sources are globbed so that parallel work on separate folders never edits one list.
function(dravik_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/(tools|generator)/")
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_stub.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  dravik_include_root(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# dravik_tests(NAME DIR LABEL DEPS ...): one GoogleTest executable of every test source under DIR.
# Tests include their fixtures from the tests folder's root ("tests/...").
function(dravik_tests name dir label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  dravik_test_root(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label} TIMEOUT 120
    ENVIRONMENT "DRAVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# dravik_test_root(TARGET): TARGET includes the tests' own files ("tests/...").
dravik_root(tests ${PROJECT_SOURCE_DIR}/tests)
function(dravik_test_root target)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include-roots/tests)
endfunction()
