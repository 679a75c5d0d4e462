# lumapij_stage_natives(<jar> <platform> [TARGETS <target>...] [FILES <file>...] [DEPENDS <what>...])
#
# Stages what the jar <jar> (lumapij or lumapij-simulation) carries for <platform> (linux-x86_64,
# windows-x86, windows-x86_64) in <build>/java/natives/<jar>/com/Korvex/Airvane/API/native/<platform>/:
# the installed form of the targets and files (stripped), and the jar's list of them, <jar>.libraries,
# in the order given (what something else needs first; the library that Java loads last). The jars of
# this build and the release's jars (cmake/package-release/assemble.sh, which takes every build's
# stage) are packed from there. DEPENDS names what else the jar's component installs (files in a folder
# of their own), so that the stage is made again when it changes. The target lumapij_stage_<jar> makes the stage; the variable
# LUMAPIJ_STAGE_STAMP_<jar> names the file that it writes last, for commands in the same folder.
include_guard(GLOBAL)

set(LUMAPIJ_NATIVE_RESOURCE_ROOT com/Korvex/Airvane/API/native)

function(lumapij_stage_natives jar platform)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "TARGETS;FILES;DEPENDS")
  set(folder ${LUMAPIJ_NATIVE_RESOURCE_ROOT}/${platform})
  set(stage ${CMAKE_BINARY_DIR}/java/natives)
  set(component jar_natives_${jar})
  set(names)
  foreach(target IN LISTS arg_TARGETS)
    # The import library of a DLL goes nowhere: a Java program has no use for it.
    install(TARGETS ${target}
            RUNTIME DESTINATION ${jar}/${folder} COMPONENT ${component} EXCLUDE_FROM_ALL
            LIBRARY DESTINATION ${jar}/${folder} COMPONENT ${component} EXCLUDE_FROM_ALL
            ARCHIVE DESTINATION lib COMPONENT ${component}_import_libraries EXCLUDE_FROM_ALL)
    list(APPEND names $<TARGET_FILE_NAME:${target}>)
  endforeach()
  foreach(file IN LISTS arg_FILES)
    install(PROGRAMS ${file} DESTINATION ${jar}/${folder} COMPONENT ${component} EXCLUDE_FROM_ALL)
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
  endforeach()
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
