# tamsel-host --avatar-png FILE --shape JSON: the avatar rig's step shapes the avatar from the
# given map, prints its summary and map, and writes a picture that reads back as a PNG.
# -DHOST=<tamsel-host> -DTOOL=<tamsel-tool> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HOST} --fast --seconds 0.2 --avatar-png ${WORK}/avatar.png --shape "{\"0\":[1.5,1.5,1.5]}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tamsel-host: exit ${rc}: ${err}")
endif()
foreach(text "avatar rig: summary {\"bones\":55,\"bound\":55" "{\"key\":11,\"object\":\"Tail\",\"bone\":\"Hip\"}"
             "\"0\":[1.5,1.5,1.5]" "avatar rig: 1280 x 720")
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "tamsel-host: output lacks '${text}':\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} image info ${WORK}/avatar.png RESULT_VARIABLE rc OUTPUT_VARIABLE info)
if(NOT rc EQUAL 0 OR NOT info MATCHES "\"format\":\"PNG\",\"width\":1280,\"height\":720")
  message(FATAL_ERROR "the avatar picture: exit ${rc}: ${info}")
endif()
# A shape that is no exchange map is reported and the avatar drawn as modelled.
execute_process(COMMAND ${HOST} --fast --seconds 0.1 --avatar-png ${WORK}/plain.png --shape "{\"head\":1}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(FIND "${out}" "avatar rig: the shape is refused: the key \"head\" is no region number" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "tamsel-host with a bad shape: exit ${rc}:\n${out}")
endif()
