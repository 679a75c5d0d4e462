# Fails when an object file of the bridge has a dynamic initialiser: code that the loader runs when the
# library is loaded (on Windows under the loader lock, from DllMain's caller) and whose objects are
# destroyed from the at-exit list at unload. GCC and clang name such functions _GLOBAL__sub_I_...; clang
# also __cxx_global_var_init. The bridge's process-wide state must be constant-initialised instead.
# Arguments: -DNM=<nm> -DOBJECTS=<object files separated by |>
string(REPLACE "|" ";" objects "${OBJECTS}")
set(offenders "")
foreach(object ${objects})
  execute_process(COMMAND ${NM} ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]*(_GLOBAL__sub_I_|__cxx_global_var_init)[^\n]*" found "${symbols}")
  if(found)
    get_filename_component(name ${object} NAME)
    list(APPEND offenders "${name}: ${found}")
  endif()
endforeach()
list(LENGTH objects count)
if(offenders)
  string(REPLACE ";" "\n  " offenders "${offenders}")
  message(FATAL_ERROR "code that runs when the bridge is loaded:\n  ${offenders}")
endif()
message(STATUS "${count} object files of the bridge, none with code that runs at load")
