# standin_exports(<target> DEF <file.def> [EXCLUDE <names...>] [STDCALL_IMPORT_LIBRARY])
#
# Gives a stand-in library exactly the exports its .def file lists (less EXCLUDE), on both targets:
# - win32: the .def is linked with --kill-at, so __stdcall names listed as `name@N` are exported as `name`.
#   STDCALL_IMPORT_LIBRARY then rebuilds the import library with `dlltool -k`, which keeps `_name@N` for
#   callers compiled against the decorated declarations while importing the undecorated name.
# - win64: x86-64 has one calling convention and no decoration, so the .def is linked with the names
#   undecorated (DATA kept); the linker's own import library serves callers.
# - host: a linker version script with the same names (decoration and DATA dropped); all else is local.
function(standin_exports target)
  cmake_parse_arguments(E "STDCALL_IMPORT_LIBRARY" "DEF" "EXCLUDE" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${E_DEF})
  # Export lines are the indented ones; comments and the LIBRARY/EXPORTS keywords are not.
  file(STRINGS ${E_DEF} lines REGEX "^[ \t]+[A-Za-z_]")
  set(def_text "EXPORTS\n")
  set(undecorated_def_text "EXPORTS\n")
  set(map_text "{\n  global:\n")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" entry)
    string(REGEX REPLACE "[ \t].*$" "" decorated "${entry}")
    string(REGEX REPLACE "@[0-9]+$" "" name "${decorated}")
    if(name IN_LIST E_EXCLUDE)
      continue()
    endif()
    string(APPEND def_text "  ${entry}\n")
    string(REGEX REPLACE "^[^ \t]+" "${name}" undecorated_entry "${entry}")
    string(APPEND undecorated_def_text "  ${undecorated_entry}\n")
    string(APPEND map_text "    ${name};\n")
  endforeach()
  string(APPEND map_text "  local: *;\n};\n")

  if(LUMAPIJ_WIN64)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    file(WRITE ${def} "${undecorated_def_text}")
    target_link_options(${target} PRIVATE ${def})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${def})
  elseif(LUMAPIJ_WIN32)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
    file(WRITE ${def} "${def_text}")
    target_link_options(${target} PRIVATE -Wl,--kill-at ${def})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${def})
    if(E_STDCALL_IMPORT_LIBRARY)
      if(NOT CMAKE_DLLTOOL)
        find_program(CMAKE_DLLTOOL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-dlltool dlltool REQUIRED)
      endif()
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${def} --dllname $<TARGET_FILE_NAME:${target}>
                --output-lib $<TARGET_LINKER_FILE_NAME:${target}>
        WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:${target}>
        COMMENT "Import library of ${target} with decorated __stdcall names")
    endif()
  else()
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    file(WRITE ${map} "${map_text}")
    target_link_options(${target} PRIVATE -Wl,--version-script=${map})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()
