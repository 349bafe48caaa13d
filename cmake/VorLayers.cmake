# The layers, from the bottom up: each layer's folder and the folders beneath it that it
# may use, by including their headers or linking their libraries. The programs' folders
# sit on top: each may use every layer, no layer uses them, and no program uses another.
# The Layers test (check_layers.cmake) keeps it so.
set(VOR_LAYERS platform console nodes graphics media host21core app)
set(VOR_PROGRAMS host24 host21 external library pagemanager prefsremover)
set(VOR_USES_platform "")
set(VOR_USES_console platform)
set(VOR_USES_nodes console platform)
set(VOR_USES_graphics console platform)
set(VOR_USES_media console platform)
set(VOR_USES_host21core console platform)
set(VOR_USES_app nodes graphics media console platform)

# vor_add_layers_test(): once every library is defined, writes each library of the
# layers' and programs' folders with the libraries it links, as the build links them
# (generator expressions evaluated), and adds the test that checks those links, each
# source's include path and each file's includes against the table above. A folder of
# the table that this tree lacks is passed over.
function(vor_add_layers_test)
  set(lines "")
  foreach(folder ${VOR_LAYERS} ${VOR_PROGRAMS})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      string(APPEND lines "${folder} ${target} "
        "$<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},LINK_LIBRARIES>>,|> "
        "$<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>>,|>\n")
    endforeach()
  endforeach()
  set(links ${CMAKE_BINARY_DIR}/layer_links.txt)
  file(GENERATE OUTPUT ${links} CONTENT "${lines}")
  add_test(NAME Layers COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
    -DBINARY=${CMAKE_BINARY_DIR} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_layers.cmake)
endfunction()
