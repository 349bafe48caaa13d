# cmake -DFIXTURE=<tree> -DWORK=<folder> -DCMAKE_DIR=<build helpers> -DGENERATOR=<name>
#       -DCXX=<compiler> -P check_layers_test.cmake
# The Layers check on a tree that breaks the layers in each way it must see: it fails,
# naming each offence, and names none of the uses it must let pass.
cmake_minimum_required(VERSION 3.25)
set(expected
  "console's vor_console_extra links media's vor_media"       # a generator expression
  "console/angle.cpp includes nodes/port_pool.h"               # angle brackets and ../
  "console/dup.cpp includes nodes/shared.h"                    # a name two folders have
  "console/extra.cpp compiles with media's headers on its include path"
  "console/reach.cpp includes nodes/sub/wire.h"                # a header in a subfolder
  "console/sub/deep.cpp includes nodes/port_pool.h"            # a source in a subfolder
  "pagemanager/pages.cpp includes host21/profile.h")           # a program uses another

file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK} -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${CXX} -DVOR_CMAKE_DIR=${CMAKE_DIR}
  RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The fixture tree does not configure:\n${said}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DBINARY=${WORK} -P ${CMAKE_DIR}/check_layers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE said)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that breaks the layers:\n${out}")
endif()
# The offences: the lines after the heading, each indented.
string(REPLACE "\n" ";" lines "${said}")
set(named "")
foreach(line ${lines})
  if(line MATCHES "^    ?([^ ].*)$")
    list(APPEND named "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT named)
list(SORT expected)
if(NOT named STREQUAL expected)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "The check should name:\n  ${want}\nIt said:\n${said}")
endif()
list(LENGTH named n)
message(STATUS "The check names each of the ${n} offences, and nothing else")
