# lumapij_stage_natives(<jar> <platform> [TARGETS <target>...] [FILES <file>...] [DEPENDS <what>...]
#                       [FILES_FIRST])
#
# Stages what the jar <jar> (lumapij or lumapij-simulation) carries for <platform> (linux-x86_64,
# windows-x86, windows-x86_64) in <build>/java/natives/<jar>/com/Korvex/Airvane/API/native/<platform>/:
# the installed form of the targets and files (stripped), and the jar's list of them, <jar>.libraries,
# in the order given, the targets before the files unless FILES_FIRST (what something else needs first;
# the library that Java loads last). The jars of
# this build and the release's jars (cmake/package-release/assemble.sh, which takes every build's
# stage) are packed from there. DEPENDS names what else the jar's component installs (files in a folder
# of their own), so that the stage is made again when it changes. The target lumapij_stage_<jar> makes the stage; the variable
# LUMAPIJ_STAGE_STAMP_<jar> names the file that it writes last, for commands in the same folder.
#
# lumapij_stage_service_host(<platform> [TARGETS <target>...] [FILES <file>...])
#
# The service host's files that lumapij.jar carries for <platform>, in a folder of their own,
# <platform>/service-host/ (LUMAPIJ_SERVICE_HOST_FOLDER), so that the proxy never shadows the service
# library beside lumapij, with a lumapij.libraries of their own, the proxy first. Part of lumapij's stage: call it first and pass
# ${LUMAPIJ_SERVICE_HOST_STAGE} (DEPENDS and what the folder holds) to lumapij_stage_natives(lumapij
# <platform> ...).
include_guard(GLOBAL)

# The names of the folders, here only: the jars' root of the natives, the service host's folder (in the
# jars and in the builds' bin/), and this build's platform as the Java classes name it (NativePlatform).
set(LUMAPIJ_NATIVE_RESOURCE_ROOT com/Korvex/Airvane/API/native)
set(LUMAPIJ_SERVICE_HOST_FOLDER service-host)
if(LUMAPIJ_WIN64)
  set(LUMAPIJ_PLATFORM windows-x86_64)
elseif(LUMAPIJ_WIN32)
  set(LUMAPIJ_PLATFORM windows-x86)
else()
  set(LUMAPIJ_PLATFORM linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

# Installs the targets and files into <folder> of the component; <names_var>: their file names, in order.
function(_lumapij_install_into folder component names_var)
  cmake_parse_arguments(PARSE_ARGV 3 arg "FILES_FIRST" "" "TARGETS;FILES")
  set(names)
  set(file_names)
  foreach(target IN LISTS arg_TARGETS)
    # The import library of a DLL goes nowhere: a Java program has no use for it.
    install(TARGETS ${target}
            RUNTIME DESTINATION ${folder} COMPONENT ${component} EXCLUDE_FROM_ALL
            LIBRARY DESTINATION ${folder} COMPONENT ${component} EXCLUDE_FROM_ALL
            ARCHIVE DESTINATION lib COMPONENT ${component}_import_libraries EXCLUDE_FROM_ALL)
    list(APPEND names $<TARGET_FILE_NAME:${target}>)
  endforeach()
  foreach(file IN LISTS arg_FILES)
    install(PROGRAMS ${file} DESTINATION ${folder} COMPONENT ${component} EXCLUDE_FROM_ALL)
    get_filename_component(name ${file} NAME)
    list(APPEND file_names ${name})
  endforeach()
  if(arg_FILES_FIRST)
    list(PREPEND names ${file_names})
  else()
    list(APPEND names ${file_names})
  endif()
  set(${names_var} ${names} PARENT_SCOPE)
endfunction()

function(lumapij_stage_service_host platform)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TARGETS;FILES")
  set(folder lumapij/${LUMAPIJ_NATIVE_RESOURCE_ROOT}/${platform}/${LUMAPIJ_SERVICE_HOST_FOLDER})
  _lumapij_install_into(${folder} jar_natives_lumapij names TARGETS ${arg_TARGETS} FILES ${arg_FILES})
  set(list ${CMAKE_BINARY_DIR}/java/lumapij-${platform}-${LUMAPIJ_SERVICE_HOST_FOLDER}.libraries)
  file(GENERATE OUTPUT ${list} CONTENT "# The service host's files for ${platform}, the proxy first\n$<JOIN:${names},\n>\n")
  install(FILES ${list} DESTINATION ${folder} RENAME lumapij.libraries COMPONENT jar_natives_lumapij EXCLUDE_FROM_ALL)
  set(LUMAPIJ_SERVICE_HOST_STAGE DEPENDS ${arg_TARGETS} ${arg_FILES} ${list} PARENT_SCOPE)
endfunction()

function(lumapij_stage_natives jar platform)
  cmake_parse_arguments(PARSE_ARGV 2 arg "FILES_FIRST" "" "TARGETS;FILES;DEPENDS")
  set(order)
  if(arg_FILES_FIRST)
    set(order FILES_FIRST)
  endif()
  set(folder ${LUMAPIJ_NATIVE_RESOURCE_ROOT}/${platform})
  set(stage ${CMAKE_BINARY_DIR}/java/natives)
  set(component jar_natives_${jar})
  _lumapij_install_into(${jar}/${folder} ${component} names ${order} TARGETS ${arg_TARGETS} FILES ${arg_FILES})
  set(list ${CMAKE_BINARY_DIR}/java/${jar}-${platform}.libraries)
  file(GENERATE OUTPUT ${list} CONTENT "# What ${jar} carries for ${platform}, needed first on top\n$<JOIN:${names},\n>\n")
  set(stamp ${stage}/${jar}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}/${jar}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component ${component} --strip --prefix ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${list} ${stage}/${jar}/${folder}/${jar}.libraries
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${arg_TARGETS} ${arg_FILES} ${arg_DEPENDS} ${list}
    COMMENT "Staging what ${jar} carries for ${platform}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER ${jar} id)
  add_custom_target(lumapij_stage_${id} DEPENDS ${stamp})
  set(LUMAPIJ_STAGE_STAMP_${jar} ${stamp} PARENT_SCOPE)
endfunction()
