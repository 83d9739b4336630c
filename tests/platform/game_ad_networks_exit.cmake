# The game started with a malformed --ad-networks file stops at once with exit status 2 and says which
# key is wrong and why. Run by ctest with -DGAME=<binary> -DWORK=<scratch folder>.
file(MAKE_DIRECTORY "${WORK}")
set(bad "${WORK}/ad-networks-overflow.json")
file(WRITE "${bad}" [=[{"defaults": {"banner": {"loadDelay": 1e39}}}]=])
execute_process(
  COMMAND "${GAME}" --headless --seconds 5 --data-dir "${WORK}/data" --ad-networks "${bad}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 30)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected exit status 2, got '${status}'\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "defaults\\.banner\\.loadDelay does not fit a 32-bit float")
  message(FATAL_ERROR "the reason is missing from stderr: ${err}")
endif()
if(out MATCHES "Ran [0-9]+ frames")
  message(FATAL_ERROR "the frame loop ran although the file was malformed: ${out}")
endif()
