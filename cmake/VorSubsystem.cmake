# vor_subsystem(<name> [UI_NAMES file...] [EXCLUDE file...] [LOGIC_LIBS lib...] [UI_LIBS lib...])
# One subsystem folder as two libraries: vor_<name>, its plain logic, and vor_<name>_ui,
# its windows. Files named *_window.cpp or *_dialog.cpp, and those named in UI_NAMES,
# are windows; files named in EXCLUDE belong to neither (a program's main, say).
# Window headers are listed too, so that new Q_OBJECT classes reach moc in an existing build.
function(vor_subsystem name)
  cmake_parse_arguments(S "" "" "UI_NAMES;EXCLUDE;LOGIC_LIBS;UI_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(n ${S_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${n}\\.cpp$")
  endforeach()
  set(ui_regex "(_window|_dialog")
  foreach(n ${S_UI_NAMES})
    string(APPEND ui_regex "|/${n}")
  endforeach()
  string(APPEND ui_regex ")\\.cpp$")
  set(logic ${sources})
  list(FILTER logic EXCLUDE REGEX "${ui_regex}")
  set(ui ${sources})
  list(FILTER ui INCLUDE REGEX "${ui_regex}")
  file(GLOB ui_headers CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*_window.h ${CMAKE_CURRENT_SOURCE_DIR}/*_dialog.h)
  list(APPEND ui ${ui_headers})

  add_library(vor_${name} STATIC ${logic})
  target_include_directories(vor_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vor_${name} PUBLIC ${S_LOGIC_LIBS})
  vor_use_pch(core vor_${name})
  if(ui)  # a folder may have no windows yet
    add_library(vor_${name}_ui STATIC ${ui})
    target_link_libraries(vor_${name}_ui PUBLIC vor_${name} ${S_UI_LIBS})
    vor_use_pch(widgets vor_${name}_ui)
  endif()
endfunction()
