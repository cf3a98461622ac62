# Loads every scene of content/build.json, by build index, in the console
# that ships, and runs a second of each.
#   cmake -DSIM=... -DCONTENT=... -DOUT=script.sim -P build_scenes_load.cmake
file(READ "${CONTENT}/build.json" build)
string(JSON count LENGTH "${build}" scenes)
if(count EQUAL 0)
  message(FATAL_ERROR "${CONTENT}/build.json: \"scenes\" is empty")
endif()
set(script "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${build}" scenes ${i})
  string(APPEND script "echo == ${name}\nload #${i}\nrun 1\n")
endforeach()
file(WRITE "${OUT}" "${script}")
execute_process(COMMAND "${SIM}" --content "${CONTENT}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a scene of the build list does not load in mechcity-sim (exit ${rc})")
endif()
