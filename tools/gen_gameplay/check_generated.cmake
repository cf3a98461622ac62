# Runs gen-gameplay on the committed data files (content/data/) into a
# scratch folder and compares every file it writes with the committed
# content, so a hand edit of a generated file, or a data or generator change
# nobody regenerated, fails the tests. Generated files the tool no longer
# writes are caught too.
#   cmake -DTOOL=... -DCONTENT=... -DOUT=... -P check_generated.cmake
foreach(var TOOL CONTENT OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_generated.cmake needs -D${var}=...")
  endif()
endforeach()

# What every failure says: where the scene comes from and how to rebuild it.
file(GLOB data_files RELATIVE "${CONTENT}" "${CONTENT}/data/*")
list(SORT data_files)
set(sources "")
foreach(rel ${data_files})
  string(APPEND sources "    content/${rel}\n")
endforeach()
set(rebuild "The gameplay scene content/scenes/_gamePlay.json and its GP* templates and assets are written by tools/gen_gameplay from these data files:\n${sources}After editing one (or the generator), rebuild them with
    cmake --build --preset debug --target regen-gameplay
and commit the data file together with what it rebuilt.")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" --data "${CONTENT}/data" "${OUT}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gen-gameplay cannot build the gameplay scene (exit ${rc}):\n${err}\n${rebuild}")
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
  message(FATAL_ERROR "content/ is out of date with its data files or gen-gameplay:\n${problems}\n${rebuild}")
endif()
