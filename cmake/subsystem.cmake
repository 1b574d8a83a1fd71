# haldu_subsystem(<name> [LINKS <targets>...])
# Defines the static library of one src/<name>/ folder from every .cpp file in it.
# Headers are included as "<name>/<file>.h" from src/. LINKS names the
# libraries below it whose symbols it uses (the test `layers` checks the list
# against docs/layers.md and the built libraries), and the outside libraries
# it calls; the libraries form no cycle, so the linker reads each once.
function(haldu_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()
