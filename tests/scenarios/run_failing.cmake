# Runs a console script that is meant to fail its checks: it must end with
# exit status 1 (a failed check, not a script error) and print each line the
# script quotes in a "#> " comment, in that order.
#   cmake -DSIM=... -DCONTENT=... -DSCRIPT=... -P run_failing.cmake
execute_process(COMMAND ${SIM} --content ${CONTENT} ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, expected 1 (failed checks)\n${out}${err}")
endif()
file(STRINGS ${SCRIPT} wanted REGEX "^#> ")
if(NOT wanted)
  message(FATAL_ERROR "${SCRIPT}: quotes no expected output (#> lines)")
endif()
set(rest "${out}")
foreach(line IN LISTS wanted)
  string(SUBSTRING "${line}" 3 -1 text)
  string(FIND "${rest}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SCRIPT}: did not print (after what came before)\n  ${text}\nit printed:\n${out}")
  endif()
  string(LENGTH "${text}" len)
  math(EXPR after "${at} + ${len}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
endforeach()
