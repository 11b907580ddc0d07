# One static library per source folder, so that a folder builds and tests on its own.
# lb_module(NAME DIR [DEPS targets...]) compiles every .cpp directly in src/DIR.
function(lb_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# lb_tests(NAME DIR [DEPS targets...]) builds every *Test.cpp in tests/DIR into one executable.
# The label comes from the file name: *RenderTest.cpp -> render, *HeadlessTest.cpp -> headless,
# *SlowTest.cpp -> slow, anything else -> unit.
function(lb_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*Test.cpp)
  if(NOT srcs)
    return()
  endif()
  foreach(kind unit render headless slow)
    set(kind_srcs "")
    foreach(s ${srcs})
      get_filename_component(base ${s} NAME_WE)
      if(base MATCHES "RenderTest$")
        set(k render)
      elseif(base MATCHES "HeadlessTest$")
        set(k headless)
      elseif(base MATCHES "SlowTest$")
        set(k slow)
      else()
        set(k unit)
      endif()
      if(k STREQUAL kind)
        list(APPEND kind_srcs ${s})
      endif()
    endforeach()
    if(kind_srcs)
      add_executable(${name}_${kind} ${kind_srcs})
      target_include_directories(${name}_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(${name}_${kind} PRIVATE ${T_DEPS} lb_testsupport GTest::gtest_main GTest::gmock)
      target_compile_definitions(${name}_${kind} PRIVATE
        LB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LB_BUILD_DIR="${PROJECT_BINARY_DIR}")
      # The tests' own code is thin (the game it drives stays optimised in its libraries), and
      # optimising it doubles the build's longest compiles: build it unoptimised.
      target_compile_options(${name}_${kind} PRIVATE -O0)
      gtest_discover_tests(${name}_${kind} PROPERTIES LABELS ${kind}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()

# lb_module_dirs(NAME DIRS d1 d2 ... [DEPS targets...]) compiles every .cpp directly in each
# src/<d>: one library for folders that call each other (the engine's objects and its camera).
function(lb_module_dirs name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(srcs "")
  foreach(d ${M_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()
