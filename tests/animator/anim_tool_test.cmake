# tamsel-tool anim: hashes, a controller and a capture frame are read; bad input gives exit 1
# with one error line and nothing on stdout.
# -DTOOL=<tamsel-tool> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_ok)
  cmake_parse_arguments(ARG "" "" "COMMAND;CONTAINS" ${ARGN})
  execute_process(COMMAND ${TOOL} ${ARG_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARG_COMMAND}: exit ${rc}: ${err}")
  endif()
  foreach(text ${ARG_CONTAINS})
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${ARG_COMMAND}: output lacks '${text}':\n${out}")
    endif()
  endforeach()
endfunction()

function(expect_refused)
  cmake_parse_arguments(ARG "" "" "COMMAND;CAUSE" ${ARGN})
  execute_process(COMMAND ${TOOL} ${ARG_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  string(FIND "${err}" "${ARG_CAUSE}" at)
  if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT count EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "${ARG_COMMAND}: exit ${rc}, stdout '${out}', stderr '${err}'")
  endif()
endfunction()

expect_ok(COMMAND anim hash Idle "Stand_Personal Show" CONTAINS "2081823275\n-717789109")
file(WRITE ${WORK}/role.controller [=[
{"name": "Role", "humanoid": {"0": "Hip", "54": "Spine03"},
 "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": {"model": "Assets/Models/RoleAnims.glb",
                                                                        "name": "Idle"}}, {"name": "Empty"}]}]}
]=])
expect_ok(COMMAND anim controller ${WORK}/role.controller
          CONTAINS "\"defaultState\": \"Idle\"" "\"fullPathHash\": 1432961145" "\"UpperChest\": \"Spine03\"")
file(WRITE ${WORK}/frame.json [=[{"fullDriverData":[{"rotation":[0,0,0,1]}],"faceDriverData":[0,0.5]}]=])
expect_ok(COMMAND anim frame ${WORK}/frame.json CONTAINS "\"faceDriverData\":[0.0,0.5]" "\"rotation\":[0.0,0.0,0.0,1.0]")

file(WRITE ${WORK}/bad.json [=[{"faceDriverData":"loud"}]=])
expect_refused(COMMAND anim frame ${WORK}/bad.json CAUSE "faceDriverData is not an array of numbers")
file(WRITE ${WORK}/bad.controller [=[{"layers": [{"name": "L", "defaultState": "Nope", "states": [{"name": "A"}]}]}]=])
expect_refused(COMMAND anim controller ${WORK}/bad.controller CAUSE "Nope")
expect_refused(COMMAND anim frame ${WORK}/missing.json CAUSE "cannot read")
expect_ok(COMMAND anim synthetic 3 CONTAINS "{\"faceDriverData\":[0.0,")
expect_refused(COMMAND anim synthetic 0 CAUSE "1 to 100000")
