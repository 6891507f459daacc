# tamsel-tool model, image and asset: the demo models are written and inspected; images and
# data assets are read; bad input gives exit 1 with one error line and nothing on stdout.
# -DTOOL=<tamsel-tool> -DWORK=<scratch folder> -DSOURCE=<source root>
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

expect_ok(COMMAND model demo ${WORK}/models CONTAINS "Body.glb" "Face.glb" "Floor.glb")
expect_ok(COMMAND model inspect ${WORK}/models/Body.glb
          CONTAINS "\"name\": \"Body\"" "Root/Hip/Spine01/Spine02/Spine03/Clavicle_L/UpperArm_L/LowerArm_L/Hand_L/Thumb01_L"
                   "\"name\": \"BodyMesh\"" "\"bindposes\": 55" "\"material\": \"BodySkin\"")
expect_ok(COMMAND model inspect ${WORK}/models/Face.glb CONTAINS "\"jawOpen\"" "\"Fcl_EYE_Close\"" "\"vertices\": 117")
expect_ok(COMMAND model inspect ${WORK}/models/Floor.glb CONTAINS "\"width\": 64" "\"texture\": \"FloorChecker\"")
expect_ok(COMMAND image info ${SOURCE}/tests/fuzz/corpus/png/small.png CONTAINS "{\"format\":\"PNG\",\"width\":8,\"height\":6}")
expect_ok(COMMAND image info ${SOURCE}/tests/fuzz/corpus/jpeg/small.jpg CONTAINS "\"format\":\"JPEG\"")
file(WRITE ${WORK}/seats.asset "{\"class\": \"ChairCfg\", \"fields\": {\"_sceneId\": \"7\", \"_chairInfos\": [{\"idx\": 1}]}}")
expect_ok(COMMAND asset read ${WORK}/seats.asset CONTAINS "{\"class\":\"ChairCfg\",\"name\":\"seats\"}")

expect_refused(COMMAND model inspect ${SOURCE}/tests/fuzz/corpus/png/small.png CAUSE "not a glTF binary")
expect_refused(COMMAND model inspect ${WORK}/missing.glb CAUSE "cannot read")
expect_refused(COMMAND image info ${WORK}/models/Body.glb CAUSE "neither a PNG nor a JPEG")
file(WRITE ${WORK}/bad.asset "{\"class\": \"ChairCfg\", \"fields\": {\"TOTAL_ROLE_COUNT\": \"many\"}}")
expect_refused(COMMAND asset read ${WORK}/bad.asset CAUSE "field ChairCfg.TOTAL_ROLE_COUNT: expected a whole number")
