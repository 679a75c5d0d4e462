# Fails when the Win32 layer exports a C function under a name that the C library defines too: in a
# process that loaded the C library first, such as the JVM, the bridge's calls by that name would be
# bound to the C library's function instead of the layer's.
#   cmake -DLAYER=<libwin32emu.so> -DLIBC=<libc.so.6> -DNM=<nm> -P no_libc_names.cmake
cmake_minimum_required(VERSION 3.13)

# The names of the functions and data that `file` exports, versions stripped.
function(read_exports file out)
  execute_process(COMMAND ${NM} -D --defined-only ${file} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR listing STREQUAL "")
    message(FATAL_ERROR "no exports read from ${file}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES " [TWDBRVi] ([A-Za-z_][A-Za-z0-9_]*)(@.*)?$")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

read_exports(${LAYER} layer)
read_exports(${LIBC} libc)
list(LENGTH libc libc_count)
if(libc_count LESS 1000)
  message(FATAL_ERROR "only ${libc_count} names read from ${LIBC}")
endif()
set(clashes)
foreach(name IN LISTS layer)
  if(NOT name MATCHES "^_" AND name IN_LIST libc)
    list(APPEND clashes ${name})
  endif()
endforeach()
if(clashes)
  message(FATAL_ERROR "the Win32 layer exports names that the C library defines: ${clashes}")
endif()
list(LENGTH layer layer_count)
message(STATUS "${layer_count} exports of the layer, none of them a C library name")
