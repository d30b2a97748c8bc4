# kel_library(NAME DIR... LINK libs...): a static library of every .cpp in the
# given folders (not recursive), with the project root on the include path.
# Every folder named must exist: a misspelt one would otherwise leave its
# sources out without a word.
function(kel_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "kel_library(${name}): there is no folder ${dir}")
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  kel_include_roots(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# kel_include_roots(TARGET): the folders a library's headers are found from.
# In the tree, the project's root (our own code includes "engine/world/World.h")
# and the generated folder in which kel3d/ stands for it, so that the
# examples include <kel3d/engine/world/World.h> as other programs do once the
# engine is installed; installed, include/ and include/kel3d/ in their place.
function(kel_include_roots name)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${KEL_GENERATED_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kel3d>)
endfunction()

# kel_program(NAME DIR folder LINK libs...): a program whose logic is a
# library (NAME_lib) of every .cpp in the folder but NAME.cpp, so that the
# tests can call it without starting a process, and whose entry is NAME.cpp.
function(kel_program name)
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  set(entry ${PROJECT_SOURCE_DIR}/${ARG_DIR}/${name}.cpp)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${entry})
  add_library(${name}_lib STATIC ${sources})
  kel_include_roots(${name}_lib)
  target_link_libraries(${name}_lib PUBLIC ${ARG_LINK})
  add_executable(${name} ${entry})
  target_link_libraries(${name} PRIVATE ${name}_lib)
endfunction()

# kel_test(NAME [ALONE] SOURCES... LINK libs...): one GoogleTest program whose
# tests are discovered one by one, so that each runs in a process of its own,
# in silence and with the programs' message boxes off: a test that checks a box
# turns them on for itself. ALONE runs its tests with nothing else beside
# them: they measure time, which other tests on the same cores would take.
function(kel_test name)
  cmake_parse_arguments(ARG "ALONE" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(alone)
  if(ARG_ALONE)
    set(alone RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" ENVIRONMENT_MODIFICATION "QUORIN_MESSAGE_BOXES=set:0" ${alone})
endfunction()

# kel_bench(NAME SOURCES... LINK libs...): one benchmark program, built into
# <build>/bench, where `make bench` runs every bench_* it finds.
function(kel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# kel_add_subdirs(): adds every sub-folder that has a CMakeLists.txt, so that
# each area of tests and benchmarks owns its own folder.
function(kel_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
