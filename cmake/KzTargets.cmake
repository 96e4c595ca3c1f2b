# Helpers shared by the folder CMakeLists files.
#
# kz_glob_sources(VAR dir...): every .cpp below the given folders, re-globbed at
# each build so that a new file is picked up without editing CMake.
function(kz_glob_sources var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# kz_add_layer(NAME DIRS dir... [EXCLUDE dir...] [PUBLIC libs...] [PRIVATE libs...])
function(kz_add_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  kz_glob_sources(srcs ${L_DIRS})
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${ex}/")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// this layer has no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()

# kz_add_test_dir(NAME DIR LIBS...): one GoogleTest program for every .cpp in DIR.
function(kz_add_test_dir name dir)
  kz_glob_sources(srcs ${dir})
  if(srcs)
    kz_add_test_files(${name} "${srcs}" ${ARGN})
  endif()
endfunction()

# kz_add_bench(NAME FILE LIBS...): one Google Benchmark program.
function(kz_add_bench name file)
  add_executable(${name} ${file})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# kz_add_test_tree(NAME DIR LIBS...): the .cpp files directly in DIR make test program NAME;
# each subfolder SUB of DIR makes its own program NAME_SUB, so work in one subfolder
# builds and runs without the others.
function(kz_add_test_tree name dir)
  file(GLOB top CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(top)
    kz_add_test_files(${name} "${top}" ${ARGN})
  endif()
  file(GLOB subs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  foreach(sub IN LISTS subs)
    if(IS_DIRECTORY ${sub})
      get_filename_component(leaf ${sub} NAME)
      kz_glob_sources(srcs ${sub})
      if(srcs)
        kz_add_test_files(${name}_${leaf} "${srcs}" ${ARGN})
      endif()
    endif()
  endforeach()
endfunction()

# kz_add_test_files(NAME "SRCS" LIBS...): one GoogleTest program; its tests are found at
# build time and each runs in a process of its own. KZ_TEST_LABELS, when set in the caller's
# scope, gives the tests ctest labels; KZ_TEST_FILTER (a --gtest_filter text) leaves out of
# ctest the tests a program runs only as its own child processes.
function(kz_add_test_files name srcs)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KZ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KZ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(labels)
  if(KZ_TEST_LABELS)
    set(labels LABELS "${KZ_TEST_LABELS}")
  endif()
  set(filter)
  if(KZ_TEST_FILTER)
    set(filter TEST_FILTER "${KZ_TEST_FILTER}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES ${labels} ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;KZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};KZ_WRITABLE_PATH=${CMAKE_BINARY_DIR}/test-writable/%p")
endfunction()

# kz_add_e2e_test(NAME DIR LIBS...): an end-to-end test program from every .cpp in DIR, on
# the harness of tests/e2e/harness (the whole client in-process, the stand-in servers as
# child processes); its tests get the ctest label e2e (ctest -L e2e runs them alone).
function(kz_add_e2e_test name dir)
  set(KZ_TEST_LABELS e2e)
  kz_add_test_dir(${name} ${dir} kz_e2e_harness ${ARGN})
endfunction()
