# Runs gen-gameplay into a scratch folder and compares every file it writes
# with the committed content, so a hand edit of a generated file, or a
# generator change nobody regenerated, fails the tests. Generated files the
# tool no longer writes are caught too.
#   cmake -DTOOL=... -DCONTENT=... -DOUT=... -P check_generated.cmake
foreach(var TOOL CONTENT OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_generated.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen-gameplay failed (${rc}): ${err}")
endif()

set(problems "")
file(GLOB_RECURSE written RELATIVE "${OUT}" "${OUT}/*")
foreach(rel ${written})
  if(NOT EXISTS "${CONTENT}/${rel}")
    string(APPEND problems "  missing: content/${rel}\n")
    continue()
  endif()
  file(SHA256 "${OUT}/${rel}" fresh)
  file(SHA256 "${CONTENT}/${rel}" committed_hash)
  if(NOT fresh STREQUAL committed_hash)
    string(APPEND problems "  differs: content/${rel}\n")
  endif()
endforeach()

# Generated names carry the "GP" prefix (plus the one clip the game names itself).
file(GLOB_RECURSE committed RELATIVE "${CONTENT}"
  "${CONTENT}/templates/GP*" "${CONTENT}/prefabs/GP*" "${CONTENT}/assets/*/GP*" "${CONTENT}/assets/animations/PowerAvailibility.json")
foreach(rel ${committed})
  if(NOT EXISTS "${OUT}/${rel}")
    string(APPEND problems "  no longer generated: content/${rel}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "content/ is out of date with gen-gameplay; run `gen-gameplay content` and review:\n${problems}")
endif()
